/*
 * Fills a host database and the shared mapping table with rows computed from a running index, so
 * the same arguments give the same data and nothing is random. The bulk fillers each open one
 * transaction, prepare their INSERT statements once and push rows through BulkInsert. They fit
 * together through sovaNumber: mapping rows and open lines use numbers from the first
 * kCatalogueSize indexes, which the catalogue holds at any requested size. Record numbers start at
 * 1 in each call, so the filled tables must not hold those numbers yet. The list file needs no
 * database.
 */
#include "HostDataGenerator.h"

#include "ComponentError.h"
#include "Global.h"
#include "HostDatabase.h"

#include "SingleByteText.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>

namespace {
// Picked by remainder, so the order decides which partner or line gets which country. The length,
// 24, also sets how many lines' keys in addOpenLines share one commodity number before the next
// begins.
const QStringList kCountries = {"FR", "BE", "NL", "IT", "GB", "IE", "DK", "GR", "PT", "ES", "SE", "FI",
                                "AT", "LU", "CY", "CZ", "EE", "HU", "LT", "LV", "MT", "PL", "SI", "SK"};
constexpr int kVehicleTypes = 5;
constexpr int kFuels = 4;
constexpr int kCatalogueSize = 50;

// Different indexes give different numbers, since each step adds 7: index 3 gives 87030021.
// Catalogue, mapping table and open lines must all take their numbers from here to match one
// another.
QString sovaNumber(int index)
{
    return QString::number(87030000 + index * 7);
}

// Runs one prepared statement for many rows inside the caller's transaction.
class BulkInsert {
public:
    // Prepares once so that run() only binds and executes. The database is held by reference and
    // must outlive this object.
    BulkInsert(HostDatabase& db, const QString& sql) : m_db(db), m_query(db.connection())
    {
        if (!m_query.prepare(sql))
            throw ComponentError::of(ErrorNumber::DatabaseCallFailed, m_query.lastError().text());
    }
    void run(const QVariantList& values)
    {
        // Binding is by position from 0, so the list must have the order and length of the
        // question marks in the SQL.
        for (int i = 0; i < values.size(); ++i)
            m_query.bindValue(i, m_db.toStorage(values[i]));
        if (!m_query.exec())
            throw ComponentError::of(ErrorNumber::DatabaseCallFailed, m_query.lastError().text());
    }

private:
    const HostDatabase& m_db;
    QSqlQuery m_query;
};

// A failed fill ends the benchmark; the temporary database goes with it.
template <class Body>
void inTransaction(HostDatabase& db, Body&& body)
{
    // An exception from body() leaves before CommitTrans, so a half-made fill is not committed
    // here.
    db.BeginTrans();
    body();
    db.CommitTrans();
}
}

