/*
 * Converts values to text in German notation, hands out record numbers, and reads and writes
 * company settings, registry values and the error log. New numbers come from takeNumbers, which
 * raises a counter row in ToolsRecordNumbers; NewRecordID uses up a matching reserve in m_reserves
 * before it asks for more, and WriteErrorLog gets its own number the same way. The methods given a
 * database pointer throw ObjectNotSet when it is null, before they touch any data.
 */
#include "ToolsLibrary.h"

#include "ComponentError.h"
#include "Field.h"
#include "HostDatabase.h"
#include "SettingsRegistry.h"
#include "ValueConversion.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace {
void requireDatabase(HostDatabase* db)
{
    if (!db)
        throw ComponentError::of(ErrorNumber::ObjectNotSet);
}
}

// A null registry is replaced by SettingsRegistry, so m_registry is never null and the Reg methods
// use it without a check.
ToolsLibrary::ToolsLibrary(std::shared_ptr<IRegistry> registry)
    : m_registry(registry ? std::move(registry) : std::make_shared<SettingsRegistry>())
{
}

QString ToolsLibrary::TextOf(const QVariant& value) const
{
    if (ValueConversion::isNull(value))
        return QString();
    QString text;
    switch (value.typeId()) {
    case QMetaType::QDate:
        text = value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
        break;
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // A time of midnight is left out: 5 March 2024 at 00:00:00 gives "05.03.2024", at 08:30 it
        // gives "05.03.2024 08:30:00".
        text = dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("dd.MM.yyyy"))
                                        : dt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        break;
    }
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 reads "0,3". The group
        // separator is taken out again: 1234.5 gives "1234,5", not "1.234,5".
        text = QLocale(QLocale::German).toString(value.toDouble(), 'g', 15);
        text.remove(QLocale(QLocale::German).groupSeparator());
        break;
    case QMetaType::Bool:
        text = value.toBool() ? QStringLiteral("Wahr") : QStringLiteral("Falsch");
        break;
    default:
        text = value.toString();
    }
    // Blanks only, as the host trims.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

// Has to agree with the trimming in TextOf: only the space character counts as blank, so a text
// holding a tab is not blank. An empty or null text is.
bool ToolsLibrary::IsBlank(const QVariant& value) const
{
    if (value.typeId() != QMetaType::QString)
        return TextOf(value).isEmpty();
    const QString& text = *static_cast<const QString*>(value.constData());
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == u' '; });
}

QString ToolsLibrary::TextOf(const Field& field) const
{
    return TextOf(field.Value());
}

qint32 ToolsLibrary::LongOf(const QVariant& value) const
{
    return ValueConversion::toLong(value);
}

qint32 ToolsLibrary::LongOf(const Field& field) const
{
    return LongOf(field.Value());
}

// The side names where the fill goes: "7" with width 3, fill "0" and side "L" gives "007", any
// other side "700". Only the first character of fill is used, and longer text is never cut.
QString ToolsLibrary::PadText(const QString& text, qint16 width, const QString& fill, const QString& side) const
{
    if (text.size() >= width)
        return text;
    const QChar fillChar = fill.isEmpty() ? QLatin1Char(' ') : fill.at(0);
    if (side.compare(QLatin1String("L"), Qt::CaseInsensitive) == 0)
        return text.rightJustified(width, fillChar);
    return text.leftJustified(width, fillChar);
}

qint32 ToolsLibrary::NewRecordID(HostDatabase*& db, const QString& table, const QString& field,
                                 const QString& criterion, int)
{
    requireDatabase(db);
    if (field.isEmpty()) {
        // A reserve counts only for the database it was taken from; its QPointer turns null when
        // that object is destroyed. A reserve of 46 to 55 serves ten calls, after which next is 56
        // and new numbers are taken from the database.
        const auto reserve = m_reserves.find(table);
        if (reserve != m_reserves.end() && reserve->db == db && reserve->next <= reserve->last)
            return ValueConversion::toLong(static_cast<double>(reserve->next++));
    }
    return ValueConversion::toLong(static_cast<double>(takeNumbers(*db, table, field, criterion, 1)));
}

