#include "EngineFixture.h"

#include "Global.h"
#include "HostDatabase.h"
#include "TestEnvironment.h"
#include "cIntraStat.h"

namespace EngineFixture {

namespace {
qint32 lastRowId(TestEnvironment& env)
{
    return env.scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
}

// Text columns hold the empty text, never null, as the component writes them.
QVariant storedText(const QVariant& value)
{
    return value.toString().isNull() ? QVariant(QStringLiteral("")) : value;
}

qint32 nextRecordId(TestEnvironment& env, const QString& table)
{
    return env.scalar(QStringLiteral("SELECT COALESCE(MAX(RecordID), 0) + 1 FROM ") + table).toInt();
}
}

qint32 addDeal(TestEnvironment& env, const Deal& deal)
{
    HostDatabase& db = env.db();
    db.Execute(QStringLiteral("INSERT INTO Fahrzeuge (FahrArt, FahrTreibstoff, FahrSeats, Fahrccm, FahrMaxWeight, FahrKW, "
                              "FahrHersteller, FahrTyp, FahrModell, FahrFahrgestellNummer, FahrVehWeight) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {deal.vehicleType, deal.fuel, deal.seats, deal.ccm, deal.maxWeight, deal.kW, deal.manufacturer,
                deal.type, deal.model, deal.chassis, deal.mass});
    const qint32 vehicle = lastRowId(env);
    db.Execute(QStringLiteral("INSERT INTO Adress (AdreName, AdrePlz, AdreOrt, AdreEgustIdNr) VALUES (?, ?, ?, ?)"),
               {storedText(deal.name), deal.postcode, deal.town, deal.vatId});
    const qint32 address = lastRowId(env);
    db.Execute(QStringLiteral("INSERT INTO Ansprechpartner (AnspAddrId, AnspVorname, AnspName) VALUES (?, ?, ?)"),
               {address, deal.firstName, deal.name});
    const qint32 contact = lastRowId(env);
    const bool purchase = deal.kind == 1;
    db.Execute(QStringLiteral("INSERT INTO PurchaseSale (PuSaCompanyId, PuSaKind, PuSaVehicleID, PuSaAddrID, PuSaAnspID, "
                              "PuSaPurchaseDate, PuSaSaleDate, PuSaVehicleState, PuSaPurchPriceEuro, PuSaSalePriceEuro) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {deal.company, deal.kind, vehicle, address, contact, purchase ? QVariant(deal.date) : QVariant(),
                purchase ? QVariant() : QVariant(deal.date), deal.state, purchase ? deal.price : QVariant(),
                purchase ? QVariant() : deal.price});
    return lastRowId(env);
}

qint32 insertLine(TestEnvironment& env, const Line& line)
{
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

void insertExport(TestEnvironment& env, qint32 exportId, const QDate& monthYear, qint32 company)
{
    env.db().Execute(QStringLiteral("INSERT INTO IntrastatExports (RecordID, InSeExportID, InSeCompanyID, InSeDate, "
                                    "InSeMonthYear, CreateBy) VALUES (?, ?, ?, ?, ?, 'Anlage')"),
                     {nextRecordId(env, QStringLiteral("IntrastatExports")), exportId, company, monthYear, monthYear});
}

std::shared_ptr<cIntraStat> newEngine()
{
    auto engine = std::make_shared<cIntraStat>();
    Global::gIntraStat = engine;
    return engine;
}

}
