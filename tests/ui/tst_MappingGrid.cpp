/*
 * Checks the vehicle mapping table of the settings page at three levels: the grid's unbound read,
 * write, add and delete handlers called directly, edits made through the grid's model, and real
 * key, mouse and wheel events in a shown window. The tests share the global gMappingTable, in
 * which element 0 stands for no row, so grid row n and bookmark n belong to element n + 1. An edit
 * first stays in the grid's current row and reaches the table when that row is taken over.
 * Assertions then compare the table, the grid, the page's change flag and the recorded error
 * reports.
 */
#include "DataCombo.h"
#include "DeclarationCommands.h"
#include "Global.h"
#include "IMessageBox.h"
#include "Intrastat_Main.h"
#include "MappingFixtures.h"
#include "MappingGrid.h"
#include "MouseWheel.h"
#include "RowBuffer.h"
#include "SettingsPage.h"
#include "TabControl.h"
#include "TestEnvironment.h"
#include "TextBox.h"
#include "UiFixtures.h"
#include "UnboundGrid.h"
#include "UnboundGridModel.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTabBar>
#include <QtTest>

using namespace MappingFixtures;
using namespace UiFixtures;

// rowStyle_data has a test data column of this type, and QtTest stores such columns by meta type.
// The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(tMappingRow)

namespace {
// Width of the row buffers and the number of columns the grid must report. The indexes used below
// are 0 vehicle type, 1 and 2 engine size from and to, 3 fuel, 8 and 9 kW from and to, 10 new
// number, 11 used number.
constexpr int Columns = 12;

// Arguments are vehicle type, engine size from and to, fuel, new number and used number. Code 11
// is shown as "Pkw" and fuel 21 is "Benzin". The remaining fields keep the defaults of the row.
tMappingRow car()
{
    return row(11, 0, 1400, 21, QStringLiteral("87032110"), QStringLiteral("87032190"));
}

// Code 12 is shown as "Lkw" and fuel 22 as "Diesel". The upper engine size 0 leaves the range
// open, so this row means 2001 and more.
tMappingRow truck()
{
    return row(12, 2001, 0, 22, QStringLiteral("87042191"), QStringLiteral("87042199"));
}

// Continues where car() ends: 0 to 1400 there, 1401 to 3000 here. The lower bound 1401 also tells
// the two apart once a row between them is deleted.
tMappingRow bigCar()
{
    return row(11, 1401, 3000, 21, QStringLiteral("87032210"), QStringLiteral("87032290"));
}

// A main window whose mapping table was loaded from the company setting.
struct Opened : Prepared {
    // The base class is constructed before the window member, so the prepared setting exists by
    // the time the window loads it. The environment is only referenced and must outlive this
    // object, hence the tests declare it first.
    explicit Opened(TestEnvironment& env, const QVector<tMappingRow>& rows = table({}))
        : Prepared(env, rows), env(env)
    {
    }

    MappingGrid& mapping() { return window.mappingGrid(); }
    // Index 0 is the mapping table's place in the grid array; the handlers called directly below
    // get the same 0 as their first argument.
    UnboundGrid& grid() { return *mapping().GridSettingTables(0); }
    SettingsPage& page() { return *window.settingsPage(); }
    // Takes row before column, whereas the grid's CellText takes column before row.
    QModelIndex cell(int row, int column) { return grid().model()->index(row, column); }
    // True only if all twelve cells are red. A cell without a foreground yields an invalid colour,
    // which differs from red and so counts as not shown red.
    bool shownRed(int row)
    {
        for (int column = 0; column < Columns; ++column)
            if (cell(row, column).data(Qt::ForegroundRole).value<QColor>() != QColor(Qt::red))
                return false;
        return true;
    }
    // Stricter than "not red": no cell of the row may supply a foreground colour at all. A row
    // coloured only in part therefore fails both this check and shownRed.
    bool shownPlain(int row)
    {
        for (int column = 0; column < Columns; ++column)
            if (cell(row, column).data(Qt::ForegroundRole).isValid())
                return false;
        return true;
    }

    TestEnvironment& env;
    Intrastat_Main window;
};

// Relies on the read handler lowering RowCount to the rows it really filled. With a buffer for 10
// rows and a table of 3, the list has 3 entries.
QList<int> bookmarksOf(const RowBuffer& buffer)
{
    QList<int> bookmarks;
    for (int row = 0; row < buffer.RowCount(); ++row)
        bookmarks << buffer.Bookmark(row).toInt();
    return bookmarks;
}
}

