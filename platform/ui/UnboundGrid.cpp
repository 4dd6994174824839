/*
 * Shows rows that handlers supply and hands the user's changes back to handlers. A re-read commits
 * the pending edit, empties the cache, learns the row count and restores the current row;
 * scrolling, resizing and missing rows then load further blocks through loadRange, readRun, fetch
 * and store. Bookmarks are row positions counted from 0. Moves asked for by the user or by code
 * pass through requestMove, which lets handlers refuse and commits the row being left, while
 * setCurrent moves without asking. m_reading is above zero while read handlers run and blocks
 * nested reads and moves; m_reshaping blocks the view's own moves while the row count changes.
 */
#include "UnboundGrid.h"

#include "GridItemDelegate.h"
#include "GridSelectionModel.h"
#include "IMessageBox.h"
#include "RowBuffer.h"
#include "UnboundGridModel.h"
#include "WidgetUiServices.h"
#include "WindowKeys.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTimer>

namespace {
// Rows asked for at least in one read, and rows held before far ones are dropped.
constexpr int MinimumWindow = 20;
constexpr int CacheLimit = 1000;
}

UnboundGrid::UnboundGrid(QWidget* parent)
    : QTableView(parent)
    , m_model(new UnboundGridModel(this))
    , m_delegate(new GridItemDelegate(this))
{
    setModel(m_model);
    QItemSelectionModel* initial = selectionModel();
    m_selection = new GridSelectionModel(
        m_model,
        [this](const QModelIndex& index) {
            // While rows are added or removed the view may try to move the current cell itself.
            // That is no move of the user's, so no handler is asked; the code that reshapes the
            // model corrects the current row afterwards.
            if (m_reshaping > 0)
                return false;
            requestMove(index.row(), index.column());
            return true;
        },
        this);
    setSelectionModel(m_selection);
    // Replacing a selection model does not delete the old one, which setModel had created.
    delete initial;
    setItemDelegate(m_delegate);
    setSelectionMode(NoSelection);
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
    setCornerButtonEnabled(false);
    // Tab and Shift+Tab go on to the window's next control; the arrow keys move between cells.
    setTabKeyNavigation(false);
    // Fixed, equal row heights are what windowSize relies on when it divides the viewport height
    // by the default section size.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    m_model->setMissingRowHandler([this] { scheduleLoad(); });
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // Focus coming back from a child of the grid, such as a cell editor, is not reported as a
        // new arrival.
        if (now == this && !(old && isAncestorOf(old)))
            emit GotFocus();
        // A row edited is handed on when the user goes elsewhere, as it is when the row changes.
        if (old && holds(old) && !(now && holds(now)))
            Update();
    });
}

UnboundGrid::~UnboundGrid()
{
    // The focus moves on while the widget parts are taken down; the grid is gone by then.
    disconnect(m_focusWatch);
}

bool UnboundGrid::holds(const QWidget* widget) const
{
    // Across windows too: the drop-down list of a cell's editor is a window of its own.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w == this)
            return true;
    }
    return false;
}

int UnboundGrid::AddColumn(const QString& name, const QString& caption, int width)
{
    const int column = m_model->addColumn(GridColumn{name, caption, {}, {}});
    // m_sizing runs parallel to the model's columns, one entry for each, so the same index serves
    // both. The width given here is a minimum that fitColumnWidth may exceed.
    m_sizing.append(ColumnSizing{width, {}});
    fitColumnWidth(column);
    return column;
}

void UnboundGrid::setColumnWidestValue(int column, const QVariant& value)
{
    m_model->column(column); // raises for a column the grid does not have
    m_sizing[column].widestValue = value;
    fitColumnWidth(column);
}

int UnboundGrid::ColumnCount() const
{
    return m_model->columnCount();
}

int UnboundGrid::ColumnIndex(const QString& name) const
{
    return m_model->columnIndex(name);
}

QString UnboundGrid::ColumnName(int column) const
{
    return m_model->column(column).name;
}

QString UnboundGrid::ColumnCaption(int column) const
{
    return m_model->column(column).caption;
}

void UnboundGrid::setColumnCaption(int column, const QString& caption)
{
    m_model->setColumnCaption(column, caption);
    fitColumnWidth(column);
}

void UnboundGrid::setColumnNumberFormat(int column, const QString& format)
{
    m_model->setColumnNumberFormat(column, NumberFormat(format, NumberFormat::Notation::Invariant));
    fitColumnWidth(column);
}

