/*
 * Reads a number from text in one shared routine, so that the test and the conversion accept the
 * same texts.
 */
#include "NumberText.h"

#include "ComponentError.h"
#include "ValueConversion.h"

#include <QLocale>

namespace {
bool read(const QString& text, double& value)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    // The user's notation goes first: in German "1.400" gives 1400, while the plain reading would
    // give 1.4.
    value = QLocale().toDouble(trimmed, &ok);
    if (!ok)
        value = QLocale::c().toDouble(trimmed, &ok);
    return ok;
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
