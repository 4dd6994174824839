/*
 * Drives an UnboundGrid against in-memory collections and checks which rows it requests, what it
 * shows and what it hands back after edits. The grid asks for rows by emitting UnboundReadData
 * with a RowBuffer, a start bookmark and a direction; the handler fills the buffer, sets bookmarks
 * and cuts the row count to what it delivered. ItemSource logs these requests so that tests can
 * count them, while EditedTable also takes writes, additions and deletions. Both connect lambdas
 * that capture their own address, so a source has to be declared before its grid and outlive it.
 */
#include "RowBuffer.h"
#include "ScriptedMessageBox.h"
#include "UnboundGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest>

namespace {
// One logged request. wanted is the buffer size the grid offered, filled what the source could
// deliver; filled is smaller when an end of the collection was reached.
struct Read {
    QVariant start;
    bool backward;
    int wanted;
    int filled;
};

// A collection read by position, as the workspace reads its collections:
// bookmark p is item p + 1. Columns: name, state, price.
class ItemSource {
public:
    explicit ItemSource(int count)
    {
        for (int i = 0; i < count; ++i)
            names.append(QStringLiteral("Item %1").arg(i + 1));
    }

    void attach(UnboundGrid& grid)
    {
        QObject::connect(&grid, &UnboundGrid::UnboundReadData, &grid,
                         [this](RowBuffer& buffer, const QVariant& start, bool backward) { read(buffer, start, backward); });
    }

    void read(RowBuffer& buffer, const QVariant& start, bool backward)
    {
        const int last = static_cast<int>(names.size()) - 1;
        // The start bookmark is exclusive: start 499 forwards begins at 500, start 500 backwards
        // begins at 499. A null start means the first item, or the last one when reading
        // backwards.
        int p = start.isNull() ? (backward ? last : 0) : start.toInt() + (backward ? -1 : 1);
        int filled = 0;
        // An empty collection gives last = -1, so the loop does not run in either direction and
        // the grid gets zero rows.
        for (int i = 0; i < buffer.RowCount() && p >= 0 && p <= last; ++i) {
            buffer.setValue(i, 0, names[p]);
            // QList::value yields 0 for a position outside the list, so tests that leave states
            // empty need no special case.
            buffer.setValue(i, 1, states.value(p));
            buffer.setValue(i, 2, 1234);
            // The bookmark is the zero-based position. In a backward read buffer row 0 is the item
            // nearest to the start, so the bookmarks descend.
            buffer.setBookmark(i, p);
            p += backward ? -1 : 1;
            ++filled;
        }
        // Logged before setRowCount, while RowCount() still tells how many rows were asked for.
        reads.append({start, backward, buffer.RowCount(), filled});
        buffer.setRowCount(filled);
    }

    // Sums the rows requested, not those delivered, so an oversized request counts in full even
    // where the collection ends early.
    int rowsAsked() const
    {
        int sum = 0;
        for (const Read& r : reads)
            sum += r.wanted;
        return sum;
    }

    QStringList names;
    QList<int> states;
    QList<Read> reads;
};

// Returns the grid hidden and without a source, so that a test can set styles and connect handlers
// before the first read.
std::unique_ptr<UnboundGrid> makeGrid()
{
    auto grid = std::make_unique<UnboundGrid>();
    grid->AddColumn(QStringLiteral("Name"), QStringLiteral("Name"), 120);
    grid->AddColumn(QStringLiteral("State"), QStringLiteral("Status"), 60);
    grid->AddColumn(QStringLiteral("Price"), QStringLiteral("Preis"), 80);
    // The fixed size bounds the number of visible rows, on which the read counts in the tests
    // depend.
    grid->resize(420, 300);
    return grid;
}

// For tests that type: the window must be active before an editor can become the application's
// focus widget. A failing QVERIFY returns from this helper, not from the calling test.
void showGrid(UnboundGrid& grid)
{
    grid.show();
    grid.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&grid));
}