QString UnboundGrid::ColumnNumberFormat(int column) const
{
    return m_model->column(column).numberFormat.pattern();
}

void UnboundGrid::setColumnDropDownList(int column, const QStringList& texts)
{
    m_model->setColumnDropDownList(column, texts);
    fitColumnWidth(column);
}

QStringList UnboundGrid::ColumnDropDownList(int column) const
{
    return m_model->column(column).dropDownList;
}

void UnboundGrid::setStyleSet(const QString& name, const GridStyleSet& style)
{
    m_model->setStyleSet(name, style);
}

void UnboundGrid::setActiveRowStyleSet(const QString& name)
{
    m_model->setActiveRowStyleSet(name);
}

void UnboundGrid::setCellStyleSet(int column, const QString& name)
{
    // Works from a RowLoaded handler, while store has m_loadingRow set to the row being reported;
    // at other times the call does nothing.
    if (m_loadingRow >= 0)
        m_model->setCellStyleSet(m_loadingRow, column, name);
}

bool UnboundGrid::AllowUpdate() const
{
    return m_model->allowUpdate();
}

void UnboundGrid::setAllowUpdate(bool allow)
{
    m_model->setAllowUpdate(allow);
}

bool UnboundGrid::AllowAddNew() const
{
    return m_model->allowAddNew();
}

void UnboundGrid::setAllowAddNew(bool allow)
{
    // The editor may stand on the row for adding, which is about to disappear, so its text is
    // dropped.
    if (!allow)
        closeOpenEditor(false);
    ++m_reshaping;
    m_model->setAllowAddNew(allow);
    --m_reshaping;
    // If the current row was the row for adding, it is now out of range. With 5 data rows it was
    // row 5, and the last remaining row, 4, becomes current.
    setCurrent(qMin(m_currentRow, m_model->rowCount() - 1), m_currentColumn);
}

int UnboundGrid::Rows() const
{
    return m_model->dataRows();
}

void UnboundGrid::setRows(int rows)
{
    // Inside a read the read's own result decides the count.
    if (m_reading == 0)
        setRowsInternal(rows);
}

void UnboundGrid::ReBind()
{
    reread(true);
}

void UnboundGrid::Refresh()
{
    reread(false);
}

// False means that a read is running or a handler refused the edit; having nothing to write counts
// as success. After a write the rows are read again, so the grid shows what the handlers now
// deliver.
bool UnboundGrid::Update()
{
    if (m_reading > 0)
        return false;
    bool wrote = false;
    if (!commitRow(&wrote))
        return false;
    if (wrote)
        reread(false);
    return true;
}

bool UnboundGrid::MoveFirst()
{
    if (m_model->dataRows() == 0)
        return false;
    loadRange(0, windowSize());
    return requestMove(0, m_currentColumn);
}

bool UnboundGrid::MoveLast()
{
    const int rows = m_model->dataRows();
    if (rows == 0)
        return false;
    // Fetch the last window as one block before moving there; otherwise setCurrent would request
    // the last row on its own. With 100 rows and a window of 20 this covers rows 80 to 99; a
    // negative start is raised to 0 by loadRange.
    loadRange(rows - windowSize(), rows);
    return requestMove(rows - 1, m_currentColumn);
}

QVariant UnboundGrid::Bookmark() const
{
    return m_model->bookmarkOf(m_currentRow);
}

bool UnboundGrid::setBookmark(const QVariant& bookmark)
{
    bool ok = false;
    const int row = bookmark.toInt(&ok);
    // A null or non-numeric bookmark fails the conversion and is refused like a position out of
    // range. The row for adding cannot be reached this way, as the limit is the data rows.
    if (!ok || row < 0 || row >= m_model->dataRows())
        return false;
    return requestMove(row, m_currentColumn);
}

QString UnboundGrid::ColumnText(int column)
{
    if (m_currentRow < 0)
        return {};
    // The row may have been dropped from the cache, so it is fetched again if needed. During a
    // read loadRange returns at once.
    loadRange(m_currentRow, m_currentRow + 1);
    return m_model->cellText(m_currentRow, column);
}

QString UnboundGrid::CellText(int column, const QVariant& bookmark)
{
    bool ok = false;
    const int row = bookmark.toInt(&ok);
    if (!ok || row < 0 || row >= m_model->dataRows())
        return {};
    loadRange(row, row + 1);
    return m_model->cellText(row, column);
}

