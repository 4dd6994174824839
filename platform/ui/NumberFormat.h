#pragma once

#include <QString>

// A small number format: digit placeholders "#" and "0", one group and one
// decimal separator, literal text before and after. German notation patterns
// ("#.###.##0,00 €") spell the separators as they are shown; invariant ones
// ("#,##0.00", as the host hands grid formats) show the locale's separators.
class NumberFormat {
public:
    enum class Notation { German, Invariant };

    NumberFormat() = default;
    NumberFormat(const QString& pattern, Notation notation);

    bool isEmpty() const { return m_pattern.isEmpty(); }
    const QString& pattern() const { return m_pattern; }
    int maximumDecimals() const { return m_maxDecimals; }
    int minimumDecimals() const { return m_minDecimals; }

    // Rounds half away from zero to the pattern's decimals.
    QString format(double value) const;
    // The same decimals without grouping and literal text, as a number is typed.
    NumberFormat plain() const;

private:
    QString m_pattern;
    QString m_prefix;
    QString m_suffix;
    QChar m_group;
    QChar m_decimal;
    bool m_grouping = false;
    int m_minIntegerDigits = 0;
    int m_minDecimals = 0;
    int m_maxDecimals = 0;
};
