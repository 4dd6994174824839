/*
 * Checks how ErrorTrap turns an exception from a procedure's body into a report on the host's
 * display and, with Global::blnLogErrors set, a row in ToolsErrorLog. run() executes the body, and
 * on a throw the onError handler comes before the report; the atExit handler runs even when
 * reporting itself fails. The settings are global, so each test builds a TestEnvironment first and
 * changes them afterwards. Its error recorder and database are then read back.
 */
#include "ComponentError.h"
#include "ErrorTrap.h"
#include "Global.h"
#include "HostDatabase.h"
#include "TestEnvironment.h"

#include <QtTest>

namespace {
// A procedure following the convention: assigns, then fails at a step.
bool failingAfterAssignment(bool assignFirst, int& exitRuns)
{
    // Declared outside the body, so a value assigned before the throw survives and is returned.
    bool result = false;
    ErrorTrap trap(QStringLiteral("colMldg"), QStringLiteral("SaveMember"));
    // Counts the runs of the exit handler, which callers expect once per call.
    trap.atExit([&] { ++exitRuns; });
    trap.run([&] {
        if (assignFirst)
            result = true;
        throw ComponentError(ErrorNumber::TypeMismatch, QStringLiteral("Typen unverträglich"));
    });
    return result;
}
}

class TestErrorConvention : public QObject {
    Q_OBJECT
private slots:
    void reportWithoutLine();
    void reportWithStepNumber();
    void reportNamesItsSubject();
    void loggingOnWritesFullMessage();
    void loggingOffLeavesDatabaseUntouched();
    void resultIsWhatWasAssigned();
    void onErrorRunsBeforeTheReport();
    void failingReportReachesCaller();
    void hostInfo102TooLargeForLog();
};

void TestErrorConvention::reportWithoutLine()
{
    TestEnvironment env;
    int exits = 0;
    failingAfterAssignment(false, exits);
    QCOMPARE(env.errors.reports.size(), 1);
    const auto& r = env.errors.reports.first();
    QCOMPARE(r.ErrorNr, ErrorNumber::TypeMismatch);
    QCOMPARE(r.ErrorText, QStringLiteral("Typen unverträglich"));
    QCOMPARE(r.AppName, QStringLiteral("ZUB_IntraStat_PlugIn Verison (1.0.10)"));
    QCOMPARE(r.MODULNAME, QStringLiteral("colMldg"));
    QCOMPARE(r.ProcedurName, QStringLiteral("SaveMember"));
    // The global error state is cleared once the error has been reported.
    QCOMPARE(Global::Err.Number, 0);
}

void TestErrorConvention::reportWithStepNumber()
{
    TestEnvironment env;
    Global::blnLogErrors = true;
    ErrorTrap trap(QStringLiteral("cIntraStat"), QStringLiteral("ImportDS4Mldg"));
    trap.run([&] {
        // Has to precede the throw, as the trap reports the last step it was told. The box gets
        // the bare number behind the text, the log gets it as Line=10300.
        trap.step(10300);
        throw ComponentError(3146, QStringLiteral("Datenbankfehler"));
    });
    QCOMPARE(env.errors.reports.first().ErrorText, QStringLiteral("Datenbankfehler 10300"));
    QCOMPARE(env.scalar(QStringLiteral("SELECT Message FROM ToolsErrorLog")).toString(),
             QStringLiteral("Datenbankfehler / Line=10300 (Modul:cIntraStat / Procedur:ImportDS4Mldg)"));
}

// What the body worked on follows on a line of its own, in the box and in the log; a subject that fails is left out.
void TestErrorConvention::reportNamesItsSubject()
{
    TestEnvironment env;
    Global::blnLogErrors = true;
    // Both passes share one environment, so their reports and log rows add up in this order.
    for (const bool subjectFails : {false, true}) {
        ErrorTrap trap(QStringLiteral("cIntraStat"), QStringLiteral("ImportDS4Mldg"));
        trap.subject([subjectFails] {
            if (subjectFails)
                throw ComponentError::of(ErrorNumber::NoCurrentRecord);
            return QStringLiteral("Einkauf Nr. 7");
        });
        trap.run([&] {
            trap.step(10450);
            throw ComponentError::of(ErrorNumber::Overflow);
        });
    }
    QCOMPARE(env.errors.reports.size(), 2);
    QCOMPARE(env.errors.reports[0].ErrorText, QStringLiteral("Überlauf 10450\nEinkauf Nr. 7"));
    QCOMPARE(env.errors.reports[1].ErrorText, QStringLiteral("Überlauf 10450"));
    // Sorted so that the row of the first pass, the one with a subject, is the one compared.
    QCOMPARE(env.scalar(QStringLiteral("SELECT Message FROM ToolsErrorLog ORDER BY RecordID")).toString(),
             QStringLiteral("Überlauf / Line=10450 (Modul:cIntraStat / Procedur:ImportDS4Mldg)\nEinkauf Nr. 7"));
}