// A slot ending in _data fills the table of cases for the slot of the same name, which QtTest then
// runs once per case. The test slots build their own environment and window, so none depends on
// what an earlier one left in the global table.
class TestMappingGrid : public QObject {
    Q_OBJECT
private slots:
    // The user types numbers in German notation.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void gridShowsTheLoadedTable();
    void readRows_data();
    void readRows();
    void writeTakesTheChangedCells();
    void writeStopsAtACellThatIsNoNumber();
    void editsInTheGridGoIntoTheTable();
    void addAppendsARow();
    void addStopsAtTheLastRowTheTableCanHold();
    void deleteRow_data();
    void deleteRow();
    void deletingTheOnlyRow();
    void deleteWithoutItsQuestionKeepsTheTable();
    void rowStyle_data();
    void rowStyle();
    void emptyListEntryShowsTheRowRed();
    void saveTakesOverTheRowBeingEdited();
    void columnsFitTheirTexts();
    void tabLeavesTheGridArrowsMoveBetweenCells();
    void editIsTakenOverWhenTheUserGoesOn_data();
    void editIsTakenOverWhenTheUserGoesOn();
    void firstRowOfAnEmptyTableIsTakenOver();
    void wheelInACellListIsAnEdit();
    void keyboardAloneAddsRowAfterRow_data();
    void keyboardAloneAddsRowAfterRow();
    void escapeCancelsTheEditInHand();
};

void TestMappingGrid::gridShowsTheLoadedTable()
{
    TestEnvironment env;
    Opened o(env, table({car(), truck(), bigCar()}));
    QCOMPARE(o.grid().ColumnCount(), Columns);
    QCOMPARE(o.grid().ColumnCaption(6), QStringLiteral("zul. GG von"));
    QCOMPARE(o.grid().ColumnName(11), QStringLiteral("KeyUsed"));
    QCOMPARE(o.grid().ColumnDropDownList(0), (QStringList{"", "Pkw", "Lkw"}));
    QCOMPARE(o.grid().ColumnDropDownList(3), (QStringList{"", "Benzin", "Diesel", "Flüssiggas"}));
    QCOMPARE(o.grid().Rows(), 3);
    // The last position counts from 0 like the bookmarks: three rows give 2, and a table with no
    // rows gives -1.
    QCOMPARE(o.mapping().lngSettingsLastPos(0), 2);
    const QStringList truckCells = {"Lkw", "2001", "0", "Diesel", "0", "0", "0", "0", "0", "0", "87042191", "87042199"};
    for (int column = 0; column < Columns; ++column)
        QCOMPARE(o.grid().CellText(column, 1), truckCells[column]);
    QVERIFY(!o.page().blnSettingsChanged());

    // Reloading over a filled grid has to empty it. A vector of one element is a table without
    // rows, since only the unused element 0 is left.
    storeSetting(env, 9139, QString());
    Global::gMappingTable = QVector<tMappingRow>(1);
    o.window.settingsText().LoadSettings();
    QCOMPARE(o.grid().Rows(), 0);
    QCOMPARE(o.mapping().lngSettingsLastPos(0), -1);
    QVERIFY(env.errors.reports.isEmpty());
}

void TestMappingGrid::readRows_data()
{
    QTest::addColumn<int>("rows");
    // The bookmark the reading starts from, itself not included. An invalid QVariant means no
    // start row: reading then begins at the first row, or backwards at the last.
    QTest::addColumn<QVariant>("start");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<int>("wanted");
    QTest::addColumn<QList<int>>("bookmarks");
    QTest::newRow("forwards from the start") << 3 << QVariant() << false << 10 << QList<int>{0, 1, 2};
    QTest::newRow("backwards from the end") << 3 << QVariant() << true << 10 << QList<int>{2, 1, 0};
    QTest::newRow("fewer wanted") << 3 << QVariant() << false << 2 << QList<int>{0, 1};
    QTest::newRow("forwards after 0") << 3 << QVariant(0) << false << 10 << QList<int>{1, 2};
    // Reading backwards delivers the nearest row first, so starting from 2 gives 1 and then 0, not
    // table order.
    QTest::newRow("backwards before 2") << 3 << QVariant(2) << true << 10 << QList<int>{1, 0};
    QTest::newRow("forwards after the last") << 3 << QVariant(2) << false << 10 << QList<int>{};
    QTest::newRow("backwards before the first") << 3 << QVariant(0) << true << 10 << QList<int>{};
    QTest::newRow("empty table forwards") << 0 << QVariant() << false << 10 << QList<int>{};
    QTest::newRow("empty table backwards") << 0 << QVariant() << true << 10 << QList<int>{};
}

