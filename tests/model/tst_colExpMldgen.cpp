/*
 * Exercises colExpMldgen against rows written straight into IntrastatExports: which exports it
 * loads, in what order, how items are reached and what a failed load leaves behind. A test builds
 * its TestEnvironment first, inserts rows through it and then calls Init, which takes no
 * arguments, so the company and the database come from shared state. Init's return value, the
 * collection's order and the recorded error reports together show the outcome.
 */
#include "ComponentError.h"
#include "Global.h"
#include "HostDatabase.h"
#include "ReportList.h"
#include "TestEnvironment.h"
#include "colExpMldgen.h"

#include <QtTest>

namespace {
void insertExport(TestEnvironment& env, qint32 recordId, qint32 exportId, qint32 company, const QVariant& date,
                  const QVariant& period, const QVariant& note = QVariant())
{
    env.db().Execute(QStringLiteral("INSERT INTO IntrastatExports (RecordID, InSeExportID, InSeCompanyID, InSeDate, "
                                    "InSeMonthYear, InSeNote) VALUES (?, ?, ?, ?, ?, ?)"),
                     {recordId, exportId, company, date, period, note});
}

// A row with export number -1 and neither date nor period. Init has to leave it out: a null date
// in a loaded row ends the load, as nullDateStopsLoad shows.
void insertPlaceholder(TestEnvironment& env, qint32 recordId, qint32 company)
{
    insertExport(env, recordId, -1, company, QVariant(), QVariant(),
                 QStringLiteral("Automatisch erzeugt: Wird für offene Meldungen benötigt."));
}

QList<qint32> exportIdsOf(const colExpMldgen& col)
{
    QList<qint32> ids;
    for (const auto& e : col)
        ids << e->ExportID();
    return ids;
}
}

class TestColExpMldgen : public QObject {
    Q_OBJECT
private slots:
    void newestFirstOfTheCompanyOnly();
    void equalNumbersByDateThenPeriod();
    void companyWithoutExports();
    void nullDateStopsLoad();
};

void TestColExpMldgen::newestFirstOfTheCompanyOnly()
{
    TestEnvironment env;
    insertPlaceholder(env, 10, 1);
    insertExport(env, 11, 3, 1, QDate(2004, 5, 2), QDate(2004, 4, 1), QStringLiteral("April"));
    insertExport(env, 12, 1, 1, QDate(2004, 4, 3), QDate(2004, 3, 15));
    // Record 13 has a higher export number than record 12 but an earlier period, so a sort by
    // period alone would give 3, 1, 2.
    insertExport(env, 13, 2, 1, QDate(2004, 4, 20), QDate(2004, 3, 1));
    insertPlaceholder(env, 20, 2);
    insertExport(env, 21, 9, 2, QDate(2004, 6, 1), QDate(2004, 5, 1));

    colExpMldgen col;
    QVERIFY(col.Init());
    QCOMPARE(exportIdsOf(col), QList<qint32>({3, 2, 1}));
    QCOMPARE(col.Item(1)->ExportID(), 3);
    QCOMPARE(col.Item(3)->ExportID(), 1);

    // Text is matched against the record number, a plain number against the position counted from
    // 1: "12" is export 1, which sits third.
    const auto first = col.Item(QStringLiteral("12"));
    QCOMPARE(first->Key, QStringLiteral("12"));
    QCOMPARE(first->RecordID(), 12);
    QCOMPARE(first->ExportDate(), QDate(2004, 4, 3));
    QCOMPARE(first->ExportMonth(), qint16(3));
    QCOMPARE(first->ExportYear(), qint16(2004));
    QCOMPARE(first->Note(), QString());
    QCOMPARE(col.Item(1)->Note(), QStringLiteral("April"));
    QVERIFY_THROWS_EXCEPTION(ComponentError, col.Item(QStringLiteral("21")));
    QVERIFY_THROWS_EXCEPTION(ComponentError, col.Item(4));

    // A second load replaces the first.
    QVERIFY(col.Init());
    QCOMPARE(col.Count(), 3);
    col.Remove(QStringLiteral("11"));
    QCOMPARE(exportIdsOf(col), QList<qint32>({2, 1}));
    col.Quit();
    QCOMPARE(col.Count(), 0);
    QCOMPARE(reportsOf(env), QStringList());
}

void TestColExpMldgen::equalNumbersByDateThenPeriod()
{
    TestEnvironment env;
    insertExport(env, 1, 4, 1, QDate(2004, 1, 10), QDate(2003, 12, 1));
    insertExport(env, 2, 4, 1, QDate(2004, 2, 10), QDate(2004, 1, 1));
    // Same number and date as record 2, so the period decides: February goes before January.
    // Record 1 comes last because of its earlier date.
    insertExport(env, 3, 4, 1, QDate(2004, 2, 10), QDate(2004, 2, 1));
    colExpMldgen col;
    col.Init();
    QCOMPARE(col.Item(1)->RecordID(), 3);
    QCOMPARE(col.Item(2)->RecordID(), 2);
    QCOMPARE(col.Item(3)->RecordID(), 1);
}

void TestColExpMldgen::companyWithoutExports()
{
    TestEnvironment env;
    insertPlaceholder(env, 1, 1);
    insertExport(env, 2, 1, 2, QDate(2004, 1, 10), QDate(2003, 12, 1));
    colExpMldgen col;
    QVERIFY(col.Init());
    QCOMPARE(col.Count(), 0);
}

void TestColExpMldgen::nullDateStopsLoad()
{
    TestEnvironment env;
    insertExport(env, 1, 3, 1, QDate(2004, 3, 10), QDate(2004, 2, 1));
    // In descending number order export 3 is taken, export 2 fails with error 94 and export 1 is
    // not reached. What was loaded before the error stays in the collection.
    insertExport(env, 2, 2, 1, QVariant(), QDate(2004, 1, 1));
    insertExport(env, 3, 1, 1, QDate(2004, 1, 10), QDate(2003, 12, 1));
    colExpMldgen col;
    QVERIFY(!col.Init());
    QCOMPARE(exportIdsOf(col), QList<qint32>({3}));
    QCOMPARE(reportsOf(env), QStringList({"94 colExpMldgen.Init"}));
}

QTEST_GUILESS_MAIN(TestColExpMldgen)
#include "tst_colExpMldgen.moc"
