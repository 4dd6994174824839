/*
 * Tests the catalogue tab from the row source up to the import dialog. The first tests read
 * CatalogueRows into a RowBuffer without a window; the others build a Window over stored rows and
 * compare the grid, the two boxes and the table. Import tests arm whenImportDialogOpens() before
 * they click the import button, because the click returns only once the modal dialog has closed.
 * Each test has its own TestEnvironment, declared before the Window so that it outlives it.
 */
#include "CatalogueFixtures.h"
#include "CatalogueRows.h"
#include "CatalogueTab.h"
#include "Global.h"
#include "HostDatabase.h"
#include "Intrastat_Main.h"
#include "Intrastat_SelectSovaRange.h"
#include "RowBuffer.h"
#include "ScreenUnits.h"
#include "SettingsPage.h"
#include "TabControl.h"
#include "TestEnvironment.h"
#include "TextBox.h"
#include "UiFixtures.h"
#include "UnboundGrid.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <functional>

using namespace CatalogueFixtures;

namespace {
// In ascending order, as the grid and tableNumbers() list them, so an index here is also the row
// and the bookmark.
const QStringList kStored = {QStringLiteral("01011000"), QStringLiteral("02011000"), QStringLiteral("03011000")};
// As the list file describes a used car: new/used and the capacity come last.
const QString kLongDescription = QStringLiteral(
    "Personenkraftwagen und andere Kraftfahrzeuge, hauptsächlich zur Personenbeförderung gebaut, nur mit "
    "Hubkolbenverbrennungsmotor mit Fremdzündung, Hubraum > 1 000 cm³, jedoch <= 1 500 cm³, gebraucht");

QStringList gridNumbers(UnboundGrid& grid)
{
    QStringList numbers;
    // CellText() takes the column first, then the row.
    for (int row = 0; row < grid.Rows(); ++row)
        numbers << grid.CellText(0, row);
    return numbers;
}

// Asks the database itself, so a test can tell a changed table from a grid that was merely read
// again.
QStringList tableNumbers(TestEnvironment& env)
{
    QStringList numbers;
    auto rs = env.db().OpenRecordset(
        QStringLiteral("SELECT InSoProductNumber FROM IntrastatSova ORDER BY InSoProductNumber"), 4);
    for (; !rs->IsEOF(); rs->MoveNext())
        numbers << rs->Fields(QStringLiteral("InSoProductNumber")).Value().toString();
    return numbers;
}

// Answers the import dialog once it is shown modally; closes it when the answer leaves it open.
void whenImportDialogOpens(std::function<void(Intrastat_SelectSovaRange&)> answer)
{
    // Fires inside the dialog's own event loop, the only place where code can run while the click
    // is still waiting. The timer is good for one dialog, so each click needs a new call. The
    // answer may capture the test's locals by reference, since they are still alive during the
    // click.
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<Intrastat_SelectSovaRange*>(QApplication::activeModalWidget());
        // The test goes on here, and fails later on the values that the answer would have set.
        if (!dialog) {
            qWarning("import dialog not shown");
            return;
        }
        answer(*dialog);
        // A dialog left open would keep its event loop running, and the click in the test would
        // never return.
        if (dialog->isVisible())
            dialog->reject();
    });
}

void confirmImport(Intrastat_SelectSovaRange& dialog, const QString& path, bool deleteAll = false)
{
    // The path goes in before the click, because click() does nothing on a disabled button.
    dialog.Text1(2)->setText(path);
    (deleteAll ? dialog.Option1() : dialog.Option2())->setChecked(true);
    dialog.cmdButtons(0)->click();
}

struct Window {
    explicit Window(TestEnvironment& env, const QStringList& stored = kStored) : env(env)
    {
        // The rows must be there before the main window is made: it loads the catalogue while
        // being constructed, and no test asks it to load again.
        storeCatalogue(env, stored);
        window = std::make_unique<Intrastat_Main>();
    }
    CatalogueTab& tab() { return *window->catalogueTab(); }
    UnboundGrid& grid() { return *tab().GridSavo(); }
    QString number() { return tab().txtNr()->text(); }
    QString description() { return tab().txtGoodsDescr()->toPlainText(); }
    void setRange(const QString& from, const QString& to)
    {
        // Boxes 4 and 5 hold the two ends of the range that the import dialog offers in Text1(0)
        // and Text1(1).
        window->settingsPage()->txtTabSettings(4)->setText(from);
        window->settingsPage()->txtTabSettings(5)->setText(to);
    }

