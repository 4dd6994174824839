#include "DatabaseEngine.h"

#include "ComponentError.h"
#include "StoredDateTime.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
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

// A query item that names a password (also "sslpassword"), in any case, percent-encoded any number of times.
bool namesPassword(const QString& item)
{
    QString key = item.section(QLatin1Char('='), 0, 0);
    for (QString decoded; (decoded = QUrl::fromPercentEncoding(key.toUtf8())) != key;)
        key = decoded;
    return key.contains(QLatin1String("password"), Qt::CaseInsensitive);
}

// The address without any password. Worked on the text, not on a parsed
// address: one that does not parse must not show its password either.
QString withoutPassword(const QString& address)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(//)?"));
    const auto match = scheme.match(address);
    if (!match.hasMatch())
        return address;
    QString text = address;
    // The user part ends at the last "@": a password may hold "/", "?" or "@" unencoded.
    const qsizetype authority = match.capturedEnd();
    const qsizetype at = text.lastIndexOf(QLatin1Char('@'));
    const qsizetype colon = text.indexOf(QLatin1Char(':'), authority);
    if (at > authority && colon >= 0 && colon < at)
        text.remove(colon, at - colon);
    const qsizetype queryStart = text.indexOf(QLatin1Char('?'));
    if (queryStart < 0)
        return text;
    QStringList items = text.mid(queryStart + 1).split(QLatin1Char('&'));
    items.removeIf(namesPassword);
    text.truncate(queryStart);
    return items.isEmpty() ? text : text + QLatin1Char('?') + items.join(QLatin1Char('&'));
}

enum class Trouble {
    Other,
    DatabaseMissing,
    UserMissing,
    WrongPassword,
    NoPassword,
    Busy,
    DiskFull,
    ConnectionLost,
    Unreachable
};

// How each engine's driver tells a trouble: result codes (SQLite's numbers,
// PostgreSQL's SQLSTATE) and, where a connection fails before any code, the
// texts of the client library and the server, in English and in German.
struct TroubleSign {
    Trouble trouble;
    QStringList sqliteCodes;
    QStringList serverCodes;
    QString text;
};

const QVector<TroubleSign>& troubleSigns()
{
    static const QVector<TroubleSign> signs = {
        {Trouble::DatabaseMissing, {}, {QStringLiteral("3D000")},
         QStringLiteral("database \"[^\"]*\" does not exist|Datenbank »[^«]*« existiert nicht")},
        {Trouble::UserMissing, {}, {},
         QStringLiteral("role \"[^\"]*\" does not exist|Rolle »[^«]*« existiert nicht")},
        {Trouble::WrongPassword, {}, {QStringLiteral("28P01")},
         QStringLiteral("password authentication failed|Passwort-Authentifizierung")},
        {Trouble::NoPassword, {}, {}, QStringLiteral("no password supplied|kein Passwort angegeben")},
        {Trouble::Busy, {QStringLiteral("5"), QStringLiteral("6")}, {QStringLiteral("55P03"), QStringLiteral("40P01")},
         QStringLiteral("database (table )?is locked|lock timeout|Zeitüberschreitung einer Sperre")},
        {Trouble::DiskFull, {QStringLiteral("13")}, {QStringLiteral("53100")},
         QStringLiteral("database or disk is full|No space left on device|kein Speicherplatz mehr")},
        {Trouble::ConnectionLost, {},
         {QStringLiteral("57P01"), QStringLiteral("57P02"), QStringLiteral("08000"), QStringLiteral("08003"),
          QStringLiteral("08006")},
         QStringLiteral("server closed the connection unexpectedly|terminating connection|no connection to the "
                        "server|could not (send|receive) data (to|from) server|Verbindung unerwartet|Verbindung wird "
                        "abgebrochen|keine Verbindung mit dem Server|konnte keine Daten (an den|vom) Server")},
        {Trouble::Unreachable, {}, {QStringLiteral("57P03")},
         QStringLiteral("Connection refused|Is the server running|could not translate host name|timeout expired|"
                        "database system is (starting up|shutting down)|Verbindungsaufbau abgelehnt|Läuft der "
                        "Server|nicht in Adresse übersetzen|Timeout abgelaufen|Datenbanksystem (startet|fährt)")},
    };
    return signs;
}

