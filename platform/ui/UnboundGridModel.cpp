/*
 * Serves a table view from a sparse cache of rows, one pending edit and a trailing add row, so row
 * counts can be large while few rows are held. When the view asks for the text of a row that is
 * not cached, data() calls the missing-row handler and answers empty; a later storeRow() announces
 * the row and the view asks again. Edits never touch the cache: setData() collects them in
 * m_pending, and cellValue() lays them over the cached values. Numbering, editing and styling all
 * depend on the add row standing directly after the last data row.
 */
#include "UnboundGridModel.h"

#include "ComponentError.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

namespace {
// Text that looks like a number does not count, so an edit, which is kept as text, is shown as
// typed and without the column's number format.
bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// The text an editor starts with, and the one setData() compares against to detect a change.
QString plainText(const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is shown as 0.3, with the
        // locale's decimal sign.
        return QLocale().toString(value.toDouble(), 'g', 15);
    default:
        return value.toString();
    }
}
}

UnboundGridModel::UnboundGridModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

int UnboundGridModel::rowCount(const QModelIndex& parent) const
{
    // Cells have no children, hence 0 for a valid parent. With 10 data rows and adding allowed the
    // count is 11, and row 10 is the add row.
    return parent.isValid() ? 0 : m_dataRows + (m_allowAddNew ? 1 : 0);
}

int UnboundGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant UnboundGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    const int column = index.column();
    if (!isAddRow(row) && !m_cache.contains(row)) {
        // Only text roles ask for the row, so querying colours or alignment does not trigger a
        // read. The add row is never requested, as it has no stored data.
        if (m_missingRow && (role == Qt::DisplayRole || role == Qt::EditRole))
            m_missingRow();
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return displayText(column, cellValue(row, column));
    case Qt::EditRole:
        return plainText(cellValue(row, column));
    case Qt::TextAlignmentRole:
        if (!m_columns[column].numberFormat.isEmpty())
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::ForegroundRole:
    case Qt::BackgroundRole:
    case Qt::DecorationRole:
        return styleRole(row, column, role);
    case ListPositionRole:
        if (m_pending.row == row)
            return m_pending.listPositions.value(column, -1);
        return -1;
    case DropDownListRole:
        return m_columns[column].dropDownList;
    default:
        return {};
    }
}

bool UnboundGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int row = index.row();
    const int column = index.column();
    // A list position is kept only for a cell that already has a pending text, so the text must be
    // set first; otherwise the position is ignored, yet the call still succeeds.
    if (role == ListPositionRole) {
        if (m_pending.row == row && m_pending.values.contains(column))
            m_pending.listPositions.insert(column, value.toInt());
        return true;
    }
    if (role != Qt::EditRole)
        return false;
    // The first edit of a row starts the pending record. Text equal to what the editor was given
    // starts none, so leaving an editor unchanged does not mark the row as edited. A record for
    // another row is replaced here, so that edit must be written or discarded beforehand.
    if (m_pending.row != row) {
        if (!isAddRow(row) && plainText(cellValue(row, column)) == value.toString())
            return true;
        m_pending = PendingEdit{row, isAddRow(row), {}, {}};
    }
    const QString text = value.toString();
    const QStringList& list = m_columns[column].dropDownList;
    // The position distinguishes duplicate entries. With the list A, B, A and position 2, the text
    // A keeps 2, while B gives 1; text missing from the list gives -1.
    if (!list.isEmpty() && list.value(m_pending.listPositions.value(column, -1)) != text)
        m_pending.listPositions.insert(column, static_cast<int>(list.indexOf(text)));
    m_pending.values.insert(column, text);
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags UnboundGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A data row becomes editable only once it has been read, whereas the add row depends on its
    // own switch and not on m_allowUpdate.
    if (isAddRow(index.row()) || (m_allowUpdate && m_cache.contains(index.row())))
        result |= Qt::ItemIsEditable;
    return result;
}

