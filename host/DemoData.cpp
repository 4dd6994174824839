/*
 * Fills a database that has the schema but no rows with a fixed set of linked demo data, inside
 * one transaction that DemoData::fill opens and commits. The rows refer to each other by ids
 * written out in the lists below: deals name vehicles, partners and contacts, and vehicles name
 * code list items. The helpers therefore run from the referenced rows to the referring ones, and
 * an id changed in one list must be changed in the others too. The date passed in moves only the
 * recent deals; the other rows do not depend on it.
 */
#include "DemoData.h"

#include "DatabaseTransaction.h"
#include "HostDatabase.h"

#include <QList>
#include <QVariant>

namespace {
// Marks a value that is absent, such as the AdreEgustIdNr of partner 17 or the sale date of a
// purchase.
const QVariant Null;

// Runs the statement once per row and hands over the row's values for the question marks, from
// left to right. A row needs as many values as the statement has marks, in the order of its column
// list; the compiler cannot check either.
void insertRows(HostDatabase& db, const QString& sql, const QList<QVariantList>& rows)
{
    for (const QVariantList& row : rows)
        db.Execute(sql, row);
}

void fillCompanyAndPartners(HostDatabase& db)
{
    // Address 1 is the dealer's own and is referenced by the Company row below. Addresses 10 to 19
    // are the partners that fillDeals refers to.
    insertRows(db,
               QStringLiteral("INSERT INTO Adress (AdreAddrId, AdreName, AdreStrasse, AdrePlz, AdreOrt, AdreLand, "
                              "AdreEgustIdNr) VALUES (?, ?, ?, ?, ?, ?, ?)"),
               {
                   {1, "Autohaus Lindenberg GmbH", "Industriestraße 14", "53113", "Bonn", "DE", "DE123456789"},
                   {10, "Garage du Centre SARL", "12 rue de la Gare", "67000", "Strasbourg", "FR", "FR40123456789"},
                   // Entered in lower case by the host's users now and then.
                   {11, "Auto Import Lyon SA", "5 quai Perrache", "69002", "Lyon", "FR", "fr83987654321"},
                   {12, "Autobedrijf Van Dijk B.V.", "Stationsweg 8", "3511 EP", "Utrecht", "NL", "NL812345678B01"},
                   {13, "Kfz-Handel Huber GmbH", "Linzer Straße 22", "5020", "Salzburg", "AT", "ATU12345678"},
                   {14, "Autosalone Rossi S.r.l.", "Via Roma 5", "39100", "Bolzano", "IT", "IT01234567890"},
                   {15, "Auto-Serwis Kowalski Sp. z o.o.", "ul. Długa 3", "61-001", "Poznań", "PL", "PL7811234567"},
                   {16, "Autohaus Becker KG", "Kölner Straße 100", "50667", "Köln", "DE", "DE987654321"},
                   {17, "Petra Schneider", "Gartenweg 3", "53115", "Bonn", "DE", Null},
                   {18, "Jan de Vries", "Kerkstraat 10", "1017 GB", "Amsterdam", "NL", ""},
                   {19, "Carrosserie Dubois SPRL", "Rue Haute 40", "4000", "Liège", "BE", "BE0123456789"},
               });
    db.Execute(QStringLiteral("INSERT INTO Company (CompCompId, CompName, CompAddrID) VALUES (?, ?, ?)"),
               {DemoData::CompanyId, QStringLiteral("Autohaus Lindenberg GmbH"), 1});
    // Partners 10 to 18 have one contact each, whose id is the address id minus 9. Partner 19 has
    // none, so a deal with it must carry contact 0.
    insertRows(db,
               QStringLiteral("INSERT INTO Ansprechpartner (AnspId, AnspAddrId, AnspVorname, AnspName) "
                              "VALUES (?, ?, ?, ?)"),
               {
                   {1, 10, "Jean", "Martin"},
                   {2, 11, "Claire", "Lefèvre"},
                   {3, 12, "Pieter", "van Dijk"},
                   {4, 13, "Anna", "Huber"},
                   {5, 14, "Marco", "Rossi"},
                   {6, 15, "Tomasz", "Kowalski"},
                   {7, 16, "Klaus", "Becker"},
                   {8, 17, "Petra", "Schneider"},
                   {9, 18, "Jan", "de Vries"},
               });
}

// One entry becomes three rows: the item itself in CB_Items and its German and English text in
// CB_Texte.
struct CodeListItem {
    qint32 itemId;
    // Table and field together name the code list an item belongs to. Both are read as Latin-1
    // when inserted, unlike the two texts, which are QString and may hold any character.
    const char* table;
    const char* field;
    // Position within its own list, so it starts again at 1 for each table and field.
    qint32 rank;
    bool active;
    // Joins the item to its texts and must be unique across all lists. The entries use 5000 plus
    // the item id without its sign: item 11 has text 5011, item -151 has text 5151.
    qint32 textId;
    QString german;
    QString english;
};

void fillCodeLists(HostDatabase& db)
{
    const QList<CodeListItem> items = {
        {11, "Fahrzeuge", "FahrArt", 1, true, 5011, "Pkw", "Car"},
        {12, "Fahrzeuge", "FahrArt", 2, true, 5012, "Lkw", "Truck"},
        {13, "Fahrzeuge", "FahrArt", 3, true, 5013, "Motorrad", "Motorcycle"},
        {14, "Fahrzeuge", "FahrArt", 4, true, 5014, "Wohnmobil", "Motor caravan"},
        {15, "Fahrzeuge", "FahrArt", 5, true, 5015, "Transporter", "Van"},
        // No longer offered to the users: the code lists leave it out.
        {16, "Fahrzeuge", "FahrArt", 6, false, 5016, "Anhänger", "Trailer"},
        {21, "Fahrzeuge", "FahrTreibstoff", 1, true, 5021, "Benzin", "Petrol"},
        {22, "Fahrzeuge", "FahrTreibstoff", 2, true, 5022, "Diesel", "Diesel"},
        {23, "Fahrzeuge", "FahrTreibstoff", 3, true, 5023, "Elektro", "Electric"},
        {24, "Fahrzeuge", "FahrTreibstoff", 4, true, 5024, "Hybrid", "Hybrid"},
        {25, "Fahrzeuge", "FahrTreibstoff", 5, true, 5025, "Gas", "Gas"},
        // The vehicle state of a purchase or sale is an item of the code lists too.
        {DemoData::StateNew, "PurchaseSale", "PuSaVehicleState", 1, true, 5151, "Neufahrzeug", "New vehicle"},
        {DemoData::StateUsed, "PurchaseSale", "PuSaVehicleState", 2, true, 5152, "Gebrauchtfahrzeug",
         "Used vehicle"},
    };
    const QString itemSql = QStringLiteral("INSERT INTO CB_Items (CBItItemId, CBItTabellenName, CBItFeldName, "
                                           "CBItTextID, CBItRang, CBItAktiv) VALUES (?, ?, ?, ?, ?, ?)");
    const QString textSql =
        QStringLiteral("INSERT INTO CB_Texte (CBTxTextID, CBTxLanguageID, CBTxText) VALUES (?, ?, ?)");
    for (const CodeListItem& item : items) {
        // The text id comes before the rank here, following the column list and not the order of
        // the struct. An active item is stored as -1, an inactive one such as item 16 as 0.
        db.Execute(itemSql, {item.itemId, QString::fromLatin1(item.table), QString::fromLatin1(item.field),
                             item.textId, item.rank, item.active ? -1 : 0});
        // Both texts share the text id, so only the language id tells the two rows apart.
        db.Execute(textSql, {item.textId, DemoData::LanguageGerman, item.german});
        db.Execute(textSql, {item.textId, DemoData::LanguageEnglish, item.english});
    }
}

// The values follow the column list, which puts the vehicle's own weight last, far from the
// maximum weight: vehicle 1 has 1540 as FahrMaxWeight and 1090 as FahrVehWeight. Some rows are
// incomplete: 9, 10, 13 and 19 have no model, 13 and 14 no own weight, 19 no chassis number. The
// electric vehicle 5 has 0 ccm, which is a value and not a gap.
void fillVehicles(HostDatabase& db)
{
    // Type 11 Pkw, 12 Lkw, 13 Motorrad, 14 Wohnmobil, 15 Transporter; fuel 21 Benzin, 22 Diesel,
    // 23 Elektro, 24 Hybrid, 25 Gas. Masses in kg, power in kW.
    insertRows(db,
               QStringLiteral("INSERT INTO Fahrzeuge (RecordID, FahrArt, FahrTreibstoff, FahrSeats, Fahrccm, "
                              "FahrMaxWeight, FahrKW, FahrHersteller, FahrTyp, FahrModell, FahrFahrgestellNummer, "
                              "FahrVehWeight) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {
                   {1, 11, 21, 5, 999, 1540, 70, "Volkswagen", "Polo", "1.0 TSI", "WVWZZZAWZKU012345", 1090},
                   {2, 11, 21, 5, 1395, 1880, 110, "Volkswagen", "Golf", "1.4 TSI", "WVWZZZAUZHW123456", 1270},
                   {3, 11, 22, 5, 1968, 2130, 110, "Audi", "A4 Avant", "2.0 TDI", "WAUZZZF42KA234567", 1575},
                   {4, 11, 22, 5, 2993, 2680, 210, "BMW", "X5", "xDrive30d", "WBACV61000LK34567", 2110},
                   {5, 11, 23, 5, 0, 1988, 100, "Renault", "Zoe", "R135", "VF1AG000567890123", 1577},
                   {6, 11, 24, 5, 1798, 1790, 90, "Toyota", "Corolla", "1.8 Hybrid", "SB1Z93BE60E456789", 1380},
                   {7, 12, 22, 3, 2287, 3500, 103, "Fiat", "Ducato", "Kastenwagen 2.3 MultiJet",
                    "ZFA25000002567890", 2000},
                   {8, 12, 22, 3, 2143, 5000, 120, "Mercedes-Benz", "Sprinter", "516 CDI Pritsche",
                    "WDB9066551S678901", 2350},
                   {9, 13, 21, 2, 1254, 465, 100, "BMW", "R 1250 GS", Null, "WB10J1303M6789012", 249},
                   {10, 13, 21, 2, 125, 300, 9, "Honda", "SH125i", Null, "ZDCJF8100MF890123", 134},
                   {11, 14, 22, 4, 2287, 3500, 103, "Fiat", "Ducato", "Hymer ML-T 570", "ZFA25000001901234", 2950},
                   {12, 11, 25, 5, 999, 1600, 74, "Dacia", "Sandero", "TCe 100 ECO-G", "UU1DJF00569012345", 1105},
                   {13, 11, 21, 5, 1598, 1770, 88, "Peugeot", "308", Null, "VF3LBHZRMCS123456", Null},
                   {14, 11, 22, 7, 1968, 2330, 110, "Volkswagen", "Touran", "2.0 TDI", "WVGZZZ1TZLW234567", Null},
                   {15, 15, 22, 3, 1968, 3000, 110, "Volkswagen", "Transporter", "T6.1 Kasten",
                    "WV1ZZZ7HZMH345678", 1870},
                   {16, 11, 22, 5, 1461, 1590, 60, "Renault", "Clio", "1.5 dCi", "VF1BB05CF31456789", 1020},
                   {17, 11, 21, 5, 1598, 1720, 74, "Opel", "Astra", "1.6", "W0L0TGF4835567890", 1160},
                   {18, 11, 22, 5, 1896, 1930, 74, "Škoda", "Octavia", "1.9 TDI", "TMBDX21U032678901", 1280},
                   {19, 11, 21, 5, 1388, 1600, 59, "Ford", "Fiesta", Null, Null, 1030},
               });
}

// A purchase or a sale in one common form; fillDeals spreads date and price over the separate
// purchase and sale columns.
struct Deal {
    qint32 id;
    qint32 kind; // 1 purchase, 2 sale
    qint32 vehicle;
    qint32 address;
    qint32 contact; // 0: none
    QDate date;
    // Item id from the PuSaVehicleState code list, so either StateNew or StateUsed.
    qint32 state;
    double price; // below 0: not entered
};

void fillDeals(HostDatabase& db, const QDate& today)
{
    // Counting from the first of the month keeps addMonths from shortening the day, as it would
    // from the 31st to a month with 30 days.
    const QDate thisMonth(today.year(), today.month(), 1);
    // The day counts from 1. With today at 31 March 2024, recent(3, 5) goes from 1 March back to 1
    // December 2023 and then 4 days on, to 5 December. Days up to 28 stay inside the intended
    // month, February included.
    const auto recent = [&](int monthsBack, int day) { return thisMonth.addMonths(-monthsBack).addDays(day - 1); };
    const qint32 New = DemoData::StateNew;
    const qint32 Used = DemoData::StateUsed;

    // The contact must belong to the deal's partner, or be 0 as in deals 9, 13 and 16. Vehicles 2
    // and 3 occur twice, first bought and later sold: vehicle 2 comes in with deal 1 for 14500 and
    // leaves with deal 8 for 16900. Deals 18 to 21 have fixed dates and do not move with today.
    const QList<Deal> deals = {
        // Three months ago.
        {1, 1, 2, 12, 3, recent(3, 5), Used, 14500},
        {2, 1, 3, 10, 1, recent(3, 12), Used, 21900},
        {3, 2, 1, 13, 4, recent(3, 18), New, 17990},
        {4, 1, 13, 16, 7, recent(3, 20), Used, 9800},
        {5, 2, 12, 17, 8, recent(3, 25), New, 15490},
        // Two months ago.
        {6, 1, 4, 13, 4, recent(2, 3), Used, 38500},
        {7, 1, 9, 14, 5, recent(2, 9), New, 16200},
        {8, 2, 2, 11, 2, recent(2, 14), Used, 16900},
        {9, 2, 5, 12, 0, recent(2, 21), New, -1},
        {10, 1, 7, 15, 6, recent(2, 27), Used, 18000},
        // Last month.
        {11, 1, 6, 10, 1, recent(1, 2), New, 24800},
        {12, 2, 3, 14, 5, recent(1, 8), Used, 24500},
        {13, 2, 11, 19, 0, recent(1, 15), New, 61900},
        {14, 1, 8, 12, 3, recent(1, 19), Used, 27000},
        {15, 2, 10, 18, 9, recent(1, 22), New, 3990},
        {16, 1, 14, 13, 0, recent(1, 28), Used, 19800},
        {17, 1, 15, 16, 7, recent(1, 28), New, 41200},
        // Around the enlargement of 1 May 2004: Poland counts from that day on.
        {18, 1, 16, 15, 6, QDate(2004, 4, 30), Used, 6500},
        {19, 1, 17, 15, 6, QDate(2004, 5, 3), Used, 7200},
        {20, 2, 18, 10, 1, QDate(2004, 4, 19), Used, 9900},
        {21, 2, 19, 13, 4, QDate(2004, 5, 24), New, 11450},
    };
    for (const Deal& deal : deals) {
        // Any kind other than 1 is written to the sale columns.
        const bool purchase = deal.kind == 1;
        // Only a negative price counts as missing, as in deal 9; a price of 0 would be stored as
        // 0.
        const QVariant price = deal.price < 0 ? Null : QVariant(deal.price);
        // Each row fills one side and leaves the other Null. Deal 1 sets purchase date and
        // purchase price, deal 8 sale date and sale price; deal 9 has a sale date but no price on
        // either side.
        db.Execute(QStringLiteral("INSERT INTO PurchaseSale (RecordID, PuSaCompanyId, PuSaKind, PuSaVehicleID, "
                                  "PuSaAddrID, PuSaAnspID, PuSaPurchaseDate, PuSaSaleDate, PuSaVehicleState, "
                                  "PuSaPurchPriceEuro, PuSaSalePriceEuro) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {deal.id, DemoData::CompanyId, deal.kind, deal.vehicle, deal.address,
                    deal.contact ? QVariant(deal.contact) : Null, purchase ? QVariant(deal.date) : Null,
                    purchase ? Null : QVariant(deal.date), deal.state, purchase ? price : Null,
                    purchase ? Null : price});
    }
}
}

void DemoData::fill(HostDatabase& db, const QDate& today)
{
    // Opened before the first insert so that it covers all four helpers.
    // DemoDatabase::ensureOnServer already holds a transaction on the same database when it calls
    // this function, so the two are nested there.
    DatabaseTransaction transaction(db);
    fillCompanyAndPartners(db);
    fillCodeLists(db);
    fillVehicles(db);
    // Comes last because its rows use the ids of partners, contacts, code list items and vehicles
    // inserted above.
    fillDeals(db, today);
    // Reached only when every helper has returned; an exception from one of them leaves without a
    // commit.
    transaction.commit();
}
