#pragma once

#include "NumberFormat.h"

#include <QLineEdit>

#include <limits>

// A number input with a display format, shown while it has no focus, and an
// edit format whose decimals it takes while the user types a plain number
// (German separators: "," decimal, "." group, ignored when typed). A number
// outside its range, however it came in, stays as it was entered and is
// framed in red until it is corrected; it is never cut to another number.
// Change is raised whenever the value changes, whether typed or set by code.
class FormattedNumberEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit FormattedNumberEdit(QWidget* parent = nullptr);

    double Value() const { return m_value; }
    void setValue(double value);
    QString DisplayFormat() const { return m_displayFormat.pattern(); }
    void setDisplayFormat(const QString& format);
    QString EditFormat() const { return m_editFormat.pattern(); }
    void setEditFormat(const QString& format);
    double MinValue() const { return m_minValue; }
    double MaxValue() const { return m_maxValue; }
    void setRange(double minimum, double maximum);

    // The plain text of a value while editing, and the value of such a text.
    QString editText(double value) const;
    static double parse(const QString& text);
    // The input holds a number outside its range.
    bool isInvalid() const;

signals:
    void Change();
    void Click();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showValue();
    void takeTypedText(const QString& text);
    void updateValidator();

    double m_value = 0;
    double m_minValue = std::numeric_limits<double>::lowest();
    double m_maxValue = std::numeric_limits<double>::max();
    NumberFormat m_displayFormat;
    NumberFormat m_editFormat;
};