std::unique_ptr<UnboundGrid> shownGrid(ItemSource& source)
{
    auto grid = makeGrid();
    source.attach(*grid);
    grid->show();
    grid->activateWindow();
    // QVERIFY contains a bare return, which does not compile in a function returning a value, so
    // an inactive window gives a warning here.
    if (!QTest::qWaitForWindowActive(grid.get()))
        qWarning("grid window not active");
    return grid;
}

QString shown(UnboundGrid& grid, int row, int column = 0)
{
    return grid.model()->index(row, column).data().toString();
}

// Every row the grid holds in the visible stretch is the collection's row.
void checkVisibleRows(UnboundGrid& grid, const ItemSource& source)
{
    // rowAt gives -1 where there is no row. At the top that becomes 0; at the bottom it means the
    // rows end above the viewport's edge, so the last row is used. With no rows bottom is -1 and
    // nothing is compared.
    const int top = qMax(grid.rowAt(0), 0);
    int bottom = grid.rowAt(grid.viewport()->height() - 1);
    if (bottom < 0)
        bottom = grid.Rows() - 1;
    for (int row = top; row <= bottom; ++row)
        QCOMPARE(shown(grid, row), source.names[row]);
}

// Filled evenly, so that one pixel from the middle is enough to tell which picture a cell carries.
QPixmap dot(const QColor& colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return pixmap;
}
}

namespace {
// An editable table held by its owner, the grid only showing it.
class EditedTable {
public:
    // Wires reading, writing, adding and deleting to the list below. Bookmarks are list indexes,
    // so they hold only until a row is removed.
    void attach(UnboundGrid& grid)
    {
        QObject::connect(&grid, &UnboundGrid::UnboundReadData, &grid,
                         [this](RowBuffer& buffer, const QVariant& start, bool backward) {
                             int p = start.isNull() ? (backward ? rows.size() - 1 : 0)
                                                    : start.toInt() + (backward ? -1 : 1);
                             int filled = 0;
                             for (; filled < buffer.RowCount() && p >= 0 && p < rows.size(); ++filled) {
                                 buffer.setValue(filled, 0, rows[p][0]);
                                 buffer.setValue(filled, 1, rows[p][1]);
                                 buffer.setBookmark(filled, p);
                                 p += backward ? -1 : 1;
                             }
                             buffer.setRowCount(filled);
                         });
        QObject::connect(&grid, &UnboundGrid::UnboundWriteData, &grid,
                         [this](RowBuffer& buffer, const QVariant& bookmark) {
                             written.append(bookmark);
                             take(buffer, rows[bookmark.toInt()]);
                         });
        // The grid proposes the new row's bookmark, and the handler leaves it unchanged because
        // append puts the row at that very index: with three rows the proposal is 3. The empty row
        // must exist before take can fill it.
        QObject::connect(&grid, &UnboundGrid::UnboundAddData, &grid,
                         [this](RowBuffer& buffer, QVariant& newRowBookmark) {
                             added.append(newRowBookmark);
                             rows.append({QString(), QString()});
                             take(buffer, rows.last());
                         });
        // Only noted here; the row is removed in AfterDelete, so the positions stay valid while
        // the deletion is still under way.
        QObject::connect(&grid, &UnboundGrid::UnboundDeleteRow, &grid,
                         [this](const QVariant& bookmark) { deleted.append(bookmark); });
        QObject::connect(&grid, &UnboundGrid::AfterDelete, &grid, [this, &grid] {
            for (const QVariant& bookmark : deleted)
                rows.removeAt(bookmark.toInt());
            grid.setRows(rows.size() - 1);
            grid.Refresh();
        });
    }

    // Copies a changed row into the table. A null value means the cell was not touched and keeps
    // its stored text, whereas choosing the empty list entry arrives as a value and clears the
    // cell. Both protocol lists are emptied first, so they describe the latest call alone.
    void take(const RowBuffer& buffer, QStringList& row)
    {
        lastNulls.clear();
        lastPositions.clear();
        for (int column = 0; column < 2; ++column) {
            lastNulls.append(buffer.Value(0, column).isNull());
            lastPositions.append(buffer.ListPosition(0, column));
            if (!buffer.Value(0, column).isNull())
                row[column] = buffer.Value(0, column).toString();
        }
    }

