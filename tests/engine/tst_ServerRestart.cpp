/*
 * Restarts a PostgreSQL server while the database layer and the engine are in use, and checks what
 * is reported, what is stored and how work resumes. Each test does some work, calls restartServer,
 * expects the next step to fail with the connection message, then repeats it on a new connection.
 * The first two tests use HostDatabase directly and see exceptions; the third goes through the
 * engine, where the same failure arrives as an entry in the environment's error reports. Those
 * reports are cleared between steps, so that each count covers one restart.
 */
#include "ComponentError.h"
#include "EngineFixture.h"
#include "Global.h"
#include "HostDatabase.h"
#include "TestDatabase.h"
#include "TestEnvironment.h"
#include "cIntraStat.h"
#include "colMldg.h"

#include <QProcess>
#include <QtTest>

using namespace EngineFixture;

namespace {
// Set by scripts/test-on-postgresql.sh; this test runs alone, so no other test sees the restart.
constexpr auto RestartVariable = "INTRASTAT_TEST_POSTGRESQL_RESTART";

// The tests compare this as the start of a description, because the driver's own message follows
// it.
const QString kConnectionLost = QStringLiteral("Die Verbindung zum Datenbankserver wurde unterbrochen, zum Beispiel "
                                               "durch einen Neustart des Servers. Bitte wiederholen Sie den Vorgang; "
                                               "die Verbindung wird dabei neu aufgebaut.");

// Runs the command from the environment variable through the shell and blocks for up to 60 seconds
// until it ends with exit code 0, so the next statement of the test comes after the restart.
void restartServer()
{
    QProcess restart;
    restart.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), qEnvironmentVariable(RestartVariable)});
    QVERIFY(restart.waitForFinished(60000));
    QVERIFY2(restart.exitStatus() == QProcess::NormalExit && restart.exitCode() == 0,
             restart.readAllStandardError().constData());
}

// Counts the rows of IntrastatSova. Right after a restart it also serves as the first statement to
// meet the closed connection.
int soleCount(TestEnvironment& env)
{
    return env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatSova")).toInt();
}

// Joins module, procedure and text of each report, as in "colMldg.SaveMember Die Verbindung ...",
// both for comparing and for readable failure output.
QStringList reportTexts(const TestEnvironment& env)
{
    QStringList texts;
    for (const auto& report : env.errors.reports)
        texts << report.MODULNAME + QLatin1Char('.') + report.ProcedurName + QLatin1Char(' ') + report.ErrorText;
    return texts;
}
}

// The database server restarted under a running component: the step that
// meets the closed connection is reported, the next one connects anew.
class TestServerRestart : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void nextStatementConnectsAnew();
    void transactionCutOffStoresNothing();
    void componentGoesOnAfterOneReport();
};

void TestServerRestart::initTestCase()
{
    // A skip in initTestCase skips the whole class, so no test runs unless the database is on a
    // server and the restart command is set.
    if (!TestDatabase::onServer() || qEnvironmentVariableIsEmpty(RestartVariable))
        QSKIP("Needs a throw-away PostgreSQL server that the test may restart (scripts/test-on-postgresql.sh)");
}

void TestServerRestart::nextStatementConnectsAnew()
{
    TestEnvironment env;
    const QString insert = QStringLiteral("INSERT INTO IntrastatSova (RecordID) VALUES (?)");
    // Stored outside a transaction before the restart, so the later count of 1 shows that the row
    // survived and that the failed statement changed nothing.
    env.db().Execute(insert, {1});
    restartServer();
    try {
        soleCount(env);
        QFAIL("a statement ran on the closed connection");
    } catch (const ComponentError& e) {
        QCOMPARE(e.number(), ErrorNumber::DatabaseCallFailed);
        QVERIFY2(e.description().startsWith(kConnectionLost), qPrintable(e.description()));
        // The driver's words stay as the detail.
        QVERIFY2(e.description().contains(QStringLiteral("(Datenbankfehler: FATAL: terminating connection")),
                 qPrintable(e.description()));
    }
    QCOMPARE(soleCount(env), 1);
    // Statements prepared on the old connection are prepared again; the session is set up again.
    env.db().Execute(insert, {2});
    // The lock timeout belongs to the session and would be lost with the old connection; reading
    // 5s shows that the setup ran on the new one.
    QCOMPARE(env.scalar(QStringLiteral("SELECT current_setting('lock_timeout')")).toString(), QStringLiteral("5s"));
    auto rs = env.db().OpenRecordset(QStringLiteral("SELECT * FROM IntrastatSova WHERE RecordID=?"),
                                     RecordsetType::Updatable, {2});
    rs->Edit();
    rs->Fields(QStringLiteral("InSoProductNumber")).setValue(QStringLiteral("87032319"));
    rs->Update();
    QCOMPARE(env.scalar(QStringLiteral("SELECT InSoProductNumber FROM IntrastatSova WHERE RecordID=2")).toString(),
             QStringLiteral("87032319"));
}

