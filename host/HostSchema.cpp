/*
 * Brings the host database to the current schema version, whichever state it is found in. The
 * stored version is read first without a transaction, which settles the usual start; otherwise a
 * transaction is opened and the version read again to choose between creating, upgrading and
 * refusing. A new database runs the statement list in order, an existing one only the upgrade
 * steps above its version, so a schema change has to be made in both places together with a higher
 * version number. Errors leave as exceptions before the commit.
 */
#include "HostSchema.h"

#include "ComponentError.h"
#include "DatabaseTransaction.h"
#include "HostDatabase.h"

#include <QStringList>

namespace {
// A host deal becomes at most one imported line of its kind, also when two
// workstations import the same period at once.
const QString kUniqueLink = QStringLiteral("CREATE UNIQUE INDEX IntrastatDetail_Link ON IntrastatDetail "
                                           "(InSDLinkType, InSDType, InSDLink) WHERE InSDLinkType = 1");

// Run from top to bottom on an empty database only. The order matters: PostgreSQL wants Fahrzeuge
// and Adress to exist before PurchaseSale refers to them, and the views and indexes need their
// tables. The text has to be valid for SQLite and PostgreSQL alike; where they differ, as with
// SettingValue, a separate step follows the list. The unique link's text is a constant of its own
// because the upgrade uses it too, and it has to stand above this list to be initialised before
// it.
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
                   "FahrTyp TEXT, FahrModell TEXT, FahrFahrgestellNummer TEXT, FahrVehWeight BIGINT)"),
    // One row per purchase (kind 1) or sale (kind 2) of a vehicle.
    QStringLiteral("CREATE TABLE PurchaseSale (RecordID INTEGER PRIMARY KEY, PuSaCompanyId INTEGER NOT NULL, "
                   "PuSaKind INTEGER NOT NULL, PuSaVehicleID INTEGER NOT NULL REFERENCES Fahrzeuge(RecordID), "
                   "PuSaAddrID INTEGER REFERENCES Adress(AdreAddrId), PuSaAnspID INTEGER, "
                   "PuSaPurchaseDate TIMESTAMP, PuSaSaleDate TIMESTAMP, PuSaVehicleState INTEGER, "
                   "PuSaPurchPriceEuro DOUBLE PRECISION, PuSaSalePriceEuro DOUBLE PRECISION)"),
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
    // SettingValue is binary on PostgreSQL (keepNulInSettings).
    QStringLiteral("CREATE TABLE ToolsCompanySettings (CompanyID INTEGER NOT NULL, Context1 INTEGER NOT NULL, "
                   "Context2 INTEGER NOT NULL, SettingNo INTEGER NOT NULL, SubNo INTEGER NOT NULL, "
                   "SettingValue TEXT, ChangeBy TEXT, ChangeDate TIMESTAMP, "
                   "PRIMARY KEY (CompanyID, Context1, Context2, SettingNo, SubNo))"),
    QStringLiteral("CREATE TABLE ToolsErrorLog (RecordID INTEGER PRIMARY KEY, Kind INTEGER, "
                   "CompanyID INTEGER, UserName TEXT, Context1 INTEGER, VersionMajor INTEGER, VersionMinor INTEGER, "
                   "VersionRevision INTEGER, LanguageID INTEGER, HostInfo118 INTEGER, Message TEXT, "
                   "CreateDate TIMESTAMP)"),

    // The component's tables.
    QStringLiteral("CREATE TABLE IntrastatDetail (RecordID INTEGER PRIMARY KEY, InSDExportID INTEGER, "
                   "InSDCompanyID INTEGER, InSDType INTEGER, InSDProductDesc TEXT, InSDProdDescIntern TEXT, "
                   "InSDContractPartner TEXT, InSDCountry TEXT, InSDRegion TEXT, InSDTypeofTrans INTEGER, "
                   "InSDProductNumber TEXT, InSDWeight INTEGER, InSDAmount TEXT, InSDInvoiceValue INTEGER, "
                   "InSDStatisticValue INTEGER, InSDLink INTEGER, InSDLinkType INTEGER, InSDDate DATE, "
                   "InSDTransportCode INTEGER, InSDTransCode TEXT, CreateBy TEXT, CreateDate TIMESTAMP, "
                   "ChangeBy TEXT, ChangeDate TIMESTAMP)"),
    QStringLiteral("CREATE INDEX IntrastatDetail_Export ON IntrastatDetail (InSDCompanyID, InSDExportID, InSDType)"),
    QStringLiteral("CREATE INDEX IntrastatDetail_Period ON IntrastatDetail (InSDCompanyID, InSDExportID, InSDDate)"),
    kUniqueLink,
    QStringLiteral("CREATE TABLE IntrastatSova (RecordID INTEGER PRIMARY KEY, InSoProductNumber TEXT, "
                   "InSoProductDescription TEXT, InSoSpecAmount TEXT, CreateBy TEXT, CreateDate TIMESTAMP, "
                   "ChangeBy TEXT, ChangeDate TIMESTAMP)"),
    QStringLiteral("CREATE INDEX IntrastatSova_Number ON IntrastatSova (InSoProductNumber)"),
    QStringLiteral("CREATE TABLE IntrastatExports (RecordID INTEGER PRIMARY KEY, InSeExportID INTEGER, "
                   "InSeCompanyID INTEGER, InSeDate DATE, InSeMonthYear DATE, InSeNote TEXT, CreateBy TEXT, "
                   "CreateDate TIMESTAMP, ChangeBy TEXT, ChangeDate TIMESTAMP)"),
    QStringLiteral("CREATE INDEX IntrastatExports_Company ON IntrastatExports (InSeCompanyID, InSeExportID)"),

    QStringLiteral("CREATE TABLE HostSchemaInfo (Version INTEGER NOT NULL)"),
};
}

