/*
 * Checks how the demo database is created, how older schemas are brought up to date and what the
 * demo data contains. Older schema versions are made by taking a current database back step by
 * step; HostSchema::create then has to upgrade or refuse it. The tests run on a database file or
 * on a server, depending on TestDatabase. A recurring rule is that a refused or failed step leaves
 * the data as it was and no transaction open, which the tests check with direct queries and with
 * second connections.
 */
#include "ComponentError.h"
#include "DemoData.h"
#include "DemoDatabase.h"
#include "HostDatabase.h"
#include "HostSchema.h"
#include "TestDatabase.h"
#include "TestEnvironment.h"
#include "ToolsLibrary.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// The demo database: created once, never overwritten, and holding the cases
// the Intrastat component has to tell apart.
class TestDemoDatabase : public QObject {
    Q_OBJECT
private:
    // Returns the first column of the result as text, one entry per row, and an empty list when
    // there are no rows. NULL becomes an empty text, so a query that has to tell the two apart
    // must do so itself. The order is that of the query.
    static QStringList column(HostDatabase& db, const QString& sql, const QVariantList& params = {})
    {
        QStringList values;
        for (auto rs = db.OpenRecordset(sql, RecordsetType::ReadOnly, params); !rs->IsEOF(); rs->MoveNext())
            values << rs->Fields(0).Value().toString();
        return values;
    }

    // The schema as its second version left it: the settings kept as text on either engine.
    static void makeVersionTwo(HostDatabase& db)
    {
        // PostgreSQL holds the settings as bytes in the current schema, so going back means
        // decoding them as UTF-8 text. The other engine needs no change to the column, just the
        // older version number.
        if (db.engine().kind() == DatabaseEngine::Kind::PostgreSql)
            db.Execute(QStringLiteral("ALTER TABLE ToolsCompanySettings ALTER COLUMN SettingValue TYPE TEXT "
                                      "USING convert_from(SettingValue, 'UTF8')"));
        db.Execute(QStringLiteral("UPDATE HostSchemaInfo SET Version = 2"));
    }

    // The schema as its first version left it: besides, the link of imported lines not yet unique.
    static void makeVersionOne(HostDatabase& db)
    {
        // Has to come first: it sets the version to 2, which the last statement here then lowers
        // to 1.
        makeVersionTwo(db);
        // The index comes back under the same name without UNIQUE, so the old one has to be
        // dropped before.
        db.Execute(QStringLiteral("DROP INDEX IntrastatDetail_Link"));
        db.Execute(QStringLiteral("CREATE INDEX IntrastatDetail_Link ON IntrastatDetail (InSDLinkType, InSDType, "
                                  "InSDLink)"));
        db.Execute(QStringLiteral("UPDATE HostSchemaInfo SET Version = 1"));
    }

private slots:
    void createdOnceAndNeverOverwritten()
    {
        QTemporaryDir dir;
        // The file lies in a folder that does not exist yet, so ensure has to create that too. On
        // a server there is no file to look for, and the check of the folder is skipped.
        const QString location = TestDatabase::onServer() ? TestDatabase::freshLocation(dir)
                                                          : dir.filePath(QStringLiteral("demo/halvora-demo.db"));
        QVERIFY(DemoDatabase::ensure(location));
        if (!TestDatabase::onServer())
            QCOMPARE(QDir(dir.filePath(QStringLiteral("demo"))).entryList(QDir::Files),
                     QStringList{QStringLiteral("halvora-demo.db")});
        {
            HostDatabase db(location);
            QCOMPARE(column(db, QStringLiteral("SELECT CompName FROM Company")),
                     QStringList{QStringLiteral("Autohaus Lindenberg GmbH")});
            // The changed name is the mark that tells the old database from a new one: if the
            // second ensure created it again, the original name would be back. The block closes
            // this connection first.
            db.Execute(QStringLiteral("UPDATE Company SET CompName = ?"), {QStringLiteral("Geändert")});
        }
        QVERIFY(!DemoDatabase::ensure(location));
        HostDatabase db(location);
        QCOMPARE(column(db, QStringLiteral("SELECT CompName FROM Company")), QStringList{QStringLiteral("Geändert")});
    }