void TestMappingGrid::readRows()
{
    // Calls the read handler as the grid would, without going through the grid. A wrong bookmark
    // list ends the test at its comparison, so the loop after it can index the expected bookmarks
    // by buffer row.
    QFETCH(int, rows);
    QFETCH(QVariant, start);
    QFETCH(bool, backwards);
    QFETCH(int, wanted);
    QFETCH(QList<int>, bookmarks);
    TestEnvironment env;
    Opened o(env, rows == 0 ? table({}) : table({car(), truck(), bigCar()}));
    RowBuffer buffer(wanted, Columns);
    o.mapping().GridSettingTables_UnboundReadData(0, buffer, start, backwards);
    QCOMPARE(bookmarksOf(buffer), bookmarks);
    // From here on this local name hides the fixture function table() used above.
    const QVector<tMappingRow>& table = Global::gMappingTable;
    for (int row = 0; row < buffer.RowCount(); ++row) {
        // The + 1 steps over the unused element 0: bookmark 2 is read from element 3. One number
        // column and one text column are compared for the rows delivered.
        const tMappingRow& element = table[bookmarks[row] + 1];
        QCOMPARE(buffer.Value(row, 2).toInt(), element.CCMHigh);
        QCOMPARE(buffer.Value(row, 10).toString(), element.KeyNew);
    }
    QVERIFY(env.errors.reports.isEmpty());
}

void TestMappingGrid::writeTakesTheChangedCells()
{
    TestEnvironment env;
    Opened o(env, table({car(), truck()}));
    // A buffer in which no cell was set stands for a row without edits. Writing it must not mark
    // the settings as changed, otherwise merely passing through a row would count as a change.
    RowBuffer unchanged(1, Columns);
    o.mapping().GridSettingTables_UnboundWriteData(0, unchanged, 0);
    QVERIFY(!o.page().blnSettingsChanged());

    RowBuffer buffer(1, Columns);
    // A list cell carries both its text and its position in the column's list. Position 2 of the
    // vehicle types ends up as code 12, and position 3 of the fuels as code 26, so the codes do
    // not simply follow the positions.
    buffer.setValue(0, 0, QStringLiteral("Lkw"));
    buffer.setListPosition(0, 0, 2);
    buffer.setValue(0, 3, QStringLiteral("Flüssiggas"));
    buffer.setListPosition(0, 3, 3);
    // The point is the German thousands separator, so the stored number is 2000 and not 2. This
    // depends on the default locale set in initTestCase.
    buffer.setValue(0, 2, QStringLiteral("2.000"));
    buffer.setValue(0, 9, QStringLiteral("75"));
    // ";" would split the stored line.
    buffer.setValue(0, 11, QStringLiteral("8703;3390"));
    o.mapping().GridSettingTables_UnboundWriteData(0, buffer, 0);

    // Starts from the old row, so cells absent from the buffer, such as the new number, are
    // checked to have kept their values. The second row must be untouched as well.
    tMappingRow expected = car();
    expected.VehType = 12;
    expected.Fueltype = 26;
    expected.CCMHigh = 2000;
    expected.KWHigh = 75;
    expected.KeyUsed = QStringLiteral("87033390");
    QCOMPARE(textOf(Global::gMappingTable), textOf(table({expected, truck()})));
    QVERIFY(o.page().blnSettingsChanged());
    QVERIFY(env.errors.reports.isEmpty());
}

void TestMappingGrid::writeStopsAtACellThatIsNoNumber()
{
    TestEnvironment env;
    Opened o(env, table({car()}));
    RowBuffer buffer(1, Columns);
    // Cells are taken over in column order and nothing is rolled back. The 5 in column 1 is
    // stored, "viel" in column 2 raises the error, and the 3 in column 4 is no longer reached.
    // Because one value did change, the settings still count as changed.
    buffer.setValue(0, 1, QStringLiteral("5"));
    buffer.setValue(0, 2, QStringLiteral("viel"));
    buffer.setValue(0, 4, QStringLiteral("3"));
    o.mapping().GridSettingTables_UnboundWriteData(0, buffer, 0);
    tMappingRow expected = car();
    expected.CCMLow = 5;
    QCOMPARE(textOf(Global::gMappingTable), textOf(table({expected})));
    QCOMPARE(reportedProcedures(env), QStringList{"GridSettingTables_UnboundWriteData"});
    QCOMPARE(env.errors.reports.first().ErrorNr, 13);
    QVERIFY(o.page().blnSettingsChanged());
}

void TestMappingGrid::editsInTheGridGoIntoTheTable()
{
    TestEnvironment env;
    Opened o(env, table({car(), truck()}));
    QAbstractItemModel& model = *o.grid().model();
    QVERIFY(o.grid().setBookmark(1));
    QVERIFY(model.setData(o.cell(1, 2), QStringLiteral("3500")));
    // Moving to another row is what writes the edited one. Until then the 3500 is held by the
    // grid; afterwards it is in element 2, which belongs to row 1.
    QVERIFY(o.grid().setBookmark(0));
    QCOMPARE(Global::gMappingTable[2].CCMHigh, 3500);
    QVERIFY(o.page().blnSettingsChanged());

    // The row after the last adds one.
    QVERIFY(model.setData(o.cell(2, 3), QStringLiteral("Diesel")));
    QVERIFY(model.setData(o.cell(2, 8), QStringLiteral("40")));
    // Takes the new row over without moving off it. Two rows become three, so the last position
    // goes from 1 to 2, and the fields not typed keep their defaults.
    QVERIFY(o.grid().Update());
    tMappingRow added;
    added.Fueltype = 22;
    added.KWLow = 40;
    QCOMPARE(textOf(Global::gMappingTable), textOf(table({car(), row(12, 2001, 3500, 22, "87042191", "87042199"),
                                                           added})));
    QCOMPARE(o.mapping().lngSettingsLastPos(0), 2);
    QCOMPARE(o.grid().Rows(), 3);
    QCOMPARE(o.grid().CellText(3, 2), QStringLiteral("Diesel"));
    QVERIFY(env.errors.reports.isEmpty());
}