void TestErrorConvention::loggingOnWritesFullMessage()
{
    TestEnvironment env;
    Global::blnLogErrors = true;
    // Set to different values so that a mix-up of the two log columns would show.
    Global::lngHostInfo102 = 12;
    Global::lngHostInfo118 = 99;
    int exits = 0;
    failingAfterAssignment(false, exits);
    auto rs = env.db().OpenRecordset(QStringLiteral("SELECT * FROM ToolsErrorLog"), 4);
    QCOMPARE(rs->RecordCount(), 1);
    // No step was set, so the message has no Line part.
    QCOMPARE(rs->Fields(QStringLiteral("Message")).Value().toString(),
             QStringLiteral("Typen unverträglich (Modul:colMldg / Procedur:SaveMember)"));
    QCOMPARE(rs->Fields(QStringLiteral("Kind")).Value().toInt(), 1);
    QCOMPARE(rs->Fields(QStringLiteral("CompanyID")).Value().toInt(), 1);
    QCOMPARE(rs->Fields(QStringLiteral("UserName")).Value().toString(), QStringLiteral("Tester"));
    QCOMPARE(rs->Fields(QStringLiteral("Context1")).Value().toInt(), 12);
    QCOMPARE(rs->Fields(QStringLiteral("VersionRevision")).Value().toInt(), 10);
    QCOMPARE(rs->Fields(QStringLiteral("HostInfo118")).Value().toInt(), 99);
}

void TestErrorConvention::loggingOffLeavesDatabaseUntouched()
{
    TestEnvironment env;
    // Kept to show that reporting without the log does not replace the global database object
    // either.
    HostDatabase* before = Global::objDatabase;
    int exits = 0;
    failingAfterAssignment(false, exits);
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM ToolsErrorLog")).toInt(), 0);
    QCOMPARE(Global::objDatabase, before);
}

void TestErrorConvention::resultIsWhatWasAssigned()
{
    TestEnvironment env;
    int exits = 0;
    QCOMPARE(failingAfterAssignment(true, exits), true);
    QCOMPARE(failingAfterAssignment(false, exits), false);
    // The exit handler ran once in each of the two calls, whatever the result was.
    QCOMPARE(exits, 2);
}

void TestErrorConvention::onErrorRunsBeforeTheReport()
{
    TestEnvironment env;
    // Starts at -1 so that a handler that never ran cannot be mistaken for one that saw 0 reports.
    int reportsAtRollback = -1;
    ErrorTrap trap(QStringLiteral("colSovaNos"), QStringLiteral("ReadFromFile"));
    trap.onError([&] { reportsAtRollback = env.errors.reports.size(); });
    // Exceptions other than ComponentError are caught as well; their what() text becomes the error
    // text, and run returns false.
    QVERIFY(!trap.run([] { throw std::runtime_error("kaputt"); }));
    QCOMPARE(reportsAtRollback, 0);
    QCOMPARE(env.errors.reports.first().ErrorText, QStringLiteral("kaputt"));
}

void TestErrorConvention::failingReportReachesCaller()
{
    TestEnvironment env;
    // Without a display the report itself fails, and that new error leaves the trap in place of
    // the type mismatch.
    Global::objHostError = nullptr;
    int exits = 0;
    try {
        failingAfterAssignment(true, exits);
        QFAIL("the failed report did not reach the caller");
    } catch (const ComponentError& e) {
        QCOMPARE(e.number(), ErrorNumber::ObjectNotSet);
    }
    // The exit handler still ran, so cleanup placed there does not depend on a working report.
    QCOMPARE(exits, 1);
}

void TestErrorConvention::hostInfo102TooLargeForLog()
{
    TestEnvironment env;
    Global::blnLogErrors = true;
    // The log accepts 12 in the same place but refuses this value, and the refusal reaches the
    // caller as a ComponentError.
    Global::lngHostInfo102 = 40000;
    int exits = 0;
    QVERIFY_THROWS_EXCEPTION(ComponentError, failingAfterAssignment(false, exits));
    // The host was shown the error before the log failed.
    QCOMPARE(env.errors.reports.size(), 1);
}

// A plain core application is enough, since errors go to a recorder and no window opens.
QTEST_GUILESS_MAIN(TestErrorConvention)
#include "tst_ErrorConvention.moc"