// A lost connection inside a transaction must not be replaced silently, or later statements would
// be stored on their own. Statements therefore keep failing until the outermost level is rolled
// back.
void TestServerRestart::transactionCutOffStoresNothing()
{
    TestEnvironment env;
    HostDatabase& db = env.db();
    const QString insert = QStringLiteral("INSERT INTO IntrastatSova (RecordID) VALUES (?)");
    db.BeginTrans();
    db.Execute(insert, {1});
    db.BeginTrans();
    db.Execute(insert, {2});
    restartServer();
    // The rest of the transaction never runs on a new connection, outside of it.
    QVERIFY_THROWS_EXCEPTION(ComponentError, db.Execute(insert, {3}));
    QVERIFY_THROWS_EXCEPTION(ComponentError, db.Execute(insert, {4}));
    // Leaves the inner level, so the depth goes from 2 to 1. The commit of the outer level is
    // refused and keeps the depth at 1, and the second Rollback brings it to 0.
    db.Rollback();
    QVERIFY_THROWS_EXCEPTION(ComponentError, db.CommitTrans());
    QVERIFY(db.InTransaction());
    db.Rollback();
    QVERIFY(!db.InTransaction());
    // Rows 1 and 2 went with the old connection, and 3 and 4 never ran. The count works at once
    // because the transaction has ended.
    QCOMPARE(soleCount(env), 0);
    db.BeginTrans();
    db.Execute(insert, {5});
    db.CommitTrans();
    QCOMPARE(soleCount(env), 1);
}

void TestServerRestart::componentGoesOnAfterOneReport()
{
    TestEnvironment env;
    // The log entry of the report is written on the new connection.
    Global::blnLogErrors = true;
    insertSova(env, QStringLiteral("87032319"), QStringLiteral("Pkw, neu"));
    const qint32 line = insertLine(env, {});
    // The collection finds a line by its record ID written as text.
    const QString key = QString::number(line);
    auto engine = newEngine();
    engine->Init();
    QVERIFY(env.errors.reports.isEmpty());
    QCOMPARE(engine->colMldgOpenEK()->Count(), 1);

    restartServer();
    // The refresh that meets the closed connection makes one report, not one for each query, and
    // the next refresh runs without any.
    engine->Refresh(false);
    QVERIFY2(env.errors.reports.size() == 1, qPrintable(reportTexts(env).join('\n')));
    QVERIFY2(env.errors.reports[0].ErrorText.startsWith(kConnectionLost), qPrintable(reportTexts(env).join('\n')));
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM ToolsErrorLog")).toInt(), 1);
    env.errors.reports.clear();
    engine->Refresh(false);
    QVERIFY2(env.errors.reports.isEmpty(), qPrintable(reportTexts(env).join('\n')));
    QCOMPARE(engine->colMldgOpenEK()->Count(), 1);

    // A save met by the restart stores nothing; saved again, it is stored.
    engine->colMldgOpenEK()->Item(key)->setWeight(1300);
    restartServer();
    // The failed save returns false and leaves 1250 in the table, but the line in memory keeps
    // 1300. The second SaveMember can therefore store it without the weight being set again.
    QVERIFY(!engine->colMldgOpenEK()->SaveMember(key));
    QCOMPARE(env.errors.reports.size(), 1);
    QVERIFY2(reportTexts(env).first().startsWith(QStringLiteral("colMldg.SaveMember ") + kConnectionLost),
             qPrintable(reportTexts(env).first()));
    env.errors.reports.clear();
    QCOMPARE(env.scalar(QStringLiteral("SELECT InSDWeight FROM IntrastatDetail WHERE RecordID=?"), {line}).toInt(),
             1250);
    QVERIFY(engine->colMldgOpenEK()->SaveMember(key));
    QCOMPARE(env.scalar(QStringLiteral("SELECT InSDWeight FROM IntrastatDetail WHERE RecordID=?"), {line}).toInt(),
             1300);

    // An export met by the restart is not made; made again, it is.
    restartServer();
    QString arrivals;
    QString dispatches;
    // Both attempts share the same arguments, so the restart is the one difference between the
    // call that returns 0 and the one that returns 1.
    const auto create = [&] {
        return engine->CreateFile(-1, arrivals, dispatches, QStringLiteral("1234567890"), QStringLiteral("7"),
                                  QStringLiteral("9"), QDate(2004, 6, 1), QDate(2004, 6, 30));
    };
    QCOMPARE(create(), 0);
    QCOMPARE(env.errors.reports.size(), 1);
    QVERIFY2(reportTexts(env).first().startsWith(QStringLiteral("cIntraStat.CreateFile ") + kConnectionLost),
             qPrintable(reportTexts(env).first()));
    // The failed attempt must leave no export row with a positive ID behind.
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatExports WHERE InSeExportID > 0")).toInt(), 0);
    env.errors.reports.clear();
    QCOMPARE(create(), 1);
    QVERIFY2(env.errors.reports.isEmpty(), qPrintable(reportTexts(env).join('\n')));
    QCOMPARE(arrivals.size(), 128);
    // The line now carries export ID 1, which ties it to the export that succeeded.
    QCOMPARE(env.scalar(QStringLiteral("SELECT InSDExportID FROM IntrastatDetail WHERE RecordID=?"), {line}).toInt(),
             1);
}

QTEST_GUILESS_MAIN(TestServerRestart)
#include "tst_ServerRestart.moc"
