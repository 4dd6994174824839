#include "HostDatabase.h"

#include "ComponentError.h"

#include <QAtomicInt>
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

namespace {
QAtomicInt g_connectionCounter;
const QString kRowIdAlias = QStringLiteral("__rowid");

// Declared column types of the statement's result, from SQLite itself, so that
// date columns of tables and views come back as dates.
QVector<QString> declaredTypes(const QSqlQuery& query, int count)
{
    QVector<QString> types(count);
    const QVariant handle = query.result()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return types;
    auto* stmt = *static_cast<sqlite3_stmt* const*>(handle.constData());
    if (!stmt)
        return types;
    for (int i = 0; i < count; ++i) {
        const char* decl = sqlite3_column_decltype(stmt, i);
        types[i] = decl ? QString::fromUtf8(decl).toUpper() : QString();
    }
    return types;
}
}

HostDatabase::HostDatabase(const QString& filePath, QObject* parent)
    : QObject(parent),
      m_connectionName(QStringLiteral("hostdb-%1").arg(g_connectionCounter.fetchAndAddRelaxed(1))),
      m_filePath(filePath)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(filePath);
    // Other workstations may hold the write lock for a moment.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        fail(QStringLiteral("open"), db.lastError().text());
    Execute(QStringLiteral("PRAGMA journal_mode=WAL"));
    Execute(QStringLiteral("PRAGMA synchronous=NORMAL"));
    Execute(QStringLiteral("PRAGMA foreign_keys=ON"));
}

HostDatabase::~HostDatabase()
{
    m_statements.clear();
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen()) {
            if (m_transactionDepth > 0)
                QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase HostDatabase::connection() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

void HostDatabase::fail(const QString& what, const QString& driverText) const
{
    Q_UNUSED(what);
    throw ComponentError::of(ErrorNumber::DatabaseCallFailed, driverText.trimmed());
}

bool HostDatabase::isIdentifier(const QString& name)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(name).hasMatch();
}

QVariant HostDatabase::toStorage(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().isValid() ? QVariant(value.toDate().toString(Qt::ISODate)) : QVariant();
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return dt.isValid() ? QVariant(dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : QVariant();
    }
    case QMetaType::Bool:
        return value.toBool() ? -1 : 0;
    default:
        return value;
    }
}

QSqlQuery& HostDatabase::prepared(const QString& sql, const QVariantList& params)
{
    constexpr int kMaxStatements = 256;
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        if (m_statements.size() >= kMaxStatements)
            m_statements.clear();
        QSqlQuery query(connection());
        query.setForwardOnly(true);
        if (!query.prepare(sql))
            fail(QStringLiteral("prepare"), query.lastError().text());
        it = m_statements.insert(sql, query);
    }
    for (int i = 0; i < params.size(); ++i)
        it->bindValue(i, toStorage(params[i]));
    return *it;
}

std::unique_ptr<Recordset> HostDatabase::OpenRecordset(const QString& source, int type, const QVariantList& params)
{
    if (type != RecordsetType::Updatable && type != RecordsetType::ReadOnly)
        throw ComponentError::of(ErrorNumber::InvalidCall, QStringLiteral("Recordset-Typ %1").arg(type));

    QString sql = source.trimmed();
    if (isIdentifier(sql))
        sql = QStringLiteral("SELECT * FROM ") + sql;

    QString table;
    if (type == RecordsetType::Updatable) {
        static const QRegularExpression starFrom(QStringLiteral("^SELECT\\s+\\*\\s+FROM\\s+([A-Za-z_][A-Za-z0-9_]*)\\b(.*)$"),
                                                 QRegularExpression::CaseInsensitiveOption
                                                     | QRegularExpression::DotMatchesEverythingOption);
        const auto match = starFrom.match(sql);
        if (!match.hasMatch())
            throw ComponentError::of(ErrorNumber::ReadOnly);
        table = match.captured(1);
        sql = QStringLiteral("SELECT rowid AS %1, * FROM %2%3").arg(kRowIdAlias, table, match.captured(2));
    }

    QSqlQuery& query = prepared(sql, params);
    if (!query.exec()) {
        const QString error = query.lastError().text();
        query.finish();
        fail(QStringLiteral("exec"), error);
    }

    const QSqlRecord record = query.record();
    const int offset = table.isEmpty() ? 0 : 1;
    const int count = record.count() - offset;
    QVector<QString> columns;
    columns.reserve(count);
    for (int i = 0; i < count; ++i)
        columns.append(record.fieldName(i + offset));
    QVector<QString> types = declaredTypes(query, record.count()).mid(offset);

    std::vector<QVector<QVariant>> rows;
    std::vector<qint64> rowIds;
    while (query.next()) {
        QVector<QVariant> row(count);
        for (int i = 0; i < count; ++i)
            row[i] = query.value(i + offset);
        rows.push_back(std::move(row));
        if (offset)
            rowIds.push_back(query.value(0).toLongLong());
    }
    const QSqlError readError = query.lastError();
    query.finish();
    if (readError.isValid())
        fail(QStringLiteral("read"), readError.text());

    return std::make_unique<Recordset>(this, type, table, std::move(columns), std::move(types), std::move(rows),
                                       std::move(rowIds));
}