bool UnboundGrid::DeleteCurrentRow()
{
    if (!m_allowDelete || m_reading > 0 || m_currentRow < 0 || m_currentRow >= m_model->dataRows())
        return false;
    bool cancel = false;
    bool dispPromptMsg = true;
    // Handlers may cancel the deletion, or clear the second flag to skip the question below, for
    // instance after asking one of their own.
    emit BeforeDelete(cancel, dispPromptMsg);
    if (cancel)
        return false;
    if (dispPromptMsg) {
        IMessageBox* box = m_messageBox ? m_messageBox : WidgetUiServices::instance().messageBox;
        if (box->show(QStringLiteral("Soll die ausgewählte Zeile gelöscht werden?"), MsgBox::YesNo | MsgBox::Question,
                      QStringLiteral("Löschen bestätigen")) != MsgBox::Yes)
            return false;
    }
    // Throw away the row's unsaved edit before it is deleted. The re-read below commits whatever
    // is pending and would otherwise write it to the row that has moved into this position.
    closeOpenEditor(false);
    m_model->discardPending();
    emit UnboundDeleteRow(m_model->bookmarkOf(m_currentRow));
    emit AfterDelete();
    reread(false);
    return true;
}

int UnboundGrid::CachedRowCount() const
{
    return m_model->cachedCount();
}

void UnboundGrid::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    // Column widths are measured from text and style metrics, so each is computed anew when either
    // changes.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        for (int column = 0; column < m_sizing.size(); ++column)
            fitColumnWidth(column);
    }
}

void UnboundGrid::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    // The first showing triggers the first read, unless code has bound the grid already. Until
    // then loadRange does nothing.
    if (!m_bound)
        ReBind();
}

void UnboundGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    loadVisibleRows();
}

void UnboundGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // Sideways scrolling brings no new rows into view.
    if (dy != 0)
        loadVisibleRows();
}

void UnboundGrid::keyPressEvent(QKeyEvent* event)
{
    const bool editedRow = m_model->hasPending() && m_model->pending().row == m_currentRow;
    // While a cell editor is open, Delete, Escape and Return are not taken as commands on the row.
    if (state() != EditingState) {
        if (event->key() == Qt::Key_Delete && m_allowDelete) {
            DeleteCurrentRow();
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Escape && m_model->hasPending()) {
            m_model->discardPending();
            event->accept();
            return;
        }
        // Return hands the row's edit on; a new row then gives way to the next one, begun at its start.
        if (WindowKeys::isReturn(*event) && editedRow) {
            if (m_model->isAddRow(m_currentRow))
                takeOverNewRow(0);
            else
                Update();
            event->accept();
            return;
        }
    }
    // Below the new row there is no row to move to; Down takes it over and opens the next one.
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier && m_model->isAddRow(m_currentRow)) {
        // The editor's text joins the pending edit only when the editor closes, so the check for
        // an edit must follow, and editedRow from above may be out of date. If nothing was
        // entered, Down is handled by the base class.
        closeOpenEditor(true);
        if (m_model->hasPending() && m_model->pending().row == m_currentRow) {
            takeOverNewRow(m_currentColumn);
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void UnboundGrid::takeOverNewRow(int column)
{
    if (!Update())
        return;
    // After the re-read the row for adding stands right behind the data. If row 5 was just saved
    // as the sixth row, dataRows() is 6 and the next new row is 6.
    const int next = m_model->dataRows();
    if (m_model->isAddRow(next))
        requestMove(next, column);
}

void UnboundGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab in a cell editor keeps the text and leaves the grid, as Tab does outside the editor.
    const bool leave = hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
    // With the original hint the base class would go to the neighbouring cell and edit it; NoHint
    // just closes the editor.
    QTableView::closeEditor(editor, leave ? QAbstractItemDelegate::NoHint : hint);
    if (leave)
        focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
}

void UnboundGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    emit DblClick();
}