void TestMappingGrid::addAppendsARow()
{
    TestEnvironment env;
    Opened o(env, table({car()}));
    RowBuffer buffer(1, Columns);
    buffer.setValue(0, 0, QStringLiteral("Lkw"));
    buffer.setListPosition(0, 0, 2);
    buffer.setValue(0, 10, QStringLiteral("87042191"));
    // Output parameter: the handler must replace the 99 with the bookmark of the row it appended.
    // One row existed at position 0, so the new one gets 1.
    QVariant bookmark = 99;
    o.mapping().GridSettingTables_UnboundAddData(0, buffer, bookmark);
    QCOMPARE(bookmark, QVariant(1));
    QCOMPARE(o.mapping().lngSettingsLastPos(0), 1);
    QCOMPARE(textOf(Global::gMappingTable), textOf(table({car(), row(12, 0, 0, 0, "87042191", "")})));
    QVERIFY(o.page().blnSettingsChanged());
    QVERIFY(env.errors.reports.isEmpty());
}

void TestMappingGrid::addStopsAtTheLastRowTheTableCanHold()
{
    TestEnvironment env;
    Opened o(env);
    // MaxRows counts rows, so the full table has one element more for the unused element 0. The
    // vector is set behind the grid's back, and tableReplaced() makes the grid and the last
    // position follow it.
    Global::gMappingTable = QVector<tMappingRow>(MappingGrid::MaxRows + 1, car());
    o.mapping().tableReplaced();
    RowBuffer buffer(1, Columns);
    buffer.setValue(0, 1, QStringLiteral("1"));
    QVariant bookmark;
    o.mapping().GridSettingTables_UnboundAddData(0, buffer, bookmark);
    // A refused row leaves everything as it was: same size, last position MaxRows - 1, no change
    // flag. The refusal shows up as an error report from the handler.
    QCOMPARE(Global::gMappingTable.size(), MappingGrid::MaxRows + 1);
    QCOMPARE(o.mapping().lngSettingsLastPos(0), MappingGrid::MaxRows - 1);
    QCOMPARE(reportedProcedures(env), QStringList{"GridSettingTables_UnboundAddData"});
    QVERIFY(!o.page().blnSettingsChanged());
}

void TestMappingGrid::deleteRow_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("No") << MsgBox::No;
    QTest::newRow("Yes") << MsgBox::Yes;
}

void TestMappingGrid::deleteRow()
{
    QFETCH(int, answer);
    TestEnvironment env;
    Opened o(env, table({car(), truck(), bigCar()}));
    QVERIFY(o.grid().setBookmark(1));
    // The answer has to be queued before the delete, because the question is asked and answered
    // within DeleteCurrentRow().
    env.messages.answerNext(answer);
    const bool deleted = answer == MsgBox::Yes;
    QCOMPARE(o.grid().DeleteCurrentRow(), deleted);
    // The grid's own prompt is not shown.
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].text, QStringLiteral("Soll die aktuelle Zeile aus der Zuordnungstabelle gelöscht werden?"));
    QCOMPARE(env.messages.shown[0].style, MsgBox::YesNo + MsgBox::Question);
    QCOMPARE(env.messages.shown[0].title, QStringLiteral("Löschen bestätigen"));
    // After Yes the rows behind the deleted one move up: row 1, which began at 2001, is now the
    // row beginning at 1401. After No, table, grid and change flag stay as they were.
    QCOMPARE(textOf(Global::gMappingTable), textOf(deleted ? table({car(), bigCar()}) : table({car(), truck(), bigCar()})));
    QCOMPARE(o.page().blnSettingsChanged(), deleted);
    QCOMPARE(o.mapping().lngSettingsLastPos(0), deleted ? 1 : 2);
    QCOMPARE(o.grid().Rows(), deleted ? 2 : 3);
    QCOMPARE(o.grid().CellText(1, 1), deleted ? QStringLiteral("1401") : QStringLiteral("2001"));
    // The backup is made only for a confirmed delete. The saved last position is the one from
    // before it: 2 for three rows, while the current one has dropped to 1.
    QCOMPARE(o.mapping().udtMappingBackup().size(), deleted ? 1 : 0);
    if (deleted)
        QCOMPARE(o.mapping().intMappingLastPosSaved(0), 2);
    QVERIFY(env.errors.reports.isEmpty());
}

