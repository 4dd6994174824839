#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>

#include <optional>

class QLocale;

// The host's conversions of values to numbers: they round half to even and
// raise an overflow instead of wrapping.
namespace ValueConversion {
// The numeric value of the number at the start of a text, 0 when it does not begin with one.
double numberAtStart(QStringView text);
// Rounded to a 32-bit whole number; ComponentError Overflow when outside the range.
qint32 toLong(double value);
// Narrowed to 16 bits; ComponentError Overflow when outside the range.
qint16 toInteger(qint64 value);
// Any value to a 32-bit number: numbers rounded, texts by their leading number, null 0.
qint32 toLong(const QVariant& value);
// The number a text is in the locale's notation; none for a text that is no
// number, and none for "inf" and "nan", which the reading knows but which no
// field means.
std::optional<double> finiteNumber(const QString& text, const QLocale& locale);
// A number, or a text (less blanks around it) that is a finite number in
// plain or the user's notation; null and the empty text are not numeric.
bool isNumeric(const QVariant& value);
// Null or not set: a QVariant without a value counts as null too.
inline bool isNull(const QVariant& value)
{
    return value.isNull();
}
}