void UnboundGrid::reread(bool fromStart)
{
    if (m_reading > 0)
        return;
    // An edit that a handler refuses to save is given up here, because the rows it belongs to are
    // about to be read anew.
    if (!commitRow())
        m_model->discardPending();
    // Must be set before the loading below, since loadRange and loadVisibleRows return at once on
    // an unbound grid.
    m_bound = true;
    m_model->clearCache();
    learnRowCount();
    const int rows = m_model->rowCount();
    // Keep the position where possible: with 7 rows left, current row 9 becomes 6. Having no
    // current row (-1) becomes row 0 once there are rows, and an empty grid ends with -1.
    int row = fromStart ? 0 : qMin(m_currentRow, rows - 1);
    if (row >= rows)
        row = -1;
    else if (row < 0 && rows > 0)
        row = 0;
    if (fromStart)
        scrollToTop();
    setCurrent(row, m_currentColumn);
    loadVisibleRows();
}

RowBuffer UnboundGrid::fetch(int wanted, bool backward, const QVariant& start)
{
    RowBuffer buffer(wanted, ColumnCount());
    // A new buffer reports the wanted number as its row count. With no handler connected nobody
    // would lower it, and empty slots would pass for rows read.
    if (!isSignalConnected(QMetaMethod::fromSignal(&UnboundGrid::UnboundReadData))) {
        buffer.setRowCount(0);
        return buffer;
    }
    ++m_reading;
    // The guard lowers the counter on every way out, also when a handler throws; a counter left
    // raised would block all later reads and moves.
    const auto done = qScopeGuard([this] { --m_reading; });
    emit UnboundReadData(buffer, start, backward);
    return buffer;
}

// firstRow is the row of slot 0. Reading backward, later slots lie further up: with firstRow 99,
// slot 3 is row 96. Slots outside the known data rows are ignored, so callers set the row count
// first.
void UnboundGrid::store(const RowBuffer& buffer, int firstRow, bool backward)
{
    QVector<int> stored;
    for (int i = 0; i < buffer.RowCount(); ++i) {
        const int row = backward ? firstRow - i : firstRow + i;
        if (row < 0 || row >= m_model->dataRows())
            break;
        // Blocks may overlap, and a row already held is neither replaced nor reported twice. With
        // 25 rows and a window of 20, the head brings 0 to 19 and the tail 24 down to 5, of which
        // 24 to 20 are new.
        if (m_model->isCached(row))
            continue;
        UnboundGridModel::Row data;
        data.bookmark = buffer.Bookmark(i);
        for (int column = 0; column < buffer.ColumnCount(); ++column)
            data.values.append(buffer.Value(i, column));
        m_model->storeRow(row, std::move(data));
        stored.append(row);
    }
    ++m_reading;
    const auto done = qScopeGuard([this] {
        m_loadingRow = -1;
        --m_reading;
    });
    // Rows are reported after the whole block is stored, so a handler can also look at its
    // neighbours. m_reading stays raised meanwhile, so handlers cannot start a read, a move or a
    // change of the row count.
    for (int row : stored) {
        m_loadingRow = row;
        emit RowLoaded(m_model->bookmarkOf(row));
    }
}

void UnboundGrid::learnRowCount()
{
    // A short read from the start gives the count; otherwise the bookmark of
    // the last row, read backwards from the end, does.
    const int window = windowSize();
    const RowBuffer head = fetch(window, false, QVariant());
    // Fewer rows than wanted means the data ends here: 7 of 20 gives a count of 7, and no second
    // read is needed.
    if (head.RowCount() < window) {
        setRowsInternal(head.RowCount());
        store(head, 0, false);
        return;
    }
    const RowBuffer tail = fetch(window, true, QVariant());
    bool ok = false;
    const int last = tail.RowCount() > 0 ? tail.Bookmark(0).toInt(&ok) : -1;
    // A last bookmark of 499 gives 500 rows. If it is missing, no number or too small for the head
    // just read, the count falls back to the window, which the head has proved to exist.
    const int rows = ok && last + 1 >= window ? last + 1 : window;
    setRowsInternal(rows);
    store(head, 0, false);
    store(tail, rows - 1, true);
}

// Splits the range, whose end is exclusive, into runs of rows not yet held and reads each as one
// block. With rows 0 to 19 held, a request for 10 to 30 reads just 20 to 29.
void UnboundGrid::loadRange(int first, int end)
{
    if (m_reading > 0 || !m_bound)
        return;
    first = qMax(first, 0);
    int row = first;
    // The row count is asked for anew at each step because readRun can shorten it. The row has
    // already passed the run by then, so the loop ends even if a read brings nothing.
    while (row < qMin(end, m_model->dataRows())) {
        if (m_model->isCached(row)) {
            ++row;
            continue;
        }
        const int runStart = row;
        while (row < qMin(end, m_model->dataRows()) && !m_model->isCached(row))
            ++row;
        readRun(runStart, row);
    }
}