void TestMappingGrid::deletingTheOnlyRow()
{
    TestEnvironment env;
    Opened o(env, table({car()}));
    QVERIFY(o.grid().MoveFirst());
    env.messages.answerNext(MsgBox::Yes);
    QVERIFY(o.grid().DeleteCurrentRow());
    // Element 0 must survive the delete of the last remaining row, since the positions of later
    // rows count from it.
    QCOMPARE(Global::gMappingTable.size(), 1);
    QCOMPARE(o.mapping().lngSettingsLastPos(0), -1);
    QCOMPARE(o.grid().Rows(), 0);
    QVERIFY(o.page().blnSettingsChanged());
}

void TestMappingGrid::deleteWithoutItsQuestionKeepsTheTable()
{
    TestEnvironment env;
    Opened o(env, table({car(), truck()}));
    QVERIFY(o.grid().MoveFirst());
    // With no message box to ask, the handler before the delete reports an error and the delete is
    // refused, so a failing question never counts as a Yes.
    Global::ui.messageBox = nullptr;
    QVERIFY(!o.grid().DeleteCurrentRow());
    QCOMPARE(reportedProcedures(env), QStringList{"GridSettingTables_BeforeDelete"});
    // Without the backup of its own delete the rebuild keeps every row.
    o.mapping().GridSettingTables_AfterDelete(0);
    QCOMPARE(textOf(Global::gMappingTable), textOf(table({car(), truck()})));
    QCOMPARE(o.grid().Rows(), 2);
}

void TestMappingGrid::rowStyle_data()
{
    QTest::addColumn<tMappingRow>("shown");
    QTest::addColumn<bool>("invalid");
    // Builds a case from the complete car row with a single aspect altered, so a red row can be
    // traced to that one change.
    auto changed = [](auto change) {
        tMappingRow result = car();
        change(result);
        return result;
    };
    QTest::newRow("complete") << car() << false;
    // An upper engine size of 0 is valid as long as the lower one is set; only 0 in both, as in
    // the next case, makes the row invalid.
    QTest::newRow("ccm from 1400 open") << changed([](tMappingRow& r) {
                                         r.CCMLow = 1400;
                                         r.CCMHigh = 0;
                                     }) << false;
    QTest::newRow("ccm 0 and 0") << changed([](tMappingRow& r) { r.CCMHigh = 0; }) << true;
    QTest::newRow("no fuel") << changed([](tMappingRow& r) { r.Fueltype = 0; }) << true;
    QTest::newRow("no vehicle type") << changed([](tMappingRow& r) { r.VehType = 0; }) << true;
    QTest::newRow("new number not in the catalogue")
        << changed([](tMappingRow& r) { r.KeyNew = QStringLiteral("87039999"); }) << true;
    QTest::newRow("used number empty") << changed([](tMappingRow& r) { r.KeyUsed.clear(); }) << true;
    QTest::newRow("other bounds play no part")
        << changed([](tMappingRow& r) {
               r.SeatsLow = 9;
               r.SeatsHigh = 2;
               r.KWLow = -1;
           })
        << false;
}

void TestMappingGrid::rowStyle()
{
    QFETCH(tMappingRow, shown);
    QFETCH(bool, invalid);
    TestEnvironment env;
    // The first row is the current one and shown in the selection's colours.
    Opened o(env, table({car(), shown}));
    // The catalogue is filled after the window has loaded the table, so tableReplaced() is needed
    // to have the rows judged against it. Both numbers of car() are in it, which leaves the
    // altered field as the only reason for red.
    addCatalogue({"87032110", "87032190"});
    o.mapping().tableReplaced();
    QVERIFY(invalid ? o.shownRed(1) : o.shownPlain(1));
    QVERIFY(env.errors.reports.isEmpty());
}

void TestMappingGrid::emptyListEntryShowsTheRowRed()
{
    TestEnvironment env;
    Opened o(env, table({car(), car()}));
    addCatalogue({"87032110", "87032190"});
    o.mapping().tableReplaced();
    QVERIFY(o.shownPlain(1));
    QVERIFY(o.grid().setBookmark(1));
    QAbstractItemModel& model = *o.grid().model();
    // Choosing the blank entry sets the text and the list position, here 0, as two separate model
    // roles. The row is written when the current row changes, which also frees it from the
    // selection's colours so that its own can be checked.
    QVERIFY(model.setData(o.cell(1, 0), QString()));
    QVERIFY(model.setData(o.cell(1, 0), 0, UnboundGridModel::ListPositionRole));
    QVERIFY(o.grid().setBookmark(0));
    QCOMPARE(Global::gMappingTable[2].VehType, 0);
    QVERIFY(o.shownRed(1));
}

