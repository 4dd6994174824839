#include "HostDatabase.h"

#include "ComponentError.h"

#include <QAtomicInt>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVarLengthArray>

#include <utility>

namespace {
// Qt registers connections by name for the whole process, so each database object needs a name of
// its own.
QAtomicInt g_connectionCounter;
}

HostDatabase::HostDatabase(const QString& location, QObject* parent)
    : QObject(parent),
      m_engine(location),
      m_connectionName(QStringLiteral("hostdb-%1").arg(g_connectionCounter.fetchAndAddRelaxed(1))),
      m_location(location)
{
    // A constructor that throws gets no destructor call, so the registered connection has to be
    // taken out here.
    try {
        m_engine.open(m_connectionName);
        for (const QString& statement : m_engine.sessionSetup())
            Execute(statement);
    } catch (...) {
        QSqlDatabase::removeDatabase(m_connectionName);
        throw;
    }
}

HostDatabase::~HostDatabase()
{
    // The order matters: open sets read their rest, cached statements go, the connection closes,
    // and only then is its name removed.
    try {
        freeConnection();
    } catch (const ComponentError&) {
        // The rows of a set that was still reading are lost with the connection.
    }
    // Each cached query refers to the connection, and Qt expects none to be left when the
    // connection is removed.
    m_statements.clear();
    {
        // The inner block ends this handle's life before removeDatabase; the false keeps Qt from
        // opening a closed connection just to shut it down.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen()) {
            if (m_transactionDepth > 0)
                QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

void HostDatabase::freeConnection()
{
    // Ends because readRemainingRows detaches the set from m_streaming, and does so even when it
    // throws a read error.
    while (!m_streaming.empty())
        m_streaming.back()->readRemainingRows();
}

QSqlDatabase HostDatabase::connection() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

QStringList HostDatabase::tables()
{
    readyForStatement();
    return connection().tables(QSql::Tables) + connection().tables(QSql::Views);
}

void HostDatabase::fail(const QSqlError& error)
{
    // A connection the server has closed stays closed; the failed step is
    // reported, and the next one outside a transaction connects anew.
    const bool lost = m_engine.kind() == DatabaseEngine::Kind::PostgreSql
                      && (!connection().isOpen() || m_engine.closesConnection(error));
    if (lost)
        m_reopen = true;
    throw m_engine.failure(error, lost);
}

void HostDatabase::readyForStatement()
{
    freeConnection();
    if (!m_reopen)
        return;
    // The server has undone the transaction with the connection; what follows
    // of it must not run on a new connection, outside of it.
    if (m_transactionDepth > 0)
        throw m_engine.failure(QSqlError(), true);
    m_statements.clear();
    QSqlDatabase db = connection();
    db.close();
    if (!db.open())
        throw m_engine.failure(db.lastError());
    m_reopen = false;
    for (const QString& statement : m_engine.sessionSetup())
        Execute(statement);
}

void HostDatabase::dropConnection()
{
    while (!m_streaming.empty()) {
        try {
            m_streaming.back()->readRemainingRows();
        } catch (const ComponentError&) {
            // Its rows go with the connection.
        }
    }
    m_statements.clear();
    connection().close();
    m_reopen = true;
}

bool HostDatabase::isIdentifier(const QString& name)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(name).hasMatch();
}

namespace {
// Whether binding the value again would change nothing.
bool bindsAs(const QVariant& bound, const QVariant& value)
{
    // A null text equals the empty text, but binds as null.
    return bound.typeId() == value.typeId() && bound == value && bound.isNull() == value.isNull();
}

// The name of the placeholder at a position.
const QString& placeholderName(qsizetype position)
{
    // Built on the first call and kept. The names run from :p0 to :p99, so a position must stay
    // below 100.
    static const QVector<QString> names = [] {
        QVector<QString> list;
        for (int i = 0; i < 100; ++i)
            list.append(QStringLiteral(":p%1").arg(i));
        return list;
    }();
    return names.at(position);
}

// The statement with its "?" placeholders named :p0, :p1, ... in order.
// Qt builds a placeholder's name again for every value bound by position;
// a value bound by a name it is given is set at once.
QString withNamedPlaceholders(const QString& sql, qsizetype& count)
{
    QString named;
    named.reserve(sql.size() + 16);
    QChar quote;
    count = 0;
    // Question marks inside quotes are text: a=? AND b='?' becomes a=:p0 AND b='?'. A doubled
    // quote closes and reopens the quoted part at once, so it needs no case of its own.
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'?') {
            // With more than 100 placeholders the text goes back unchanged; prepared sees that it
            // is the same and binds by position.
            if (count == 100)
                return sql;
            named += placeholderName(count++);
            continue;
        }
        named += c;
    }
    return named;
}
}

