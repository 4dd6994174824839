#pragma once

#include <QVariant>
#include <QVector>

// The block of rows an unbound grid hands to its handlers: for reading, the
// slots it wants filled; for writing and adding, one row whose unchanged
// cells are null. Slots and columns count from 0.
class RowBuffer {
public:
    RowBuffer(int rows, int columns);

    // Wanted on entry; the read handler sets the number it filled.
    int RowCount() const { return m_rowCount; }
    void setRowCount(int rows);
    int ColumnCount() const { return m_columns; }

    QVariant Value(int row, int column) const;
    void setValue(int row, int column, const QVariant& value);
    QVariant Bookmark(int row) const;
    void setBookmark(int row, const QVariant& bookmark);
    // For a changed cell of a drop-down column: the position of the chosen
    // list entry, -1 when the text was not chosen from the list.
    int ListPosition(int row, int column) const;
    void setListPosition(int row, int column, int position);

private:
    int cell(int row, int column) const;
    void checkRow(int row) const;

    int m_capacity;
    int m_rowCount;
    int m_columns;
    QVector<QVariant> m_values;
    QVector<int> m_listPositions;
    QVector<QVariant> m_bookmarks;
};
