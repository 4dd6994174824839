#pragma once

#include <QLineEdit>
#include <QVariant>

// A date input that may be empty. It shows and takes "dd.mm.yyyy" (day and
// month may be typed with one digit); its value is a QDate, or null while the
// text is empty or no date. Change is raised whenever the value changes,
// whether typed or set by code.
class NullableDateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NullableDateEdit(QWidget* parent = nullptr);

    QVariant Value() const { return m_value; }
    // A null or invalid value empties the input.
    void setValue(const QVariant& value);

    static QVariant parse(const QString& text);

signals:
    void Change();
    void Click();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void takeText(const QString& text);

    QVariant m_value;
};
