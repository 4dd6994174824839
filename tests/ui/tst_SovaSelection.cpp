/*
 * Exercises a modal dialog for picking a goods number: what it hands back through the Global::gDlg
 * variables, and how it keeps its placement in the settings store. A test sets up its
 * TestEnvironment before it constructs the picker, because the constructor already clears the
 * result and applies the stored placement. Except where a failed read is wanted, prepare() first
 * fills the catalogue and plants old dialog values, so that untouched and overwritten values can
 * be told apart. The placement is written on closing, so tests of it close one picker and then
 * construct a second on the same environment.
 */
#include "CatalogueFixtures.h"
#include "Global.h"
#include "ScreenUnits.h"
#include "SovaSelection.h"
#include "TestEnvironment.h"
#include "UiFixtures.h"
#include "UnboundGrid.h"

#include <QAction>
#include <QToolBar>
#include <QtTest>

using namespace CatalogueFixtures;

namespace {
const QString kPrefix = QStringLiteral("IntraStat/SovaSelection/");
// The order matters: pixelsStoredEarlierAreNotRestored pairs these keys with its values by index,
// so "w" must stay third to receive 780.
const QStringList kKeys = {"x", "y", "w", "h", "c0", "c1", "s"};

// Leaves the globals as an earlier, accepted dialog would. A result of 0 seen later must then come
// from the picker, and a "vorher" text still there shows that the picker did not write the value.
void prepare(TestEnvironment& env, const QStringList& numbers)
{
    storeCatalogue(env, numbers);
    startEngine();
    Global::gDlgResult = 1;
    Global::gDlgValue1 = QStringLiteral("vorher 1");
    Global::gDlgValue2 = QStringLiteral("vorher 2");
}

void store(TestEnvironment& env, const QString& key, int value)
{
    env.settings.values.insert(kPrefix + key, QString::number(value));
}

// An absent key reads as 0, since "unset" is no number and toInt() then returns 0. Where presence
// itself counts, cancelKeepsTheValues asks contains() instead.
int stored(TestEnvironment& env, const QString& key)
{
    return env.settings.values.value(kPrefix + key, QStringLiteral("unset")).toInt();
}

// The picker must be shown and the row laid out, as the click point comes from the cell's
// rectangle. That rectangle is in viewport coordinates, so the event goes to the viewport and not
// to the grid itself.
void doubleClickRow(SovaSelection& picker, int row)
{
    UnboundGrid& grid = *picker.GridSavo();
    const QPoint cell = grid.visualRect(grid.model()->index(row, 0)).center();
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell);
}
}

class TestSovaSelection : public QObject {
    Q_OBJECT
private slots:
    void takesOverTheCurrentRow();
    void doubleClickTakesOver();
    void cancelKeepsTheValues_data();
    void cancelKeepsTheValues();
    void emptyCatalogueTakesNothing();
    void shownModally();
    void firstUseKeepsTheDesign();
    void placementIsKeptInTheSettingsStore();
    void pixelsStoredEarlierAreNotRestored();
    void closedMaximisedOpensMaximised();
    void neverOpensMinimised();
    void failedReadShowsNoRows();
    void resizeFitsTheGridUnderTheToolbar();
    void keysTakeOverOrCancel_data();
    void keysTakeOverOrCancel();
    void cutDescriptionShowsWholeInItsTooltip();
};

void TestSovaSelection::takesOverTheCurrentRow()
{
    TestEnvironment env;
    prepare(env, {QStringLiteral("87032110"), QStringLiteral("87032190"), QStringLiteral("87033390")});
    SovaSelection picker;
    QCOMPARE(picker.windowTitle(), QStringLiteral("Auswahl einer Warennummer"));
    // Construction alone resets the 1 planted by prepare(), so a caller never mistakes an earlier
    // result for this dialog's.
    QCOMPARE(Global::gDlgResult, qint16(0));
    QVERIFY(UiFixtures::showActive(picker));
    QCOMPARE(picker.GridSavo()->Rows(), 3);
    // Bookmarks count from 0 here, so 1 is the middle number, 87032190. A picker that took the
    // first or the last row regardless would fail the checks below.
    QVERIFY(picker.GridSavo()->setBookmark(1));
    QAction* ok = picker.Toolbar1Button(QStringLiteral("OK"));
    QVERIFY(ok);
    QCOMPARE(ok->text(), QStringLiteral("Übernehmen"));
    ok->trigger();
    QVERIFY(!picker.isVisible());
    QCOMPARE(picker.result(), int(QDialog::Accepted));
    QCOMPARE(Global::gDlgResult, qint16(1));
    QCOMPARE(Global::gDlgValue1, QStringLiteral("87032190"));
    QCOMPARE(Global::gDlgValue2, QStringLiteral("Ware 87032190"));
    QVERIFY(env.errors.reports.isEmpty());
}

