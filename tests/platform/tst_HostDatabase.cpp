#include "ComponentError.h"
#include "DatabaseEngine.h"
#include "DatabaseTransaction.h"
#include "HostDatabase.h"
#include "TestDatabase.h"
#include "TestEnvironment.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QtTest>

#include <sqlite3.h>
#include <unistd.h>

namespace {
const QString kBusy = QStringLiteral("Die Datenbank ist gerade durch einen anderen Arbeitsplatz belegt. Bitte "
                                     "versuchen Sie es in einigen Sekunden noch einmal. (Datenbankfehler: ");
const QString kUnreachable = QStringLiteral("Der Datenbankserver ist nicht erreichbar. Bitte prüfen Sie, ob er läuft "
                                            "und ob die Datenbankadresse stimmt, und versuchen Sie es dann noch "
                                            "einmal. (Datenbankfehler: ");

// The description of the error that opening the location raises.
QString openingError(const QString& location)
{
    try {
        HostDatabase db(location);
    } catch (const ComponentError& e) {
        return e.description();
    }
    return QString();
}

// Another connection takes the write lock at once: no transaction of the first is left open.
bool writeLockIsFree(const QString& location)
{
    HostDatabase other(location);
    QElapsedTimer waited;
    waited.start();
    other.BeginTrans();
    other.Rollback();
    return waited.elapsed() < 4000;
}
}

class TestHostDatabase : public QObject {
    Q_OBJECT
private slots:
    void updatableInsertEditDelete();
    void readOnlyRefusesChanges();
    void editOfARowDeletedMeanwhileFails();
    void rowsReadForUpdateStayAsRead();
    void nullsDatesAndParameters();
    void rollbackLeavesNothing();
    void nestedTransactionRollsBackInner();
    void failingStatementRaisesDatabaseError();
    void writerWaitsForAnotherWriterOnlySeconds();
    void viewsDeliverDates();
    void serverAddresses();
    void passwordIsNeverShown_data();
    void passwordIsNeverShown();
    void unreachableServerSaysSo_data();
    void unreachableServerSaysSo();
    void refusedLoginSaysWhatToDo();
    void fullDiskSaysSo();
    void failedCommitLeavesNoTransaction();
    void failedRollbackLeavesNoTransaction();
    void savepointThatCannotBeUndoneKeepsTheCommitBack();
    void commitAfterAFailedStatementIsRefused();
};

