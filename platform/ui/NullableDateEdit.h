#pragma once

#include <QLineEdit>
#include <QVariant>

// A date input that may be empty. It shows and takes "dd.mm.yyyy" (day and
// month may be typed with one digit, the year with two: "1.11.26" is
// 01.11.2026); its value is a QDate, or null while the text is empty or no
// date. A text that is no date, such as "31.02.2026", stays as typed and is
// framed in red until it is corrected. Change is raised whenever the value
// changes, whether typed or set by code.
class NullableDateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NullableDateEdit(QWidget* parent = nullptr);

    QVariant Value() const { return m_value; }
    // A null or invalid value empties the input.
    void setValue(const QVariant& value);

    static QVariant parse(const QString& text);
    // The input holds a text that is no date.
    bool isInvalid() const;

signals:
    void Change();
    void Click();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void takeText(const QString& text);

    QVariant m_value;
};