    TestEnvironment& env;
    std::unique_ptr<Intrastat_Main> window;
};
}

// The slots depend on no order among themselves. readingRows() runs once for each row of
// readingRows_data().
class TestCatalogueTab : public QObject {
    Q_OBJECT
private slots:
    void readingRows_data();
    void readingRows();
    void emptyCatalogueReadsNoRows();
    void startUpShowsTheCatalogue();
    void rowChangeFillsTheBoxes();
    void enteringTheTabShowsTheCurrentRow();
    void emptyCatalogue();
    void importReReadsTheGrid();
    void importPresetsTheRangeAndDeletesAll();
    void cancelledImportChangesNothing();
    void secondImportOffersTheFirstPath();
    void failedImportLeavesTheTab();
    void descriptionTakesTheFreeWidth();
    void cutDescriptionShowsWholeInItsTooltip();
};

void TestCatalogueTab::readingRows_data()
{
    QTest::addColumn<QVariant>("start");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<int>("wanted");
    QTest::addColumn<QList<int>>("bookmarks");
    // An empty start means the end from which reading sets out: the first row forwards, the last
    // one backwards. Asking for 5 of 3 rows gives just the 3.
    QTest::newRow("from the start") << QVariant() << false << 5 << QList<int>{0, 1, 2};
    QTest::newRow("backwards from the end") << QVariant() << true << 2 << QList<int>{2, 1};
    // The start row itself is left out: after 0 comes 1, and before 2 come 1 and then 0, nearest
    // first.
    QTest::newRow("after a row") << QVariant(0) << false << 1 << QList<int>{1};
    QTest::newRow("before a row") << QVariant(2) << true << 5 << QList<int>{1, 0};
    QTest::newRow("after the last row") << QVariant(2) << false << 5 << QList<int>{};
    QTest::newRow("before the first row") << QVariant(0) << true << 5 << QList<int>{};
}

// Bookmark p is catalogue item p + 1, in both directions.
void TestCatalogueTab::readingRows()
{
    QFETCH(QVariant, start);
    QFETCH(bool, backwards);
    QFETCH(int, wanted);
    QFETCH(QList<int>, bookmarks);
    TestEnvironment env;
    // Stored before the engine starts, so that its catalogue holds these rows.
    storeCatalogue(env, kStored);
    startEngine();
    UnboundGrid grid;
    CatalogueRows::addColumns(grid, 100, 400);
    CatalogueRows rows;
    RowBuffer buffer(wanted, 2);
    // True even when nothing lies beyond the start row, as in the last two data rows; the row
    // count then tells that the end is reached. Only an empty catalogue gives false, see
    // emptyCatalogueReadsNoRows().
    QVERIFY(rows.read(grid, buffer, start, backwards));
    // The buffer starts with as many rows as were wanted and must end with those delivered, so 5
    // becomes 3, 2 or 0.
    QCOMPARE(buffer.RowCount(), bookmarks.size());
    for (int i = 0; i < bookmarks.size(); ++i) {
        QCOMPARE(buffer.Bookmark(i).toInt(), bookmarks[i]);
        QCOMPARE(buffer.Value(i, 0).toString(), kStored[bookmarks[i]]);
        QCOMPARE(buffer.Value(i, 1).toString(), QStringLiteral("Ware ") + kStored[bookmarks[i]]);
    }
}