const std::shared_ptr<QSqlQuery>& HostDatabase::prepared(const QString& sql, const QVariantList& params)
{
    constexpr int kMaxStatements = 256;
    readyForStatement();
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        if (m_statements.size() >= kMaxStatements)
            m_statements.clear();
        qsizetype placeholders = 0;
        const QString named = withNamedPlaceholders(sql, placeholders);
        auto query = std::make_shared<QSqlQuery>(connection());
        query->setForwardOnly(true);
        if (!query->prepare(named))
            fail(query->lastError());
        it = m_statements.insert(sql, Statement{std::move(query), named != sql});
    }
    QSqlQuery& query = *it->query;
    // A value that a statement run row after row repeats (a company, a user,
    // a code) stays bound; the bound list is let go before binding, which
    // would otherwise copy it.
    QVarLengthArray<QVariant, 32> values;
    QVarLengthArray<qsizetype, 32> changed;
    {
        const QVariantList bound = query.boundValues();
        for (qsizetype i = 0; i < params.size(); ++i) {
            values.append(toStorage(params[i]));
            if (i >= bound.size() || !bindsAs(bound.at(i), values.last()))
                changed.append(i);
        }
    }
    for (const qsizetype i : changed) {
        if (it->named)
            query.bindValue(placeholderName(i), values[i]);
        else
            query.bindValue(static_cast<int>(i), values[i]);
    }
    return it->query;
}

const QString& HostDatabase::keyColumn(const QString& table)
{
    auto it = m_keyColumns.constFind(table);
    if (it == m_keyColumns.constEnd()) {
        const QSqlIndex key = connection().primaryIndex(m_engine.catalogName(table));
        // A key of several columns is refused like a missing one, because Update and Delete find
        // their row by a single column.
        if (key.count() != 1)
            throw ComponentError::of(ErrorNumber::ReadOnly, table);
        it = m_keyColumns.insert(table, key.fieldName(0));
    }
    return *it;
}

std::unique_ptr<Recordset> HostDatabase::OpenRecordset(const QString& source, int type, const QVariantList& params)
{
    if (type != RecordsetType::Updatable && type != RecordsetType::ReadOnly && type != RecordsetType::ForwardOnly)
        throw ComponentError::of(ErrorNumber::InvalidCall, QStringLiteral("Recordset-Typ %1").arg(type));
    readyForStatement();

    QString sql = source.trimmed();
    if (isIdentifier(sql))
        sql = QStringLiteral("SELECT * FROM ") + sql;

    QString table;
    QString key;
    if (type == RecordsetType::Updatable) {
        static const QRegularExpression starFrom(QStringLiteral("^SELECT\\s+\\*\\s+FROM\\s+([A-Za-z_][A-Za-z0-9_]*)\\b"),
                                                 QRegularExpression::CaseInsensitiveOption);
        const auto match = starFrom.match(sql);
        if (!match.hasMatch())
            throw ComponentError::of(ErrorNumber::ReadOnly);
        table = match.captured(1);
        key = keyColumn(table);
    }

    const std::shared_ptr<QSqlQuery>& query = prepared(sql, params);
    if (!query->exec()) {
        const QSqlError error = query->lastError();
        query->finish();
        fail(error);
    }
    return std::make_unique<Recordset>(this, type, table, key, query);
}

int HostDatabase::Execute(const QString& sql, const QVariantList& params)
{
    if (params.isEmpty()) {
        readyForStatement();
        QSqlQuery query(connection());
        if (!query.exec(sql))
            fail(query.lastError());
        return query.numRowsAffected();
    }
    QSqlQuery& query = *prepared(sql, params);
    const bool ok = query.exec();
    const QSqlError error = ok ? QSqlError() : query.lastError();
    const int changed = ok ? query.numRowsAffected() : 0;
    query.finish();
    if (!ok)
        fail(error);
    return changed;
}