void UnboundGrid::readRun(int first, int end)
{
    // Read next to a row already held where there is one, backwards from the
    // end for the last rows; a bookmark is a position, so any row can start.
    const int wanted = end - first;
    const int rows = m_model->dataRows();
    // Forward from the row before: for rows 20 to 29 reading starts after bookmark 19. If just 4
    // rows come, the data ends there and the count becomes 24.
    if (first > 0 && m_model->isCached(first - 1)) {
        const RowBuffer buffer = fetch(wanted, false, m_model->bookmarkOf(first - 1));
        if (buffer.RowCount() < wanted)
            setRowsInternal(first + buffer.RowCount());
        store(buffer, first, false);
    } else if (end == rows || m_model->isCached(end)) {
        // A null start with a backward read means from the very end; otherwise reading goes up
        // from the held row below the run.
        const QVariant start = end == rows ? QVariant() : m_model->bookmarkOf(end);
        const RowBuffer buffer = fetch(wanted, true, start);
        int lastRow = end - 1;
        bool ok = false;
        const int last = buffer.RowCount() > 0 ? buffer.Bookmark(0).toInt(&ok) : -1;
        if (start.isNull() && buffer.RowCount() == 0)
            setRowsInternal(0);
        else if (start.isNull() && ok && last + 1 != rows) {
            setRowsInternal(last + 1);
            lastRow = last;
        }
        store(buffer, lastRow, true);
    } else {
        // No neighbour is held, so the bookmark is made from the position: a run from row 50
        // starts after 49, and one from row 0 has a null start, meaning the beginning.
        const QVariant start = first == 0 ? QVariant() : QVariant(qint32(first - 1));
        const RowBuffer buffer = fetch(wanted, false, start);
        if (buffer.RowCount() < wanted)
            setRowsInternal(first + buffer.RowCount());
        store(buffer, first, false);
    }
}

void UnboundGrid::loadVisibleRows()
{
    if (m_reading > 0 || !m_bound || m_model->dataRows() == 0)
        return;
    // rowAt gives -1 where no row is drawn, which then counts as the top.
    const int top = qMax(rowAt(0), 0);
    const int window = windowSize();
    loadRange(top, top + window);
    if (m_model->cachedCount() > CacheLimit)
        m_model->keepOnly(top - window, top + 2 * window, m_currentRow);
}

void UnboundGrid::scheduleLoad()
{
    if (m_loadScheduled || m_reading > 0)
        return;
    m_loadScheduled = true;
    // Waiting for the event loop keeps read handlers out of the model call that found the row
    // missing, and the flag merges many such calls into one load. It is cleared first so that
    // later misses can schedule again.
    QTimer::singleShot(0, this, [this] {
        m_loadScheduled = false;
        loadVisibleRows();
    });
}

int UnboundGrid::windowSize() const
{
    const int rowHeight = qMax(verticalHeader()->defaultSectionSize(), 1);
    // One more row covers a partly visible one: 600 pixels at 20 a row give 31, while 200 pixels
    // give 11, raised to the minimum of 20.
    return qMax(viewport()->height() / rowHeight + 1, MinimumWindow);
}

void UnboundGrid::setRowsInternal(int rows)
{
    ++m_reshaping;
    m_model->setDataRows(rows);
    --m_reshaping;
    // A shrunken grid moves the current row to the last one left, or to -1 when there is none,
    // without asking the handlers.
    if (m_currentRow >= m_model->rowCount())
        setCurrent(m_model->rowCount() - 1, m_currentColumn);
}

// A row out of range is refused, while a column is clamped. Moving to the cell that is already
// current succeeds without any event. Changing just the column leaves the row's edit pending.
bool UnboundGrid::requestMove(int row, int column)
{
    if (m_reading > 0 || row < 0 || row >= m_model->rowCount() || ColumnCount() == 0)
        return false;
    column = qBound(0, column, ColumnCount() - 1);
    if (row == m_currentRow && column == m_currentColumn)
        return true;
    bool cancel = false;
    emit BeforeRowColChange(cancel);
    if (cancel)
        return false;
    // Closed only after the handlers have agreed, so a refused move leaves the editor open, and
    // before the check below, because its text may be the row's first change.
    if (row != m_currentRow)
        closeOpenEditor(true);
    if (row != m_currentRow && m_model->hasPending() && m_model->pending().row == m_currentRow) {
        bool wrote = false;
        if (!commitRow(&wrote))
            return false;
        if (wrote)
            reread(false);
    }
    // The handlers may have re-read the grid meanwhile.
    row = qMin(row, m_model->rowCount() - 1);
    if (row < 0)
        return false;
    // Taken after a possible re-read, which can itself change the current row, so RowColChange
    // names the position really left.
    const QVariant lastRow = m_model->bookmarkOf(m_currentRow);
    const int lastCol = m_currentColumn;
    setCurrent(row, column);
    emit RowColChange(lastRow, lastCol);
    return true;
}