void TestCatalogueTab::emptyCatalogueReadsNoRows()
{
    TestEnvironment env;
    startEngine();
    UnboundGrid grid;
    CatalogueRows::addColumns(grid, 100, 400);
    CatalogueRows rows;
    RowBuffer buffer(20, 2);
    // Unlike a start at the last row, an empty catalogue is answered with false.
    QVERIFY(!rows.read(grid, buffer, QVariant(), false));
    QCOMPARE(buffer.RowCount(), 0);
    QCOMPARE(grid.ColumnCaption(0), QStringLiteral("Nummer"));
    QCOMPARE(grid.ColumnName(1), QStringLiteral("Description"));
    QCOMPARE(grid.ColumnCaption(1), QStringLiteral("Bezeichnung"));
}

void TestCatalogueTab::startUpShowsTheCatalogue()
{
    TestEnvironment env;
    Window w(env);
    QCOMPARE(w.window->SSTab1()->widget(2), &w.tab());
    // The test starts no engine and no load of its own; constructing the window is enough to fill
    // the grid and select row 0.
    QCOMPARE(gridNumbers(w.grid()), kStored);
    QCOMPARE(w.grid().CellText(1, 2), QStringLiteral("Ware 03011000"));
    QCOMPARE(w.number(), QStringLiteral("01011000"));
    QCOMPARE(w.description(), QStringLiteral("Ware 01011000"));
    QCOMPARE(w.tab().cmdImportSavo()->text(), QStringLiteral("Importieren ..."));
    QCOMPARE(w.tab().cmdImportSavo()->toolTip(), QStringLiteral("Importieren der Savo-Daten aus Textdatei"));
    QVERIFY(w.tab().txtNr()->isReadOnly());
    QVERIFY(w.tab().txtGoodsDescr()->isReadOnly());
    QVERIFY(env.errors.reports.isEmpty());
}

void TestCatalogueTab::rowChangeFillsTheBoxes()
{
    TestEnvironment env;
    Window w(env);
    // Row 2, because row 0 is already shown after start-up and would prove no change.
    QVERIFY(w.grid().setBookmark(2));
    QCOMPARE(w.number(), QStringLiteral("03011000"));
    QCOMPARE(w.description(), QStringLiteral("Ware 03011000"));
    // Another column of the same row keeps showing that row.
    w.grid().setCurrentIndex(w.grid().model()->index(2, 1));
    QCOMPARE(w.grid().Col(), 1);
    QCOMPARE(w.number(), QStringLiteral("03011000"));
    QCOMPARE(w.description(), QStringLiteral("Ware 03011000"));
}

void TestCatalogueTab::enteringTheTabShowsTheCurrentRow()
{
    TestEnvironment env;
    Window w(env);
    // Focus moves only in an active window and to a visible widget, hence the window is shown and
    // its tab chosen first.
    QVERIFY(UiFixtures::showActive(*w.window));
    w.window->SSTab1()->setTab(2);
    // The focus must be elsewhere before, or setFocus() on the grid would change nothing. With the
    // boxes cleared, their text can only come from the grid gaining the focus.
    w.tab().cmdImportSavo()->setFocus();
    w.tab().txtNr()->clear();
    w.tab().txtGoodsDescr()->clear();
    w.grid().setFocus();
    QCOMPARE(w.number(), QStringLiteral("01011000"));
    QCOMPARE(w.description(), QStringLiteral("Ware 01011000"));
    w.window->settingsPage()->setBlnSettingsChanged(false);
}

void TestCatalogueTab::emptyCatalogue()
{
    TestEnvironment env;
    // With no row there is nothing to show: the boxes must stay empty and no error may be
    // reported.
    Window w(env, {});
    QCOMPARE(w.grid().Rows(), 0);
    QCOMPARE(w.number(), QString());
    QCOMPARE(w.description(), QString());
    QVERIFY(env.errors.reports.isEmpty());
}

