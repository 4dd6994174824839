/*
 * Keeps a line edit's text and a nullable date in step. The text leads: setValue and the rewrite
 * on focus loss merely set text, and textChanged brings it to takeText, which parses it, stores
 * the value and raises Change if it differs. Painting then derives the red frame from value and
 * text together.
 */
#include "NullableDateEdit.h"

#include "InvalidFrame.h"

#include <QDate>
#include <QDateTime>
#include <QMouseEvent>
#include <QRegularExpressionValidator>

namespace {
const QString ShownFormat = QStringLiteral("dd.MM.yyyy");
}

NullableDateEdit::NullableDateEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]{0,10}")), this));
    connect(this, &QLineEdit::textChanged, this, &NullableDateEdit::takeText);
}

void NullableDateEdit::setValue(const QVariant& value)
{
    QDate date;
    if (value.typeId() == QMetaType::QDateTime)
        date = value.toDateTime().date();
    else if (value.typeId() == QMetaType::QDate)
        date = value.toDate();
    setText(date.isValid() ? date.toString(ShownFormat) : QString());
}

QVariant NullableDateEdit::parse(const QString& text)
{
    // The end anchor rules out a three-digit year: "1.1.202" matches neither two nor four digits
    // and gives null.
    static const QRegularExpression dayMonthYear(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4})$"));
    const QRegularExpressionMatch match = dayMonthYear.match(text.trimmed());
    if (!match.hasMatch())
        return QVariant();
    int year = match.captured(3).toInt();
    // Two digits are a year of this century: the deals declared are recent ones.
    if (match.capturedLength(3) == 2)
        year += 2000;
    // The pattern checks digits alone; QDate rejects impossible days, so "31.02.2026" matches yet
    // ends as null.
    const QDate date(year, match.captured(2).toInt(), match.captured(1).toInt());
    return date.isValid() ? QVariant(date) : QVariant();
}

bool NullableDateEdit::isInvalid() const
{
    return m_value.isNull() && !text().trimmed().isEmpty();
}

void NullableDateEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A typed date is shown in full; a text that is no date stays for the user to correct.
    if (!m_value.isNull())
        setText(m_value.toDate().toString(ShownFormat));
}

void NullableDateEdit::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit Click();
}

void NullableDateEdit::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    if (isInvalid())
        InvalidFrame::paint(*this);
}

void NullableDateEdit::takeText(const QString& text)
{
    // Repaint before the early return: going from empty to "3" leaves the value null but makes the
    // frame necessary.
    update();
    const QVariant value = parse(text);
    if (value == m_value)
        return;
    m_value = value;
    emit Change();
}
