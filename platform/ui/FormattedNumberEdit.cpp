/*
 * Holds a number apart from its text and shows it in one of two forms, the edit text with focus
 * and the display format without. Typed text passes the validator, then takeTypedText parses it
 * into m_value; values from code go through setValue, which rewrites the text. The validator holds
 * copies of the range and the decimals, so each change of format or range has to build a new one.
 */
#include "FormattedNumberEdit.h"

#include <QMouseEvent>
#include <QRegularExpressionValidator>

namespace {
// The plain notation of the edit format, and a value no further than the range.
class NumberValidator : public QRegularExpressionValidator {
public:
    NumberValidator(const QString& pattern, double minimum, double maximum, QObject* parent)
        : QRegularExpressionValidator(QRegularExpression(pattern), parent), m_minimum(minimum), m_maximum(maximum)
    {
    }

    State validate(QString& input, int& position) const override
    {
        const State state = QRegularExpressionValidator::validate(input, position);
        if (state == Invalid)
            return Invalid;
        // Partial input is measured too; an empty text or a lone "-" counts as 0.
        const double value = FormattedNumberEdit::parse(input);
        return value < m_minimum || value > m_maximum ? Invalid : state;
    }

private:
    double m_minimum;
    double m_maximum;
};
}

FormattedNumberEdit::FormattedNumberEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    updateValidator();
    connect(this, &QLineEdit::textEdited, this, &FormattedNumberEdit::takeTypedText);
    showValue();
}

void FormattedNumberEdit::setValue(double value)
{
    const bool changed = value != m_value;
    m_value = value;
    // The text is rewritten even for an equal value, and before Change, so that handlers see value
    // and text in agreement.
    showValue();
    if (changed)
        emit Change();
}

void FormattedNumberEdit::setDisplayFormat(const QString& format)
{
    m_displayFormat = NumberFormat(format, NumberFormat::Notation::German);
    updateValidator();
    showValue();
}

void FormattedNumberEdit::setEditFormat(const QString& format)
{
    m_editFormat = NumberFormat(format, NumberFormat::Notation::German);
    updateValidator();
    showValue();
}

void FormattedNumberEdit::setRange(double minimum, double maximum)
{
    m_minValue = minimum;
    m_maxValue = maximum;
    updateValidator();
}

QString FormattedNumberEdit::editText(double value) const
{
    const NumberFormat& format = m_editFormat.isEmpty() ? m_displayFormat : m_editFormat;
    // Without either format the number appears with up to 15 significant digits and a comma,
    // 1234.5 as "1234,5".
    if (format.isEmpty())
        return QString::number(value, 'g', 15).replace(u'.', u',');
    return format.plain().format(value);
}

double FormattedNumberEdit::parse(const QString& text)
{
    QString plain = text.trimmed();
    // Group dots must go before the comma becomes a dot, or the decimal point would be lost:
    // "1.234,5" becomes "1234,5", then 1234.5. Text that is no number gives 0.
    plain.remove(u'.');
    plain.replace(u',', u'.');
    return plain.toDouble();
}

void FormattedNumberEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    showValue();
}

void FormattedNumberEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    showValue();
}

void FormattedNumberEdit::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit Click();
}

// setText does not emit textEdited, so showing a value never comes back through takeTypedText.
void FormattedNumberEdit::showValue()
{
    if (hasFocus() || m_displayFormat.isEmpty())
        setText(editText(m_value));
    else
        setText(m_displayFormat.format(m_value));
}

void FormattedNumberEdit::takeTypedText(const QString& text)
{
    const double value = parse(text);
    // Going from "5" to "5," leaves the value equal and raises no Change. The text is not
    // rewritten here, so the user's cursor stays in place.
    if (value == m_value)
        return;
    m_value = value;
    emit Change();
}

void FormattedNumberEdit::updateValidator()
{
    // Typed text is a plain number with at most the edit format's decimals.
    const NumberFormat& format = m_editFormat.isEmpty() ? m_displayFormat : m_editFormat;
    // Two decimals accept "-1.234,56" and refuse "1,234"; with none, the comma itself is refused.
    const int decimals = format.isEmpty() ? 15 : format.maximumDecimals();
    const QString pattern = decimals > 0 ? QStringLiteral("-?[0-9.]*(,[0-9]{0,%1})?").arg(decimals)
                                         : QStringLiteral("-?[0-9.]*");
    // setValidator does not delete its predecessor, which would otherwise live on as a child of
    // this box.
    delete validator();
    setValidator(new NumberValidator(pattern, m_minValue, m_maxValue, this));
}
