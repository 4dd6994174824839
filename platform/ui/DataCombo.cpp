#include "DataCombo.h"

#include "LineStart.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QWheelEvent>

namespace {
constexpr int kKeyColumn = 0;
constexpr int kShownColumn = 1;

int pixelsOf(const QWidget& widget, int hundredthsOfMillimetre)
{
    // An inch has 2540 hundredths of a millimetre: at 96 dpi a width of 1000 gives 37.8, rounded
    // to 38 pixels.
    return qRound(hundredthsOfMillimetre / 2540.0 * widget.logicalDpiX());
}
}

DataCombo::DataCombo(QWidget* parent) : QComboBox(parent), m_model(new QStandardItemModel(this))
{
    setEditable(true);
    // The wheel gives no focus: a turn over a combo the user is not in scrolls what lies under it.
    setFocusPolicy(Qt::StrongFocus);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setModel(m_model);
    auto* list = new QTableView(this);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->horizontalHeader()->hide();
    list->verticalHeader()->hide();
    list->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list->setShowGrid(false);
    list->setWordWrap(false);
    setView(list);
    defineColumns({{QStringLiteral("Key")}, {QStringLiteral("Description")}});
    connect(this, qOverload<int>(&QComboBox::activated), this, &DataCombo::onPicked);
    connect(lineEdit(), &QLineEdit::textEdited, this, &DataCombo::onTyped);
    // Typed text is matched as it is typed (onTyped); the combo's own match on Return or leaving would pick twice.
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    connect(lineEdit(), &QLineEdit::returnPressed, this, &DataCombo::showValue);
}

void DataCombo::defineColumns(const QList<Column>& columns)
{
    m_columns = columns;
    m_model->clear();
    m_model->setColumnCount(columns.size());
    // With a single column the key is also the shown text.
    setModelColumn(columns.size() > kShownColumn ? kShownColumn : kKeyColumn);
    display(-1, m_value);
}

int DataCombo::columnCount() const
{
    return m_columns.size();
}

QString DataCombo::columnName(int column) const
{
    return m_columns.value(column).name;
}

void DataCombo::AddItem(const QString& rowText)
{
    // Missing cells become empty and surplus ones are dropped: with two columns, "12" gets an
    // empty description and "12|Berlin|x" loses the "x".
    const QStringList cells = rowText.split(QLatin1Char('|'));
    QList<QStandardItem*> row;
    for (int column = 0; column < m_columns.size(); ++column)
        row.append(new QStandardItem(cells.value(column)));
    m_model->appendRow(row);
    // The combo makes the first row current by itself; the value decides what is shown,
    // also when it was set before its row came.
    display(rowOfKey(m_value), m_value);
}

void DataCombo::RemoveAll()
{
    m_model->removeRows(0, m_model->rowCount());
    // The value stays although its row is gone, so the box now shows the bare key.
    display(-1, m_value);
}

QString DataCombo::cellText(int row, int column) const
{
    const QStandardItem* item = m_model->item(row, column);
    return item ? item->text() : QString();
}

void DataCombo::setValue(const QVariant& value)
{
    m_value = value.toString();
    display(rowOfKey(m_value), m_value);
}

QString DataCombo::Text() const
{
    return lineEdit()->text();
}

void DataCombo::setText(const QString& text)
{
    const int row = rowOfTypedText(text);
    // Unlike in onTyped, a text that matches no row becomes the value itself.
    m_value = row >= 0 ? cellText(row, kKeyColumn) : text;
    display(row, text);
}

void DataCombo::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    lineEdit()->setReadOnly(readOnly);
}