QVariant UnboundGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
        return m_columns[section].caption;
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return isAddRow(section) ? QStringLiteral("*") : QString();
    return QAbstractTableModel::headerData(section, orientation, role);
}

int UnboundGridModel::addColumn(const GridColumn& column)
{
    const int index = static_cast<int>(m_columns.size());
    beginInsertColumns(QModelIndex(), index, index);
    m_columns.append(column);
    // Cached rows get an empty value and style for the new column, because setCellStyleSet()
    // indexes them without a check of their length.
    for (Row& row : m_cache) {
        row.values.resize(m_columns.size());
        row.styleSets.resize(m_columns.size());
    }
    endInsertColumns();
    return index;
}

const GridColumn& UnboundGridModel::column(int column) const
{
    checkColumn(column);
    return m_columns[column];
}

int UnboundGridModel::columnIndex(const QString& name) const
{
    // Case is ignored, and the first of several equal names wins.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void UnboundGridModel::setColumnCaption(int column, const QString& caption)
{
    checkColumn(column);
    m_columns[column].caption = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void UnboundGridModel::setColumnNumberFormat(int column, const NumberFormat& format)
{
    checkColumn(column);
    m_columns[column].numberFormat = format;
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

void UnboundGridModel::setColumnDropDownList(int column, const QStringList& texts)
{
    checkColumn(column);
    m_columns[column].dropDownList = texts;
}

// Changes the count at the end of the data, keeping the add row behind it. Growing from 10 to 12
// inserts rows 10 and 11 and moves the add row from 10 to 12, so a pending new row is renumbered
// with it. Shrinking drops cached rows past the end and an edit of a removed data row, but a new
// row's edit survives.
void UnboundGridModel::setDataRows(int rows)
{
    rows = qMax(rows, 0);
    if (rows > m_dataRows) {
        beginInsertRows(QModelIndex(), m_dataRows, rows - 1);
        if (m_pending.isNew)
            m_pending.row = rows;
        m_dataRows = rows;
        endInsertRows();
    } else if (rows < m_dataRows) {
        beginRemoveRows(QModelIndex(), rows, m_dataRows - 1);
        for (auto it = m_cache.begin(); it != m_cache.end();)
            it = it.key() >= rows ? m_cache.erase(it) : std::next(it);
        if (m_pending.isNew)
            m_pending.row = rows;
        else if (m_pending.row >= rows)
            m_pending = PendingEdit{};
        m_dataRows = rows;
        endRemoveRows();
    }
}

QVariant UnboundGridModel::bookmarkOf(int row) const
{
    const auto it = m_cache.constFind(row);
    return it == m_cache.constEnd() ? QVariant() : it->bookmark;
}

// Short rows are padded and long ones cut to the column count; an earlier row of the same number
// is replaced.
void UnboundGridModel::storeRow(int row, Row data)
{
    data.values.resize(m_columns.size());
    data.styleSets.resize(m_columns.size());
    m_cache.insert(row, std::move(data));
    rowChanged(row);
}

void UnboundGridModel::setCellStyleSet(int row, int column, const QString& name)
{
    checkColumn(column);
    const auto it = m_cache.find(row);
    if (it == m_cache.end())
        return;
    it->styleSets[column] = name;
    emit dataChanged(index(row, column), index(row, column));
}

// The row count and the pending edit stay. Announcing every cell makes the view query the visible
// ones again, which starts reading through the missing-row handler.
void UnboundGridModel::clearCache()
{
    m_cache.clear();
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// Both bounds are inclusive: keepOnly(100, 199, 5) leaves rows 100 to 199 and row 5. No change is
// signalled, since dropped rows are requested again when next shown.
void UnboundGridModel::keepOnly(int first, int last, int alsoKeep)
{
    for (auto it = m_cache.begin(); it != m_cache.end();) {
        const int row = it.key();
        it = (row < first || row > last) && row != alsoKeep ? m_cache.erase(it) : std::next(it);
    }
}

QString UnboundGridModel::cellText(int row, int column) const
{
    checkColumn(column);
    return displayText(column, cellValue(row, column));
}

void UnboundGridModel::setAllowAddNew(bool allow)
{
    if (allow == m_allowAddNew)
        return;
    // rowCount() depends on the flag, so it must change between the begin and end calls. Turning
    // it off also drops the edit of a new row.
    if (allow) {
        beginInsertRows(QModelIndex(), m_dataRows, m_dataRows);
        m_allowAddNew = true;
        endInsertRows();
    } else {
        beginRemoveRows(QModelIndex(), m_dataRows, m_dataRows);
        m_allowAddNew = false;
        if (m_pending.isNew)
            m_pending = PendingEdit{};
        endRemoveRows();
    }
}

void UnboundGridModel::discardPending()
{
    // The row number is saved before the reset, and the repaint comes after it so that the view
    // reads the cached values again.
    const int row = m_pending.row;
    m_pending = PendingEdit{};
    if (row >= 0 && row < rowCount())
        rowChanged(row);
}

void UnboundGridModel::setActiveRowStyleSet(const QString& name)
{
    m_activeRowStyleSet = name;
    rowChanged(m_currentRow);
}

void UnboundGridModel::setCurrentRow(int row)
{
    const int previous = m_currentRow;
    m_currentRow = row;
    // Both rows are repainted because the active style leaves one and enters the other; -1 for no
    // row is ignored by rowChanged().
    rowChanged(previous);
    rowChanged(row);
}

QVariant UnboundGridModel::cellValue(int row, int column) const
{
    if (m_pending.row == row && m_pending.values.contains(column))
        return m_pending.values.value(column);
    const auto it = m_cache.constFind(row);
    // The add row has no cache entry, so its untouched cells end here as null.
    if (it == m_cache.constEnd() || column < 0 || column >= it->values.size())
        return {};
    return it->values[column];
}

QString UnboundGridModel::displayText(int column, const QVariant& value) const
{
    const NumberFormat& format = m_columns[column].numberFormat;
    if (!format.isEmpty() && isNumber(value))
        return format.format(value.toDouble());
    return plainText(value);
}

QVariant UnboundGridModel::styleRole(int row, int column, int role) const
{
    const auto cached = m_cache.constFind(row);
    const QString cellStyle = cached == m_cache.constEnd() ? QString() : cached->styleSets.value(column);
    // An empty or unknown style name yields null, which means no styling.
    auto find = [this](const QString& name) -> const GridStyleSet* {
        const auto it = m_styleSets.constFind(name);
        return name.isEmpty() || it == m_styleSets.constEnd() ? nullptr : &it.value();
    };
    const GridStyleSet* own = find(cellStyle);
    const GridStyleSet* active = row == m_currentRow ? find(m_activeRowStyleSet) : nullptr;
    if (role == Qt::DecorationRole)
        return own && !own->picture.isNull() ? QVariant(own->picture) : QVariant();
    // The current row's look wins over the cell's own colours.
    for (const GridStyleSet* style : {active, own}) {
        if (!style)
            continue;
        // An unset colour falls through: if the active style sets only a background, the cell's
        // own text colour still applies.
        const QColor& colour = role == Qt::ForegroundRole ? style->foreColor : style->backColor;
        if (colour.isValid())
            return colour;
    }
    return {};
}

void UnboundGridModel::checkColumn(int column) const
{
    // Guards the indexing of m_columns for callers passing plain column numbers; -1 and the column
    // count itself both throw.
    if (column < 0 || column >= m_columns.size())
        throw ComponentError::of(ErrorNumber::SubscriptOutOfRange, QStringLiteral("Column %1").arg(column));
}

void UnboundGridModel::rowChanged(int row)
{
    if (row >= 0 && row < rowCount() && columnCount() > 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}