void TestMappingGrid::saveTakesOverTheRowBeingEdited()
{
    TestEnvironment env;
    Opened o(env, table({car()}));
    o.page().cboMldgDetail(12)->setValue(QStringLiteral("05"));
    QVERIFY(o.grid().model()->setData(o.cell(0, 2), QStringLiteral("1600")));
    // The current row was edited but not left, so saving has to take it over first. Otherwise the
    // stored line would still hold 1400 instead of 1600.
    QVERIFY(o.window.settingsCommands().saveSettings() == SettingsCommands::SaveOutcome::Saved);
    tMappingRow expected = car();
    expected.CCMHigh = 1600;
    QCOMPARE(storedSetting(env, 9139).toString(), textOf(table({expected})));
    QVERIFY(!o.page().blnSettingsChanged());
}

void TestMappingGrid::columnsFitTheirTexts()
{
    TestEnvironment env;
    // Fuel 26 is "Flüssiggas", the longest entry of its list, and the two numbers have their full
    // eight digits. A failure prints the texts that were cut.
    Opened o(env, table({row(11, 0, 1400, 26, QStringLiteral("88888888"), QStringLiteral("88888888"))}));
    const QStringList cut = cutTexts(o.grid(), {0, 3, 10, 11});
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(" | ")));
}

void TestMappingGrid::tabLeavesTheGridArrowsMoveBetweenCells()
{
    TestEnvironment env;
    Opened o(env, table({car(), truck()}));
    o.window.SSTab1()->setTab(3);
    // Key events go to the focus widget, and Qt reports one only while a window of the application
    // is active. The tab with the grid has to be in front as well.
    QVERIFY(showActive(o.window));
    UnboundGrid& grid = o.grid();
    QVERIFY(arrowKeysMoveBetweenCells(grid));

    QTest::keyClick(&grid, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), o.page().cmdButtonsTabSttings(2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), &grid);
    QTest::keyClick(&grid, Qt::Key_Backtab);
    QVERIFY(o.page().SSTab2()->isAncestorOf(QApplication::focusWidget()));
    QVERIFY(!grid.isAncestorOf(QApplication::focusWidget()));

    // Tab in a cell being edited keeps what was typed and leaves the grid all the same.
    grid.setFocus();
    // F2 opens the editor on the cell where the arrow key check ended, row 1 and column 1. The
    // typed 9 replaces the 2001 there, and the current cell must still be the same after Tab.
    QTest::keyClick(&grid, Qt::Key_F2);
    QVERIFY(grid.isAncestorOf(QApplication::focusWidget()));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("9"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), o.page().cmdButtonsTabSttings(2));
    QCOMPARE(grid.CellText(1, 1), QStringLiteral("9"));
    QCOMPARE(grid.Row(), 1);
    QCOMPARE(grid.Col(), 1);
}

namespace {
enum class GoOn { OtherBox, OtherTab, Close, Determine, Export, Return };

// Types a value into a cell as the user does: the cell made current, the text typed, Enter.
void typeIntoCell(UnboundGrid& grid, int row, int column, const QString& text)
{
    grid.setFocus();
    // setBookmark() finds no such row when row 0 of an empty table is wanted, yet the grid already
    // stands there; the second condition accepts that. A failed QVERIFY leaves only this helper,
    // not the calling test.
    QVERIFY(grid.setBookmark(row) || grid.Row() == row);
    grid.setCurrentIndex(grid.model()->index(row, column));
    // The first key opens the cell's editor, which takes the others.
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}
}

void TestMappingGrid::editIsTakenOverWhenTheUserGoesOn_data()
{
    QTest::addColumn<int>("goOn");
    // The cases travel as int and are cast back in the test, so the enum needs no meta type of its
    // own.
    QTest::newRow("another box") << int(GoOn::OtherBox);
    QTest::newRow("another tab") << int(GoOn::OtherTab);
    QTest::newRow("closing the window") << int(GoOn::Close);
    QTest::newRow("Ermitteln ...") << int(GoOn::Determine);
    QTest::newRow("Tabelle exportieren") << int(GoOn::Export);
    QTest::newRow("Return once more") << int(GoOn::Return);
}

