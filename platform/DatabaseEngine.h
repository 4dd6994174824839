#pragma once

#include "ComponentError.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QSqlError;
class QSqlQuery;

// The one place where the two engines of the host database differ: how a
// connection is opened and set up, how a write transaction takes its lock,
// how values are bound and typed, and how the catalogue spells a name.
// Everything else (the statements included) is the same on both.
class DatabaseEngine {
public:
    enum class Kind { Sqlite, PostgreSql };

    // A location is the path of an SQLite file or the address of a PostgreSQL
    // database: postgresql://USER@HOST[:PORT]/NAME (never with a password), where
    // "?host=FOLDER" may name the folder of the server's Unix socket.
    static bool isServerAddress(const QString& location);
    // The location as it may be shown: without a password in any form (user
    // part or query, any case of the key, percent-encoded).
    static QString displayName(const QString& location);
    // The message for an address that is none of a PostgreSQL database.
    static QString invalidAddressText(const QString& location);

    explicit DatabaseEngine(const QString& location);

    Kind kind() const { return m_kind; }

    // Adds the connection under the name and opens it; throws ComponentError.
    QSqlDatabase open(const QString& connectionName) const;
    // The error of a failed call as the user reads it. Where the user can act
    // (another workstation busy, disk full, connection lost, password, server
    // not reachable, database missing) a German sentence says what happened
    // and what to do, the driver's text following as the detail.
    ComponentError failure(const QSqlError& error, bool connectionLost = false) const;
    // Whether the error says that the server has ended the connection (the
    // driver may still take it for open).
    bool closesConnection(const QSqlError& error) const;
    // Run once on every new connection.
    QStringList sessionSetup() const;
    // Begins a transaction that holds the database's write lock until it ends,
    // so that writers of all workstations take turns as on SQLite.
    QStringList beginWriteTransaction() const;
    // The SELECT, so that inside a write transaction the rows it reads stay as
    // read until the transaction ends, also against programs that take no
    // write lock of ours.
    QString lockingRows(const QString& select) const;

    // The form in which a value is bound.
    QVariant toStorage(const QVariant& value) const;
    // The form in which a text that may hold the NUL character is bound to a
    // column made for it: PostgreSQL text cannot hold NUL, so there the column
    // is binary and keeps the text's UTF-8 bytes; SQLite keeps the text.
    QVariant toStoredTextWithNul(const QString& text) const;
    // Such a text as its column gave it back.
    static QString textWithNulOf(const QVariant& stored);
    // The column types of an executed statement's result, upper case as
    // declared ("DATE", "TIMESTAMP", ...), so that values kept as text can be
    // read as dates; empty where unknown.
    QVector<QString> declaredTypes(const QSqlQuery& query) const;
    // A table name as the catalogue holds it.
    QString catalogName(const QString& table) const;

private:
    Kind m_kind;
    QString m_location;
};
