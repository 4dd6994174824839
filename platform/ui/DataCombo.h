#pragma once

#include <QComboBox>
#include <QList>
#include <QString>
#include <QVariant>

class QStandardItemModel;

// A drop-down combo whose rows have several columns (by default "Key" and
// "Description"). A row is added as one text with the columns separated by
// "|". The value is the key (column 0) of the chosen row; the closed combo
// shows the chosen row's description (column 1), or the value itself when no
// row has that key. Click is raised when the user picks a row from the list,
// types a row's key or description, or turns the wheel in the combo, which
// chooses that row; Change when the user types into the box. The wheel over a
// combo the user is not in passes on to what lies under it. Any other typed
// text leaves the value as it was, and leaving the combo (or Return) shows
// the value again. Values set from code raise neither. Away from the user's
// typing a long text shows its beginning, which tells the rows apart.
class DataCombo : public QComboBox {
    Q_OBJECT
public:
    struct Column {
        QString name;
        // Hundredths of a millimetre; 0 fits the column to its texts.
        int width = 0;
    };

    explicit DataCombo(QWidget* parent = nullptr);

    // Replaces the columns; removes all rows.
    void defineColumns(const QList<Column>& columns);
    int columnCount() const;
    QString columnName(int column) const;

    void AddItem(const QString& rowText);
    void RemoveAll();
    int Rows() const { return count(); }
    QString cellText(int row, int column) const;

    QString Value() const { return m_value; }
    void setValue(const QVariant& value);
    // The displayed text. Setting it acts as typing it, without a Change.
    QString Text() const;
    void setText(const QString& text);

    void showPopup() override;
    // A read-only combo keeps its row: no list, no typing, no stepping through
    // the rows. Its edit field is read-only, so it takes the window's
    // read-only look (ReadOnlyLook).
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);

signals:
    void Click();
    void Change();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void onPicked(int row);
    void onTyped(const QString& text);
    // The row whose key, or whose displayed text regardless of case, is text; -1 for none.
    int rowOfTypedText(const QString& text) const;
    int rowOfKey(const QString& key) const;
    // Makes row current and shows its text, or text itself for row -1.
    void display(int row, const QString& text);
    // Shows the value again in place of a text typed over it.
    void showValue();

    QStandardItemModel* m_model;
    QList<Column> m_columns;
    QString m_value;
    bool m_readOnly = false;
};