void ToolsLibrary::ReserveRecordIDs(HostDatabase*& db, const QString& table, qint32 count)
{
    requireDatabase(db);
    if (count < 1 || db->InTransaction())
        return;
    // Only the last number comes back, so the first is worked out: last 55 with count 10 gives 46.
    // Inserting replaces an earlier reserve of the table, whose remaining numbers then stay
    // unused.
    const qint64 last = takeNumbers(*db, table, QString(), QString(), count);
    m_reserves.insert(table, Reserve{db, last - count + 1, last});
}

qint64 ToolsLibrary::takeNumbers(HostDatabase& db, const QString& table, const QString& field,
                                 const QString& criterion, qint64 count)
{
    // Table and column names cannot be bound as parameters and go into the SQL text, so anything
    // but a plain identifier is refused.
    if (!HostDatabase::isIdentifier(table) || (!field.isEmpty() && !HostDatabase::isIdentifier(field)))
        throw ComponentError::of(ErrorNumber::InvalidCall, table);

    const QString column = field.isEmpty() ? QStringLiteral("RecordID") : field;
    QString where;
    QVariantList whereParams;
    if (!criterion.trimmed().isEmpty()) {
        // Only "Column=number" criteria are accepted; the number is bound.
        static const QRegularExpression form(QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*=\\s*(-?\\d+)\\s*$"));
        // "HeadID = 12" becomes WHERE HeadID=? with 12 bound; a text or a second condition throws
        // InvalidCall.
        const auto match = form.match(criterion);
        if (!match.hasMatch())
            throw ComponentError::of(ErrorNumber::InvalidCall, criterion);
        where = QStringLiteral(" WHERE %1=?").arg(match.captured(1));
        whereParams << match.captured(2).toLongLong();
    }
    // With a field given, each criterion has a counter of its own. Blanks are removed so that
    // "HeadID = 12" and "HeadID=12" share one.
    const QString numberKey = field.isEmpty() ? table : table + QLatin1Char('.') + column + QLatin1Char('.')
                                                          + criterion.simplified().remove(QLatin1Char(' '));

    // One statement, so it runs as one write transaction of its own (or inside
    // the caller's): two workstations never get the same numbers. The counter
    // row never falls below the numbers the table holds (rows written by
    // others): the numbers taken follow the higher of the two.
    const QString highest = QStringLiteral("(SELECT CASE WHEN MAX(%1) > 0 THEN MAX(%1) ELSE 0 END FROM %2%3)")
                                .arg(column, table, where);
    // The order follows the question marks in the statement: the key, the criterion's number
    // inside the subselect, then count three times.
    QVariantList params{numberKey};
    params << whereParams << count << count << count;
    // The value to insert is the table's highest number plus count, so excluded.LastNumber less
    // count is that highest number again. With count 1 and a highest number of 40, a counter at 37
    // jumps to 41, while one at 45 goes on to 46. Without a counter row yet, 41 is inserted.
    auto taken = db.OpenRecordset(
        QStringLiteral("INSERT INTO ToolsRecordNumbers (NumberKey, LastNumber) VALUES (?, %1 + ?) "
                       "ON CONFLICT (NumberKey) DO UPDATE SET LastNumber = CASE WHEN "
                       "ToolsRecordNumbers.LastNumber < excluded.LastNumber - ? THEN excluded.LastNumber "
                       "ELSE ToolsRecordNumbers.LastNumber + ? END RETURNING LastNumber")
            .arg(highest),
        RecordsetType::ReadOnly, params);
    if (taken->IsEOF())
        throw ComponentError::of(ErrorNumber::DatabaseCallFailed, numberKey);
    return static_cast<qint64>(taken->Fields(0).Value().toDouble());
}

QString ToolsLibrary::SqlDateOf(const QString& dateText) const
{
    // Tries "05.03.2024", then "5.3.2024", then an ISO date, of which the first ten characters are
    // enough, so a time behind it is ignored. The result is built from the parsed date, quotes
    // included: '2024-03-05'.
    const QString text = dateText.trimmed();
    QDate date = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
    if (!date.isValid())
        date = QDate::fromString(text, QStringLiteral("d.M.yyyy"));
    if (!date.isValid())
        date = QDate::fromString(text.left(10), Qt::ISODate);
    if (!date.isValid())
        throw ComponentError::of(ErrorNumber::TypeMismatch, dateText);
    return QLatin1Char('\'') + date.toString(Qt::ISODate) + QLatin1Char('\'');
}

// Removes blanks and grouping points but leaves the decimal comma: "1 234,50" and "1.234,50" both
// give "1234,50".
QString ToolsLibrary::CleanNumber(const QString& text) const
{
    QString number = text;
    number.remove(QLatin1Char(' '));
    number.remove(QLatin1Char('.'));
    return number;
}

bool ToolsLibrary::ReadDbSetting(HostDatabase*& db, qint32 companyId, qint32 context1, qint32 context2,
                                 qint32 settingNo, qint32 subNo, QString& value)
{
    requireDatabase(db);
    auto rs = db->OpenRecordset(QStringLiteral("SELECT SettingValue FROM ToolsCompanySettings WHERE CompanyID=? AND "
                                               "Context1=? AND Context2=? AND SettingNo=? AND SubNo=?"),
                                RecordsetType::ReadOnly, {companyId, context1, context2, settingNo, subNo});
    // Without a row value keeps what the caller put in, so a default can be set beforehand.
    if (rs->IsEOF())
        return false;
    value = DatabaseEngine::textWithNulOf(rs->Fields(0).Value());
    return true;
}

bool ToolsLibrary::WriteDbSetting(HostDatabase*& db, qint32 companyId, const QString& userName, qint32 context1,
                                  qint32 context2, qint32 settingNo, qint32 subNo, const QString& text)
{
    requireDatabase(db);
    // One statement inserts the setting or overwrites it, so no earlier read is needed. The
    // conflict clause relies on a unique key over the five columns it names.
    db->Execute(QStringLiteral("INSERT INTO ToolsCompanySettings (CompanyID, Context1, Context2, SettingNo, SubNo, "
                               "SettingValue, ChangeBy, ChangeDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?) "
                               "ON CONFLICT(CompanyID, Context1, Context2, SettingNo, SubNo) DO UPDATE SET "
                               "SettingValue=excluded.SettingValue, ChangeBy=excluded.ChangeBy, "
                               "ChangeDate=excluded.ChangeDate"),
                {companyId, context1, context2, settingNo, subNo, db->engine().toStoredTextWithNul(text), userName,
                 QDateTime::currentDateTime()});
    return true;
}

bool ToolsLibrary::RegReadString(int hive, const QString& keyPath, const QString& valueName, QString& value, int)
{
    // The result is true whatever the registry gives; only value tells the caller what was read.
    value = m_registry->readString(hive, keyPath, valueName);
    return true;
}

bool ToolsLibrary::RegWriteString(int hive, const QString& keyPath, const QString& valueName, const QString& text,
                                  int)
{
    m_registry->writeString(hive, keyPath, valueName, text);
    return true;
}

void ToolsLibrary::FormatControl(QObject* control)
{
    // The standard look is applied by the controls themselves on this platform.
    Q_UNUSED(control);
}

void ToolsLibrary::SetLanguageID(qint32& languageId)
{
    // Kept for languageId() only: the texts of TextOf stay German whatever is set here.
    m_languageId = languageId;
}

bool ToolsLibrary::WriteErrorLog(HostDatabase*& db, int kind, qint32 companyId, const QString& userName,
                                 qint16 context1, qint16 major, qint16 minor, qint16 revision, qint32 languageId,
                                 qint32 hostInfo118, const QString& message)
{
    requireDatabase(db);
    // An empty field selects the table's RecordID counter. The number is taken in a statement of
    // its own before the row is written, so outside a transaction a failed insert leaves a gap.
    const qint32 recordId = NewRecordID(db, QStringLiteral("ToolsErrorLog"), QString(), QString(), 0);
    db->Execute(QStringLiteral("INSERT INTO ToolsErrorLog (RecordID, Kind, CompanyID, UserName, Context1, "
                               "VersionMajor, VersionMinor, VersionRevision, LanguageID, HostInfo118, Message, "
                               "CreateDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {recordId, kind, companyId, userName, context1, major, minor, revision, languageId, hostInfo118,
                 message, QDateTime::currentDateTime()});
    return true;
}