void TestHostDatabase::updatableInsertEditDelete()
{
    TestEnvironment env;
    auto rs = env.db().OpenRecordset(QStringLiteral("IntrastatSova"), RecordsetType::Updatable);
    QVERIFY(rs->IsEOF());
    QCOMPARE(rs->RecordCount(), 0);
    rs->AddNew();
    rs->Fields(QStringLiteral("RecordID")).setValue(7);
    rs->Fields(QStringLiteral("InSoProductNumber")).setValue(QStringLiteral("87032110"));
    rs->Fields(QStringLiteral("CreateDate")).setValue(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    rs->Update();
    rs->Close();

    auto edit = env.db().OpenRecordset(QStringLiteral("SELECT * FROM IntrastatSova WHERE RecordID=?"),
                                       RecordsetType::Updatable, {7});
    QCOMPARE(edit->RecordCount(), 1);
    QCOMPARE(edit->Fields(QStringLiteral("insoproductnumber")).Value().toString(), QStringLiteral("87032110"));
    QCOMPARE(edit->Fields(QStringLiteral("CreateDate")).Value().toDateTime(),
             QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    QVERIFY(edit->Fields(QStringLiteral("InSoSpecAmount")).Value().isNull());
    edit->Edit();
    edit->Fields(QStringLiteral("InSoSpecAmount")).setValue(QStringLiteral("11p/st"));
    edit->Update();
    QCOMPARE(env.scalar(QStringLiteral("SELECT InSoSpecAmount FROM IntrastatSova")).toString(),
             QStringLiteral("11p/st"));
    // Columns not written keep their values.
    QCOMPARE(env.scalar(QStringLiteral("SELECT InSoProductNumber FROM IntrastatSova")).toString(),
             QStringLiteral("87032110"));

    edit->Delete();
    QVERIFY(edit->IsEOF());
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatSova")).toInt(), 0);
}

void TestHostDatabase::editOfARowDeletedMeanwhileFails()
{
    TestEnvironment env;
    env.db().Execute(QStringLiteral("INSERT INTO IntrastatSova (RecordID, InSoProductNumber) VALUES (1, '87032110')"));
    auto rs = env.db().OpenRecordset(QStringLiteral("SELECT * FROM IntrastatSova WHERE RecordID=1"),
                                     RecordsetType::Updatable);
    HostDatabase(env.location()).Execute(QStringLiteral("DELETE FROM IntrastatSova"));
    rs->Edit();
    rs->Fields(QStringLiteral("InSoProductNumber")).setValue(QStringLiteral("87032190"));
    try {
        rs->Update();
        QFAIL("an update that changed no row counted as stored");
    } catch (const ComponentError& e) {
        QCOMPARE(e.number(), ErrorNumber::RecordDeleted);
        QCOMPARE(e.description(), QStringLiteral("Datensatz ist gelöscht."));
    }
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatSova")).toInt(), 0);
}

// Another program of the host, which takes no write lock of ours, cannot
// change a row between our reading it and writing over it.
void TestHostDatabase::rowsReadForUpdateStayAsRead()
{
    TestEnvironment env;
    env.db().Execute(QStringLiteral("INSERT INTO IntrastatSova (RecordID, InSoProductNumber) VALUES (1, '87032110')"));
    HostDatabase other(env.location());
    other.Execute(env.db().engine().kind() == DatabaseEngine::Kind::Sqlite ? QStringLiteral("PRAGMA busy_timeout=200")
                                                                           : QStringLiteral("SET lock_timeout = 200"));
    const QString change = QStringLiteral("UPDATE IntrastatSova SET InSoProductNumber='87032190'");
    env.db().BeginTrans();
    auto rs = env.db().OpenRecordset(
        env.db().engine().lockingRows(QStringLiteral("SELECT * FROM IntrastatSova WHERE RecordID=?")),
        RecordsetType::Updatable, {1});
    QCOMPARE(rs->RecordCount(), 1);
    QVERIFY_THROWS_EXCEPTION(ComponentError, other.Execute(change));
    rs->Close();
    env.db().Rollback();
    QCOMPARE(other.Execute(change), 1);
}

void TestHostDatabase::readOnlyRefusesChanges()
{
    TestEnvironment env;
    env.db().Execute(QStringLiteral("INSERT INTO IntrastatSova (RecordID) VALUES (1)"));
    auto rs = env.db().OpenRecordset(QStringLiteral("SELECT * FROM IntrastatSova"), RecordsetType::ReadOnly);
    for (auto change : {&Recordset::AddNew, &Recordset::Edit, &Recordset::Delete}) {
        try {
            ((*rs).*change)();
            QFAIL("a read-only record set accepted a change");
        } catch (const ComponentError& e) {
            QCOMPARE(e.number(), ErrorNumber::ReadOnly);
        }
    }
    // A join cannot be updated either.
    QVERIFY_THROWS_EXCEPTION(ComponentError,
                             env.db().OpenRecordset(QStringLiteral("SELECT RecordID FROM IntrastatSova"),
                                                    RecordsetType::Updatable));
    QVERIFY_THROWS_EXCEPTION(ComponentError, rs->Fields(QStringLiteral("NoSuchField")));
}

void TestHostDatabase::nullsDatesAndParameters()
{
    TestEnvironment env;
    env.db().Execute(QStringLiteral("INSERT INTO IntrastatDetail (RecordID, InSDDate, InSDCountry) VALUES (?, ?, ?)"),
                     {1, QDate(2004, 5, 1), QVariant()});
    // A parameter holding SQL stays a value.
    env.db().Execute(QStringLiteral("INSERT INTO IntrastatDetail (RecordID, InSDCountry) VALUES (?, ?)"),
                     {2, QStringLiteral("FR'); DELETE FROM IntrastatDetail; --")});
    auto rs = env.db().OpenRecordset(
        QStringLiteral("SELECT * FROM IntrastatDetail WHERE InSDDate BETWEEN ? AND ? ORDER BY RecordID"),
        RecordsetType::ReadOnly, {QDate(2004, 5, 1), QDate(2004, 5, 31)});
    QCOMPARE(rs->RecordCount(), 1);
    QCOMPARE(rs->Fields(QStringLiteral("InSDDate")).Value(), QVariant(QDate(2004, 5, 1)));
    QVERIFY(rs->Fields(QStringLiteral("InSDCountry")).Value().isNull());
    rs->MoveNext();
    QVERIFY(rs->IsEOF());
    QVERIFY_THROWS_EXCEPTION(ComponentError, rs->MoveNext());
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatDetail")).toInt(), 2);
}

void TestHostDatabase::rollbackLeavesNothing()
{
    TestEnvironment env;
    env.db().BeginTrans();
    QVERIFY(env.db().InTransaction());
    env.db().Execute(QStringLiteral("INSERT INTO IntrastatSova (RecordID) VALUES (1)"));
    auto rs = env.db().OpenRecordset(QStringLiteral("IntrastatSova"), RecordsetType::Updatable);
    rs->AddNew();
    rs->Fields(QStringLiteral("RecordID")).setValue(2);
    rs->Update();
    env.db().Rollback();
    QVERIFY(!env.db().InTransaction());
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatSova")).toInt(), 0);
    QVERIFY_THROWS_EXCEPTION(ComponentError, env.db().CommitTrans());
}

void TestHostDatabase::nestedTransactionRollsBackInner()
{
    TestEnvironment env;
    env.db().BeginTrans();
    env.db().Execute(QStringLiteral("INSERT INTO IntrastatSova (RecordID) VALUES (1)"));
    env.db().BeginTrans();
    env.db().Execute(QStringLiteral("INSERT INTO IntrastatSova (RecordID) VALUES (2)"));
    env.db().Rollback();
    env.db().CommitTrans();
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatSova")).toInt(), 1);
    QCOMPARE(env.scalar(QStringLiteral("SELECT MAX(RecordID) FROM IntrastatSova")).toInt(), 1);
}

void TestHostDatabase::failingStatementRaisesDatabaseError()
{
    TestEnvironment env;
    env.db().Execute(QStringLiteral("INSERT INTO IntrastatSova (RecordID) VALUES (1)"));
    try {
        env.db().Execute(QStringLiteral("INSERT INTO IntrastatSova (RecordID) VALUES (1)"));
        QFAIL("duplicate record number accepted");
    } catch (const ComponentError& e) {
        QCOMPARE(e.number(), ErrorNumber::DatabaseCallFailed);
        QVERIFY(e.description().startsWith(QStringLiteral("Datenbankfehler: ")));
    }
    QVERIFY_THROWS_EXCEPTION(ComponentError, env.db().OpenRecordset(QStringLiteral("SELECT * FROM Nowhere"), 4));
}

void TestHostDatabase::writerWaitsForAnotherWriterOnlySeconds()
{
    TestEnvironment env;
    env.db().BeginTrans();
    HostDatabase second(env.location());
    QElapsedTimer waited;
    waited.start();
    try {
        second.BeginTrans();
        QFAIL("the write lock was taken twice");
    } catch (const ComponentError& e) {
        // The user reads what to do; the driver's own words stay for the log.
        QVERIFY2(e.description().startsWith(kBusy), qPrintable(e.description()));
        QVERIFY2(e.description().contains(TestDatabase::onServer() ? "canceling statement due to lock timeout"
                                                                   : "database is locked"),
                 qPrintable(e.description()));
    }
    const qint64 milliseconds = waited.elapsed();
    QVERIFY2(milliseconds >= 4000 && milliseconds < 15000, qPrintable(QString::number(milliseconds)));
    QVERIFY(!second.InTransaction());
    env.db().Rollback();
    // Free again, the second takes its turn.
    second.BeginTrans();
    second.Rollback();
}

void TestHostDatabase::viewsDeliverDates()
{
    TestEnvironment env;
    env.db().Execute(QStringLiteral("INSERT INTO Fahrzeuge (RecordID, FahrArt) VALUES (1, 5)"));
    env.db().Execute(QStringLiteral("INSERT INTO PurchaseSale (RecordID, PuSaCompanyId, PuSaKind, PuSaVehicleID, "
                                    "PuSaPurchaseDate) VALUES (10, 1, 1, 1, ?)"),
                     {QDateTime(QDate(2004, 4, 30), QTime(14, 0))});
    auto rs = env.db().OpenRecordset(QStringLiteral("SELECT * FROM QVemo_IntraStat_Purch"), RecordsetType::ReadOnly);
    QCOMPARE(rs->RecordCount(), 1);
    // The host keeps the time of day of a deal.
    QCOMPARE(rs->Fields(QStringLiteral("PuSaPurchaseDate")).Value(),
             QVariant(QDateTime(QDate(2004, 4, 30), QTime(14, 0))));
    QVERIFY(rs->Fields(QStringLiteral("AdreEgustIdNr")).Value().isNull());
}

void TestHostDatabase::serverAddresses()
{
    QVERIFY(DatabaseEngine::isServerAddress(QStringLiteral("postgresql://halvora@db.local:5433/autohaus")));
    QVERIFY(!DatabaseEngine::isServerAddress(QStringLiteral("/daten/halvora.db")));
    QCOMPARE(DatabaseEngine::displayName(QStringLiteral("postgresql://halvora:geheim@db.local/autohaus")),
             QStringLiteral("postgresql://halvora@db.local/autohaus"));
    // Refused before any connection is tried.
    for (const char* address : {"postgresql://halvora@db.local/", "postgresql://halvora@db.local/a/b",
                                "postgresql://halvora@db.local/autohaus?sslmode=require"}) {
        try {
            HostDatabase db(QString::fromLatin1(address));
            QFAIL(address);
        } catch (const ComponentError& e) {
            QVERIFY2(e.description().contains(QStringLiteral("Ungültige Datenbankadresse")), qPrintable(e.description()));
        }
    }
    // A password would stand in the clear in settings files and process lists.
    try {
        HostDatabase db(QStringLiteral("postgresql://halvora:geheim@db.local/autohaus"));
        QFAIL("password accepted");
    } catch (const ComponentError& e) {
        QVERIFY2(e.description().contains(QStringLiteral("darf kein Kennwort enthalten")), qPrintable(e.description()));
        QVERIFY(!e.description().contains(QStringLiteral("geheim")));
    }
}

void TestHostDatabase::passwordIsNeverShown_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("server"); // taken for a server address, refused when opened
    const QString at = QStringLiteral("postgresql://halvora@db.local/autohaus");
    QTest::newRow("user part") << "postgresql://halvora:S3cret@db.local/autohaus" << true;
    QTest::newRow("user part encoded") << "postgresql://halvora:S3%63ret@db.local:5433/autohaus" << true;
    QTest::newRow("user part with / and @") << "postgresql://halvora:S3cret/@x@db.local/autohaus" << true;
    QTest::newRow("user part, no database") << "postgresql://halvora:S3cret@db.local" << true;
    QTest::newRow("query") << at + "?password=S3cret" << true;
    QTest::newRow("query among others") << "postgresql://halvora@/autohaus?host=/run/postgresql&password=S3cret&port=5433"
                                        << true;
    QTest::newRow("key in capitals") << at + "?PassWord=S3cret" << true;
    QTest::newRow("key encoded") << at + "?pass%77ord=S3cret" << true;
    QTest::newRow("key encoded twice") << at + "?pass%2577ord=S3cret" << true;
    QTest::newRow("value encoded") << at + "?password=S3%63ret" << true;
    QTest::newRow("key of the SSL key") << at + "?sslpassword=S3cret" << true;
    QTest::newRow("other scheme") << "postgres://halvora:S3cret@db.local/autohaus?password=S3cret" << false;
    QTest::newRow("scheme without slashes") << "postgresql:halvora:S3cret@db.local/autohaus" << false;
}

// No message, log entry or settings file shows a password, in whatever form the address holds it.
void TestHostDatabase::passwordIsNeverShown()
{
    QFETCH(QString, address);
    QFETCH(bool, server);
    QStringList shown{DatabaseEngine::invalidAddressText(address)};
    if (server) {
        shown << DatabaseEngine::displayName(address);
        const QString refusal = openingError(address);
        QVERIFY2(refusal.contains(QStringLiteral("darf kein Kennwort enthalten")), qPrintable(refusal));
        shown << refusal;
    }
    for (const QString& text : shown) {
        for (const char* secret : {"S3cret", "S3%63ret"})
            QVERIFY2(!text.contains(QLatin1String(secret), Qt::CaseInsensitive), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("db.local")) || text.contains(QStringLiteral("/run/postgresql")),
                 qPrintable(text));
    }
}

