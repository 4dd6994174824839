#pragma once

#include "GridStyleSet.h"

#include <QStringList>
#include <QTableView>
#include <QVariant>

class GridItemDelegate;
class GridSelectionModel;
class IMessageBox;
class RowBuffer;
class UnboundGridModel;

// A grid that keeps no data: it asks its read handler for the rows it is
// about to show, through a row buffer, and hands edited, added and deleted
// rows to handlers. Bookmarks are 0-based row positions, so the grid reads
// any stretch of a large collection directly and learns the row count from
// the bookmark of the last row.
class UnboundGrid : public QTableView {
    Q_OBJECT
public:
    explicit UnboundGrid(QWidget* parent = nullptr);
    ~UnboundGrid() override;

    // Columns. Widths and hiding are QTableView's (pixels). The width given is
    // a minimum: a column is as wide as its caption, its drop-down entries and
    // its widest value in the font in use.
    int AddColumn(const QString& name, const QString& caption, int width = 100);
    // A value of the widest form the column holds; its digits count as the font's widest digit.
    void setColumnWidestValue(int column, const QVariant& value);
    int ColumnCount() const;
    int ColumnIndex(const QString& name) const;
    QString ColumnName(int column) const;
    QString ColumnCaption(int column) const;
    void setColumnCaption(int column, const QString& caption);
    // In the host's grid notation: "#,##0.00", shown with the locale's separators.
    void setColumnNumberFormat(int column, const QString& format);
    QString ColumnNumberFormat(int column) const;
    void setColumnDropDownList(int column, const QStringList& texts);
    QStringList ColumnDropDownList(int column) const;

    void setStyleSet(const QString& name, const GridStyleSet& style);
    // The style set in which the current row is shown, "Selektiert" unless set.
    void setActiveRowStyleSet(const QString& name);
    // Only while the row-loaded handler runs: styles a cell of the loaded row.
    void setCellStyleSet(int column, const QString& name);

    bool AllowUpdate() const;
    void setAllowUpdate(bool allow);
    bool AllowAddNew() const;
    void setAllowAddNew(bool allow);
    bool AllowDelete() const { return m_allowDelete; }
    void setAllowDelete(bool allow) { m_allowDelete = allow; }
    // Where the grid's own delete prompt goes; the desktop box when unset.
    void setMessageBox(IMessageBox* messageBox) { m_messageBox = messageBox; }

    // Rows as the grid knows them; the next read corrects a count set here.
    int Rows() const;
    void setRows(int rows);
    // Reads everything again from the start and makes the first row current.
    void ReBind();
    // Reads everything again and keeps the current row where it was.
    void Refresh();
    // Hands the current row's edit to the write or add handler.
    bool Update();
    bool MoveFirst();
    bool MoveLast();
    // The current row's bookmark; null when no row is current.
    QVariant Bookmark() const;
    bool setBookmark(const QVariant& bookmark);
    // The current row's number, -1 when none; the current column.
    int Row() const { return m_currentRow; }
    int Col() const { return m_currentColumn; }
    QString ColumnText(int column);
    QString CellText(int column, const QVariant& bookmark);
    bool DeleteCurrentRow();

    // Rows read so far and still held.
    int CachedRowCount() const;

signals:
    void UnboundReadData(RowBuffer& rowBuffer, const QVariant& startLocation, bool readPriorRows);
    void RowLoaded(const QVariant& bookmark);
    void BeforeRowColChange(bool& cancel);
    void RowColChange(const QVariant& lastRow, int lastCol);
    void BeforeUpdate(bool& cancel);
    void UnboundWriteData(RowBuffer& rowBuffer, const QVariant& writeLocation);
    void BeforeInsert(bool& cancel);
    void UnboundAddData(RowBuffer& rowBuffer, QVariant& newRowBookmark);
    void BeforeDelete(bool& cancel, bool& dispPromptMsg);
    void UnboundDeleteRow(const QVariant& bookmark);
    void AfterDelete();
    void DblClick();
    void GotFocus();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    // The grid itself or one of its parts, such as a cell's editor and its drop-down list.
    bool holds(const QWidget* widget) const;
    void reread(bool fromStart);
    RowBuffer fetch(int wanted, bool backward, const QVariant& start);
    void store(const RowBuffer& buffer, int firstRow, bool backward);
    void learnRowCount();
    void loadRange(int first, int end);
    void readRun(int first, int end);
    void loadVisibleRows();
    void scheduleLoad();
    int windowSize() const;
    void setRowsInternal(int rows);
    bool requestMove(int row, int column);
    void setCurrent(int row, int column);
    bool commitRow(bool* wrote = nullptr);
    // The new row's edit handed to the add handler, then the next new row current at the column.
    void takeOverNewRow(int column);
    void closeOpenEditor(bool keepText);
    void fitColumnWidth(int column);
    int cellWidth(const QString& text);

    struct ColumnSizing {
        int minimumWidth = 0;
        QVariant widestValue;
    };
    QVector<ColumnSizing> m_sizing;
    UnboundGridModel* m_model;
    GridSelectionModel* m_selection;
    GridItemDelegate* m_delegate;
    IMessageBox* m_messageBox = nullptr;
    bool m_allowDelete = false;
    bool m_bound = false;
    int m_reading = 0;
    int m_reshaping = 0;
    bool m_loadScheduled = false;
    int m_loadingRow = -1;
    int m_currentRow = -1;
    int m_currentColumn = 0;
    QMetaObject::Connection m_focusWatch;
};