    // The index of a row here is its bookmark; the tests refer to LKW as 1 and Krad as 2.
    QList<QStringList> rows{{"PKW", "1400"}, {"LKW", "2000"}, {"Krad", "125"}};
    QList<QVariant> written;
    QList<QVariant> added;
    QList<QVariant> deleted;
    QList<bool> lastNulls;
    // The chosen place in the column's drop-down list, by column; -1 where nothing was chosen from
    // a list.
    QList<int> lastPositions;
};

// The grid comes back attached but hidden; the tests call showGrid before they edit.
std::unique_ptr<UnboundGrid> makeEditableGrid(EditedTable& table)
{
    auto grid = std::make_unique<UnboundGrid>();
    grid->AddColumn(QStringLiteral("VehType"), QStringLiteral("Fahrzeugart"), 120);
    grid->AddColumn(QStringLiteral("CCMLow"), QStringLiteral("Hubraum von"), 80);
    // The empty entry comes first, so PKW is at position 1 and position 0 clears the cell. The
    // drop-down test relies on this order.
    grid->setColumnDropDownList(0, {QString(), QStringLiteral("PKW"), QStringLiteral("LKW"), QStringLiteral("Krad")});
    grid->setAllowUpdate(true);
    // Gives the model one extra row behind the data for the new entry: three table rows make a
    // rowCount of 4.
    grid->setAllowAddNew(true);
    grid->setAllowDelete(true);
    grid->resize(420, 300);
    table.attach(*grid);
    return grid;
}

// Edits a cell as a user would, through the real line editor. Return takes the text into the
// grid's pending row; the owner receives it later, when the row is left or Update is called.
void typeInto(UnboundGrid& grid, int row, int column, const QString& text)
{
    const QModelIndex index = grid.model()->index(row, column);
    // Must come before edit: the target row has to be current, and moving there may first write a
    // pending change in the row being left.
    grid.setCurrentIndex(index);
    grid.edit(index);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->setText(text);
    QTest::keyClick(editor, Qt::Key_Return);
    // Qt's item delegates queue the commit on Return, so without this the grid could still hold
    // the old text when the test goes on.
    QCoreApplication::processEvents();
}
}


