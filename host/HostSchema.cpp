#include "HostSchema.h"

#include "HostDatabase.h"

#include <QStringList>

namespace {
const QStringList kStatements = {
    // Host tables.
    QStringLiteral("CREATE TABLE Company (CompCompId INTEGER PRIMARY KEY, CompName TEXT NOT NULL DEFAULT '', "
                   "CompAddrID INTEGER)"),
    QStringLiteral("CREATE TABLE Adress (AdreAddrId INTEGER PRIMARY KEY, AdreName TEXT NOT NULL DEFAULT '', "
                   "AdreStrasse TEXT, AdrePlz TEXT, AdreOrt TEXT, AdreLand TEXT, AdreEgustIdNr TEXT)"),
    QStringLiteral("CREATE TABLE Ansprechpartner (AnspId INTEGER PRIMARY KEY, AnspAddrId INTEGER NOT NULL, "
                   "AnspVorname TEXT, AnspName TEXT)"),
    QStringLiteral("CREATE TABLE Fahrzeuge (RecordID INTEGER PRIMARY KEY, FahrArt INTEGER, FahrTreibstoff INTEGER, "
                   "FahrSeats INTEGER, Fahrccm INTEGER, FahrMaxWeight INTEGER, FahrKW INTEGER, FahrHersteller TEXT, "
                   "FahrTyp TEXT, FahrModell TEXT, FahrFahrgestellNummer TEXT, FahrVehWeight INTEGER)"),
    // One row per purchase (kind 1) or sale (kind 2) of a vehicle.
    QStringLiteral("CREATE TABLE PurchaseSale (RecordID INTEGER PRIMARY KEY, PuSaCompanyId INTEGER NOT NULL, "
                   "PuSaKind INTEGER NOT NULL, PuSaVehicleID INTEGER NOT NULL REFERENCES Fahrzeuge(RecordID), "
                   "PuSaAddrID INTEGER REFERENCES Adress(AdreAddrId), PuSaAnspID INTEGER, PuSaPurchaseDate DATE, "
                   "PuSaSaleDate DATE, PuSaVehicleState INTEGER, PuSaPurchPriceEuro REAL, PuSaSalePriceEuro REAL)"),
    QStringLiteral("CREATE INDEX PurchaseSale_Purchase ON PurchaseSale (PuSaKind, PuSaCompanyId, PuSaPurchaseDate)"),
    QStringLiteral("CREATE INDEX PurchaseSale_Sale ON PurchaseSale (PuSaKind, PuSaCompanyId, PuSaSaleDate)"),
    QStringLiteral("CREATE TABLE CB_Items (CBItItemId INTEGER PRIMARY KEY, CBItTabellenName TEXT NOT NULL, "
                   "CBItFeldName TEXT NOT NULL, CBItTextID INTEGER NOT NULL, CBItRang INTEGER NOT NULL DEFAULT 0, "
                   "CBItAktiv INTEGER NOT NULL DEFAULT -1)"),
    QStringLiteral("CREATE TABLE CB_Texte (CBTxTextID INTEGER NOT NULL, CBTxLanguageID INTEGER NOT NULL, "
                   "CBTxText TEXT NOT NULL, PRIMARY KEY (CBTxTextID, CBTxLanguageID))"),
    // The host's saved queries of vehicles purchased and sold with their partner.
    QStringLiteral(
        "CREATE VIEW QVemo_IntraStat_Purch AS SELECT p.RecordID AS RecordID, p.PuSaCompanyId AS PuSaCompanyId, "
        "p.PuSaPurchaseDate AS PuSaPurchaseDate, p.PuSaVehicleState AS PuSaVehicleState, "
        "p.PuSaPurchPriceEuro AS PuSaPurchPriceEuro, f.FahrArt AS FahrArt, f.FahrTreibstoff AS FahrTreibstoff, "
        "f.FahrSeats AS FahrSeats, f.Fahrccm AS Fahrccm, f.FahrMaxWeight AS FahrMaxWeight, f.FahrKW AS FahrKW, "
        "f.FahrHersteller AS FahrHersteller, f.FahrTyp AS FahrTyp, f.FahrModell AS FahrModell, "
        "f.FahrFahrgestellNummer AS FahrFahrgestellNummer, f.FahrVehWeight AS FahrVehWeight, "
        "a.AdreEgustIdNr AS AdreEgustIdNr, a.AdrePlz AS AdrePlz, a.AdreOrt AS AdreOrt, "
        "n.AnspVorname AS AnspVorname, n.AnspName AS AnspName "
        "FROM PurchaseSale p INNER JOIN Fahrzeuge f ON f.RecordID = p.PuSaVehicleID "
        "LEFT JOIN Adress a ON a.AdreAddrId = p.PuSaAddrID LEFT JOIN Ansprechpartner n ON n.AnspId = p.PuSaAnspID "
        "WHERE p.PuSaKind = 1"),
    QStringLiteral(
        "CREATE VIEW QVemo_IntraStat_Sale AS SELECT p.RecordID AS RecordID, p.PuSaCompanyId AS PuSaCompanyId, "
        "p.PuSaSaleDate AS PuSaSaleDate, p.PuSaVehicleState AS PuSaVehicleState, "
        "p.PuSaSalePriceEuro AS PuSaSalePriceEuro, f.FahrArt AS FahrArt, f.FahrTreibstoff AS FahrTreibstoff, "
        "f.FahrSeats AS FahrSeats, f.Fahrccm AS Fahrccm, f.FahrMaxWeight AS FahrMaxWeight, f.FahrKW AS FahrKW, "
        "f.FahrHersteller AS FahrHersteller, f.FahrTyp AS FahrTyp, f.FahrModell AS FahrModell, "
        "f.FahrFahrgestellNummer AS FahrFahrgestellNummer, f.FahrVehWeight AS FahrVehWeight, "
        "a.AdreEgustIdNr AS AdreEgustIdNr, a.AdrePlz AS AdrePlz, a.AdreOrt AS AdreOrt, "
        "n.AnspVorname AS AnspVorname, n.AnspName AS AnspName "
        "FROM PurchaseSale p INNER JOIN Fahrzeuge f ON f.RecordID = p.PuSaVehicleID "
        "LEFT JOIN Adress a ON a.AdreAddrId = p.PuSaAddrID LEFT JOIN Ansprechpartner n ON n.AnspId = p.PuSaAnspID "
        "WHERE p.PuSaKind = 2"),

    // Tools library tables.
    QStringLiteral("CREATE TABLE ToolsRecordNumbers (NumberKey TEXT PRIMARY KEY, LastNumber INTEGER NOT NULL)"),
    QStringLiteral("CREATE TABLE ToolsCompanySettings (CompanyID INTEGER NOT NULL, Context1 INTEGER NOT NULL, "
                   "Context2 INTEGER NOT NULL, SettingNo INTEGER NOT NULL, SubNo INTEGER NOT NULL, "
                   "SettingValue TEXT, ChangeBy TEXT, ChangeDate DATETIME, "
                   "PRIMARY KEY (CompanyID, Context1, Context2, SettingNo, SubNo))"),
    QStringLiteral("CREATE TABLE ToolsErrorLog (RecordID INTEGER PRIMARY KEY AUTOINCREMENT, Kind INTEGER, "
                   "CompanyID INTEGER, UserName TEXT, Context1 INTEGER, VersionMajor INTEGER, VersionMinor INTEGER, "
                   "VersionRevision INTEGER, LanguageID INTEGER, HostInfo118 INTEGER, Message TEXT, "
                   "CreateDate DATETIME)"),

    // The component's tables.
    QStringLiteral("CREATE TABLE IntrastatDetail (RecordID INTEGER PRIMARY KEY, InSDExportID INTEGER, "
                   "InSDCompanyID INTEGER, InSDType INTEGER, InSDProductDesc TEXT, InSDProdDescIntern TEXT, "
                   "InSDContractPartner TEXT, InSDCountry TEXT, InSDRegion TEXT, InSDTypeofTrans INTEGER, "
                   "InSDProductNumber TEXT, InSDWeight INTEGER, InSDAmount TEXT, InSDInvoiceValue INTEGER, "
                   "InSDStatisticValue INTEGER, InSDLink INTEGER, InSDLinkType INTEGER, InSDDate DATE, "
                   "InSDTransportCode INTEGER, InSDTransCode TEXT, CreateBy TEXT, CreateDate DATETIME, "
                   "ChangeBy TEXT, ChangeDate DATETIME)"),
    QStringLiteral("CREATE INDEX IntrastatDetail_Export ON IntrastatDetail (InSDCompanyID, InSDExportID, InSDType)"),
    QStringLiteral("CREATE INDEX IntrastatDetail_Period ON IntrastatDetail (InSDCompanyID, InSDExportID, InSDDate)"),
    QStringLiteral("CREATE INDEX IntrastatDetail_Link ON IntrastatDetail (InSDLinkType, InSDType, InSDLink)"),
    QStringLiteral("CREATE TABLE IntrastatSova (RecordID INTEGER PRIMARY KEY, InSoProductNumber TEXT, "
                   "InSoProductDescription TEXT, InSoSpecAmount TEXT, CreateBy TEXT, CreateDate DATETIME, "
                   "ChangeBy TEXT, ChangeDate DATETIME)"),
    QStringLiteral("CREATE INDEX IntrastatSova_Number ON IntrastatSova (InSoProductNumber)"),
    QStringLiteral("CREATE TABLE IntrastatExports (RecordID INTEGER PRIMARY KEY, InSeExportID INTEGER, "
                   "InSeCompanyID INTEGER, InSeDate DATE, InSeMonthYear DATE, InSeNote TEXT, CreateBy TEXT, "
                   "CreateDate DATETIME, ChangeBy TEXT, ChangeDate DATETIME)"),
    QStringLiteral("CREATE INDEX IntrastatExports_Company ON IntrastatExports (InSeCompanyID, InSeExportID)"),

    QStringLiteral("CREATE TABLE HostSchemaInfo (Version INTEGER NOT NULL)"),
};
}

void HostSchema::create(HostDatabase& db)
{
    auto existing = db.OpenRecordset(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name='HostSchemaInfo'"), 4);
    if (!existing->IsEOF())
        return;
    db.BeginTrans();
    try {
        for (const QString& statement : kStatements)
            db.Execute(statement);
        db.Execute(QStringLiteral("INSERT INTO HostSchemaInfo (Version) VALUES (?)"), {Version});
    } catch (...) {
        db.Rollback();
        throw;
    }
    db.CommitTrans();
}
