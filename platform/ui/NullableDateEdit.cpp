#include "NullableDateEdit.h"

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
    const QDate date = QDate::fromString(text.trimmed(), QStringLiteral("d.M.yyyy"));
    return date.isValid() ? QVariant(date) : QVariant();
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

void NullableDateEdit::takeText(const QString& text)
{
    const QVariant value = parse(text);
    if (value == m_value)
        return;
    m_value = value;
    emit Change();
}