    // The file is not even a database. Its existence alone must make ensure return false, and its
    // bytes must stay the same.
    void anyExistingFileIsLeftAlone()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("halvora-demo.db"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keine Datenbank");
        file.close();
        QVERIFY(!DemoDatabase::ensure(path));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("keine Datenbank"));
    }

    // Neither the demo data nor the schema go into a database that holds data of another program.
    void databaseWithOtherTablesIsLeftAlone()
    {
        QTemporaryDir dir;
        const QString location = TestDatabase::freshLocation(dir);
        {
            HostDatabase db(location);
            db.Execute(QStringLiteral("CREATE TABLE Kunden (Nr INTEGER PRIMARY KEY, Name TEXT)"));
            db.Execute(QStringLiteral("INSERT INTO Kunden (Nr, Name) VALUES (1, 'Meier')"));
        }
        // The two entry points refuse in different ways: ensure returns false, while
        // HostSchema::create throws.
        QVERIFY(!DemoDatabase::ensure(location));
        HostDatabase db(location);
        QVERIFY_THROWS_EXCEPTION(ComponentError, HostSchema::create(db));
        QVERIFY(!db.InTransaction());
        // Kunden must still be the sole table, so the refused create may not leave any of its own
        // behind.
        QCOMPARE(db.tables().size(), 1);
        QCOMPARE(column(db, QStringLiteral("SELECT Name FROM Kunden")), QStringList{QStringLiteral("Meier")});
    }

    // A database of the first schema version gets the unique link of imported lines.
    void schemaOfVersionOneIsBroughtUpToDate()
    {
        TestEnvironment env;
        HostDatabase& db = env.db();
        makeVersionOne(db);
        // The record number is a parameter and the link columns are fixed at 1, 1, 7. Two inserts
        // with different record numbers thus collide on the link and not on the primary key.
        const QString importedLine =
            QStringLiteral("INSERT INTO IntrastatDetail (RecordID, InSDLinkType, InSDType, InSDLink) VALUES (?, 1, 1, 7)");
        // Accepted before the upgrade, so the unique index has to be built over a row that is
        // already there.
        db.Execute(importedLine, {1});
        HostSchema::create(db);
        QCOMPARE(env.scalar(QStringLiteral("SELECT Version FROM HostSchemaInfo")).toInt(), HostSchema::Version);
        QVERIFY_THROWS_EXCEPTION(ComponentError, db.Execute(importedLine, {2}));
        // Lines made by the user share the link 0.
        db.Execute(QStringLiteral("INSERT INTO IntrastatDetail (RecordID, InSDLinkType, InSDType, InSDLink) VALUES "
                                  "(3, 0, 1, 0), (4, 0, 1, 0)"));
    }

    // Settings stored before keep their text; from then on a text with NUL characters is kept too.
    void schemaOfVersionTwoKeepsItsSettings()
    {
        TestEnvironment env;
        HostDatabase& db = env.db();
        makeVersionTwo(db);
        // The value holds semicolons, a line break and an umlaut, so a wrong decoding during the
        // change of the column type would show in the comparison below.
        db.Execute(QStringLiteral("INSERT INTO ToolsCompanySettings (CompanyID, Context1, Context2, SettingNo, SubNo, "
                                  "SettingValue) VALUES (1, 0, 0, 9139, 0, ?)"),
                   {QStringLiteral("11;0;1400;21;0;0;0;0;0;0;87032110;87032190\r\nÖl")});
        HostSchema::create(db);
        QCOMPARE(env.scalar(QStringLiteral("SELECT Version FROM HostSchemaInfo")).toInt(), HostSchema::Version);
        ToolsLibrary tools;
        HostDatabase* dbRef = &db;
        QString value;
        QVERIFY(tools.ReadDbSetting(dbRef, 1, 0, 0, 9139, 0, value));
        QCOMPARE(value, QStringLiteral("11;0;1400;21;0;0;0;0;0;0;87032110;87032190\r\nÖl"));
        // PostgreSQL text cannot hold a NUL character, which is why the column has to store bytes.
        // The value has six characters; code that stops at the NUL would give back just "www".
        const QString withNul = QStringLiteral("www") + QChar(0) + QStringLiteral(";3");
        tools.WriteDbSetting(dbRef, 1, QStringLiteral("Tester"), 0, 0, 9138, 0, withNul);
        QVERIFY(tools.ReadDbSetting(dbRef, 1, 0, 0, 9138, 0, value));
        QCOMPARE(value, withNul);
    }

    // A start does not wait for another workstation's write: a current schema is only read.
    void currentSchemaIsOnlyRead()
    {
        TestEnvironment env;
        // Stays open while the second connection checks the schema. If HostSchema::create began a
        // write for a schema that is already current, it could have to wait for this transaction.
        env.db().BeginTrans();
        HostDatabase second(env.location());
        QElapsedTimer waited;
        // Started after the second connection is open, so the time to connect does not count
        // towards the limit.
        waited.start();
        HostSchema::create(second);
        QVERIFY2(waited.elapsed() < 4000, qPrintable(QString::number(waited.elapsed())));
        QVERIFY(!second.InTransaction());
        env.db().Rollback();
    }

    // Lines doubled by the old fault are the user's to clear up: the database is refused and left as it is.
    void versionOneWithADealImportedTwiceIsRefused()
    {
        TestEnvironment env;
        HostDatabase& db = env.db();
        makeVersionOne(db);
        // Rows 1 and 2 share the link 1, 1, 7. Row 3 has the same InSDLink but another InSDType
        // and so is no duplicate, which is why the message speaks of one deal and not two.
        db.Execute(QStringLiteral("INSERT INTO IntrastatDetail (RecordID, InSDLinkType, InSDType, InSDLink) VALUES "
                                  "(1, 1, 1, 7), (2, 1, 1, 7), (3, 1, 2, 7)"));
        // Written as try and catch because the text of the message is checked too. The comparison
        // covers its beginning, so more text may follow.
        try {
            HostSchema::create(db);
            QFAIL("a database with a deal imported twice was taken");
        } catch (const ComponentError& e) {
            QVERIFY2(e.description().startsWith(QStringLiteral("Die Datenbank enthält Meldepositionen, die mehrfach "
                                                               "aus demselben Einkauf oder Verkauf ermittelt wurden "
                                                               "(Vorgänge: 1).")),
                     qPrintable(e.description()));
        }
        QVERIFY(!db.InTransaction());
        // The version must stay 1. Were it raised in spite of the refusal, the next start would
        // take the schema for current and miss the unique index.
        QCOMPARE(env.scalar(QStringLiteral("SELECT Version FROM HostSchemaInfo")).toInt(), 1);
        QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatDetail")).toInt(), 3);
    }

    void companyVatIdIsGermanPrefixAndNineDigits()
    {
        TestEnvironment env;
        DemoData::fill(env.db(), QDate(2025, 3, 15));
        const QStringList vatId = column(env.db(),
                                         QStringLiteral("SELECT AdreEgustIdNr FROM Adress WHERE AdreAddrId IN "
                                                        "(SELECT CompAddrID FROM Company WHERE CompCompId=?)"),
                                         {DemoData::CompanyId});
        // Checked before first() is called, which must not be used on an empty list.
        QCOMPARE(vatId.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("^DE\\d{9}$")).match(vatId.first()).hasMatch(),
                 qPrintable(vatId.first()));
    }

    // The texts are expected in the order of the query, where the rank comes before the text:
    // "Pkw" stands before "Lkw" although the alphabet would reverse them. A language without texts
    // gives an empty list, because the inner join drops items that have none.
    void codeLists_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("vehicle types") << "FahrArt" << int(DemoData::LanguageGerman)
                                       << QStringList{"Pkw", "Lkw", "Motorrad", "Wohnmobil", "Transporter"};
        QTest::newRow("fuels") << "FahrTreibstoff" << int(DemoData::LanguageGerman)
                               << QStringList{"Benzin", "Diesel", "Elektro", "Hybrid", "Gas"};
        QTest::newRow("fuels in English") << "FahrTreibstoff" << int(DemoData::LanguageEnglish)
                                          << QStringList{"Petrol", "Diesel", "Electric", "Hybrid", "Gas"};
        QTest::newRow("unknown language") << "FahrArt" << 1 << QStringList{};
    }

    void codeLists()
    {
        QFETCH(QString, field);
        QFETCH(int, language);
        QFETCH(QStringList, texts);
        TestEnvironment env;
        DemoData::fill(env.db());
        // The component's code-list query.
        const QString sql = QStringLiteral(
            "SELECT CB_Texte.CBTxText AS TextItem, CB_Items.CBItItemId FROM CB_Items INNER JOIN CB_Texte ON "
            "CB_Items.CBItTextID = CB_Texte.CBTxTextID WHERE CB_Texte.CBTxLanguageID = ? AND CB_Items.CBItAktiv "
            "<> 0 AND CBItTabellenName = 'Fahrzeuge' AND CBItFeldName = ? ORDER BY CB_Items.CBItTabellenName, "
            "CB_Items.CBItFeldName, CB_Items.CBItRang, CB_Texte.CBTxText, CB_Items.CBItItemId");
        // The values follow the order of the question marks in the query, language first and then
        // field.
        QCOMPARE(column(env.db(), sql, {language, field}), texts);
    }

    void dealsCoverTheCasesOfTheDeclaration()
    {
        TestEnvironment env;
        const QDate today(2025, 3, 15);
        DemoData::fill(env.db(), today);
        HostDatabase& db = env.db();

        // Every deal reaches the host's queries (none lost by their joins).
        QCOMPARE(env.scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM QVemo_IntraStat_Purch) + "
                                           "(SELECT COUNT(*) FROM QVemo_IntraStat_Sale) - COUNT(*) FROM PurchaseSale"))
                     .toInt(),
                 0);

        // Takes the country prefix from the VAT number of each partner. COALESCE turns a missing
        // number into "-", so that it stays apart from an empty one, which gives ""; the demo data
        // has to contain both. Purchases and sales share the date column D, so one period covers
        // both.
        const QString recent = QStringLiteral(
            "SELECT DISTINCT COALESCE(UPPER(SUBSTR(AdreEgustIdNr, 1, 2)), '-') FROM (SELECT AdreEgustIdNr, "
            "PuSaPurchaseDate AS D FROM QVemo_IntraStat_Purch UNION ALL SELECT AdreEgustIdNr, PuSaSaleDate FROM "
            "QVemo_IntraStat_Sale) AS Deals WHERE D BETWEEN ? AND ? ORDER BY 1");
        QCOMPARE(column(db, recent, {QDate(2024, 12, 1), QDate(2025, 2, 28)}),
                 (QStringList{"", "-", "AT", "BE", "DE", "FR", "IT", "NL", "PL"}));
        // The three months before today's month, each with purchases and sales.
        for (int monthsBack = 1; monthsBack <= 3; ++monthsBack) {
            // With today in March, the steps give February, January and December. Going to the
            // first of the next month and back one day finds the last day whatever the length of
            // the month, here 28 February.
            const QDate first = QDate(2025, 3, 1).addMonths(-monthsBack);
            const QVariantList period{first, first.addMonths(1).addDays(-1)};
            QVERIFY(env.scalar(QStringLiteral("SELECT COUNT(*) FROM QVemo_IntraStat_Purch WHERE PuSaPurchaseDate "
                                              "BETWEEN ? AND ?"),
                               period)
                        .toInt()
                    > 0);
            QVERIFY(env.scalar(QStringLiteral("SELECT COUNT(*) FROM QVemo_IntraStat_Sale WHERE PuSaSaleDate "
                                              "BETWEEN ? AND ?"),
                               period)
                        .toInt()
                    > 0);
        }
        // No deal may lie in the current month or later. COALESCE takes the purchase date and
        // falls back on the sale date for a deal that has none.
        QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM PurchaseSale WHERE COALESCE(PuSaPurchaseDate, "
                                           "PuSaSaleDate) BETWEEN ? AND ?"),
                            {QDate(2025, 3, 1), QDate(2099, 12, 31)})
                     .toInt(),
                 0);

        // Poland joined on 1 May 2004: one purchase before, one after.
        QCOMPARE(column(db, QStringLiteral("SELECT PuSaPurchaseDate FROM QVemo_IntraStat_Purch WHERE AdreEgustIdNr "
                                           "LIKE 'PL%' AND PuSaPurchaseDate < ? ORDER BY 1"),
                        {QDate(2005, 1, 1)}),
                 (QStringList{"2004-04-30T00:00:00.000", "2004-05-03T00:00:00.000"}));

        // Both vehicle states have to occur, and no other. The list is sorted by value, so the
        // expected order relies on StateUsed being the lower number.
        QCOMPARE(column(db, QStringLiteral("SELECT DISTINCT PuSaVehicleState FROM PurchaseSale ORDER BY 1")),
                 (QStringList{QString::number(DemoData::StateUsed), QString::number(DemoData::StateNew)}));
        // Incomplete deals are part of the demo: a sale without a price in euros and, below, a
        // purchase without a vehicle weight.
        QVERIFY(env.scalar(QStringLiteral("SELECT COUNT(*) FROM QVemo_IntraStat_Sale WHERE PuSaSalePriceEuro IS "
                                          "NULL"))
                    .toInt()
                > 0);
        QVERIFY(env.scalar(QStringLiteral("SELECT COUNT(*) FROM QVemo_IntraStat_Purch WHERE FahrVehWeight IS NULL"))
                    .toInt()
                > 0);
        // Partners described by contact person and place.
        QVERIFY(env.scalar(QStringLiteral("SELECT COUNT(*) FROM QVemo_IntraStat_Purch WHERE AnspVorname <> '' AND "
                                          "AnspName <> '' AND AdrePlz <> '' AND AdreOrt <> ''"))
                    .toInt()
                > 0);
    }

    void fillIsOneTransaction()
    {
        TestEnvironment env;
        // The last vehicle's record number is taken: the fill fails late, after most of its rows.
        env.db().Execute(QStringLiteral("INSERT INTO Fahrzeuge (RecordID, FahrHersteller) VALUES (19, 'Vorher')"));
        QVERIFY_THROWS_EXCEPTION(ComponentError, DemoData::fill(env.db()));
        QVERIFY(!env.db().InTransaction());
        for (const QString table : {"Company", "Adress", "Ansprechpartner", "CB_Items", "CB_Texte", "PurchaseSale"})
            QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(), 0);
        // The one row is the one inserted above by the test, so the vehicles written before the
        // failure are gone as well.
        QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM Fahrzeuge")).toInt(), 1);
    }

    // A COMMIT that fails leaves neither a transaction on the long-lived connection nor anything written.
    void failedCommitLeavesNoTransaction()
    {
        TestEnvironment env;
        HostDatabase& db = env.db();
        // The insert itself succeeds and the COMMIT fails. An error at this point comes after the
        // last statement of the fill, so the transaction still has to be ended explicitly.
        TestDatabase::refuseAtCommit(db, QStringLiteral("INSERT"), QStringLiteral("Company"));
        QVERIFY_THROWS_EXCEPTION(ComponentError, DemoData::fill(db));
        QVERIFY(!db.InTransaction());
        QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM Fahrzeuge")).toInt(), 0);

        // Must run before the next refusal is set up, because it updates HostSchemaInfo itself and
        // would fail on it.
        makeVersionOne(db);
        TestDatabase::refuseAtCommit(db, QStringLiteral("UPDATE"), QStringLiteral("HostSchemaInfo"));
        QVERIFY_THROWS_EXCEPTION(ComponentError, HostSchema::create(db));
        QVERIFY(!db.InTransaction());
        QCOMPARE(env.scalar(QStringLiteral("SELECT Version FROM HostSchemaInfo")).toInt(), 1);

        // Another workstation writes at once: the server holds no transaction of this one.
        HostDatabase second(env.location());
        QElapsedTimer waited;
        waited.start();
        // Tries a single write and then a transaction of its own. A lock left behind by the first
        // connection would hold up these statements until the limit is passed.
        second.Execute(QStringLiteral("INSERT INTO Fahrzeuge (RecordID) VALUES (1)"));
        second.BeginTrans();
        second.Rollback();
        QVERIFY2(waited.elapsed() < 4000, qPrintable(QString::number(waited.elapsed())));
    }
};

QTEST_GUILESS_MAIN(TestDemoDatabase)
#include "tst_DemoDatabase.moc"
