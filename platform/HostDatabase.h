#pragma once

#include "DatabaseEngine.h"
#include "Recordset.h"

#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

class QSqlError;

// The host's database object, on an SQLite file or a PostgreSQL server. Every
// value that comes from data or the user is passed as a bound parameter
// (positional "?" placeholders).
class HostDatabase : public QObject {
    Q_OBJECT
public:
    // location: the path of an SQLite file (created when missing, opened in
    // WAL mode) or a postgresql:// address (see DatabaseEngine).
    explicit HostDatabase(const QString& location, QObject* parent = nullptr);
    ~HostDatabase() override;

    // source: an SQL text or a bare table name; type: RecordsetType. An
    // updatable set stands on one table with a primary key. A forward-only
    // set holds its statement while it reads; any other call here first
    // makes it read the rest of its rows.
    std::unique_ptr<Recordset> OpenRecordset(const QString& source, int type, const QVariantList& params = {});
    // Returns the number of rows the statement changed.
    int Execute(const QString& sql, const QVariantList& params = {});
    // The outermost transaction holds the database's write lock until it ends.
    // A commit that fails leaves the transaction to the caller's Rollback,
    // which always ends it: when the ROLLBACK itself fails, the connection is
    // closed (which undoes the transaction) and opened anew for the next statement.
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    bool InTransaction() const { return m_transactionDepth > 0; }
    // Runs the step now, or, inside a transaction, once the outermost one has
    // ended: a message then never waits while the write lock is held.
    void whenNoTransaction(std::function<void()> step);

    const QString& Location() const { return m_location; }
    const DatabaseEngine& engine() const { return m_engine; }
    QSqlDatabase connection() const;
    // The names of the database's tables, as the catalogue spells them.
    QStringList tables();

    // The form in which a value is bound.
    QVariant toStorage(const QVariant& value) const { return m_engine.toStorage(value); }

    static bool isIdentifier(const QString& name);

private:
    friend class Recordset;
    // Throws the failure of a statement. A connection the server has closed is
    // noted: the driver does not reconnect by itself.
    [[noreturn]] void fail(const QSqlError& error);
    // Before a statement: the streaming sets read to their end, and a lost
    // connection opened anew, never inside a transaction.
    void readyForStatement();
    // Ends the connection without a word to the server; the next statement opens a new one.
    void dropConnection();
    // A prepared statement for the SQL text with the values bound, kept for the next call.
    const std::shared_ptr<QSqlQuery>& prepared(const QString& sql, const QVariantList& params);
    // The column of the table's primary key; throws ReadOnly when it has none.
    const QString& keyColumn(const QString& table);
    // Forward-only sets whose statement is running; before another statement
    // runs they read the rest of their rows, so that the connection is free.
    void attachStreaming(Recordset* rs) { m_streaming.push_back(rs); }
    void detachStreaming(Recordset* rs) { std::erase(m_streaming, rs); }
    void freeConnection();
    void refuseCommitOfAbortedTransaction();

    DatabaseEngine m_engine;
    // Preparing is the dearest part of a small statement; the component runs
    // the same few statements for thousands of rows.
    struct Statement {
        std::shared_ptr<QSqlQuery> query;
        // Its placeholders are named, and values are bound by their names.
        bool named = false;
    };
    QHash<QString, Statement> m_statements;
    QHash<QString, QString> m_keyColumns;
    std::vector<Recordset*> m_streaming;

    QString m_connectionName;
    QString m_location;
    int m_transactionDepth = 0;
    // The connection is closed (lost, or dropped to end a transaction) and is opened anew before the next statement.
    bool m_reopen = false;
    // A savepoint could not be rolled back: the transaction may only be rolled back whole.
    bool m_rollbackOnly = false;
    std::vector<std::function<void()>> m_afterTransaction;
    void transactionEnded();
};