void HostDatabase::Execute(const QString& sql, const QVariantList& params)
{
    if (params.isEmpty()) {
        QSqlQuery query(connection());
        if (!query.exec(sql))
            fail(QStringLiteral("exec"), query.lastError().text());
        return;
    }
    QSqlQuery& query = prepared(sql, params);
    const bool ok = query.exec();
    const QString error = ok ? QString() : query.lastError().text();
    query.finish();
    if (!ok)
        fail(QStringLiteral("exec"), error);
}

void HostDatabase::BeginTrans()
{
    // Nested calls become savepoints, so a procedure may open its own
    // transaction inside a caller's.
    if (m_transactionDepth == 0)
        Execute(QStringLiteral("BEGIN IMMEDIATE"));
    else
        Execute(QStringLiteral("SAVEPOINT sp%1").arg(m_transactionDepth));
    ++m_transactionDepth;
}

void HostDatabase::CommitTrans()
{
    if (m_transactionDepth == 0)
        throw ComponentError(3034, QStringLiteral("Sie haben versucht, eine Transaktion zu bestätigen oder "
                                                  "abzubrechen, ohne sie vorher mit 'BeginTrans' zu beginnen."));
    if (m_transactionDepth == 1)
        Execute(QStringLiteral("COMMIT"));
    else
        Execute(QStringLiteral("RELEASE sp%1").arg(m_transactionDepth - 1));
    --m_transactionDepth;
}

void HostDatabase::Rollback()
{
    if (m_transactionDepth == 0)
        throw ComponentError(3034, QStringLiteral("Sie haben versucht, eine Transaktion zu bestätigen oder "
                                                  "abzubrechen, ohne sie vorher mit 'BeginTrans' zu beginnen."));
    --m_transactionDepth;
    if (m_transactionDepth == 0) {
        Execute(QStringLiteral("ROLLBACK"));
    } else {
        Execute(QStringLiteral("ROLLBACK TO sp%1").arg(m_transactionDepth));
        Execute(QStringLiteral("RELEASE sp%1").arg(m_transactionDepth));
    }
}

qint64 HostDatabase::insertRow(const QString& table, const QVector<QString>& columns, const QVariantList& values)
{
    QStringList placeholders;
    QStringList quoted;
    for (const QString& c : columns) {
        quoted << QStringLiteral("\"%1\"").arg(c);
        placeholders << QStringLiteral("?");
    }
    const QString sql = columns.isEmpty()
                            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(table, quoted.join(QLatin1Char(',')), placeholders.join(QLatin1Char(',')));
    QSqlQuery& query = prepared(sql, values);
    const bool ok = query.exec();
    const QString error = ok ? QString() : query.lastError().text();
    const qint64 rowId = ok ? query.lastInsertId().toLongLong() : 0;
    query.finish();
    if (!ok)
        fail(QStringLiteral("insert"), error);
    return rowId;
}

void HostDatabase::updateRow(const QString& table, qint64 rowId, const QVector<QString>& columns,
                             const QVariantList& values)
{
    if (columns.isEmpty())
        return;
    QStringList sets;
    for (const QString& c : columns)
        sets << QStringLiteral("\"%1\"=?").arg(c);
    QVariantList params = values;
    params << rowId;
    Execute(QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(table, sets.join(QLatin1Char(','))), params);
}

void HostDatabase::deleteRow(const QString& table, qint64 rowId)
{
    Execute(QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(table), {rowId});
}
