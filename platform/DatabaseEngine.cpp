#include "DatabaseEngine.h"

#include "ComponentError.h"
#include "StoredDateTime.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QUrl>
#include <QUrlQuery>

#include <sqlite3.h>

namespace {
const QString kServerScheme = QStringLiteral("postgresql");
// The advisory lock that stands for SQLite's one write lock of the database.
constexpr qint64 kWriteLockKey = 0x48616C766F7261; // "Halvora"
// How long a statement waits for a lock another workstation holds before it
// fails with an error, on either engine: a moment's write is waited for, a
// workstation that hangs does not freeze the others.
constexpr int kLockWaitMilliseconds = 5000;

[[noreturn]] void refuseAddress(const QString& location)
{
    throw ComponentError::of(ErrorNumber::DatabaseCallFailed, DatabaseEngine::invalidAddressText(location));
}
}

QString DatabaseEngine::invalidAddressText(const QString& location)
{
    // Shown without a password, whatever the address's form.
    return QStringLiteral("Ungültige Datenbankadresse \"%1\" (erwartet: postgresql://BENUTZER@RECHNER:PORT/DATENBANK)")
        .arg(QUrl(location).toDisplayString(QUrl::RemovePassword));
}

bool DatabaseEngine::isServerAddress(const QString& location)
{
    return location.startsWith(kServerScheme + QStringLiteral("://"), Qt::CaseInsensitive);
}

QString DatabaseEngine::displayName(const QString& location)
{
    return isServerAddress(location) ? QUrl(location).toDisplayString(QUrl::RemovePassword) : location;
}

DatabaseEngine::DatabaseEngine(const QString& location)
    : m_kind(isServerAddress(location) ? Kind::PostgreSql : Kind::Sqlite), m_location(location)
{
}

QSqlDatabase DatabaseEngine::open(const QString& connectionName) const
{
    QSqlDatabase db;
    if (m_kind == Kind::Sqlite) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(m_location);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kLockWaitMilliseconds));
    } else {
        const QUrl url(m_location, QUrl::StrictMode);
        const QUrlQuery query(url);
        const QString name = url.path().mid(1);
        if (!url.isValid() || name.isEmpty() || name.contains(QLatin1Char('/')))
            refuseAddress(m_location);
        // An address stands in settings files and process lists; the password
        // belongs in the server's password file, which the driver reads itself.
        if (!url.password().isEmpty())
            throw ComponentError::of(ErrorNumber::DatabaseCallFailed,
                                     QStringLiteral("Die Datenbankadresse \"%1\" darf kein Kennwort enthalten; "
                                                    "hinterlegen Sie es in der Kennwortdatei ~/.pgpass "
                                                    "(oder in PGPASSWORD).")
                                         .arg(DatabaseEngine::displayName(m_location)));
        for (const auto& item : query.queryItems()) {
            if (item.first != QLatin1String("host") && item.first != QLatin1String("port"))
                refuseAddress(m_location);
        }
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
        db.setDatabaseName(name);
        db.setUserName(url.userName());
        db.setHostName(query.hasQueryItem(QStringLiteral("host"))
                           ? query.queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded)
                           : url.host());
        const int port = query.hasQueryItem(QStringLiteral("port"))
                             ? query.queryItemValue(QStringLiteral("port")).toInt()
                             : url.port(-1);
        if (port > 0)
            db.setPort(port);
    }
    if (!db.open())
        throw ComponentError::of(ErrorNumber::DatabaseCallFailed, db.lastError().text().trimmed());
    return db;
}

QStringList DatabaseEngine::sessionSetup() const
{
    // A page cache of 64 MB (the default is 2 MB) keeps the tables of a month's
    // work in memory; durability is the journal's and stays as it is.
    if (m_kind == Kind::Sqlite)
        return {QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("PRAGMA synchronous=NORMAL"),
                QStringLiteral("PRAGMA foreign_keys=ON"), QStringLiteral("PRAGMA cache_size=-65536")};
    // The server's notices (a table dropped that was not there) are no errors.
    return {QStringLiteral("SET client_min_messages TO warning"),
            QStringLiteral("SET lock_timeout = %1").arg(kLockWaitMilliseconds)};
}

QStringList DatabaseEngine::beginWriteTransaction() const
{
    if (m_kind == Kind::Sqlite)
        return {QStringLiteral("BEGIN IMMEDIATE")};
    // Released by the transaction's end. Statements outside transactions do
    // not take it; their rows are guarded by the server's row locks.
    return {QStringLiteral("BEGIN"), QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kWriteLockKey)};
}

QString DatabaseEngine::lockingRows(const QString& select) const
{
    // SQLite's write transaction keeps every other writer out already.
    return m_kind == Kind::Sqlite ? select : select + QStringLiteral(" FOR UPDATE");
}

QVariant DatabaseEngine::toStorage(const QVariant& value) const
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        if (!value.toDate().isValid())
            return QVariant();
        // SQLite keeps dates as ISO text, which compares and sorts as dates.
        return m_kind == Kind::Sqlite ? QVariant(StoredDateTime::text(value.toDate())) : value;
    case QMetaType::QDateTime:
        // The local clock's time as it stands: the server driver would send it
        // in UTC, and a timestamp column keeps no zone to turn it back.
        return value.toDateTime().isValid() ? QVariant(StoredDateTime::text(value.toDateTime())) : QVariant();
    case QMetaType::Bool:
        return value.toBool() ? -1 : 0;
    default:
        return value;
    }
}

QVariant DatabaseEngine::toStoredTextWithNul(const QString& text) const
{
    return m_kind == Kind::Sqlite ? QVariant(text) : QVariant(text.toUtf8());
}

QString DatabaseEngine::textWithNulOf(const QVariant& stored)
{
    return stored.typeId() == QMetaType::QByteArray ? QString::fromUtf8(stored.toByteArray()) : stored.toString();
}

QVector<QString> DatabaseEngine::declaredTypes(const QSqlQuery& query) const
{
    const QSqlRecord record = query.record();
    QVector<QString> types(record.count());
    if (m_kind == Kind::PostgreSql) {
        // The server types its values itself; the names matter for values written through a record set.
        for (int i = 0; i < record.count(); ++i) {
            const int type = record.field(i).metaType().id();
            types[i] = type == QMetaType::QDateTime ? QStringLiteral("TIMESTAMP")
                       : type == QMetaType::QDate   ? QStringLiteral("DATE")
                                                    : QString();
        }
        return types;
    }
    const QVariant handle = query.result()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return types;
    auto* stmt = *static_cast<sqlite3_stmt* const*>(handle.constData());
    if (!stmt)
        return types;
    for (int i = 0; i < types.size(); ++i) {
        const char* decl = sqlite3_column_decltype(stmt, i);
        types[i] = decl ? QString::fromUtf8(decl).toUpper() : QString();
    }
    return types;
}

QString DatabaseEngine::catalogName(const QString& table) const
{
    // PostgreSQL folds names written without quotes to lower case.
    return m_kind == Kind::Sqlite ? table : table.toLower();
}