namespace {
// The settings text holds a ";" inside a box as the NUL character, which
// PostgreSQL text cannot hold: there the settings are kept as their UTF-8
// bytes. SQLite keeps them as text, as it always has.
void keepNulInSettings(HostDatabase& db)
{
    // Changes the column's type and converts the rows already there, so it serves a new, empty
    // table as well as a filled one. An "a", NUL, "b" becomes the three bytes 61 00 62. It must
    // run once per database: convert_to takes text and would fail on a column that is BYTEA
    // already, which is why the upgrade calls it only below version 3.
    if (db.engine().kind() == DatabaseEngine::Kind::PostgreSql)
        db.Execute(QStringLiteral("ALTER TABLE ToolsCompanySettings ALTER COLUMN SettingValue TYPE BYTEA "
                                  "USING convert_to(SettingValue, 'UTF8')"));
}

// The version the database holds; 0 without the schema's table.
int storedVersion(HostDatabase& db)
{
    // PostgreSQL folds unquoted names to lower case while SQLite keeps them as written, so the
    // names are compared in lower case.
    QStringList tables = db.tables();
    for (QString& table : tables)
        table = table.toLower();
    // Two cases without the version table: no tables at all gives 0, a database to be filled;
    // other tables give -1, a database that belongs to something else and must not be touched.
    if (!tables.contains(QStringLiteral("hostschemainfo")))
        return tables.isEmpty() ? 0 : -1;
    // A version table without a row counts as version 1, the oldest, so that no upgrade step is
    // passed over.
    auto info = db.OpenRecordset(QStringLiteral("SELECT Version FROM HostSchemaInfo"), RecordsetType::ReadOnly);
    return info->IsEOF() ? 1 : info->Fields(0).Value().toInt();
}

// Runs the steps the database still lacks, oldest first, inside the caller's transaction. Version
// 1 gets both steps, version 2 only the settings column, version 3 none. Each step compares with
// its own fixed number and not with Version, so that it keeps its meaning when Version rises.
void upgrade(HostDatabase& db, int version)
{
    // Up to version 2: the index IntrastatDetail_Link is replaced by one of the same name with the
    // present definition. It covers lines of link type 1 only; lines of other link types may share
    // a link.
    if (version < 2) {
        // A deal imported twice by the old fault keeps the unique link from
        // being made; which line is right is for the user to say, not for us.
        auto doubled = db.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM (SELECT InSDType, InSDLink FROM "
                                                       "IntrastatDetail WHERE InSDLinkType = 1 GROUP BY InSDType, "
                                                       "InSDLink HAVING COUNT(*) > 1) AS d"),
                                        RecordsetType::ReadOnly);
        // Counts the deals concerned, not the surplus lines: type 1 with link 57 three times and
        // type 2 with link 57 twice give two groups, so 2. Type 1 and type 2 with the same link
        // are different deals and do not clash.
        const int deals = doubled->Fields(0).Value().toInt();
        // Checked before the first change, so the user gets a text that says what to do instead of
        // the database's own error from creating the index.
        if (deals > 0)
            throw ComponentError(ErrorNumber::DatabaseCallFailed,
                                 QStringLiteral("Die Datenbank enthält Meldepositionen, die mehrfach aus demselben "
                                                "Einkauf oder Verkauf ermittelt wurden (Vorgänge: %1). Bitte entfernen "
                                                "Sie die doppelten Positionen, bevor die Datenbank verwendet wird; sie "
                                                "wurde nicht verändert.")
                                     .arg(deals));
        // The old index has to go first, as the new one takes its name.
        db.Execute(QStringLiteral("DROP INDEX IntrastatDetail_Link"));
        db.Execute(kUniqueLink);
    }
    if (version < 3)
        keepNulInSettings(db);
    // Written after the steps, in the same transaction, so the number never runs ahead of the
    // tables. A database with a higher version than this program's meets none of the conditions
    // and keeps its number.
    if (version < HostSchema::Version)
        db.Execute(QStringLiteral("UPDATE HostSchemaInfo SET Version = ?"), {HostSchema::Version});
}
}

// Meant to be called at every start, before the tables are used. Calling it again on a finished
// database costs one look at the table names and one read.
void HostSchema::create(HostDatabase& db)
{
    // A schema of this version is only read: no start waits for another workstation's write.
    if (storedVersion(db) == Version)
        return;
    // Everything from here to the commit belongs together: SQLite and PostgreSQL both include
    // CREATE, ALTER and DROP in a transaction, so half a schema is not left behind.
    DatabaseTransaction transaction(db);
    // Looked at again inside the transaction: another workstation may be creating it right now.
    const int version = storedVersion(db);
    // The sign decides: above 0 is a version to upgrade from, below 0 foreign tables, 0 an empty
    // database.
    if (version > 0) {
        // If another workstation finished the upgrade between the two looks, version is now 3 and
        // this does nothing.
        upgrade(db, version);
    } else if (version < 0) {
        throw ComponentError(ErrorNumber::DatabaseCallFailed,
                             QStringLiteral("Die Datenbank enthält fremde Tabellen und kein ZUB-Halvora-Schema; "
                                            "sie wird nicht verändert."));
    } else {
        // A failing statement ends the loop with an exception, and the commit is not reached.
        for (const QString& statement : kStatements)
            db.Execute(statement);
        // Needs ToolsCompanySettings from the list above. A new database is stored as version 3,
        // so the upgrade would not make this change later.
        keepNulInSettings(db);
        // This row is what later starts recognise the finished schema by.
        db.Execute(QStringLiteral("INSERT INTO HostSchemaInfo (Version) VALUES (?)"), {Version});
    }
    transaction.commit();
}