void TestHostDatabase::unreachableServerSaysSo_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("detail");
    // A folder where no server has its socket, and a port where none listens.
    QTest::newRow("socket folder") << QStringLiteral("postgresql://intrastat@/postgres?host=%1&port=55999")
                                          .arg(QDir::tempPath())
                                   << "No such file or directory";
    QTest::newRow("port") << "postgresql://intrastat@127.0.0.1:1/postgres" << "Connection refused";
}

void TestHostDatabase::unreachableServerSaysSo()
{
    QFETCH(QString, address);
    QFETCH(QString, detail);
    const QString error = openingError(address);
    QVERIFY2(error.startsWith(kUnreachable), qPrintable(error));
    QVERIFY2(error.contains(detail), qPrintable(error));
}

void TestHostDatabase::refusedLoginSaysWhatToDo()
{
    // The test script lets the server ask this user, and only this one, for a password.
    const QString user = qEnvironmentVariable("INTRASTAT_TEST_POSTGRESQL_PASSWORD_USER");
    if (!TestDatabase::onServer() || user.isEmpty())
        QSKIP("Needs a PostgreSQL server that asks a user for a password (scripts/test-on-postgresql.sh)");
    TestEnvironment env;
    if (env.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_roles WHERE rolname = ?"), {user}).toInt() == 0)
        env.db().Execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'S3cret'").arg(user));
    QUrl url(qEnvironmentVariable(TestDatabase::ServerVariable));
    url.setUserName(user);
    const QString address = url.toString();
    url.setPath(QStringLiteral("/intrastat_gibt_es_nicht"));
    const QString missingDatabase = url.toString();

    const auto restore = qScopeGuard([] {
        qunsetenv("PGPASSWORD");
        qunsetenv("PGPASSFILE");
    });
    qputenv("PGPASSFILE", QFile::encodeName(env.path(QStringLiteral("keine-kennwortdatei"))));
    QVERIFY2(openingError(address).startsWith(QStringLiteral(
                 "Der Datenbankserver verlangt ein Kennwort, es ist aber keines hinterlegt. Bitte tragen Sie es in "
                 "die Kennwortdatei ~/.pgpass (oder in PGPASSWORD) ein. (Datenbankfehler: ")),
             qPrintable(openingError(address)));
    qputenv("PGPASSWORD", "Falsch");
    const QString wrong = openingError(address);
    QVERIFY2(wrong.startsWith(QStringLiteral("Der Datenbankserver hat das Kennwort abgelehnt. Bitte prüfen Sie das "
                                             "Kennwort in der Kennwortdatei ~/.pgpass (oder in PGPASSWORD). "
                                             "(Datenbankfehler: ")),
             qPrintable(wrong));
    QVERIFY2(wrong.contains(QStringLiteral("password authentication failed")) && !wrong.contains("Falsch"),
             qPrintable(wrong));
    qputenv("PGPASSWORD", "S3cret");
    QCOMPARE(openingError(address), QString());
    const QString missing = openingError(missingDatabase);
    QVERIFY2(missing.startsWith(QStringLiteral("Die Datenbank gibt es auf dem Datenbankserver nicht. Bitte prüfen Sie "
                                               "den Datenbanknamen in der Datenbankadresse. (Datenbankfehler: ")),
             qPrintable(missing));
    QVERIFY2(missing.contains(QStringLiteral("\"intrastat_gibt_es_nicht\" does not exist")), qPrintable(missing));
    url.setPath(QUrl(address).path());
    url.setUserName(QStringLiteral("intrastat_niemand"));
    const QString noUser = openingError(url.toString());
    QVERIFY2(noUser.startsWith(QStringLiteral("Den Benutzer gibt es auf dem Datenbankserver nicht. Bitte prüfen Sie "
                                              "den Benutzernamen in der Datenbankadresse. (Datenbankfehler: ")),
             qPrintable(noUser));
}

void TestHostDatabase::fullDiskSaysSo()
{
    if (TestDatabase::onServer())
        QSKIP("The database file of this test is on the local disk, not on the server");
    if (geteuid() != 0)
        QSKIP("Mounting a small file system needs root");
    QTemporaryDir dir;
    if (QProcess::execute(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=256k", "tmpfs", dir.path()}) != 0)
        QSKIP("A small tmpfs cannot be mounted here");
    const auto unmount = qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), {dir.path()}); });
    HostDatabase db(dir.filePath(QStringLiteral("voll.db")));
    db.Execute(QStringLiteral("CREATE TABLE Filling (Text TEXT)"));
    try {
        for (int i = 0; i < 1000; ++i)
            db.Execute(QStringLiteral("INSERT INTO Filling (Text) VALUES (?)"), {QString(1000, QLatin1Char('x'))});
        QFAIL("256 kB held 1 MB");
    } catch (const ComponentError& e) {
        QVERIFY2(e.description().startsWith(QStringLiteral(
                     "Auf dem Datenträger der Datenbank ist kein Platz mehr frei. Bitte schaffen Sie dort Platz (oder "
                     "wenden Sie sich an Ihre Systembetreuung) und versuchen Sie es dann noch einmal. "
                     "(Datenbankfehler: database or disk is full")),
                 qPrintable(e.description()));
    }
}

