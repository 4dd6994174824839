#include "ColumnValue.h"

#include "ComponentError.h"
#include "Field.h"
#include "ValueConversion.h"

#include <QDateTime>

namespace {
QVariant required(const Field& field)
{
    QVariant value = field.Value();
    if (ValueConversion::isNull(value))
        throw ComponentError::of(ErrorNumber::InvalidUseOfNull, field.Name());
    return value;
}

QDate dateOfText(const QString& text)
{
    const QString trimmed = text.trimmed();
    for (const QString& format : {QStringLiteral("dd.MM.yyyy"), QStringLiteral("d.M.yyyy")}) {
        const QDate date = QDate::fromString(trimmed, format);
        if (date.isValid())
            return date;
    }
    return QDate::fromString(trimmed.left(10), Qt::ISODate);
}
}

namespace ColumnValue {

QString text(const Field& field)
{
    return required(field).toString();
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
    if (!date.isValid())
        throw ComponentError::of(ErrorNumber::TypeMismatch, field.Name());
    return date;
}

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
