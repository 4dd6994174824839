/*
 * Qt tests that fill the vehicle and fuel lists of MappingCodeLists from a host database and
 * translate codes to texts and back. Every test builds its own TestEnvironment and puts the demo
 * data or single items into its database. The lists are a snapshot: they show what the database
 * and Global::lngLanguageID held when fillCodeLists last ran, so the language has to be set before
 * that call. The last test skips the lists and reads the recordset of ReturnCBRS directly.
 */
#include "DemoData.h"
#include "Global.h"
#include "HostDatabase.h"
#include "MappingCodeLists.h"
#include "TestEnvironment.h"
#include "UiFixtures.h"

#include <QtTest>

namespace {
// Keeps the order and the empty first entry, so a comparison with the result checks both.
QStringList textsOf(const QVector<tCodeListEntry>& entries)
{
    QStringList texts;
    for (const tCodeListEntry& entry : entries)
        texts << entry.EntryText;
    return texts;
}

QList<qint32> codesOf(const QVector<tCodeListEntry>& entries)
{
    QList<qint32> codes;
    for (const tCodeListEntry& entry : entries)
        codes << entry.EntryCode;
    return codes;
}

// An item takes a row in each of two tables, linked by a text ID of id + 1000: item 30 has text
// 1030. The text is stored for language 1.
void addItem(HostDatabase& db, qint32 id, const QString& field, qint32 rank, const QString& text)
{
    db.Execute(QStringLiteral("INSERT INTO CB_Items (CBItItemId, CBItTabellenName, CBItFeldName, CBItTextID, "
                              "CBItRang, CBItAktiv) VALUES (?, 'Fahrzeuge', ?, ?, ?, -1)"),
               {id, field, id + 1000, rank});
    db.Execute(QStringLiteral("INSERT INTO CB_Texte (CBTxTextID, CBTxLanguageID, CBTxText) VALUES (?, 1, ?)"),
               {id + 1000, text});
}
}

class TestMappingCodeLists : public QObject {
    Q_OBJECT
private slots:
    void listsOfTheDemoDataInTheUsersLanguage();
    void translations_data();
    void translations();
    void sameTextTwiceGivesTheFirstCode();
    void queryWithoutRowsGivesEntryZeroOnly();
    void failingQueryLeavesNoEntries();
    void namesAreBoundAsParameters();
};

void TestMappingCodeLists::listsOfTheDemoDataInTheUsersLanguage()
{
    TestEnvironment env;
    DemoData::fill(env.db());
    Global::lngLanguageID = DemoData::LanguageGerman;
    MappingCodeLists lists;
    lists.fillCodeLists();
    // The inactive "Anhänger" is left out; the order is the host's rank.
    QCOMPARE(textsOf(lists.arrVehTypes()),
             (QStringList{"", "Pkw", "Lkw", "Motorrad", "Wohnmobil", "Transporter"}));
    // Entry 0 pairs code 0 with the empty text, so position n of the drop-down belongs to position
    // n of the entries.
    QCOMPARE(codesOf(lists.arrVehTypes()), (QList<qint32>{0, 11, 12, 13, 14, 15}));
    QCOMPARE(lists.vehTypeDropDown(), textsOf(lists.arrVehTypes()));
    QCOMPARE(textsOf(lists.arrFuelTypes()), (QStringList{"", "Benzin", "Diesel", "Elektro", "Hybrid", "Gas"}));
    QCOMPARE(lists.fuelTypeDropDown(), textsOf(lists.arrFuelTypes()));

    // A new language shows only after another fill. Position 1 is the first real entry, "Pkw"
    // before and "Car" now.
    Global::lngLanguageID = DemoData::LanguageEnglish;
    lists.fillCodeLists();
    QCOMPARE(lists.vehTypeDropDown().value(1), QStringLiteral("Car"));
    QVERIFY(env.errors.reports.isEmpty());
}

// The two directions are independent: code gives textOfCode, and text gives codeOfText.
void TestMappingCodeLists::translations_data()
{
    QTest::addColumn<qint32>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("textOfCode");
    QTest::addColumn<qint32>("codeOfText");
    QTest::newRow("known") << 12 << QStringLiteral("Lkw") << QStringLiteral("Lkw") << 12;
    // Case is ignored in the search, and the text returned has the list's own spelling.
    QTest::newRow("case") << 13 << QStringLiteral("MOTORRAD") << QStringLiteral("Motorrad") << 13;
    // The leading blank is not trimmed away, so the text finds nothing and gives 0.
    QTest::newRow("untrimmed") << 11 << QStringLiteral(" Pkw") << QStringLiteral("Pkw") << 0;
    QTest::newRow("nothing chosen") << 0 << QString() << QString() << 0;
    QTest::newRow("inactive item") << 16 << QStringLiteral("Anhänger") << QString() << 0;
}