void TestHostDatabase::failedCommitLeavesNoTransaction()
{
    TestEnvironment env;
    TestDatabase::refuseAtCommit(env.db(), QStringLiteral("INSERT"), QStringLiteral("IntrastatSova"));
    env.db().BeginTrans();
    env.db().Execute(QStringLiteral("INSERT INTO IntrastatSova (RecordID) VALUES (1)"));
    QVERIFY_THROWS_EXCEPTION(ComponentError, env.db().CommitTrans());
    // Left to the caller's roll-back, as every writer's handler does it.
    QVERIFY(env.db().InTransaction());
    env.db().Rollback();
    QVERIFY(!env.db().InTransaction());
    QVERIFY(writeLockIsFree(env.location()));

    {
        DatabaseTransaction transaction(env.db());
        env.db().Execute(QStringLiteral("INSERT INTO IntrastatSova (RecordID) VALUES (2)"));
        QVERIFY_THROWS_EXCEPTION(ComponentError, transaction.commit());
    }
    QVERIFY(!env.db().InTransaction());
    QVERIFY(writeLockIsFree(env.location()));
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatSova")).toInt(), 0);
}

namespace {
int refuseRollback(void*, int action, const char* operation, const char*, const char*, const char*)
{
    return action == SQLITE_TRANSACTION && qstrcmp(operation, "ROLLBACK") == 0 ? SQLITE_DENY : SQLITE_OK;
}
}