void TestSovaSelection::doubleClickTakesOver()
{
    TestEnvironment env;
    prepare(env, {QStringLiteral("87032110"), QStringLiteral("87032190"), QStringLiteral("87033390")});
    SovaSelection picker;
    QVERIFY(UiFixtures::showActive(picker));
    // No row is made current beforehand; the double click has to select row 2, the third number,
    // and take it over in one go.
    doubleClickRow(picker, 2);
    QCOMPARE(Global::gDlgResult, qint16(1));
    QCOMPARE(Global::gDlgValue1, QStringLiteral("87033390"));
    QCOMPARE(Global::gDlgValue2, QStringLiteral("Ware 87033390"));
    QVERIFY(!picker.isVisible());
}

void TestSovaSelection::cancelKeepsTheValues_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Abbruch") << false;
    QTest::newRow("close box") << true;
}

void TestSovaSelection::cancelKeepsTheValues()
{
    QFETCH(bool, closeBox);
    TestEnvironment env;
    prepare(env, {QStringLiteral("87032110")});
    SovaSelection picker;
    QVERIFY(UiFixtures::showActive(picker));
    if (closeBox) {
        // Closing the window runs through another path than the toolbar action, yet both must end
        // with result 0 and the two old values untouched.
        picker.close();
    } else {
        QAction* cancel = picker.Toolbar1Button(QStringLiteral("CANCEL"));
        QCOMPARE(cancel->text(), QStringLiteral("Abbruch"));
        cancel->trigger();
    }
    QVERIFY(!picker.isVisible());
    QCOMPARE(Global::gDlgResult, qint16(0));
    QCOMPARE(Global::gDlgValue1, QStringLiteral("vorher 1"));
    QCOMPARE(Global::gDlgValue2, QStringLiteral("vorher 2"));
    // The placement is kept however the picker is closed.
    for (const QString& key : kKeys)
        QVERIFY2(env.settings.values.contains(kPrefix + key), qPrintable(key));
}

