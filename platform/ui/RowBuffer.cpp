/*
 * Keeps the cells of all rows in flat arrays, row after row, with one bookmark per row beside
 * them. Cell access goes through cell(), which raises SubscriptOutOfRange for a bad index; with
 * three columns, row 2 and column 1 give index 7.
 */
#include "RowBuffer.h"

#include "ComponentError.h"

RowBuffer::RowBuffer(int rows, int columns)
    : m_capacity(qMax(rows, 0))
    , m_rowCount(m_capacity)
    , m_columns(qMax(columns, 0))
    , m_values(m_capacity * m_columns)
    , m_listPositions(m_capacity * m_columns, -1)
    , m_bookmarks(m_capacity)
{
}

// Only the reported count changes; the storage keeps its size, so the count can be raised again up
// to the capacity.
void RowBuffer::setRowCount(int rows)
{
    if (rows < 0 || rows > m_capacity)
        throw ComponentError::of(ErrorNumber::SubscriptOutOfRange, QStringLiteral("RowCount %1").arg(rows));
    m_rowCount = rows;
}

QVariant RowBuffer::Value(int row, int column) const
{
    return m_values[cell(row, column)];
}

void RowBuffer::setValue(int row, int column, const QVariant& value)
{
    m_values[cell(row, column)] = value;
}

QVariant RowBuffer::Bookmark(int row) const
{
    checkRow(row);
    return m_bookmarks[row];
}

void RowBuffer::setBookmark(int row, const QVariant& bookmark)
{
    checkRow(row);
    m_bookmarks[row] = bookmark;
}

int RowBuffer::ListPosition(int row, int column) const
{
    return m_listPositions[cell(row, column)];
}

void RowBuffer::setListPosition(int row, int column, int position)
{
    m_listPositions[cell(row, column)] = position;
}

int RowBuffer::cell(int row, int column) const
{
    checkRow(row);
    if (column < 0 || column >= m_columns)
        throw ComponentError::of(ErrorNumber::SubscriptOutOfRange, QStringLiteral("Column %1").arg(column));
    return row * m_columns + column;
}

// Checks against the capacity, not RowCount, so slots past a lowered count stay reachable.
void RowBuffer::checkRow(int row) const
{
    if (row < 0 || row >= m_capacity)
        throw ComponentError::of(ErrorNumber::SubscriptOutOfRange, QStringLiteral("Row %1").arg(row));
}
