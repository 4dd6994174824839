/*
 * Splits a number pattern once, on construction, into literal text, grouping and digit counts,
 * which format() then applies to each value. "#.###.##0,00 €" in German notation makes 1234.5 into
 * "1.234,50 €". An empty pattern falls back to QString::number.
 */
#include "NumberFormat.h"

#include <QLocale>

#include <cmath>

namespace {
bool isPlaceholder(QChar c)
{
    return c == u'#' || c == u'0';
}
}

NumberFormat::NumberFormat(const QString& pattern, Notation notation)
    : m_pattern(pattern)
{
    const QChar patternGroup = notation == Notation::German ? u'.' : u',';
    const QChar patternDecimal = notation == Notation::German ? u',' : u'.';
    if (notation == Notation::German) {
        m_group = u'.';
        m_decimal = u',';
    } else {
        // The default locale is read here, so a later change of it does not reach a format already
        // built.
        const QLocale locale;
        m_group = locale.groupSeparator().front();
        m_decimal = locale.decimalPoint().front();
    }

    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (isPlaceholder(pattern[i])) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0) {
        m_prefix = pattern;
        return;
    }
    m_prefix = pattern.left(first);
    m_suffix = pattern.mid(last + 1);

    bool inFraction = false;
    for (qsizetype i = first; i <= last; ++i) {
        const QChar c = pattern[i];
        if (c == patternDecimal && !inFraction) {
            inFraction = true;
        } else if (c == patternGroup && !inFraction) {
            m_grouping = true;
        } else if (isPlaceholder(c)) {
            if (inFraction) {
                // The last "0" sets the minimum: "0.0##" gives one to three decimals.
                ++m_maxDecimals;
                if (c == u'0')
                    m_minDecimals = m_maxDecimals;
            } else if (c == u'0') {
                ++m_minIntegerDigits;
            }
        }
    }
}

QString NumberFormat::format(double value) const
{
    if (isEmpty())
        return QString::number(value);
    // Whole and fractional digits come from one rounded integer, so a carry reaches both: 1.999
    // with two decimals is 200, shown as 2 and 00.
    const qint64 scale = static_cast<qint64>(std::pow(10.0, m_maxDecimals));
    const qint64 scaled = std::llround(std::fabs(value) * static_cast<double>(scale));
    QString integer = QString::number(scaled / scale);
    if (integer == u"0" && m_minIntegerDigits == 0)
        integer.clear();
    while (integer.size() < m_minIntegerDigits)
        integer.prepend(u'0');
    // Working from the right keeps the positions still to come valid: 1234567 is split at 4, then
    // at 1.
    if (m_grouping)
        for (qsizetype i = integer.size() - 3; i > 0; i -= 3)
            integer.insert(i, m_group);

    QString fraction;
    if (m_maxDecimals > 0) {
        fraction = QString::number(scaled % scale).rightJustified(m_maxDecimals, u'0');
        while (fraction.size() > m_minDecimals && fraction.endsWith(u'0'))
            fraction.chop(1);
    }

    QString text = m_prefix + integer;
    if (!fraction.isEmpty())
        text += m_decimal + fraction;
    text += m_suffix;
    // The rounded value decides, so -0.004 with two decimals shows no minus sign.
    if (scaled != 0 && value < 0)
        text.prepend(u'-');
    return text;
}

NumberFormat NumberFormat::plain() const
{
    NumberFormat result = *this;
    result.m_prefix.clear();
    result.m_suffix.clear();
    result.m_grouping = false;
    // At least one whole digit, so that 0.5 does not begin with the separator.
    result.m_minIntegerDigits = qMax(m_minIntegerDigits, 1);
    return result;
}