void TestCatalogueTab::importReReadsTheGrid()
{
    TestEnvironment env;
    Window w(env);
    // Moves off the first row, so that the check for row 0 below shows that the import resets the
    // selection.
    QVERIFY(w.grid().setBookmark(2));
    w.setRange(QString(), QString());
    const QString path = writeListFile(env, QStringLiteral("sova.txt"),
                                       {QStringLiteral("00011000"), QStringLiteral("04011000")});
    // Neither an empty range nor a real one, so a dialog that never opened cannot pass the check.
    QString rangeShown = QStringLiteral("unset");
    whenImportDialogOpens([&](Intrastat_SelectSovaRange& dialog) {
        rangeShown = dialog.Text1(0)->text() + QLatin1Char('-') + dialog.Text1(1)->text();
        confirmImport(dialog, path);
    });
    w.tab().cmdImportSavo()->click();
    // Empty settings boxes give an empty range: every number of the file comes
    // in, and every stored number is replaced.
    QCOMPARE(rangeShown, QStringLiteral("-"));
    // All three stored numbers are gone although deleteAll was not chosen, because the open range
    // covers them too.
    QCOMPARE(gridNumbers(w.grid()), QStringList({"00011000", "04011000"}));
    QCOMPARE(w.grid().Row(), 0);
    QCOMPARE(w.number(), QStringLiteral("00011000"));
    QCOMPARE(w.description(), QStringLiteral("Neu 00011000"));
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].text,
             QStringLiteral("Es wurden 2 Datensätze für die Aussenhandelsstatistik eingelesen."));
    // The path is kept globally, beyond the life of the dialog.
    QCOMPARE(Global::gDlgFileName, path);
    QVERIFY(env.errors.reports.isEmpty());
}

void TestCatalogueTab::importPresetsTheRangeAndDeletesAll()
{
    TestEnvironment env;
    Window w(env);
    // Of the file's numbers only 02500000 lies inside: 01500000 is below the range and 05000000
    // above it.
    w.setRange(QStringLiteral("02000000"), QStringLiteral("02999999"));
    const QString path = writeListFile(env, QStringLiteral("sova.txt"),
                                       {QStringLiteral("01500000"), QStringLiteral("02500000"),
                                        QStringLiteral("05000000")});
    QString rangeShown;
    whenImportDialogOpens([&](Intrastat_SelectSovaRange& dialog) {
        rangeShown = dialog.Text1(0)->text() + QLatin1Char('-') + dialog.Text1(1)->text();
        confirmImport(dialog, path, true);
    });
    w.tab().cmdImportSavo()->click();
    QCOMPARE(rangeShown, QStringLiteral("02000000-02999999"));
    QVERIFY(Global::gDlgDeleteAll);
    // The range limits what is read, not what is deleted: 01011000 and 03011000 lie outside it and
    // are gone as well.
    QCOMPARE(tableNumbers(env), QStringList{QStringLiteral("02500000")});
    QCOMPARE(gridNumbers(w.grid()), QStringList{QStringLiteral("02500000")});
    QCOMPARE(w.number(), QStringLiteral("02500000"));
}

void TestCatalogueTab::cancelledImportChangesNothing()
{
    TestEnvironment env;
    Window w(env);
    QVERIFY(w.grid().setBookmark(1));
    const QString path = writeListFile(env, QStringLiteral("sova.txt"), {QStringLiteral("04011000")});
    // Two ways out, first the cancel button and then closing the window. The path is filled in
    // both times, so only the way of leaving keeps the import from running.
    whenImportDialogOpens([&](Intrastat_SelectSovaRange& dialog) {
        dialog.Text1(2)->setText(path);
        dialog.cmdButtons(1)->click();
    });
    w.tab().cmdImportSavo()->click();
    whenImportDialogOpens([&](Intrastat_SelectSovaRange& dialog) {
        dialog.Text1(2)->setText(path);
        dialog.close();
    });
    w.tab().cmdImportSavo()->click();
    QCOMPARE(Global::gDlgResult, qint16(0));
    QCOMPARE(tableNumbers(env), kStored);
    // The selected row survives too, which would not hold if the grid had been read again.
    QCOMPARE(w.grid().Row(), 1);
    QCOMPARE(w.number(), QStringLiteral("02011000"));
    QVERIFY(env.messages.shown.isEmpty());
    QVERIFY(env.errors.reports.isEmpty());
}

