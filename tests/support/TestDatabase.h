#pragma once

#include <QString>

class HostDatabase;
class QTemporaryDir;

// Where a test's host database lives: a file in the test's temporary folder,
// or, when the environment variable INTRASTAT_TEST_POSTGRESQL holds the
// address of a PostgreSQL server database (postgresql://USER@/postgres?host=
// SOCKET-FOLDER&port=PORT), a database of the test program on that server.
namespace TestDatabase {
constexpr auto ServerVariable = "INTRASTAT_TEST_POSTGRESQL";

bool onServer();
// The location of a database that holds no table. A server that is named but
// cannot be used ends the test program with a failure.
QString freshLocation(const QTemporaryDir& dir, const QString& fileName = QStringLiteral("host.db"));

// Makes the database refuse a change, with the error "gesperrt", so that a
// test sees a writer fail at that point. event: "INSERT", "DELETE" or
// "UPDATE OF column"; condition: on the row's NEW or OLD values, or empty.
void refuse(HostDatabase& db, const QString& event, const QString& table, const QString& condition = {});
// Makes the database refuse the COMMIT of a transaction in which the event
// (as for refuse) happened on the table; the change itself is taken.
void refuseAtCommit(HostDatabase& db, const QString& event, const QString& table);
}