void TestMappingCodeLists::translations()
{
    QFETCH(qint32, code);
    QFETCH(QString, text);
    QFETCH(QString, textOfCode);
    QFETCH(qint32, codeOfText);
    TestEnvironment env;
    DemoData::fill(env.db());
    Global::lngLanguageID = DemoData::LanguageGerman;
    MappingCodeLists lists;
    lists.fillCodeLists();
    QCOMPARE(lists.TranslateVehType(code), textOfCode);
    QCOMPARE(lists.TranslateVehTypeToCode(text), codeOfText);
    // The fuel checks are the same for each data row; "gas" again differs from the list in case.
    QCOMPARE(lists.TranslateFuelType(22), QStringLiteral("Diesel"));
    QCOMPARE(lists.TranslateFuelTypeToCode(QStringLiteral("gas")), 25);
    QVERIFY(env.errors.reports.isEmpty());
}

void TestMappingCodeLists::sameTextTwiceGivesTheFirstCode()
{
    TestEnvironment env;
    // Item 31 goes in first but has the higher rank, so insertion order and list order differ.
    // Both texts match "DIESEL" without regard to case, and the search stops at the first in rank
    // order, 30.
    addItem(env.db(), 31, QStringLiteral("FahrTreibstoff"), 2, QStringLiteral("Diesel"));
    addItem(env.db(), 30, QStringLiteral("FahrTreibstoff"), 1, QStringLiteral("diesel"));
    MappingCodeLists lists;
    lists.fillCodeLists();
    QCOMPARE(codesOf(lists.arrFuelTypes()), (QList<qint32>{0, 30, 31}));
    QCOMPARE(lists.TranslateFuelTypeToCode(QStringLiteral("DIESEL")), 30);
}

void TestMappingCodeLists::queryWithoutRowsGivesEntryZeroOnly()
{
    TestEnvironment env;
    addItem(env.db(), 11, QStringLiteral("FahrArt"), 1, QStringLiteral("Pkw"));
    MappingCodeLists lists;
    lists.fillCodeLists();
    QCOMPARE(lists.arrVehTypes().size(), 2);
    QCOMPARE(lists.arrFuelTypes().size(), 1);
    // The drop-down has no entry at all here, not even the empty one that arrFuelTypes keeps.
    QVERIFY(lists.fuelTypeDropDown().isEmpty());
    QCOMPARE(lists.TranslateFuelType(0), QString());
    QCOMPARE(lists.TranslateFuelTypeToCode(QString()), 0);
    QVERIFY(env.errors.reports.isEmpty());
}

void TestMappingCodeLists::failingQueryLeavesNoEntries()
{
    TestEnvironment env;
    DemoData::fill(env.db());
    Global::lngLanguageID = DemoData::LanguageGerman;
    MappingCodeLists lists;
    lists.fillCodeLists();
    // The first fill succeeded, so the empty lists below show that a failing fill also discards
    // the old entries.
    env.db().Execute(QStringLiteral("DROP TABLE CB_Texte"));
    lists.fillCodeLists();
    QVERIFY(lists.arrVehTypes().isEmpty());
    QVERIFY(lists.arrFuelTypes().isEmpty());
    // The drop-down lists are not touched.
    QCOMPARE(lists.vehTypeDropDown().size(), 6);
    QCOMPARE(lists.TranslateVehType(11), QString());
    QCOMPARE(lists.TranslateFuelTypeToCode(QStringLiteral("Diesel")), 0);
    // One report comes from each of the two failed queries and one from each translation.
    // Translating in a list without entries is an error, while an unknown code in a filled list
    // gives an empty text without a report.
    QCOMPARE(UiFixtures::reportedProcedures(env), (QStringList{"ReturnCBRS", "ReturnCBRS", "TranslateVehType", "TranslateFuelTypeToCode"}));
    QCOMPARE(env.errors.reports.first().MODULNAME, QStringLiteral("Intrastat_Main"));
}

void TestMappingCodeLists::namesAreBoundAsParameters()
{
    TestEnvironment env;
    DemoData::fill(env.db());
    MappingCodeLists lists;
    std::unique_ptr<Recordset> rs = env.db().OpenRecordset(QStringLiteral("Company"), RecordsetType::ReadOnly);
    // The quotes must stay part of the name. Bound as a value it matches no table name, which is a
    // successful query with 0 rows.
    QVERIFY(lists.ReturnCBRS(QStringLiteral("Fahrzeuge' OR '1'='1"), QStringLiteral("FahrArt"), rs));
    QVERIFY(rs);
    QCOMPARE(rs->RecordCount(), 0);
    Global::lngLanguageID = DemoData::LanguageGerman;
    QVERIFY(lists.ReturnCBRS(QStringLiteral("Fahrzeuge"), QStringLiteral("FahrArt"), rs));
    // The recordset has the five active items; the empty entry 0 is added later, by fillCodeLists.
    QCOMPARE(rs->RecordCount(), 5);
    QCOMPARE(rs->Fields(QStringLiteral("TextItem")).Value().toString(), QStringLiteral("Pkw"));
    QVERIFY(env.errors.reports.isEmpty());
}

QTEST_MAIN(TestMappingCodeLists)
#include "tst_MappingCodeLists.moc"