void TestSovaSelection::emptyCatalogueTakesNothing()
{
    TestEnvironment env;
    prepare(env, {});
    SovaSelection picker;
    QVERIFY(UiFixtures::showActive(picker));
    QCOMPARE(picker.GridSavo()->Rows(), 0);
    // With no current row, OK must neither close the picker nor write a value; the result stays at
    // the 0 set by the constructor.
    picker.Toolbar1Button(QStringLiteral("OK"))->trigger();
    // There is no row whose rectangle could give a click point, so a fixed point in the empty
    // viewport is used.
    QTest::mouseDClick(picker.GridSavo()->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(picker.isVisible());
    QCOMPARE(Global::gDlgResult, qint16(0));
    QCOMPARE(Global::gDlgValue1, QStringLiteral("vorher 1"));
    QVERIFY(env.errors.reports.isEmpty());
    picker.close();
}

void TestSovaSelection::shownModally()
{
    TestEnvironment env;
    prepare(env, {QStringLiteral("87032110"), QStringLiteral("87032190")});
    QWidget owner;
    SovaSelection picker(&owner);
    bool modal = false;
    // exec() does not return until the picker closes, so the steps are queued first and run inside
    // its event loop. The modal state is noted in a variable and checked after exec(), because
    // QVERIFY in here would leave only the lambda.
    QTimer::singleShot(0, [&] {
        modal = QApplication::activeModalWidget() == &picker;
        picker.GridSavo()->MoveLast();
        picker.Toolbar1Button(QStringLiteral("OK"))->trigger();
        // If OK did not close the picker, exec() would never return; rejecting it turns a hang
        // into a failed comparison.
        if (picker.isVisible())
            picker.reject();
    });
    QCOMPARE(picker.exec(), int(QDialog::Accepted));
    QVERIFY(modal);
    QCOMPARE(Global::gDlgValue1, QStringLiteral("87032190"));
}

void TestSovaSelection::firstUseKeepsTheDesign()
{
    TestEnvironment env;
    prepare(env, {QStringLiteral("87032110")});
    SovaSelection picker;
    QCOMPARE(picker.size(), QSize(780, 460));
    QCOMPARE(picker.windowState(), Qt::WindowNoState);
    // A twip is 1/1440 inch, so at 96 dpi, with 15 twips to the pixel, 1773 twips are about 118
    // pixels.
    QCOMPARE(picker.GridSavo()->columnWidth(0), ScreenUnits::fromTwips(picker, 1773));
    // Qt sets WA_Moved once a widget has been given a position. Unset, it shows that the picker
    // left the placing to the window system.
    QVERIFY(!picker.testAttribute(Qt::WA_Moved));
    QVERIFY(env.errors.reports.isEmpty());
}

// Position, size and column widths are kept in twips, as the other components sharing the store read them.
void TestSovaSelection::placementIsKeptInTheSettingsStore()
{
    TestEnvironment env;
    prepare(env, {QStringLiteral("87032110")});
    const QWidget units;
    // At 96 dpi a width of 600 pixels becomes 9000 twips. Converting through ScreenUnits keeps the
    // test valid at other resolutions.
    const auto twips = [&](int pixels) { return ScreenUnits::toTwips(units, pixels); };
    store(env, QStringLiteral("x"), twips(40));
    store(env, QStringLiteral("y"), twips(50));
    store(env, QStringLiteral("w"), twips(600));
    store(env, QStringLiteral("h"), twips(400));
    store(env, QStringLiteral("c0"), twips(90));
    store(env, QStringLiteral("c1"), twips(300));
    store(env, QStringLiteral("s"), 0);
    {
        // The inner scope destroys this picker before the next one is constructed, so the second
        // can take its placement only from the store. The first checks run before showing, as the
        // constructor has restored everything by then.
        SovaSelection picker;
        QCOMPARE(picker.pos(), QPoint(40, 50));
        QCOMPARE(picker.size(), QSize(600, 400));
        QCOMPARE(picker.GridSavo()->columnWidth(0), 90);
        QCOMPARE(picker.GridSavo()->columnWidth(1), 300);
        QVERIFY(UiFixtures::showActive(picker));
        picker.resize(650, 420);
        picker.GridSavo()->setColumnWidth(0, 120);
        picker.close();
        QCOMPARE(stored(env, QStringLiteral("w")), twips(650));
        QCOMPARE(stored(env, QStringLiteral("h")), twips(420));
        // Compared with the actual position and not with 40 and 50, since a window manager may
        // shift a window when it is shown. The width of column 1 is likewise read from the grid,
        // because resizing the picker refits that column.
        QCOMPARE(stored(env, QStringLiteral("x")), twips(picker.pos().x()));
        QCOMPARE(stored(env, QStringLiteral("y")), twips(picker.pos().y()));
        QCOMPARE(stored(env, QStringLiteral("c0")), twips(120));
        QCOMPARE(stored(env, QStringLiteral("c1")), twips(picker.GridSavo()->columnWidth(1)));
        QCOMPARE(stored(env, QStringLiteral("s")), 0);
    }
    SovaSelection again;
    QCOMPARE(again.size(), QSize(650, 420));
    QCOMPARE(again.GridSavo()->columnWidth(0), 120);
    QVERIFY(env.errors.reports.isEmpty());
}

// Earlier versions stored pixels; read as twips they give a window too small to use, so the
// picker opens as designed once and stores twips when it closes.
void TestSovaSelection::pixelsStoredEarlierAreNotRestored()
{
    TestEnvironment env;
    prepare(env, {QStringLiteral("87032110")});
    // Read as twips at 96 dpi, 780 by 460 would be a window of 52 by about 31 pixels.
    const QList<int> pixels = {40, 50, 780, 460, 118, 629, 0};
    for (int i = 0; i < pixels.size(); ++i)
        store(env, kKeys[i], pixels[i]);
    {
        SovaSelection picker;
        QCOMPARE(picker.size(), QSize(780, 460));
        QVERIFY(!picker.testAttribute(Qt::WA_Moved));
        QCOMPARE(picker.GridSavo()->columnWidth(0), ScreenUnits::fromTwips(picker, 1773));
        QVERIFY(UiFixtures::showActive(picker));
        picker.close();
        // Closing replaces the old numbers: at 96 dpi 780 pixels are now stored as 11700, which
        // the next picker can restore.
        QCOMPARE(stored(env, QStringLiteral("w")), ScreenUnits::toTwips(picker, 780));
        QCOMPARE(stored(env, QStringLiteral("c0")), ScreenUnits::toTwips(picker, picker.GridSavo()->columnWidth(0)));
    }
    SovaSelection again;
    QCOMPARE(again.size(), QSize(780, 460));
    QCOMPARE(again.GridSavo()->columnWidth(0), ScreenUnits::fromTwips(again, 1773));
    QVERIFY(env.errors.reports.isEmpty());
}

void TestSovaSelection::closedMaximisedOpensMaximised()
{
    TestEnvironment env;
    prepare(env, {QStringLiteral("87032110")});
    {
        SovaSelection picker;
        picker.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        picker.close();
        // The stored state is 0 for normal, 1 for minimised and 2 for maximised.
        QCOMPARE(stored(env, QStringLiteral("s")), 2);
    }
    SovaSelection picker;
    QVERIFY(picker.windowState() & Qt::WindowMaximized);
    // Position and size behind it stay as designed.
    QVERIFY(!picker.testAttribute(Qt::WA_Moved));
    // Leaving the maximised state uncovers the normal size, which must be the designed one and not
    // the screen-filling size at closing.
    picker.setWindowState(Qt::WindowNoState);
    QCOMPARE(picker.size(), QSize(780, 460));
}

// Opened minimised, the modal picker would block its owner while showing nothing.
void TestSovaSelection::neverOpensMinimised()
{
    TestEnvironment env;
    prepare(env, {QStringLiteral("87032110")});
    // These go in without conversion and without the other placement keys: 300 twips are 20 pixels
    // at 96 dpi. Neither they nor the minimised state may be taken over.
    store(env, QStringLiteral("x"), 40);
    store(env, QStringLiteral("w"), 300);
    store(env, QStringLiteral("s"), 1);
    SovaSelection picker;
    QCOMPARE(picker.windowState(), Qt::WindowNoState);
    QCOMPARE(picker.size(), QSize(780, 460));
    QVERIFY(!picker.testAttribute(Qt::WA_Moved));
}

void TestSovaSelection::failedReadShowsNoRows()
{
    // prepare() is left out on purpose here, so no catalogue is stored and no engine started. The
    // picker must still open, with an empty grid and the failure reported under the reading
    // procedure's name.
    TestEnvironment env;
    SovaSelection picker;
    QVERIFY(UiFixtures::showActive(picker));
    QCOMPARE(picker.GridSavo()->Rows(), 0);
    QVERIFY(!env.errors.reports.isEmpty());
    QCOMPARE(env.errors.reports[0].MODULNAME, QStringLiteral("SovaSelection"));
    QCOMPARE(env.errors.reports[0].ProcedurName, QStringLiteral("GridSavo_UnboundReadData"));
    picker.close();
}

void TestSovaSelection::resizeFitsTheGridUnderTheToolbar()
{
    TestEnvironment env;
    prepare(env, {QStringLiteral("87032110")});
    SovaSelection picker;
    QVERIFY(UiFixtures::showActive(picker));
    picker.resize(700, 500);
    // The layout may follow the resize only after events are processed, so the width is polled.
    QTRY_COMPARE(picker.GridSavo()->width(), 700);
    UnboundGrid& grid = *picker.GridSavo();
    const int top = picker.Toolbar1()->height() + ScreenUnits::fromTwips(picker, 60);
    QCOMPARE(grid.y(), top);
    QCOMPARE(grid.height(), 500 - top);
    // Column 1 takes what column 0 leaves, less 500 twips. At 96 dpi, with column 0 at 118 pixels,
    // that is about 700 - 33 - 118 = 549.
    QCOMPARE(grid.columnWidth(1), 700 - ScreenUnits::fromTwips(picker, 500) - grid.columnWidth(0));
    // A window lower than its toolbar leaves the grid where it was.
    const QRect before = grid.geometry();
    // Without this the window's minimum size would stop the resize to 5 pixels. At that height the
    // space under the toolbar is negative, so there is no valid height to give the grid.
    picker.setMinimumSize(0, 0);
    picker.resize(700, 5);
    QTRY_COMPARE(picker.height(), 5);
    QCOMPARE(grid.geometry(), before);
    QVERIFY(env.errors.reports.isEmpty());
    picker.close();
}

void TestSovaSelection::keysTakeOverOrCancel_data()
{
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("value1");
    const QStringList three = {QStringLiteral("87032110"), QStringLiteral("87032190"), QStringLiteral("87033390")};
    QTest::newRow("Return") << three << int(Qt::Key_Return) << 1 << QStringLiteral("87033390");
    QTest::newRow("Enter") << three << int(Qt::Key_Enter) << 1 << QStringLiteral("87033390");
    QTest::newRow("Escape") << three << int(Qt::Key_Escape) << 0 << QStringLiteral("vorher 1");
    // -1 stands for a picker that is still open after the key; 1 and 0 are the dialog results of
    // taking over and cancelling.
    QTest::newRow("Return, empty catalogue") << QStringList() << int(Qt::Key_Return) << -1
                                             << QStringLiteral("vorher 1");
}

// Down, Down and the key, all to the control that has the focus, as a user without a mouse does.
void TestSovaSelection::keysTakeOverOrCancel()
{
    QFETCH(QStringList, numbers);
    QFETCH(int, key);
    QFETCH(int, result);
    QFETCH(QString, value1);
    TestEnvironment env;
    prepare(env, numbers);
    QWidget owner;
    SovaSelection picker(&owner);
    bool stillOpen = false;
    QWidget* focus = nullptr;
    QTimer::singleShot(0, [&] {
        picker.activateWindow();
        // If the window never becomes active, the picker is rejected so that exec() returns, and
        // the null focus fails the comparison with the grid.
        if (!QTest::qWaitForWindowActive(&picker) || !(focus = QApplication::focusWidget())) {
            picker.reject();
            return;
        }
        // From the first of three rows, two steps down reach 87033390, the value expected for
        // Return and Enter. The focus is looked up again for each key, so a key that moved it away
        // would be noticed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        stillOpen = picker.isVisible();
        if (stillOpen)
            picker.reject();
    });
    picker.exec();
    QCOMPARE(focus, picker.GridSavo());
    QCOMPARE(stillOpen, result < 0);
    // For the row with -1 the expected global is 0, since qMax(-1, 0) is 0: nothing was taken
    // over.
    QCOMPARE(Global::gDlgResult, qint16(qMax(result, 0)));
    QCOMPARE(Global::gDlgValue1, value1);
    QVERIFY(env.errors.reports.isEmpty());
}

// New or used and the capacity stand at the end of the list file's descriptions.
void TestSovaSelection::cutDescriptionShowsWholeInItsTooltip()
{
    TestEnvironment env;
    const QString used = QStringLiteral(
        "Personenkraftwagen und andere Kraftfahrzeuge, hauptsächlich zur Personenbeförderung gebaut, nur mit "
        "Hubkolbenverbrennungsmotor mit Fremdzündung, Hubraum <= 1 000 cm³, gebraucht");
    // Stored before the shorter entry, yet expected in the second row, after 87032110.
    storeDescribed(env, QStringLiteral("87032190"), used);
    prepare(env, {QStringLiteral("87032110")});
    SovaSelection picker;
    QVERIFY(UiFixtures::showActive(picker));
    UnboundGrid& grid = *picker.GridSavo();
    QCOMPARE(grid.CellText(1, 1), used);
    QCOMPARE(UiFixtures::cellToolTip(grid, 1, 1), used);
    // The number beside the long text and the short description in the other row are not cut, so
    // they give no tooltip.
    QCOMPARE(UiFixtures::cellToolTip(grid, 0, 1), QString());
    QCOMPARE(UiFixtures::cellToolTip(grid, 1, 0), QString());
    picker.close();
}

QTEST_MAIN(TestSovaSelection)
#include "tst_SovaSelection.moc"
