/*
 * Converts database fields into the types that the collections hold, and a line's date into the
 * form its column stores. The readers fetch their value through required(), so a null raises an
 * error naming the field before any conversion. Reading and storing dates share dateOfText(), so
 * both accept the same spellings.
 */
#include "ColumnValue.h"

#include "ComponentError.h"
#include "Field.h"
#include "ValueConversion.h"

#include <QDateTime>

#include <utility>

namespace {
QVariant required(const Field& field)
{
    QVariant value = field.Value();
    if (ValueConversion::isNull(value))
        throw ComponentError::of(ErrorNumber::InvalidUseOfNull, field.Name());
    return value;
}

// The texts that the line check accepts as dates.
QDate dateOfText(const QString& text)
{
    const QString trimmed = text.trimmed();
    QDate date = QDate::fromString(trimmed, QStringLiteral("d.M.yyyy"));
    if (!date.isValid()) {
        // Two-digit years as the host reads them: 00-29 this century, 30-99 the last.
        date = QDate::fromString(trimmed, QStringLiteral("d.M.yy"));
        // Qt reads "yy" as 19yy: "5.3.24" gives 1924 and becomes 2024, while "5.3.30" stays in
        // 1930.
        if (date.isValid() && date.year() < 1930)
            date = date.addYears(100);
    }
    if (!date.isValid())
        date = QDate::fromString(trimmed, Qt::ISODate);
    // For an ISO text with a time of day, of which only the date is kept.
    if (!date.isValid())
        date = QDateTime::fromString(trimmed, Qt::ISODate).date();
    return date;
}
}

namespace ColumnValue {

QString text(const Field& field)
{
    QVariant value = required(field);
    switch (value.typeId()) {
    // The value read is this row's own copy: its text is taken, not copied.
    case QMetaType::QString: return std::move(*static_cast<QString*>(value.data()));
    // Record numbers come as 64-bit integers.
    case QMetaType::LongLong: return QString::number(*static_cast<const qlonglong*>(value.constData()));
    default: return value.toString();
    }
}

qint32 toLong(const Field& field)
{
    return ValueConversion::toLong(required(field));
}

QDate date(const Field& field)
{
    const QVariant value = required(field);
    QDate date;
    if (value.typeId() == QMetaType::QDate)
        date = value.toDate();
    else if (value.typeId() == QMetaType::QDateTime)
        date = value.toDateTime().date();
    else
        date = dateOfText(value.toString());
    // An unreadable text or an invalid date value ends up here, so callers never receive an
    // invalid date.
    if (!date.isValid())
        throw ComponentError::of(ErrorNumber::TypeMismatch, field.Name());
    return date;
}

QString storedText(const QString& text)
{
    // A default-constructed text would be bound as null.
    return text.isNull() ? QStringLiteral("") : text;
}

// Null, a blank text and an invalid date value all become a null column. A text such as "5.3.2024"
// becomes a date, and a date-time loses its time. A text like "abc", or a value of another type
// such as a number, leaves the switch and raises a type mismatch carrying the value's text.
QVariant storedDate(const QVariant& value)
{
    if (ValueConversion::isNull(value))
        return QVariant();
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().isValid() ? value : QVariant();
    case QMetaType::QDateTime:
        return value.toDateTime().isValid() ? QVariant(value.toDateTime().date()) : QVariant();
    case QMetaType::QString: {
        if (value.toString().trimmed().isEmpty())
            return QVariant();
        const QDate date = dateOfText(value.toString());
        if (date.isValid())
            return date;
        break;
    }
    default:
        break;
    }
    throw ComponentError::of(ErrorNumber::TypeMismatch, value.toString());
}

}
