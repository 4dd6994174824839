/*
 * Reads a text first in the user's notation and then in plain C notation; both public functions
 * share this reading, so a text accepted by isNumber gives no type mismatch in toLong.
 */
#include "NumberText.h"

#include "ComponentError.h"
#include "ValueConversion.h"

#include <QLocale>

namespace {
bool read(const QString& text, double& value)
{
    const QString trimmed = text.trimmed();
    // The order matters: under a German locale "1.400" is 1400 and the C reading, 1.4, is not
    // reached.
    std::optional<double> number = ValueConversion::finiteNumber(trimmed, QLocale());
    if (!number)
        number = ValueConversion::finiteNumber(trimmed, QLocale::c());
    value = number.value_or(0);
    return number.has_value();
}
}

namespace NumberText {

bool isNumber(const QString& text)
{
    double value = 0;
    return read(text, value);
}

qint32 toLong(const QString& text)
{
    double value = 0;
    if (!read(text, value))
        throw ComponentError::of(ErrorNumber::TypeMismatch, text);
    return ValueConversion::toLong(value);
}

}