// "bis" changed and Enter pressed: the edit is in the table, marked as a change, whatever comes next.
void TestMappingGrid::editIsTakenOverWhenTheUserGoesOn()
{
    QFETCH(int, goOn);
    TestEnvironment env;
    Opened o(env, table({car()}));
    o.window.SSTab1()->setTab(3);
    QVERIFY(showActive(o.window));
    // Return here ends the cell, not the row: the row is still pending in the grid when the switch
    // below picks the way the user goes on.
    typeIntoCell(o.grid(), 0, 2, QStringLiteral("1600"));
    switch (static_cast<GoOn>(goOn)) {
    case GoOn::OtherBox: QTest::mouseClick(o.page().txtTabSettings(4), Qt::LeftButton); break;
    case GoOn::OtherTab: {
        QTabBar* tabs = o.window.SSTab1()->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        QCOMPARE(o.window.SSTab1()->Tab(), 0);
        break;
    }
    // The question about unsaved changes can only appear if the pending row was taken over before
    // the window checked for changes. Cancel keeps the window, so the page can still be examined
    // afterwards.
    case GoOn::Close:
        env.messages.answerNext(MsgBox::Cancel);
        o.window.close();
        QCOMPARE(env.messages.shown.size(), 1);
        QCOMPARE(env.messages.shown[0].title, QStringLiteral("Änderungen in den Einstellungen speichern?"));
        break;
    case GoOn::Determine:
        // Incomplete settings: the question comes after the table was taken over; No ends the command.
        env.messages.answerNext(MsgBox::No);
        o.window.declarationCommands().cmdOpenMldg_Click(0);
        break;
    case GoOn::Export:
        // The file name has to be queued before the click, since the dialog is answered during it.
        env.fileDialog.chooseNext(env.path(QStringLiteral("SetTable.txt")));
        o.page().cmdButtonsTabSttings(2)->click();
        break;
    case GoOn::Return:
        // The cell's editor closes first.
        QTRY_COMPARE(QApplication::focusWidget(), &o.grid());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(o.grid().Row(), 0);
        break;
    }
    // Still element 0 plus one row: the edit changed the row and did not append another.
    QCOMPARE(Global::gMappingTable.size(), 2);
    QCOMPARE(Global::gMappingTable[1].CCMHigh, 1600);
    QVERIFY(o.page().blnSettingsChanged());
    QVERIFY(env.errors.reports.isEmpty());
}

void TestMappingGrid::firstRowOfAnEmptyTableIsTakenOver()
{
    TestEnvironment env;
    Opened o(env);
    o.window.SSTab1()->setTab(3);
    QVERIFY(showActive(o.window));
    QCOMPARE(o.grid().Rows(), 0);
    // With no rows, row 0 is the row for new entries. Typing alone adds nothing yet; the click
    // into another box makes it the first row, stored as element 1.
    typeIntoCell(o.grid(), 0, 1, QStringLiteral("1000"));
    QTest::mouseClick(o.page().txtTabSettings(4), Qt::LeftButton);
    QCOMPARE(Global::gMappingTable.size(), 2);
    QCOMPARE(Global::gMappingTable[1].CCMLow, 1000);
    QVERIFY(o.page().blnSettingsChanged());
    QCOMPARE(o.grid().Rows(), 1);
}

// The wheel in the list of the cell the user edits chooses as a pick does; over the grid it only scrolls.
void TestMappingGrid::wheelInACellListIsAnEdit()
{
    TestEnvironment env;
    Opened o(env, table({car(), truck()}));
    o.window.SSTab1()->setTab(3);
    QVERIFY(showActive(o.window));
    UnboundGrid& grid = o.grid();
    grid.setFocus();
    grid.setCurrentIndex(o.cell(0, 0));
    // The grid has the focus and the cell is current, but no editor is open, so the value must
    // stay "Pkw" and nothing may count as changed.
    MouseWheel::turnOver(*grid.viewport(), -1);
    QCOMPARE(grid.CellText(0, 0), QStringLiteral("Pkw"));
    QVERIFY(!o.page().blnSettingsChanged());

    QTest::keyClick(&grid, Qt::Key_F2);
    auto* list = qobject_cast<QComboBox*>(QApplication::focusWidget());
    QVERIFY(list);
    // One step of -1 moves to the next entry, from "Pkw" to "Lkw". As with typed text, the table
    // gets code 12 only when the user leaves the grid.
    QVERIFY(MouseWheel::turnOver(*list, -1));
    QCOMPARE(list->currentText(), QStringLiteral("Lkw"));
    QTest::mouseClick(o.page().txtTabSettings(4), Qt::LeftButton);
    QCOMPARE(Global::gMappingTable[1].VehType, 12);
    QVERIFY(o.page().blnSettingsChanged());
    QVERIFY(env.errors.reports.isEmpty());
}

namespace {
// Keys, or the text, to the control that has the focus.
void keys(const QList<QPair<int, QString>>& strokes)
{
    // An entry is either a key or a text. If the text is not empty the key is ignored, which is
    // why callers pass 0 for it. The focus widget is looked up again for every stroke, since it
    // changes when an editor opens or closes.
    for (const auto& [key, text] : strokes) {
        // The first character opens the cell's editor, which takes the others.
        for (const QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        if (text.isEmpty())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        // The cell editor closes on Return once the events are seen to, as between a user's keys.
        QCoreApplication::processEvents();
    }
}

// On the new row: the vehicle type from its list, "Hubraum von" and "bis", each cell ended with Return.
void typeRow(int ccmLow, int ccmHigh)
{
    // Home makes the starting column irrelevant, which matters for the second row. Down moves the
    // list from its blank entry to "Pkw", code 11. The final Return closes the editor of "bis"
    // only, so the row is still not in the table when this returns.
    keys({{Qt::Key_Home, {}}, {Qt::Key_F2, {}}, {Qt::Key_Down, {}}, {Qt::Key_Return, {}},
          {Qt::Key_Right, {}}, {0, QString::number(ccmLow)}, {Qt::Key_Return, {}},
          {Qt::Key_Right, {}}, {0, QString::number(ccmHigh)}, {Qt::Key_Return, {}}});
}
}

void TestMappingGrid::keyboardAloneAddsRowAfterRow_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Down") << int(Qt::Key_Down);
}

