/*
 * Puts rows into the test database and creates the engine that the tests run against. addDeal
 * writes a vehicle, an address and a contact, then the purchase or sale that refers to them; the
 * other inserts write a single row each. Record ids follow the highest one in the table, so tests
 * need not choose them.
 */
#include "EngineFixture.h"

#include "Global.h"
#include "HostDatabase.h"
#include "TestEnvironment.h"
#include "cIntraStat.h"

namespace EngineFixture {

namespace {
// Text columns hold the empty text, never null, as the component writes them.
QVariant storedText(const QVariant& value)
{
    // A null variant converts to a null string and is replaced by the empty text; other values
    // pass through with their type unchanged.
    return value.toString().isNull() ? QVariant(QStringLiteral("")) : value;
}

qint32 nextRecordId(TestEnvironment& env, const QString& table, const QString& key = QStringLiteral("RecordID"))
{
    // COALESCE turns the null maximum of an empty table into 0, so the first id is 1; with 1, 2
    // and 7 present the next is 8. The id is not reserved, so its row must be inserted before the
    // same table is asked again.
    return env.scalar(QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2").arg(key, table)).toInt();
}
}

// The vehicle, address and contact go in first because the deal row needs their ids, and the
// contact needs the address's.
qint32 addDeal(TestEnvironment& env, const Deal& deal)
{
    HostDatabase& db = env.db();
    const qint32 vehicle = nextRecordId(env, QStringLiteral("Fahrzeuge"));
    db.Execute(QStringLiteral("INSERT INTO Fahrzeuge (RecordID, FahrArt, FahrTreibstoff, FahrSeats, Fahrccm, "
                              "FahrMaxWeight, FahrKW, FahrHersteller, FahrTyp, FahrModell, FahrFahrgestellNummer, "
                              "FahrVehWeight) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {vehicle, deal.vehicleType, deal.fuel, deal.seats, deal.ccm, deal.maxWeight, deal.kW,
                deal.manufacturer, deal.type, deal.model, deal.chassis, deal.mass});
    const qint32 address = nextRecordId(env, QStringLiteral("Adress"), QStringLiteral("AdreAddrId"));
    // Only the name is forced to the empty text here; a null postcode, town or VAT id is passed on
    // as null.
    db.Execute(QStringLiteral("INSERT INTO Adress (AdreAddrId, AdreName, AdrePlz, AdreOrt, AdreEgustIdNr) "
                              "VALUES (?, ?, ?, ?, ?)"),
               {address, storedText(deal.name), deal.postcode, deal.town, deal.vatId});
    const qint32 contact = nextRecordId(env, QStringLiteral("Ansprechpartner"), QStringLiteral("AnspId"));
    db.Execute(QStringLiteral("INSERT INTO Ansprechpartner (AnspId, AnspAddrId, AnspVorname, AnspName) "
                              "VALUES (?, ?, ?, ?)"),
               {contact, address, deal.firstName, deal.name});
    const qint32 id = nextRecordId(env, QStringLiteral("PurchaseSale"));
    // Kind 1 fills the purchase date and price and leaves the sale columns null; any other kind
    // does the reverse. With the defaults, 2004-06-15 and 18000 go into the purchase columns.
    const bool purchase = deal.kind == 1;
    db.Execute(QStringLiteral("INSERT INTO PurchaseSale (RecordID, PuSaCompanyId, PuSaKind, PuSaVehicleID, "
                              "PuSaAddrID, PuSaAnspID, PuSaPurchaseDate, PuSaSaleDate, PuSaVehicleState, "
                              "PuSaPurchPriceEuro, PuSaSalePriceEuro) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {id, deal.company, deal.kind, vehicle, address, contact, purchase ? deal.date : QVariant(),
                purchase ? QVariant() : deal.date, deal.state, purchase ? deal.price : QVariant(),
                purchase ? QVariant() : deal.price});
    return id;
}

qint32 insertLine(TestEnvironment& env, const Line& line)
{
    // Some columns get literals inside the statement, so the 17 bound values line up with the
    // question marks, not with the column list. A new column needs its mark and its value at the
    // same position.
    const qint32 recordId = nextRecordId(env, QStringLiteral("IntrastatDetail"));
    env.db().Execute(
        QStringLiteral("INSERT INTO IntrastatDetail (RecordID, InSDExportID, InSDCompanyID, InSDType, InSDProductDesc, "
                       "InSDProdDescIntern, InSDContractPartner, InSDCountry, InSDRegion, InSDTypeofTrans, "
                       "InSDProductNumber, InSDWeight, InSDAmount, InSDInvoiceValue, InSDStatisticValue, InSDLink, "
                       "InSDLinkType, InSDDate, InSDTransportCode, InSDTransCode, CreateBy, CreateDate) "
                       "VALUES (?, ?, ?, ?, 'Pkw', '', '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Anlage', "
                       "'2004-06-01 08:00:00')"),
        {recordId, line.exportId, line.company, line.type, storedText(line.country), storedText(line.region),
         line.transType, storedText(line.sova), line.weight, storedText(line.amount), line.invoice, line.statistic,
         line.link, line.linkType, line.date, line.transport, storedText(line.procedure)});
    return recordId;
}

void insertSova(TestEnvironment& env, const QString& number, const QString& description, const QString& unit)
{
    env.db().Execute(QStringLiteral("INSERT INTO IntrastatSova (RecordID, InSoProductNumber, InSoProductDescription, "
                                    "InSoSpecAmount) VALUES (?, ?, ?, ?)"),
                     {nextRecordId(env, QStringLiteral("IntrastatSova")), number, description, unit});
}

// The caller picks exportId while the record id is counted separately, so the two can differ.
// monthYear fills both InSeDate and InSeMonthYear.
void insertExport(TestEnvironment& env, qint32 exportId, const QDate& monthYear, qint32 company)
{
    env.db().Execute(QStringLiteral("INSERT INTO IntrastatExports (RecordID, InSeExportID, InSeCompanyID, InSeDate, "
                                    "InSeMonthYear, CreateBy) VALUES (?, ?, ?, ?, ?, 'Anlage')"),
                     {nextRecordId(env, QStringLiteral("IntrastatExports")), exportId, company, monthYear, monthYear});
}

// Global shares ownership, so the engine outlives the test's own pointer until the next newEngine
// or Global::reset.
std::shared_ptr<cIntraStat> newEngine()
{
    auto engine = std::make_shared<cIntraStat>();
    Global::gIntraStat = engine;
    return engine;
}

}
