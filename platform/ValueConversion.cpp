/*
 * Turns doubles, texts and variants into range-checked whole numbers and tells whether a value is
 * numeric. Fractions are rounded in one place, the double form of toLong, to which the variant
 * form hands floating-point values and texts. Texts are read in two ways: toLong falls back on
 * numberAtStart and so accepts characters after the number, while isNumeric goes through
 * finiteNumber, which needs the whole text to be a number.
 */
#include "ValueConversion.h"

#include "ComponentError.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace ValueConversion {

double numberAtStart(QStringView text)
{
    // Most texts are plain digits (codes, amounts), read without the parser;
    // fifteen digits are exact in a double.
    if (!text.isEmpty() && text.size() <= 15) {
        double value = 0;
        bool digitsOnly = true;
        for (const QChar c : text) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
                digitsOnly = false;
                break;
            }
            value = value * 10 + (c.unicode() - '0');
        }
        if (digitsOnly)
            return value;
    }
    // Group 1 leaves out leading blanks, and an exponent counts only with digits after it:
    // "-3.5e2x" gives -350, "5e" gives 5.
    static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?)"));
    const auto match = leading.match(text);
    if (!match.hasMatch())
        return 0.0;
    return match.capturedView(1).toDouble();
}

std::optional<double> finiteNumber(const QString& text, const QLocale& locale)
{
    bool ok = false;
    const double value = locale.toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool isNumeric(const QVariant& value)
{
    if (isNull(value) || !value.isValid())
        return false;
    if (value.typeId() != QMetaType::QString)
        return value.canConvert<double>() && std::isfinite(value.toDouble());
    const QString text = value.toString().trimmed();
    return finiteNumber(text, QLocale::c()) || finiteNumber(text, QLocale());
}

qint32 toLong(double value)
{
    // Rounding comes before the range check: 2147483647.4 passes as 2147483647, while 2147483647.5
    // becomes 2147483648 and overflows.
    const double rounded = std::nearbyint(value); // default rounding mode: half to even
    // NaN and infinity must stop here too, as casting them to an integer is undefined.
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<qint32>::min()
        || rounded > std::numeric_limits<qint32>::max())
        throw ComponentError::of(ErrorNumber::Overflow);
    return static_cast<qint32>(rounded);
}

qint16 toInteger(qint64 value)
{
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        throw ComponentError::of(ErrorNumber::Overflow);
    return static_cast<qint16>(value);
}

qint32 toLong(const QVariant& value)
{
    const int type = value.typeId();
    // Integer columns arrive as 64-bit numbers; they need no rounding. A null
    // one holds 0, which is what null gives.
    if (type == QMetaType::LongLong) {
        const qlonglong number = *static_cast<const qlonglong*>(value.constData());
        if (number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<qint32>::max())
            throw ComponentError::of(ErrorNumber::Overflow);
        return static_cast<qint32>(number);
    }
    // Must come before the switch, where an invalid variant would reach the default case and raise
    // TypeMismatch instead of giving 0.
    if (isNull(value))
        return 0;
    switch (type) {
    case QMetaType::Bool: return value.toBool() ? -1 : 0;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return value.toInt();
    case QMetaType::ULongLong:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
        // A double may lose digits above 2^53, but such values lie far outside 32 bits and
        // overflow anyway.
        return toLong(value.toDouble());
    case QMetaType::Double:
    case QMetaType::Float:
        return toLong(value.toDouble());
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        bool ok = false;
        // "12.6 kg" fails as a whole, so numberAtStart reads 12.6 and the result is 13.
        const double number = QLocale::c().toDouble(text, &ok);
        return toLong(ok ? number : numberAtStart(text));
    }
    default:
        throw ComponentError::of(ErrorNumber::TypeMismatch);
    }
}

}