void HostDataGenerator::addDeals(HostDatabase& db, int count, const QDate& day)
{
    const QDate first(day.year(), day.month(), 1);
    inTransaction(db, [&] {
        BulkInsert address(db, QStringLiteral("INSERT INTO Adress (AdreAddrId, AdreName, AdrePlz, AdreOrt, "
                                              "AdreEgustIdNr) VALUES (?, ?, ?, ?, ?)"));
        BulkInsert contact(db, QStringLiteral("INSERT INTO Ansprechpartner (AnspId, AnspAddrId, AnspVorname, "
                                              "AnspName) VALUES (?, ?, ?, ?)"));
        constexpr int partners = 240;
        for (int p = 1; p <= partners; ++p) {
            // Partner 1 gets index 1, BE, and partner 24 wraps to index 0, FR; 240 partners make
            // ten for each country.
            const QString country = kCountries[p % kCountries.size()];
            address.run({p, QStringLiteral("Partner %1").arg(p), QString::number(10000 + p),
                         QStringLiteral("Ort %1").arg(p), country + QString::number(100000000 + p)});
            contact.run({p, p, QStringLiteral("Vorname"), QStringLiteral("Name %1").arg(p)});
        }
        BulkInsert vehicle(db, QStringLiteral("INSERT INTO Fahrzeuge (RecordID, FahrArt, FahrTreibstoff, FahrSeats, "
                                              "Fahrccm, FahrMaxWeight, FahrKW, FahrHersteller, FahrTyp, FahrModell, "
                                              "FahrFahrgestellNummer, FahrVehWeight) "
                                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        BulkInsert deal(db, QStringLiteral("INSERT INTO PurchaseSale (RecordID, PuSaCompanyId, PuSaKind, "
                                           "PuSaVehicleID, PuSaAddrID, PuSaAnspID, PuSaPurchaseDate, PuSaSaleDate, "
                                           "PuSaVehicleState, PuSaPurchPriceEuro, PuSaSalePriceEuro) "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (int i = 1; i <= count; ++i) {
            // Types run from 11 to 15 and fuels from 21 to 24, the same values the mapping rows
            // use. Capacities run from 900 to 3499 and so reach all four bands: i = 100 gives 900
            // + 3700 % 2600 = 2000.
            vehicle.run({i, 11 + i % kVehicleTypes, 21 + i % kFuels, 2 + i % 7, 900 + (i * 37) % 2600,
                         1500 + (i * 53) % 2500, 50 + i % 150, QStringLiteral("Hersteller"), QStringLiteral("Typ"),
                         QStringLiteral("Modell"), QStringLiteral("VIN%1").arg(i, 14, 10, QLatin1Char('0')),
                         1000 + i % 1500});
            const bool purchase = i % 2 == 1;
            // The remainder keeps the date inside the month: in June i = 31 gives 2 June and i =
            // 30 gives 1 June.
            const QDate date = first.addDays(i % first.daysInMonth());
            // Both 240 and the distance between two purchases are even, so purchases meet even
            // partner numbers and sales odd ones: i = 1 takes partner 2, i = 240 partner 1.
            const int partner = 1 + i % partners;
            // Only the deal's own side gets a date and a price; the other side's columns stay
            // null.
            deal.run({i, 1, purchase ? 1 : 2, i, partner, partner, purchase ? QVariant(date) : QVariant(),
                      purchase ? QVariant() : QVariant(date), i % 3 == 0 ? -151 : -152,
                      purchase ? QVariant(10000.0 + i) : QVariant(), purchase ? QVariant() : QVariant(12000.0 + i)});
        }
    });
}

void HostDataGenerator::addMappingAndCatalogue(HostDatabase& db, int catalogueSize)
{
    inTransaction(db, [&] {
        BulkInsert sova(db, QStringLiteral("INSERT INTO IntrastatSova (RecordID, InSoProductNumber, "
                                           "InSoProductDescription, InSoSpecAmount) VALUES (?, ?, ?, ?)"));
        // A smaller request is raised to 50, or mapping rows and open lines would name numbers the
        // catalogue lacks. Every fifth number carries a unit after its two-digit key, the rest
        // only "00".
        for (int s = 0; s < std::max(catalogueSize, kCatalogueSize); ++s)
            sova.run({s + 1, sovaNumber(s), QStringLiteral("Warennummer %1").arg(s),
                      s % 5 == 0 ? QStringLiteral("10Stück") : QStringLiteral("00")});
    });
    // Per type and fuel, four engine-capacity bands.
    QVector<tMappingRow> table(1);
    // The table already has one default row at index 0, so the 5 * 4 * 4 = 80 rows made here take
    // indexes 1 to 80.
    for (int type = 0; type < kVehicleTypes; ++type)
        for (int fuel = 0; fuel < kFuels; ++fuel)
            for (int band = 0; band < 4; ++band) {
                tMappingRow row;
                row.VehType = 11 + type;
                row.Fueltype = 21 + fuel;
                // The bands are 0 to 999, 1000 to 1799, 1800 to 2599 and from 2600 on, where the
                // upper figure is stored as 0.
                row.CCMLow = band == 0 ? 0 : 1000 + (band - 1) * 800;
                row.CCMHigh = band == 3 ? 0 : 1000 + band * 800 - 1;
                // The remainder by 25 keeps 2 * s + 1 at 49 or below, inside the smallest
                // catalogue. Type 1, fuel 2, band 3 gives 27 % 25 = 2, so the new key has index 4
                // and the used key index 5.
                const int s = (type * 16 + fuel * 4 + band) % (kCatalogueSize / 2);
                row.KeyNew = sovaNumber(2 * s);
                row.KeyUsed = sovaNumber(2 * s + 1);
                table.append(row);
            }
    Global::gMappingTable = table;
}

void HostDataGenerator::addOpenLines(HostDatabase& db, int count, int keyCount, const QDate& day, bool purchasesOnly)
{
    const QDate first(day.year(), day.month(), 1);
    inTransaction(db, [&] {
        BulkInsert line(db, QStringLiteral(
                                "INSERT INTO IntrastatDetail (RecordID, InSDExportID, InSDCompanyID, InSDType, "
                                "InSDProductDesc, InSDProdDescIntern, InSDContractPartner, InSDCountry, InSDRegion, "
                                "InSDTypeofTrans, InSDProductNumber, InSDWeight, InSDAmount, InSDInvoiceValue, "
                                "InSDStatisticValue, InSDLink, InSDLinkType, InSDDate, InSDTransportCode, "
                                "InSDTransCode, CreateBy, CreateDate) "
                                "VALUES (?, -1, 1, ?, ?, ?, ?, ?, '09', 11, ?, ?, '1', ?, ?, ?, 1, ?, 3, '10000', "
                                "'Bench', '2004-06-01 08:00:00')"));
        for (int i = 1; i <= count; ++i) {
            const int type = purchasesOnly ? 1 : 1 + i % 2;
            const int key = (purchasesOnly ? i : i / 2) % keyCount;
            // Country and number together tell keys apart: key 999 gives country index 15 and
            // number index 41. From 24 * 50 = 1200 on the pairs repeat, so a larger keyCount adds
            // no new ones.
            line.run({i, type, QStringLiteral("Personenkraftwagen mit Hubkolbenverbrennungsmotor"),
                      QStringLiteral("Volkswagen Golf 1.4 TSI ( Fgst.-Nr: WVWZZZAUZHW%1)").arg(i, 6, 10, QLatin1Char('0')),
                      QStringLiteral("Jean Martin, 67000 Strasbourg"), kCountries[key % kCountries.size()],
                      sovaNumber((key / kCountries.size()) % kCatalogueSize), 1000 + i % 900, 10000 + i % 5000,
                      10500 + i % 5000, i, first.addDays(i % first.daysInMonth())});
        }
    });
}

void HostDataGenerator::addPlaceholderExport(HostDatabase& db)
{
    // The export number -1 is the one addOpenLines writes into its lines. The record number is
    // fixed at 1, so this goes into an empty table.
    db.Execute(QStringLiteral("INSERT INTO IntrastatExports (RecordID, InSeExportID, InSeCompanyID, InSeNote, CreateBy, "
                              "CreateDate) VALUES (1, -1, 1, ?, 'Bench', '2004-06-01 08:00:00')"),
               {QStringLiteral("Automatisch erzeugt: Wird für offene Meldungen benötigt.")});
}

void HostDataGenerator::writeListFile(const QString& path, int count)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ComponentError::of(ErrorNumber::PathFileAccess, path);
    // Pads with blanks and cuts what is too long, so no text can shift the columns after it.
    const auto field = [](const QString& text, int width) { return text.leftJustified(width, QLatin1Char(' '), true); };
    for (int i = 0; i < count; ++i) {
        const bool unit = i % 3 == 0;
        // The widths add up to 276 characters before the line end. Numbers keep eight digits up to
        // i = 927835; beyond that the cut to 8 would drop the last digit.
        const QString line = field(QString::number(10000000 + i * 97), 8) + field(QString(), 2)
                             + field(QStringLiteral("Personenkraftwagen und andere Kraftfahrzeuge, ihrer "
                                                    "Beschaffenheit nach hauptsächlich zur Personenbeförderung "
                                                    "bestimmt, Nr. %1").arg(i),
                                     110)
                             + field(QStringLiteral("mit Hubkolben-Verbrennungsmotor mit Fremdzündung, "
                                                    "Hubraum mehr als 1 500 cm³ bis 3 000 cm³ – gebraucht"),
                                     120)
                             + field(i % 2 ? QStringLiteral("andere") : QString(), 18)
                             + field(unit ? QStringLiteral("p/st") : QString(), 16)
                             + field(unit ? QStringLiteral("11") : QString(), 2);
        file.write(SingleByteText::encode(line + QStringLiteral("\r\n")));
    }
}