void TestHostDatabase::failedRollbackLeavesNoTransaction()
{
    if (TestDatabase::onServer())
        QSKIP("On the server a ROLLBACK fails only with the connection (the server-restart test)");
    TestEnvironment env;
    env.db().BeginTrans();
    env.db().Execute(QStringLiteral("INSERT INTO IntrastatSova (RecordID) VALUES (1)"));
    sqlite3* handle = *static_cast<sqlite3* const*>(env.db().connection().driver()->handle().constData());
    sqlite3_set_authorizer(handle, refuseRollback, nullptr);
    env.db().Rollback();
    QVERIFY(!env.db().InTransaction());
    QVERIFY(writeLockIsFree(env.location()));
    // The next statement runs on a connection of its own.
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatSova")).toInt(), 0);
    env.db().Execute(QStringLiteral("INSERT INTO IntrastatSova (RecordID) VALUES (?)"), {2});
    env.db().BeginTrans();
    env.db().Rollback();
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatSova")).toInt(), 1);
}

void TestHostDatabase::savepointThatCannotBeUndoneKeepsTheCommitBack()
{
    TestEnvironment env;
    HostDatabase& db = env.db();
    db.BeginTrans();
    db.Execute(QStringLiteral("INSERT INTO IntrastatSova (RecordID) VALUES (1)"));
    db.BeginTrans();
    db.Execute(QStringLiteral("INSERT INTO IntrastatSova (RecordID) VALUES (2)"));
    // The inner level's savepoint (sp1) is let go behind its back: rolling back to it fails.
    db.Execute(QStringLiteral("RELEASE sp1"));
    QVERIFY_THROWS_EXCEPTION(ComponentError, db.Rollback());
    // The outer level would commit what the inner one wrote.
    QVERIFY_THROWS_EXCEPTION(ComponentError, db.CommitTrans());
    QVERIFY(db.InTransaction());
    db.Rollback();
    QVERIFY(!db.InTransaction());
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatSova")).toInt(), 0);
    // The next transaction commits as usual.
    db.BeginTrans();
    db.Execute(QStringLiteral("INSERT INTO IntrastatSova (RecordID) VALUES (3)"));
    db.CommitTrans();
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatSova")).toInt(), 1);
}