class TestUnboundGrid : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test. The German locale decides the separators, giving 1.234,00 instead of
    // 1,234.00.
    void init() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void readsFromTheStartAndTheEnd()
    {
        // A small collection: one forward read from the start tells all.
        ItemSource small(5);
        auto grid = shownGrid(small);
        QCOMPARE(small.reads.size(), 1);
        QVERIFY(small.reads[0].start.isNull());
        QVERIFY(!small.reads[0].backward);
        QCOMPARE(small.reads[0].filled, 5);
        QCOMPARE(grid->Rows(), 5);
        // The first row is current right after loading, without any move.
        QCOMPARE(grid->Bookmark(), QVariant(0));
        QCOMPARE(shown(*grid, 4), QStringLiteral("Item 5"));

        // A large one: the backward read from the end gives the count.
        ItemSource large(1000);
        auto big = shownGrid(large);
        QCOMPARE(large.reads.size(), 2);
        QVERIFY(large.reads[1].start.isNull());
        QVERIFY(large.reads[1].backward);
        QCOMPARE(big->Rows(), 1000);
        QVERIFY(big->MoveLast());
        // The read that found the count also brought the last rows, so moving there costs no third
        // request.
        QCOMPARE(large.reads.size(), 2);
        QCOMPARE(big->ColumnText(0), QStringLiteral("Item 1000"));
        checkVisibleRows(*big, large);
    }

    void readsNextToRowsAlreadyHeld()
    {
        ItemSource source(1000);
        auto grid = shownGrid(source);
        // Drops the two requests of the initial load so that the counts below cover one step each.
        source.reads.clear();

        // A jump reads the window from its first row's position.
        QVERIFY(grid->setBookmark(500));
        QCOMPARE(grid->ColumnText(0), QStringLiteral("Item 501"));
        const int top = grid->rowAt(0);
        QVERIFY(top > 400 && top <= 500);
        QCOMPARE(source.reads.size(), 1);
        // Because the start is exclusive, a window whose first row is 490 has to be asked for with
        // start 489.
        QCOMPARE(source.reads[0].start, QVariant(top - 1));
        QVERIFY(!source.reads[0].backward);
        // After the jump the grid holds rows top to top + window - 1; the expectations for
        // scrolling down build on this.
        const int window = source.reads[0].wanted;
        checkVisibleRows(*grid, source);

        // Scrolling up reads backwards from the first row held, down forwards from the last.
        source.reads.clear();
        // The scroll bar counts in rows. Five rows above the held ones come into view, so exactly
        // top - 1 down to top - 5 are requested.
        grid->verticalScrollBar()->setValue(top - 5);
        QCOMPARE(source.reads.size(), 1);
        QCOMPARE(source.reads[0].start, QVariant(top));
        QVERIFY(source.reads[0].backward);
        QCOMPARE(source.reads[0].filled, 5);
        checkVisibleRows(*grid, source);
        source.reads.clear();
        grid->verticalScrollBar()->setValue(top + 10);
        QCOMPARE(source.reads.size(), 1);
        QVERIFY(!source.reads[0].backward);
        // Rows up to top + window - 1 are still held, although the view had moved up in between.
        // With top 490 and window 12, the new view covers 500 to 511 and 501 is the last row held,
        // so 10 rows after 501 are missing.
        QCOMPARE(source.reads[0].start, QVariant(top + window - 1));
        QCOMPARE(source.reads[0].wanted, 10);
        checkVisibleRows(*grid, source);
    }

    void reReadFollowsTheCollection()
    {
        ItemSource source(1000);
        auto grid = shownGrid(source);
        QVERIFY(grid->setBookmark(700));

        source.names = source.names.mid(0, 10);
        grid->Refresh();
        QCOMPARE(grid->Rows(), 10);
        // Row 700 no longer exists, so the current row falls back to the last one left, position
        // 9.
        QCOMPARE(grid->Bookmark(), QVariant(9));
        checkVisibleRows(*grid, source);

        source.names.clear();
        grid->ReBind();
        QCOMPARE(grid->Rows(), 0);
        // With no rows there is no current row: Row is -1, the bookmark null and the text empty,
        // and moves report false instead of failing.
        QCOMPARE(grid->Row(), -1);
        QVERIFY(grid->Bookmark().isNull());
        QCOMPARE(grid->ColumnText(0), QString());
        QVERIFY(!grid->MoveFirst());
        QVERIFY(!grid->setBookmark(0));
    }

    void styleSetsPerLoadedRowAndCurrentRow()
    {
        ItemSource source(4);
        source.states = {0, 1, 2, 5};
        // Built without shownGrid, because RowLoaded has to be connected before the first rows are
        // read.
        auto grid = makeGrid();
        source.attach(*grid);
        grid->setStyleSet(QStringLiteral("STATE0"), {QColor(), QColor(), dot(Qt::green)});
        grid->setStyleSet(QStringLiteral("STATE1"), {QColor(), QColor(), dot(Qt::yellow)});
        grid->setStyleSet(QStringLiteral("STATE2"), {QColor(), QColor(), dot(Qt::red)});
        // No call assigns this set to a row; the grid applies it to the current row by its name.
        grid->setStyleSet(QStringLiteral("Selektiert"), {Qt::white, QColor(0, 0, 128), QPixmap()});
        grid->setColumnNumberFormat(2, QStringLiteral("#,##0.00"));
        QList<QVariant> loaded;
        QObject::connect(grid.get(), &UnboundGrid::RowLoaded, grid.get(), [&](const QVariant& bookmark) {
            loaded.append(bookmark);
            // While RowLoaded runs, the announced row can already be read by its bookmark, and
            // setCellStyleSet applies to that row.
            const int state = grid->CellText(1, bookmark).toInt();
            grid->setCellStyleSet(1, state == 0 ? QStringLiteral("STATE0")
                                     : state == 1 ? QStringLiteral("STATE1")
                                                  : QStringLiteral("STATE2"));
        });
        // Loads the rows although the grid was never shown.
        grid->ReBind();

        QCOMPARE(loaded, (QList<QVariant>{0, 1, 2, 3}));
        // State 5 matches neither 0 nor 1 and takes the last branch, so the fourth row is red like
        // the third.
        const QList<QColor> expected{Qt::green, Qt::yellow, Qt::red, Qt::red};
        for (int row = 0; row < 4; ++row) {
            const QPixmap picture = grid->model()->index(row, 1).data(Qt::DecorationRole).value<QPixmap>();
            QCOMPARE(picture.toImage().pixelColor(8, 8), expected[row]);
            // The style was set for column 1 alone; its neighbour must stay without a picture.
            QVERIFY(grid->model()->index(row, 0).data(Qt::DecorationRole).isNull());
        }
        QCOMPARE(grid->CellText(2, 1), QStringLiteral("1.234,00"));

        auto background = [&](int row) { return grid->model()->index(row, 0).data(Qt::BackgroundRole).value<QColor>(); };
        QCOMPARE(background(0), QColor(0, 0, 128));
        QCOMPARE(grid->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
        QVERIFY(!background(1).isValid());
        QVERIFY(grid->setBookmark(2));
        // The highlight moves with the current row: the row left behind gets no background at all,
        // not a default colour.
        QVERIFY(!background(0).isValid());
        QCOMPARE(background(2), QColor(0, 0, 128));
    }

    void cancellingARowChange()
    {
        ItemSource source(10);
        auto grid = shownGrid(source);
        bool refuse = true;
        int changes = 0;
        // The handler sees refuse by reference, so the same connection first blocks and later
        // allows the change.
        QObject::connect(grid.get(), &UnboundGrid::BeforeRowColChange, grid.get(), [&](bool& cancel) { cancel = refuse; });
        QObject::connect(grid.get(), &UnboundGrid::RowColChange, grid.get(), [&] { ++changes; });

        QVERIFY(!grid->setBookmark(3));
        QVERIFY(!grid->MoveLast());
        // Mouse and keyboard reach the grid through Qt's own selection handling, not through its
        // methods, and must be refused as well.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(2, 1)).center());
        QTest::keyClick(grid.get(), Qt::Key_Down);
        QCOMPARE(grid->Row(), 0);
        QCOMPARE(grid->Col(), 0);
        // The view's current index has to stay in step with Row(), otherwise the focus would sit
        // on a cell the grid does not treat as current.
        QCOMPARE(grid->currentIndex().row(), 0);
        QCOMPARE(changes, 0);

        refuse = false;
        QVERIFY(grid->setBookmark(3));
        QCOMPARE(changes, 1);
    }

    void rowColChangeReportsThePreviousCell()
    {
        ItemSource source(10);
        auto grid = shownGrid(source);
        QList<QPair<QVariant, int>> changes;
        QObject::connect(grid.get(), &UnboundGrid::RowColChange, grid.get(),
                         [&](const QVariant& lastRow, int lastCol) { changes.append({lastRow, lastCol}); });

        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(2, 1)).center());
        QCOMPARE(grid->Row(), 2);
        QCOMPARE(grid->Col(), 1);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(2, 0)).center());
        QTest::keyClick(grid.get(), Qt::Key_Down);
        QCOMPARE(grid->Row(), 3);
        QCOMPARE(grid->ColumnText(0), QStringLiteral("Item 4"));
        // Each entry is the cell being left: (0,0) for the click on (2,1), (2,1) for the move
        // within row 2, and (2,0) for the Down key. A change of column alone is reported too.
        const QList<QPair<QVariant, int>> expected{{QVariant(0), 0}, {QVariant(2), 1}, {QVariant(2), 0}};
        QCOMPARE(changes, expected);
    }

    void aHandlerMayReReadDuringTheChange()
    {
        // As a save asked for before leaving a row: re-read, back to the row, then on.
        ItemSource source(10);
        auto grid = shownGrid(source);
        QVERIFY(grid->setBookmark(4));
        bool saving = false;
        bool saved = false;
        QObject::connect(grid.get(), &UnboundGrid::BeforeRowColChange, grid.get(), [&](bool&) {
            // The inner setBookmark can raise this signal again; saving stops that recursion, and
            // saved keeps the work to a single run.
            if (saving || saved)
                return;
            saving = true;
            // Taken before ReBind, since re-reading may change the current row.
            const QVariant bookmark = grid->Bookmark();
            grid->ReBind();
            grid->setBookmark(bookmark);
            saving = false;
            saved = true;
        });
        QVERIFY(grid->setBookmark(7));
        QVERIFY(saved);
        // The outer move must still reach its target although the rows were read anew in the
        // middle of it.
        QCOMPARE(grid->Bookmark(), QVariant(7));
        QCOMPARE(grid->ColumnText(0), QStringLiteral("Item 8"));
    }

    void aHundredThousandRowsAreReadByTheWindow()
    {
        ItemSource source(100000);
        auto grid = shownGrid(source);
        QCOMPARE(grid->Rows(), 100000);
        // Far below the row count: the initial load may ask for a stretch at each end, but not for
        // what lies between.
        QVERIFY(source.rowsAsked() < 200);

        QVERIFY(grid->MoveLast());
        QCOMPARE(grid->ColumnText(0), QStringLiteral("Item 100000"));
        QVERIFY(grid->setBookmark(50000));
        QCOMPARE(grid->ColumnText(0), QStringLiteral("Item 50001"));
        grid->verticalScrollBar()->setValue(70000);
        QCOMPARE(shown(*grid, 70000), QStringLiteral("Item 70001"));
        checkVisibleRows(*grid, source);
        // The limits cover the load and three distant moves together. Requests and held rows must
        // depend on the window height, not on the size of the collection.
        QVERIFY(source.rowsAsked() < 400);
        QVERIFY(grid->CachedRowCount() < 400);
    }

    void writeHandsOverTheChangedCells()
    {
        EditedTable table;
        auto grid = makeEditableGrid(table);
        showGrid(*grid);
        typeInto(*grid, 1, 1, QStringLiteral("2500"));
        QCOMPARE(grid->Row(), 1);
        // Return ended the cell edit, not the row edit: the grid already shows 2500 while the
        // table still holds 2000.
        QVERIFY(table.written.isEmpty());
        QCOMPARE(grid->ColumnText(1), QStringLiteral("2500"));

        // Leaving the row writes it: the untouched cell comes as null.
        QVERIFY(grid->setBookmark(0));
        QCOMPARE(table.written, QList<QVariant>{1});
        QCOMPARE(table.lastNulls, (QList<bool>{true, false}));
        QCOMPARE(table.rows[1], (QStringList{"LKW", "2500"}));
        QCOMPARE(grid->CellText(1, 1), QStringLiteral("2500"));

        // An editor still open when the row is left is taken over as well.
        const QModelIndex index = grid->model()->index(0, 1);
        grid->edit(index);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        // No Return follows, so the text exists only in the editor until setBookmark takes it over
        // and writes row 0.
        editor->setText(QStringLiteral("1600"));
        QVERIFY(grid->setBookmark(2));
        QCOMPARE(table.written, (QList<QVariant>{1, 0}));
        QCOMPARE(table.rows[0], (QStringList{"PKW", "1600"}));
    }

    void cancelledWriteKeepsTheEditAndTheRow()
    {
        EditedTable table;
        auto grid = makeEditableGrid(table);
        showGrid(*grid);
        bool refuse = true;
        QObject::connect(grid.get(), &UnboundGrid::BeforeUpdate, grid.get(), [&](bool& cancel) { cancel = refuse; });
        typeInto(*grid, 2, 1, QStringLiteral("250"));
        // The move fails because the row must be written before it is left; a refused write keeps
        // both the position and the typed text.
        QVERIFY(!grid->setBookmark(0));
        QVERIFY(!grid->Update());
        QCOMPARE(grid->Row(), 2);
        QCOMPARE(grid->ColumnText(1), QStringLiteral("250"));
        QVERIFY(table.written.isEmpty());

        refuse = false;
        // The same pending edit goes through without being typed again.
        QVERIFY(grid->Update());
        QCOMPARE(table.rows[2][1], QStringLiteral("250"));
    }

    void dropDownReportsTheChosenPosition()
    {
        EditedTable table;
        auto grid = makeEditableGrid(table);
        showGrid(*grid);
        const QModelIndex index = grid->model()->index(0, 0);
        grid->edit(index);
        // Item views create their editors as children of the viewport.
        auto* combo = grid->viewport()->findChild<QComboBox*>();
        QVERIFY(combo);
        QCOMPARE(combo->count(), 4);
        QCOMPARE(combo->currentIndex(), 1);
        combo->setCurrentIndex(0);
        // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user, so
        // the test emits it itself.
        emit combo->activated(0);
        QVERIFY(grid->Update());
        // Position 0 is the empty entry; the second column was not chosen from a list and reports
        // -1.
        QCOMPARE(table.lastPositions, (QList<int>{0, -1}));
        QCOMPARE(table.rows[0][0], QString());
    }

    void addAppendsBehindTheLastRow()
    {
        EditedTable table;
        auto grid = makeEditableGrid(table);
        showGrid(*grid);
        bool refuse = true;
        QObject::connect(grid.get(), &UnboundGrid::BeforeInsert, grid.get(), [&](bool& cancel) { cancel = refuse; });
        QCOMPARE(grid->model()->rowCount(), 4);
        typeInto(*grid, 3, 1, QStringLiteral("50"));
        // The row being entered has no bookmark until it has been added.
        QVERIFY(grid->Bookmark().isNull());
        QVERIFY(!grid->Update());
        QVERIFY(table.added.isEmpty());

        refuse = false;
        // Leaving the new row adds it, just as leaving a changed row writes it. The untouched
        // first cell arrives as null and stays empty.
        QVERIFY(grid->setBookmark(0));
        QCOMPARE(table.added, QList<QVariant>{3});
        QCOMPARE(table.lastNulls, (QList<bool>{true, false}));
        QCOMPARE(table.rows.size(), 4);
        QCOMPARE(grid->Rows(), 4);
        QCOMPARE(grid->CellText(1, 3), QStringLiteral("50"));
    }

    void deleteAsksTheHandlerFirst()
    {
        EditedTable table;
        auto grid = makeEditableGrid(table);
        ScriptedMessageBox messages;
        grid->setMessageBox(&messages);
        showGrid(*grid);
        int mode = 0; // 0 cancel, 1 own prompt suppressed, 2 grid's prompt
        QObject::connect(grid.get(), &UnboundGrid::BeforeDelete, grid.get(), [&](bool& cancel, bool& dispPromptMsg) {
            cancel = mode == 0;
            dispPromptMsg = mode == 2;
        });
        QVERIFY(grid->setBookmark(1));

        // mode is still 0, so the handler's cancel ends the deletion before anything is asked or
        // deleted.
        QVERIFY(!grid->DeleteCurrentRow());
        QVERIFY(table.deleted.isEmpty());

        mode = 2;
        messages.answerNext(MsgBox::No);
        // The Delete key takes the same path as DeleteCurrentRow. The prompt appears once, and the
        // answer No leaves all three rows.
        QTest::keyClick(grid.get(), Qt::Key_Delete);
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(table.deleted.isEmpty());
        QCOMPARE(grid->Rows(), 3);

        mode = 1;
        QVERIFY(grid->DeleteCurrentRow());
        // Still the one prompt from before: the handler suppressed it this time and the row went
        // without asking.
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(table.deleted, QList<QVariant>{1});
        QCOMPARE(grid->Rows(), 2);
        // Krad moves up from position 2 to 1 and becomes the current row, so the position is kept,
        // not the record.
        QCOMPARE(grid->ColumnText(0), QStringLiteral("Krad"));
        QCOMPARE(grid->CellText(0, 0), QStringLiteral("PKW"));
    }

    // Editing, adding and deleting are off unless switched on, so there is no extra row for new
    // entries either.
    void readOnlyGridTakesNoEdits()
    {
        ItemSource source(3);
        auto grid = shownGrid(source);
        QCOMPARE(grid->model()->rowCount(), 3);
        QVERIFY(!(grid->model()->flags(grid->model()->index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(!grid->DeleteCurrentRow());
    }
};

QTEST_MAIN(TestUnboundGrid)
#include "tst_UnboundGrid.moc"
