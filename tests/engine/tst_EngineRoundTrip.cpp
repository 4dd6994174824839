/*
 * Takes one reporting month through the engine on a demo database: the deals are imported, turned
 * into export text and then undone. The mapping table and the goods catalogue are filled before
 * the engine is created, and each stage works on the rows the previous one stored, so the order of
 * calls matters. The engine's open and done collections show where the lines stand after a stage;
 * after the undo the tables are queried as well.
 */
#include "DemoData.h"
#include "EngineFixture.h"
#include "Global.h"
#include "HostDatabase.h"
#include "TestEnvironment.h"
#include "cIntraStat.h"
#include "colExpMldgen.h"
#include "colMldg.h"

#include <QtTest>

using namespace EngineFixture;

namespace {
tMappingRow mapping(qint32 vehType, qint32 fuel, qint32 ccmLow, qint32 ccmHigh, const char* keyNew,
                    const char* keyUsed)
{
    tMappingRow row;
    row.VehType = vehType;
    row.Fueltype = fuel;
    row.CCMLow = ccmLow;
    row.CCMHigh = ccmHigh;
    row.KeyNew = QString::fromLatin1(keyNew);
    row.KeyUsed = QString::fromLatin1(keyUsed);
    return row;
}
}

// The month's work on the demo dealer's data: determine, export, undo.
class TestEngineRoundTrip : public QObject {
    Q_OBJECT
private slots:
    void monthDeterminedExportedAndUndone();
};

void TestEngineRoundTrip::monthDeterminedExportedAndUndone()
{
    TestEnvironment env;
    // "Last month" of the demo data is then August 2004.
    DemoData::fill(env.db(), QDate(2004, 9, 15));
    // The catalogue gets every number that the mapping table below can yield, so each mapped deal
    // finds its entry.
    for (const char* number : {"87032190", "87032290", "87033219", "87033290", "87034010", "87034090", "87042191",
                               "87042199"})
        insertSova(env, QString::fromLatin1(number), QStringLiteral("Fahrzeuge"));
    // Real rows start at index 1, behind a default row. New and used keys can differ: the Italian
    // sale checked below comes out as 87033290, which only the used key of the 1500 to 2500 row
    // holds.
    Global::gMappingTable = {tMappingRow{},
                             mapping(11, 21, 0, 1000, "87032190", "87032190"),
                             mapping(11, 21, 1000, 1500, "87032290", "87032290"),
                             mapping(11, 22, 1500, 2500, "87033219", "87033290"),
                             mapping(11, 24, 0, 0, "87034010", "87034090"),
                             mapping(12, 22, 0, 0, "87042191", "87042199")};

    auto engine = newEngine();
    engine->Init();
    qint32 problems = 0;
    const qint32 lines = engine->ImportDS4Mldg(QDate(2004, 8, 1), QDate(2004, 8, 31), problems, 11, 11, 3, 3,
                                               QStringLiteral("10000"), QStringLiteral("10000"), QStringLiteral("05"));
    // Three purchases (France, Netherlands, Austria) and two sales (Italy, Belgium); the
    // German partner and the Dutch one without VAT id give none. The motor caravan has no mapping.
    QCOMPARE(lines, 5);
    // The deal without a mapping counts as a problem but is stored all the same, so it is one of
    // the five lines.
    QCOMPARE(problems, 1);
    QCOMPARE(engine->colMldgOpenEK()->Count(), 3);
    QCOMPARE(engine->colMldgOpenVK()->Count(), 2);

    QString arrivals;
    QString dispatches;
    const qint32 exportNumber = engine->CreateFile(-1, arrivals, dispatches, QStringLiteral("5123456789"),
                                                   QStringLiteral("1"), QStringLiteral("05"), QDate(2004, 8, 1),
                                                   QDate(2004, 8, 31));
    QCOMPARE(exportNumber, 1);
    QVERIFY(env.errors.reports.isEmpty());
    QCOMPARE(engine->colMldgDoneEK()->Count(), 3);
    // One sale stays open. The dispatch record checked below is the Italian one, so the Belgian
    // line was left out, without an error report and without stopping the export.
    QCOMPARE(engine->colMldgDoneVK()->Count(), 1);
    QCOMPARE(engine->colMldgOpenVK()->Count(), 1);

    const QStringList arrivalRecords = arrivals.split(QStringLiteral("\r\n"));
    const QStringList dispatchRecords = dispatches.split(QStringLiteral("\r\n"));
    // Exactly three parts means that CR LF stands only between records; one after the last record
    // would add an empty fourth part.
    QCOMPARE(arrivalRecords.size(), 3);
    QCOMPARE(dispatchRecords.size(), 1);
    for (int i = 0; i < arrivalRecords.size(); ++i) {
        const QString& r = arrivalRecords[i];
        QCOMPARE(r.size(), 128);
        // Running numbers start at 1001 and are padded to six digits: i = 0 gives 110800001001, i
        // = 2 gives 110800001003.
        QCOMPARE(r.left(12), QStringLiteral("110800") + QString::number(1001 + i).rightJustified(6, QLatin1Char('0')));
        QCOMPARE(r.mid(12, 18), QStringLiteral("  0551234567890001"));
        QCOMPARE(r.mid(116, 5), QStringLiteral("08042"));
    }
    QCOMPARE(QStringList({arrivalRecords[0].mid(31, 3), arrivalRecords[1].mid(31, 3), arrivalRecords[2].mid(31, 3)})
                 .join(QLatin1Char(',')),
             QStringLiteral(" FR, NL, AT"));
    QCOMPARE(dispatchRecords[0].size(), 128);
    // Dispatches are numbered from 1001 again, independently of the arrivals. A blank follows the
    // 22, so this start is one character longer than that of an arrival.
    QVERIFY(dispatchRecords[0].startsWith(QStringLiteral("22 0800001001")));
    QCOMPARE(dispatchRecords[0].mid(31, 3), QStringLiteral(" IT"));
    QCOMPARE(dispatchRecords[0].mid(52, 8), QStringLiteral("87033290"));
    // The same five characters stand at 116 in an arrival record and at 118 here, though both
    // records are 128 long.
    QCOMPARE(dispatchRecords[0].mid(118, 5), QStringLiteral("08042"));

    // The undo needs the number CreateFile returned. It sets the exported lines back to -1, the
    // mark of an open line, removes the export's own row and refreshes the collections, so the
    // open counts equal those after the import.
    QVERIFY(engine->UndoMeldung(exportNumber));
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatDetail WHERE InSDExportID=-1")).toInt(), 5);
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatExports WHERE InSeExportID=?"), {exportNumber})
                 .toInt(),
             0);
    QCOMPARE(engine->colMldgOpenEK()->Count(), 3);
    QCOMPARE(engine->colMldgOpenVK()->Count(), 2);
    QCOMPARE(engine->Exported()->Count(), 0);
    QCOMPARE(engine->colMldgDoneEK()->Count(), 0);
    QVERIFY(env.errors.reports.isEmpty());
}

// The guiless main starts no GUI application. The moc file is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(TestEngineRoundTrip)
#include "tst_EngineRoundTrip.moc"
