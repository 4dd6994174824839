#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

class Field;

// Column values read into the collections. A null where a value is needed
// raises "invalid use of null", as the host's own conversions do, so that a
// damaged row stops a load instead of turning into zeros.
namespace ColumnValue {
QString text(const Field& field);
qint32 toLong(const Field& field);
QDate date(const Field& field);
// A text as a text column stores it: the empty text, never null, for a missing value.
QString storedText(const QString& text);
// A line's date of deal as the date column stores it: a date, or null when
// there is none. A text is read as a German or ISO date.
QVariant storedDate(const QVariant& value);
}
