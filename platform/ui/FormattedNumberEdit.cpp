/*
 * Keeps a number in m_value and shows it as text in one of two forms, the edit form with focus and
 * the display form without. Typing reaches m_value through textEdited, takeTypedText and parse;
 * code reaches it through setValue, and both raise Change only for a different number. While the
 * value is out of range, focus and drag events leave the text alone and paintEvent adds the frame.
 */
#include "FormattedNumberEdit.h"

#include "InvalidFrame.h"

#include <QDragEnterEvent>
#include <QMouseEvent>
#include <QRegularExpressionValidator>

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
    // Runs for an equal value too, so that a differently typed text such as "5,0" is written
    // afresh. Change comes last, when value and text already agree.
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
    update();
}

QString FormattedNumberEdit::editText(double value) const
{
    const NumberFormat& format = m_editFormat.isEmpty() ? m_displayFormat : m_editFormat;
    if (format.isEmpty())
        return QString::number(value, 'g', 15).replace(u'.', u',');
    return format.plain().format(value);
}

double FormattedNumberEdit::parse(const QString& text)
{
    QString plain = text.trimmed();
    // The group dots must go before the comma becomes a dot: "1.234,5" turns into "1234,5", then
    // "1234.5". Text that is no number yet, such as "-", gives 0.
    plain.remove(u'.');
    plain.replace(u',', u'.');
    return plain.toDouble();
}

bool FormattedNumberEdit::isInvalid() const
{
    return m_value < m_minValue || m_value > m_maxValue;
}

// A number outside the range stays as entered, for the user to correct.
void FormattedNumberEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (!isInvalid())
        showValue();
}

void FormattedNumberEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (!isInvalid())
        showValue();
}

void FormattedNumberEdit::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit Click();
}

// While a drag is over an input the user is not in, it shows the plain number that the drop goes into, as typing does.
void FormattedNumberEdit::dragEnterEvent(QDragEnterEvent* event)
{
    QLineEdit::dragEnterEvent(event);
    // Without focus showValue would pick the display format, so the edit text is set directly.
    if (event->isAccepted() && !hasFocus() && !isInvalid())
        setText(editText(m_value));
}

void FormattedNumberEdit::dragLeaveEvent(QDragLeaveEvent* event)
{
    QLineEdit::dragLeaveEvent(event);
    if (!hasFocus() && !isInvalid())
        showValue();
}

void FormattedNumberEdit::dropEvent(QDropEvent* event)
{
    QLineEdit::dropEvent(event);
    if (!hasFocus() && !isInvalid())
        showValue();
}

void FormattedNumberEdit::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    if (isInvalid())
        InvalidFrame::paint(*this);
}

void FormattedNumberEdit::showValue()
{
    // setText raises no textEdited, so m_value is not parsed back from a text with fewer decimals.
    // It also bypasses the validator, which lets the display format hold characters that cannot be
    // typed.
    if (hasFocus() || m_displayFormat.isEmpty())
        setText(editText(m_value));
    else
        setText(m_displayFormat.format(m_value));
}

void FormattedNumberEdit::takeTypedText(const QString& text)
{
    update();
    const double value = parse(text);
    // Going from "5" to "5," changes the text but not the number.
    if (value == m_value)
        return;
    m_value = value;
    emit Change();
}

void FormattedNumberEdit::updateValidator()
{
    // Typed text is a plain number with at most the edit format's decimals.
    const NumberFormat& format = m_editFormat.isEmpty() ? m_displayFormat : m_editFormat;
    const int decimals = format.isEmpty() ? 15 : format.maximumDecimals();
    // With two decimals "-1.234,56" can be typed but "1,234" cannot; with none the comma itself is
    // refused.
    const QString pattern = decimals > 0 ? QStringLiteral("-?[0-9.]*(,[0-9]{0,%1})?").arg(decimals)
                                         : QStringLiteral("-?[0-9.]*");
    // QLineEdit does not delete a replaced validator; as children of this input the old ones would
    // pile up.
    delete validator();
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
}