// From the "*" row of an empty table, without the mouse and without leaving
// the grid: a row typed, then Return or Down, takes it over and opens the next.
void TestMappingGrid::keyboardAloneAddsRowAfterRow()
{
    QFETCH(int, key);
    TestEnvironment env;
    Opened o(env);
    o.window.SSTab1()->setTab(3);
    QVERIFY(showActive(o.window));
    UnboundGrid& grid = o.grid();
    grid.setFocus();
    // Any warning with text in it fails the test from here on, so it has to be set before the
    // first key.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    for (int row = 0; row < 2; ++row) {
        QCOMPARE(grid.Row(), row);
        QVERIFY(grid.model()->headerData(row, Qt::Vertical).toString() == QStringLiteral("*"));
        // First pass: 1000 to 1400 is typed while the table still has 1 element. The key then
        // makes it 2 elements and 1 grid row, and the new row moves to position 1 for the second
        // pass with 1001 to 1401.
        typeRow(1000 + row, 1400 + row);
        QCOMPARE(Global::gMappingTable.size(), row + 1);
        keys({{key, {}}});
        QCOMPARE(Global::gMappingTable.size(), row + 2);
        QCOMPARE(grid.Rows(), row + 1);
        QCOMPARE(QApplication::focusWidget(), &grid);
    }
    QCOMPARE(grid.Row(), 2);
    QVERIFY(grid.model()->headerData(2, Qt::Vertical).toString() == QStringLiteral("*"));
    // Elements 1 and 2 hold grid rows 0 and 1, so 999 + row gives back the typed 1000 and 1001.
    for (int row = 1; row <= 2; ++row) {
        QCOMPARE(Global::gMappingTable[row].VehType, 11);
        QCOMPARE(Global::gMappingTable[row].CCMLow, 999 + row);
        QCOMPARE(Global::gMappingTable[row].CCMHigh, 1399 + row);
    }
    QCOMPARE(grid.CellText(0, QVariant(1)), QStringLiteral("Pkw"));
    QVERIFY(o.page().blnSettingsChanged());
    QVERIFY(env.errors.reports.isEmpty());
}

// Escape in a cell being edited gives the cell back, on a new row it drops
// the row, and then there is nothing left for it: the window stays open.
void TestMappingGrid::escapeCancelsTheEditInHand()
{
    TestEnvironment env;
    Opened o(env, table({car()}));
    o.window.SSTab1()->setTab(3);
    QVERIFY(showActive(o.window));
    UnboundGrid& grid = o.grid();
    grid.setFocus();
    // Two steps right lead to "bis", where 1600 is typed into the open editor. Escape discards it,
    // the cell shows 1400 again and the focus is back on the grid.
    keys({{Qt::Key_Right, {}}, {Qt::Key_Right, {}}, {0, QStringLiteral("1600")}, {Qt::Key_Escape, {}}});
    QCOMPARE(QApplication::focusWidget(), &grid);
    QCOMPARE(grid.CellText(2, QVariant(0)), QStringLiteral("1400"));
    // Down leads to the new row. Return closes the editor with 1600 in the cell, so the Escape
    // after it acts on the whole row and not on the cell. The grid stays on row 1, now blank
    // again.
    keys({{Qt::Key_Down, {}}, {0, QStringLiteral("1600")}, {Qt::Key_Return, {}}, {Qt::Key_Escape, {}}});
    QCOMPARE(grid.Row(), 1);
    QVERIFY(!o.grid().model()->index(1, 2).data().toString().contains(QStringLiteral("1600")));
    // Nothing is being edited any more. This Escape must neither close the window nor bring up a
    // question, and the table keeps its single row without a change flag.
    keys({{Qt::Key_Escape, {}}});
    QVERIFY(o.window.isVisible());
    QCOMPARE(Global::gMappingTable.size(), 2);
    QVERIFY(env.messages.shown.isEmpty());
    QVERIFY(!o.page().blnSettingsChanged());
    QVERIFY(env.errors.reports.isEmpty());
}

// Supplies main() with a QApplication, which the widgets need. As the class with Q_OBJECT is
// defined in a source file, its moc output has to be included after it.
QTEST_MAIN(TestMappingGrid)
#include "tst_MappingGrid.moc"