void HostDatabase::BeginTrans()
{
    // Nested calls become savepoints, so a procedure may open its own
    // transaction inside a caller's.
    if (m_transactionDepth == 0) {
        const QStringList statements = m_engine.beginWriteTransaction();
        Execute(statements.first());
        try {
            for (qsizetype i = 1; i < statements.size(); ++i)
                Execute(statements[i]);
        } catch (...) {
            if (!m_reopen && !QSqlQuery(connection()).exec(QStringLiteral("ROLLBACK")))
                dropConnection();
            throw;
        }
    } else {
        Execute(QStringLiteral("SAVEPOINT sp%1").arg(m_transactionDepth));
    }
    ++m_transactionDepth;
}

namespace {
void requireTransaction(int depth)
{
    if (depth == 0)
        throw ComponentError(3034, QStringLiteral("Sie haben versucht, eine Transaktion zu bestätigen oder "
                                                  "abzubrechen, ohne sie vorher mit 'BeginTrans' zu beginnen."));
}
}

void HostDatabase::CommitTrans()
{
    requireTransaction(m_transactionDepth);
    if (m_transactionDepth == 1) {
        if (m_rollbackOnly)
            throw ComponentError(ErrorNumber::DatabaseCallFailed,
                                 QStringLiteral("Die Änderungen werden nicht gespeichert, weil ein Teil von ihnen "
                                                "nicht zurückgenommen werden konnte. Bitte wiederholen Sie den "
                                                "Vorgang."));
        refuseCommitOfAbortedTransaction();
        Execute(QStringLiteral("COMMIT"));
    } else {
        Execute(QStringLiteral("RELEASE sp%1").arg(m_transactionDepth - 1));
    }
    --m_transactionDepth;
    transactionEnded();
}

void HostDatabase::refuseCommitOfAbortedTransaction()
{
    // After a failed statement PostgreSQL ignores the rest of the transaction
    // and answers its COMMIT with a roll-back, not an error: a statement that
    // still runs tells whether there is anything to commit.
    if (m_engine.kind() != DatabaseEngine::Kind::PostgreSql)
        return;
    try {
        Execute(QStringLiteral("SELECT 1"));
    } catch (const ComponentError&) {
        if (m_reopen)
            throw;
        throw ComponentError(ErrorNumber::DatabaseCallFailed,
                             QStringLiteral("Die Änderungen werden nicht gespeichert, weil ein Schritt davor "
                                            "gescheitert ist. Bitte wiederholen Sie den Vorgang."));
    }
}

void HostDatabase::Rollback()
{
    requireTransaction(m_transactionDepth);
    if (m_transactionDepth == 1) {
        try {
            Execute(QStringLiteral("ROLLBACK"));
        } catch (const ComponentError&) {
            // Closing the connection undoes the transaction on the server too.
            dropConnection();
        }
        m_transactionDepth = 0;
        m_rollbackOnly = false;
        transactionEnded();
        return;
    }
    const int savepoint = m_transactionDepth - 1;
    --m_transactionDepth;
    try {
        Execute(QStringLiteral("ROLLBACK TO sp%1").arg(savepoint));
        Execute(QStringLiteral("RELEASE sp%1").arg(savepoint));
    } catch (const ComponentError&) {
        // What this level wrote is still in the transaction: it must not be
        // committed. A lost connection has undone all of it already.
        m_rollbackOnly = true;
        if (!m_reopen)
            throw;
    }
}

// An exception from a step run at once reaches the caller; one from a step that waited is
// swallowed in transactionEnded. Waiting steps run after a rollback as well as after a commit.
void HostDatabase::whenNoTransaction(std::function<void()> step)
{
    if (m_transactionDepth == 0)
        step();
    else
        m_afterTransaction.push_back(std::move(step));
}

void HostDatabase::transactionEnded()
{
    if (m_transactionDepth != 0)
        return;
    // Taken out first: a step may open a transaction of its own.
    const std::vector<std::function<void()>> steps = std::exchange(m_afterTransaction, {});
    for (const auto& step : steps) {
        try {
            step();
        } catch (...) {
            // What waited (a report) has no caller left to fail to; the others still run.
        }
    }
}
