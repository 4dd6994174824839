/*
 * Picks where a test's data lives and plants triggers that make chosen writes fail.
 * freshLocation() returns a path in the given folder, or empties this program's own server
 * database, which programDatabase() creates when it is not there yet. All tests of one program
 * share that database, so asking for a fresh location drops the tables of the test before.
 * refuse() stops the statement itself and refuseAtCommit() the end of its transaction, each with
 * its own SQL for SQLite and PostgreSQL.
 */
#include "TestDatabase.h"

#include "ComponentError.h"
#include "HostDatabase.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

namespace {
QString serverAddress()
{
    return qEnvironmentVariable(TestDatabase::ServerVariable);
}

// One database for each test program, so that programs running side by side never meet.
QString programDatabase()
{
    // Worked out once per process. If the server throws here, the static stays unset and the next
    // call tries again.
    static const QString location = [] {
        QString name = QStringLiteral("intrastat_") + QFileInfo(QCoreApplication::applicationFilePath()).baseName();
        // The name is joined into CREATE DATABASE, which takes no bound parameter, so only a-z,
        // 0-9 and _ may remain. Lower case matters as well: PostgreSQL folds unquoted names, while
        // the lookup in pg_database compares exactly. tst_CatalogueTab becomes
        // intrastat_tst_cataloguetab.
        name = name.toLower().replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
        HostDatabase server(serverAddress());
        auto existing = server.OpenRecordset(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"),
                                             RecordsetType::ReadOnly, {name});
        if (existing->IsEOF())
            server.Execute(QStringLiteral("CREATE DATABASE ") + name);
        QUrl url(serverAddress());
        // Replaces just the database name; user, host and the query with socket folder and port
        // stay as given.
        url.setPath(QLatin1Char('/') + name);
        return url.toString();
    }();
    return location;
}
}

bool TestDatabase::onServer()
{
    return !serverAddress().isEmpty();
}

QString TestDatabase::freshLocation(const QTemporaryDir& dir, const QString& fileName)
{
    if (!onServer())
        return dir.filePath(fileName);
    if (!DatabaseEngine::isServerAddress(serverAddress()))
        qFatal("%s is no postgresql:// address: %s", ServerVariable,
               qPrintable(DatabaseEngine::invalidAddressText(serverAddress())));
    try {
        const QString location = programDatabase();
        HostDatabase db(location);
        // CASCADE takes the tables along with the functions that refuse() and refuseAtCommit()
        // left behind.
        db.Execute(QStringLiteral("DROP SCHEMA public CASCADE"));
        db.Execute(QStringLiteral("CREATE SCHEMA public"));
        return location;
    } catch (const ComponentError& e) {
        qFatal("The PostgreSQL server named by %s cannot be used: %s", ServerVariable, qPrintable(e.description()));
    }
}

namespace {
QString nextTriggerName()
{
    // Counted for the whole process, so that several refusals in one database get different names:
    // refuse1, refuse2 and so on.
    static int triggers = 0;
    return QStringLiteral("refuse%1").arg(++triggers);
}
}

void TestDatabase::refuse(HostDatabase& db, const QString& event, const QString& table, const QString& condition)
{
    const QString name = nextTriggerName();
    if (db.engine().kind() == DatabaseEngine::Kind::Sqlite) {
        db.Execute(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 %4 BEGIN SELECT RAISE(ABORT, 'gesperrt'); END")
                       .arg(name, event, table,
                            condition.isEmpty() ? QString() : QStringLiteral("WHEN ") + condition));
        return;
    }
    // PostgreSQL triggers can only call a function, so it has to exist first. Trigger and function
    // share the name.
    db.Execute(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS "
                              "'BEGIN RAISE EXCEPTION ''gesperrt''; END'")
                   .arg(name));
    db.Execute(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW %4 EXECUTE FUNCTION %1()")
                   .arg(name, event, table,
                        condition.isEmpty() ? QString() : QStringLiteral("WHEN (%1)").arg(condition)));
}

void TestDatabase::refuseAtCommit(HostDatabase& db, const QString& event, const QString& table)
{
    const QString name = nextTriggerName();
    if (db.engine().kind() == DatabaseEngine::Kind::Sqlite) {
        // A deferred foreign key is checked at COMMIT, which then fails and leaves the transaction open.
        db.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS RefusedParent (Id INTEGER PRIMARY KEY)"));
        // RefusedParent stays empty, so the 0 that the trigger inserts never finds its parent.
        // SQLite notices this only while foreign keys are enforced on the connection.
        db.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS RefusedAtCommit (Parent INTEGER REFERENCES "
                                  "RefusedParent(Id) DEFERRABLE INITIALLY DEFERRED)"));
        db.Execute(QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 BEGIN INSERT INTO RefusedAtCommit VALUES (0); END")
                       .arg(name, event, table));
        return;
    }
    db.Execute(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS "
                              "'BEGIN RAISE EXCEPTION ''gesperrt''; END'")
                   .arg(name));
    // Only a constraint trigger can be deferred in PostgreSQL, and it has to be AFTER and FOR EACH
    // ROW.
    db.Execute(QStringLiteral("CREATE CONSTRAINT TRIGGER %1 AFTER %2 ON %3 DEFERRABLE INITIALLY DEFERRED "
                              "FOR EACH ROW EXECUTE FUNCTION %1()")
                   .arg(name, event, table));
}