// A step that failed inside the transaction and was passed over by its caller:
// the server has dropped all of the transaction, so its COMMIT must not look stored.
void TestHostDatabase::commitAfterAFailedStatementIsRefused()
{
    TestEnvironment env;
    HostDatabase& db = env.db();
    if (db.engine().kind() == DatabaseEngine::Kind::Sqlite)
        QSKIP("SQLite undoes only the failed statement and keeps the transaction");
    db.BeginTrans();
    db.Execute(QStringLiteral("INSERT INTO IntrastatSova (RecordID) VALUES (1)"));
    QVERIFY_THROWS_EXCEPTION(ComponentError,
                             db.Execute(QStringLiteral("INSERT INTO IntrastatSova (RecordID) VALUES (1)")));
    try {
        db.CommitTrans();
        QFAIL("the commit was taken as stored");
    } catch (const ComponentError& e) {
        QVERIFY2(e.description().startsWith(QStringLiteral("Die Änderungen werden nicht gespeichert")),
                 qPrintable(e.description()));
    }
    db.Rollback();
    QVERIFY(!db.InTransaction());
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatSova")).toInt(), 0);
    db.BeginTrans();
    db.Execute(QStringLiteral("INSERT INTO IntrastatSova (RecordID) VALUES (2)"));
    db.CommitTrans();
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatSova")).toInt(), 1);
}

QTEST_GUILESS_MAIN(TestHostDatabase)
#include "tst_HostDatabase.moc"