void DataCombo::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (m_readOnly && (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown)) {
        // An ignored event goes on to the parent, so a surrounding scroll area can still use it.
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void DataCombo::wheelEvent(QWheelEvent* event)
{
    // Only in the combo the user is in does the wheel choose a row, as a pick does.
    if (m_readOnly || !hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

void DataCombo::showPopup()
{
    if (m_readOnly)
        return;
    // The cast relies on the constructor having installed a QTableView. Widths are worked out at
    // each opening because the rows may have changed since the last one.
    auto* list = static_cast<QTableView*>(view());
    int total = 0;
    for (int column = 0; column < m_columns.size(); ++column) {
        if (m_columns[column].width > 0)
            list->setColumnWidth(column, pixelsOf(*this, m_columns[column].width));
        else
            list->resizeColumnToContents(column);
        total += list->columnWidth(column);
    }
    // Long descriptions are cut short rather than scrolled: the key column stays in sight.
    const int available = (screen() ? screen()->availableGeometry().width() : total) * 9 / 10;
    // Only the description gives way: if 1100 pixels are needed and 900 available, a description
    // of 700 shrinks to 500. It is never set below 80, so that some text remains readable.
    if (total > available && m_columns.size() > kShownColumn) {
        const int shown = list->columnWidth(kShownColumn);
        list->setColumnWidth(kShownColumn, qMax(shown - (total - available), 80));
        total = available;
    }
    // Room for the vertical scroll bar is always added, so that its appearance does not cover the
    // last column.
    list->setMinimumWidth(total + list->frameWidth() * 2 + list->verticalScrollBar()->sizeHint().width());
    const int current = rowOfKey(m_value);
    // onTyped changes the value without moving the current row, so the list would otherwise open
    // on the earlier row.
    if (current >= 0 && current != currentIndex())
        display(current, m_value);
    QComboBox::showPopup();
    // Has to follow the showing of the popup, which scrolls to the current cell and can move the
    // key column out of sight.
    list->horizontalScrollBar()->setValue(0);
}

void DataCombo::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    // A text typed over the value gives way to the value once the user has gone elsewhere in the window.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        showValue();
    LineStart::showAfterFocusOut(lineEdit(), *event);
}

// Runs on the user's choice only, also when the same row is picked again; the value is stored
// before Click so that handlers read the new one.
void DataCombo::onPicked(int row)
{
    m_value = cellText(row, kKeyColumn);
    lineEdit()->setCursorPosition(0);
    emit Click();
}

void DataCombo::onTyped(const QString& text)
{
    // Raised before matching, so a handler of Change still reads the previous value.
    emit Change();
    const int row = rowOfTypedText(text);
    if (row < 0)
        return;
    const QString key = cellText(row, kKeyColumn);
    // Typing on within the same row raises no second Click. For a row "12|Berlin", "12" chooses
    // it, and replacing that by "berlin" later changes nothing.
    if (key == m_value)
        return;
    m_value = key;
    emit Click();
}

void DataCombo::showValue()
{
    const int row = rowOfKey(m_value);
    const QString shown = row >= 0 ? cellText(row, modelColumn()) : m_value;
    // Nothing is redone when the display already fits, which leaves the cursor where it is.
    if (row != currentIndex() || lineEdit()->text() != shown)
        display(row, m_value);
}

int DataCombo::rowOfTypedText(const QString& text) const
{
    // The first row that matches by key or by shown text wins, both regardless of case; an earlier
    // row's description therefore goes before a later row's key.
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (cellText(row, kKeyColumn).compare(text, Qt::CaseInsensitive) == 0
            || cellText(row, modelColumn()).compare(text, Qt::CaseInsensitive) == 0)
            return row;
    }
    return -1;
}

int DataCombo::rowOfKey(const QString& key) const
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        // Compared exactly, case included; among duplicate keys the first row counts.
        if (cellText(row, kKeyColumn) == key)
            return row;
    }
    return -1;
}

void DataCombo::display(int row, const QString& text)
{
    // Keeps the combo's own signals quiet while code changes the row. The text has to be set after
    // the row, because setCurrentIndex(-1) empties the edit field.
    const QSignalBlocker blocker(this);
    setCurrentIndex(row);
    lineEdit()->setText(row >= 0 ? cellText(row, modelColumn()) : text);
    // The beginning of a long description is what tells the rows apart.
    lineEdit()->setCursorPosition(0);
}