QString whatToDo(Trouble trouble)
{
    switch (trouble) {
    case Trouble::DatabaseMissing:
        return QStringLiteral("Die Datenbank gibt es auf dem Datenbankserver nicht. Bitte prüfen Sie den "
                              "Datenbanknamen in der Datenbankadresse.");
    case Trouble::UserMissing:
        return QStringLiteral("Den Benutzer gibt es auf dem Datenbankserver nicht. Bitte prüfen Sie den "
                              "Benutzernamen in der Datenbankadresse.");
    case Trouble::WrongPassword:
        return QStringLiteral("Der Datenbankserver hat das Kennwort abgelehnt. Bitte prüfen Sie das Kennwort in der "
                              "Kennwortdatei ~/.pgpass (oder in PGPASSWORD).");
    case Trouble::NoPassword:
        return QStringLiteral("Der Datenbankserver verlangt ein Kennwort, es ist aber keines hinterlegt. Bitte tragen "
                              "Sie es in die Kennwortdatei ~/.pgpass (oder in PGPASSWORD) ein.");
    case Trouble::Busy:
        return QStringLiteral("Die Datenbank ist gerade durch einen anderen Arbeitsplatz belegt. Bitte versuchen Sie "
                              "es in einigen Sekunden noch einmal.");
    case Trouble::DiskFull:
        return QStringLiteral("Auf dem Datenträger der Datenbank ist kein Platz mehr frei. Bitte schaffen Sie dort "
                              "Platz (oder wenden Sie sich an Ihre Systembetreuung) und versuchen Sie es dann noch "
                              "einmal.");
    case Trouble::ConnectionLost:
        return QStringLiteral("Die Verbindung zum Datenbankserver wurde unterbrochen, zum Beispiel durch einen "
                              "Neustart des Servers. Bitte wiederholen Sie den Vorgang; die Verbindung wird dabei neu "
                              "aufgebaut.");
    case Trouble::Unreachable:
        return QStringLiteral("Der Datenbankserver ist nicht erreichbar. Bitte prüfen Sie, ob er läuft und ob die "
                              "Datenbankadresse stimmt, und versuchen Sie es dann noch einmal.");
    case Trouble::Other:
        break;
    }
    return QString();
}
}

QString DatabaseEngine::invalidAddressText(const QString& location)
{
    // Shown without a password, whatever the address's form.
    return QStringLiteral("Ungültige Datenbankadresse \"%1\" (erwartet: postgresql://BENUTZER@RECHNER:PORT/DATENBANK)")
        .arg(withoutPassword(location));
}

bool DatabaseEngine::isServerAddress(const QString& location)
{
    return location.startsWith(kServerScheme + QStringLiteral("://"), Qt::CaseInsensitive);
}

QString DatabaseEngine::displayName(const QString& location)
{
    return isServerAddress(location) ? withoutPassword(location) : location;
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
        // An address stands in settings files and process lists; the password
        // belongs in the server's password file, which the driver reads itself.
        if (withoutPassword(m_location) != m_location)
            throw ComponentError::of(ErrorNumber::DatabaseCallFailed,
                                     QStringLiteral("Die Datenbankadresse \"%1\" darf kein Kennwort enthalten; "
                                                    "hinterlegen Sie es in der Kennwortdatei ~/.pgpass "
                                                    "(oder in PGPASSWORD).")
                                         .arg(DatabaseEngine::displayName(m_location)));
        const QUrl url(m_location, QUrl::StrictMode);
        const QUrlQuery query(url);
        const QString name = url.path().mid(1);
        if (!url.isValid() || name.isEmpty() || name.contains(QLatin1Char('/')))
            refuseAddress(m_location);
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
        throw failure(db.lastError());
    return db;
}

namespace {
Trouble troubleOf(DatabaseEngine::Kind kind, const QSqlError& error)
{
    for (const TroubleSign& sign : troubleSigns()) {
        const QStringList& codes = kind == DatabaseEngine::Kind::Sqlite ? sign.sqliteCodes : sign.serverCodes;
        if (codes.contains(error.nativeErrorCode())
            || error.text().contains(QRegularExpression(sign.text, QRegularExpression::CaseInsensitiveOption)))
            return sign.trouble;
    }
    return Trouble::Other;
}
}

bool DatabaseEngine::closesConnection(const QSqlError& error) const
{
    return troubleOf(m_kind, error) == Trouble::ConnectionLost;
}

ComponentError DatabaseEngine::failure(const QSqlError& error, bool connectionLost) const
{
    const QString detail = error.text().trimmed();
    const Trouble trouble = connectionLost ? Trouble::ConnectionLost : troubleOf(m_kind, error);
    if (trouble == Trouble::Other)
        return ComponentError::of(ErrorNumber::DatabaseCallFailed, detail);
    QString text = whatToDo(trouble);
    if (!detail.isEmpty())
        text += QStringLiteral(" (%1: %2)")
                    .arg(ComponentError::standardDescription(ErrorNumber::DatabaseCallFailed), detail.simplified());
    return ComponentError(ErrorNumber::DatabaseCallFailed, text);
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