void UnboundGrid::setCurrent(int row, int column)
{
    m_currentRow = row;
    m_currentColumn = ColumnCount() > 0 ? qBound(0, column, ColumnCount() - 1) : 0;
    m_model->setCurrentRow(row);
    const QModelIndex index = row >= 0 ? m_model->index(row, m_currentColumn) : QModelIndex();
    // Goes past the request callback; setting the index the ordinary way would lead back into
    // requestMove.
    m_selection->applyCurrent(index);
    if (row < 0)
        return;
    loadRange(row, row + 1);
    scrollTo(index);
}

// Returns false only if a handler cancels, and the edit then stays pending. *wrote is set to true
// after a handover and is otherwise left alone, so callers start it at false.
bool UnboundGrid::commitRow(bool* wrote)
{
    closeOpenEditor(true);
    if (!m_model->hasPending())
        return true;
    const UnboundGridModel::PendingEdit edit = m_model->pending();
    bool cancel = false;
    if (edit.isNew)
        emit BeforeInsert(cancel);
    else
        emit BeforeUpdate(cancel);
    if (cancel)
        return false;
    RowBuffer buffer(1, ColumnCount());
    for (auto it = edit.values.cbegin(); it != edit.values.cend(); ++it) {
        buffer.setValue(0, it.key(), it.value());
        // -1 marks a text that was not chosen from the column's list.
        buffer.setListPosition(0, it.key(), edit.listPositions.value(it.key(), -1));
    }
    // Cleared before the handlers run, so that a handler which updates or re-reads the grid does
    // not hand on the same edit again; the values live on in the local copy.
    m_model->discardPending();
    if (edit.isNew) {
        // Rows are positions, so the new one lands behind the last.
        QVariant newRowBookmark = qint32(m_model->dataRows());
        emit UnboundAddData(buffer, newRowBookmark);
    } else {
        const QVariant bookmark = m_model->bookmarkOf(edit.row);
        buffer.setBookmark(0, bookmark);
        emit UnboundWriteData(buffer, bookmark);
    }
    if (wrote)
        *wrote = true;
    return true;
}

void UnboundGrid::closeOpenEditor(bool keepText)
{
    QWidget* editor = m_delegate->openEditor();
    if (!editor)
        return;
    if (keepText)
        commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// The width is the largest of the minimum, the header, every drop-down entry and the widest value;
// it replaces whatever width the column had.
void UnboundGrid::fitColumnWidth(int column)
{
    const ColumnSizing& sizing = m_sizing[column];
    int width = qMax(sizing.minimumWidth, horizontalHeader()->sectionSizeHint(column));
    for (const QString& entry : m_model->column(column).dropDownList)
        width = qMax(width, cellWidth(entry));
    if (!sizing.widestValue.isNull()) {
        QString text = m_model->displayText(column, sizing.widestValue);
        // Digits can differ in width in a proportional font, so each digit of the sample becomes
        // the widest one. If that is 8, "1.234,50" is measured as "8.888,88", and any number of
        // that shape fits.
        QChar widestDigit = u'0';
        for (char16_t digit = u'1'; digit <= u'9'; ++digit) {
            if (fontMetrics().horizontalAdvance(QChar(digit)) > fontMetrics().horizontalAdvance(widestDigit))
                widestDigit = QChar(digit);
        }
        for (QChar& c : text) {
            if (c.isDigit())
                c = widestDigit;
        }
        width = qMax(width, cellWidth(text));
    }
    setColumnWidth(column, width);
}

// The width a cell needs for the text, as the item delegate draws it.
int UnboundGrid::cellWidth(const QString& text)
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = text;
    const int width = style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).width();
    // The grid line takes one pixel of the column's width.
    return showGrid() ? width + 1 : width;
}