void TestCatalogueTab::secondImportOffersTheFirstPath()
{
    TestEnvironment env;
    Window w(env);
    const QString path = writeListFile(env, QStringLiteral("sova.txt"), {QStringLiteral("04011000")});
    // This import has to go through, as the path it used is what the second dialog offers.
    whenImportDialogOpens([&](Intrastat_SelectSovaRange& dialog) { confirmImport(dialog, path); });
    w.tab().cmdImportSavo()->click();
    QString offered;
    bool importEnabled = false;
    whenImportDialogOpens([&](Intrastat_SelectSovaRange& dialog) {
        offered = dialog.Text1(2)->text();
        // The offered path alone must enable the import, without any typing. The values are taken
        // before the click that closes the dialog.
        importEnabled = dialog.cmdButtons(0)->isEnabled();
        dialog.cmdButtons(1)->click();
    });
    w.tab().cmdImportSavo()->click();
    QCOMPARE(offered, path);
    QVERIFY(importEnabled);
}

void TestCatalogueTab::failedImportLeavesTheTab()
{
    TestEnvironment env;
    Window w(env);
    QVERIFY(w.grid().setBookmark(2));
    const QString path = env.path(QStringLiteral("kurz.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // 16 characters instead of 276, so the structure check must turn the file down.
    file.write("01011000 zu kurz\r\n");
    // Closed here so that the text is on disk when the import opens the file.
    file.close();
    // Asks for deletion of all rows on purpose: the table must still hold its three numbers after
    // the failure.
    whenImportDialogOpens([&](Intrastat_SelectSovaRange& dialog) { confirmImport(dialog, path, true); });
    w.tab().cmdImportSavo()->click();
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].title, QStringLiteral("Falsche Dateistruktur, Import wird abgebrochen!"));
    QCOMPARE(tableNumbers(env), kStored);
    QCOMPARE(gridNumbers(w.grid()), kStored);
    QCOMPARE(w.grid().Row(), 2);
    QCOMPARE(w.number(), QStringLiteral("03011000"));
}

// At the smallest start size and wider, no room stays empty beside the description.
void TestCatalogueTab::descriptionTakesTheFreeWidth()
{
    TestEnvironment env;
    Window w(env);
    w.window->SSTab1()->setTab(2);
    QVERIFY(UiFixtures::showActive(*w.window));
    UnboundGrid& grid = w.grid();
    // Goes back to 1000 at the end, since a column that grows with the window might still fail to
    // shrink with it.
    for (const int width : {1000, 1280, 1000}) {
        w.window->resize(width, 576);
        // The right edge of the last column must meet that of the viewport. The layout follows the
        // resize through the event loop, so the comparison is retried for a while.
        QTRY_COMPARE(grid.columnViewportPosition(1) + grid.columnWidth(1), grid.viewport()->width());
        // Compared in pixels on this screen: 15610 hundredths are 156.1 mm.
        QVERIFY(grid.columnWidth(1) > ScreenUnits::fromHundredthsOfMillimetre(grid, 15610));
    }
}

void TestCatalogueTab::cutDescriptionShowsWholeInItsTooltip()
{
    TestEnvironment env;
    // Stored before the Window, which adds the three of kStored and then loads all four. 87032290
    // sorts last and becomes row 3.
    storeDescribed(env, QStringLiteral("87032290"), kLongDescription);
    Window w(env);
    w.window->SSTab1()->setTab(2);
    w.window->resize(1000, 576);
    QVERIFY(UiFixtures::showActive(*w.window));
    UnboundGrid& grid = w.grid();
    // The cell keeps the full text even where the column cuts it. Mind the order: CellText() takes
    // column and row, cellToolTip() row and column.
    QCOMPARE(grid.CellText(1, 3), kLongDescription);
    QCOMPARE(UiFixtures::cellToolTip(grid, 3, 1), kLongDescription);
    // Texts shown whole need none.
    QCOMPARE(UiFixtures::cellToolTip(grid, 3, 0), QString());
    QCOMPARE(UiFixtures::cellToolTip(grid, 0, 1), QString());
}

// The class with Q_OBJECT is declared in a .cpp, so the moc output has to be included below it;
// without it the program does not link.
QTEST_MAIN(TestCatalogueTab)
#include "tst_CatalogueTab.moc"
