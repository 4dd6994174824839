/*
 * Opens the real window on a test database and checks the detail panels that show a grid's current
 * line. Panels pair up: panel / 2 gives the outer tab (open or submitted) and panel % 2 the
 * sub-tab (sale or purchase), so panel 3 is the submitted purchase. DetailPanels::fieldsOf
 * translates a panel into the indexes of its controls, and the helpers here read contents, looks
 * and focus order through those indexes. A test adds its lines before it opens the window, then
 * compares what the panel shows with the line's values.
 */
#include "ActiveControl.h"
#include "CatalogueTab.h"
#include "CodeTables.h"
#include "DataCombo.h"
#include "DeclarationGrids.h"
#include "DetailPanels.h"
#include "FormattedNumberEdit.h"
#include "Intrastat_Main.h"
#include "NullableDateEdit.h"
#include "LineEditing.h"
#include "StatusPictures.h"
#include "TabControl.h"
#include "TestEnvironment.h"
#include "TextBox.h"
#include "UiFixtures.h"
#include "UnboundGrid.h"
#include "WorkspaceFixture.h"

#include <QFrame>
#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <algorithm>
#include <limits>

using namespace WorkspaceFixture;

namespace {
// The shown values of a panel, in the order of its fields.
QStringList shown(Intrastat_Main& window, int panel)
{
    // The list has 14 entries in a fixed order, and kCleared and the expected lists in the tests
    // follow it position by position. A field added here has to be added to them at the same
    // place.
    const DetailPanels& panels = window.detailPanels();
    const DetailPanels::Fields f = DetailPanels::fieldsOf(panel);
    // Reads the combo's value rather than its display text, so the expected lists hold codes such
    // as "FR" and not the text the user sees.
    const auto combo = [&](int index) { return panels.cboMldgDetail(index)->Value(); };
    // Gives the bare number: a weight displayed as "980 kg" comes back as "980".
    const auto number = [&](int index) { return QString::number(panels.tdbMldgDetail(index)->Value()); };
    return {panels.txtMldgDetail(f.SovaArticle)->text(), combo(f.Country), combo(f.Region), combo(f.TransType),
            panels.txtMldgDetail(f.SovaNumber)->text(), number(f.Weight), number(f.Invoice), number(f.Statistic),
            panels.txtMldgDetail(f.Amount)->text(), panels.txtMldgDetail(f.DescrIntern)->text(),
            panels.txtMldgDetail(f.ClientDesc)->text(),
            panels.tdbDateMldgDetail(f.DateOfDeal)->Value().toDate().toString(Qt::ISODate), combo(f.TransportType),
            combo(f.TransactType)};
}

// Controls of one array share an object name, so the index is appended to tell them apart:
// cboMldgDetail with index 6 becomes "cboMldgDetail6". A negative index means no array and leaves
// the name bare; without a control the result is empty.
QString controlName(const QWidget* control)
{
    // With the focus nowhere, a tab walk then records an empty name, which shows up in the
    // comparison instead of crashing the test.
    if (!control)
        return {};
    const int index = ActiveControl::index(control);
    return control->objectName() + (index >= 0 ? QString::number(index) : QString());
}

// The controls that Tab (or Shift+Tab) visits from the focused one on, that one first.
QStringList tabWalk(const QWidget& window, int steps, bool backwards)
{
    // The name is noted before the key is pressed, so the list starts with the control focused at
    // the call, and the focus ends one control beyond the last name listed.
    QStringList names;
    for (int step = 0; step < steps; ++step) {
        names << controlName(ActiveControl::of(&window));
        // The key goes to the widget that really holds the focus, which may be a part inside the
        // control that ActiveControl names.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
    }
    return names;
}

// The box whose background shows an input's look: a combo for its edit field.
const QWidget* lookOf(const QWidget* input)
{
    // Comparing with lineEdit() matters: another line edit that merely sits inside a combo is
    // judged by its own palette. A widget without a parent falls through to itself, since the cast
    // of null gives null.
    const auto* combo = qobject_cast<const QComboBox*>(input->parentWidget());
    return combo && combo->lineEdit() == input ? combo : input;
}

// Compared in the active colours: a disabled box looks disabled, whatever it holds.
bool looksReadOnly(const QWidget* input)
{
    // Read-only is recognised by the background (Base) having the same colour as button faces. A
    // combo may be passed as well as its edit field, as both end at the combo's palette.
    const QPalette palette = lookOf(input)->palette();
    return palette.color(QPalette::Active, QPalette::Base) == palette.color(QPalette::Active, QPalette::Button);
}

// The colour drawn inside the box, away from its text.
QColor drawnBackground(QWidget* box)
{
    // A scroll area paints its contents on its viewport, so that is what is grabbed. The pixel
    // lies four in from the bottom right corner, clear of the frame and of text that starts at the
    // left.
    auto* area = qobject_cast<QAbstractScrollArea*>(box);
    QWidget* surface = area ? area->viewport() : box;
    return surface->grab().toImage().pixelColor(surface->width() - 4, surface->height() - 4);
}

// What shown() gives for a panel without a line. Most combos fall back to the value 0, but the
// last one, the transaction type, becomes empty text; numbers become 0, and a null date turns into
// an empty string.
const QStringList kCleared = {"", "0", "0", "0", "", "0", "0", "0", "", "", "", "", "0", ""};
}

// Each test creates its TestEnvironment before the window, so the window is destroyed first and
// the environment still exists while it shuts down.
class TestDetailPanels : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before every test function and data row, hence before a window exists. The
    // expected texts, such as "7.500,00 €", are in German notation.
    void init() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void panelShowsTheCurrentLine();
    void submittedPanelShowsTheExportsLine();
    void emptyOpenGridClearsOnlyItsOwnPanel();
    void refreshKeepsFlagsAndIgnoresOtherGrids();
    void layout();
    void submittedPanelsLookAndStayReadOnly();
    void everyReadOnlyInputLooksReadOnly();
    void textsWholeAtTheSmallestStartSize();
    void tabOrderFollowsThePanelRows_data();
    void tabOrderFollowsThePanelRows();
};

// Two purchases that differ in nearly every shown field, so a field that kept the first line's
// value after the row change would be noticed. Only the article text and its number are the same
// in both.
void TestDetailPanels::panelShowsTheCurrentLine()
{
    TestEnvironment env;
    EngineFixture::Line first;
    first.amount = QStringLiteral("2");
    addLine(env, Purchase, QStringLiteral("Golf"), first);
    EngineFixture::Line second;
    second.country = QStringLiteral("AT");
    second.region = QStringLiteral("05");
    second.weight = 980;
    // An invoice of 0 beside a statistical value of 7500 shows that a real zero is displayed and
    // that neither amount is filled from the other.
    second.invoice = 0;
    second.statistic = 7500;
    second.date = QDate(2004, 6, 30);
    second.transType = 12;
    second.transport = 1;
    second.procedure = QStringLiteral("42000");
    addLine(env, Purchase, QStringLiteral("Polo"), second);
    auto window = openWindow();
    DetailPanels& panels = window->detailPanels();

    // Apart from the quantity 2 and the name Golf, these values are the defaults of
    // EngineFixture::Line. The later tests that expect FR, 09 and 1250 rely on the same defaults.
    QCOMPARE(shown(*window, 1), (QStringList{"Pkw", "FR", "09", "11", "87032319", "1250", "18000", "18000", "2",
                                             "Golf", "Kunde Golf", "2004-06-15", "3", "10000"}));
    // The edit frame is enabled because the grid has a current line; over an empty grid it is
    // disabled.
    QVERIFY(panels.editFrame(1)->isEnabled());
    // Indexes count separately for each kind of control, so text box 5 and combo 5 are different
    // inputs. The tooltip repeats the text shown, but text box 6 is expected to have none.
    QCOMPARE(panels.txtMldgDetail(5)->toolTip(), QStringLiteral("Pkw"));
    QCOMPARE(panels.cboMldgDetail(5)->toolTip(), panels.cboMldgDetail(5)->Text());
    QVERIFY(!panels.cboMldgDetail(5)->toolTip().isEmpty());
    QVERIFY(panels.txtMldgDetail(6)->toolTip().isEmpty());
    QVERIFY(!panels.cboMldgDetail(3)->toolTip().isEmpty());

    window->SSTab2(0)->setTab(1);
    // Moving the bookmark from the first row to the second has to refill the panel by itself; the
    // test does not call the row change handler here.
    QVERIFY(window->declarationGrids().GridMldg(1)->setBookmark(1));
    QCOMPARE(shown(*window, 1), (QStringList{"Pkw", "AT", "05", "12", "87032319", "980", "0", "7500", "1", "Polo",
                                             "Kunde Polo", "2004-06-30", "1", "42000"}));
    // The unit and the grouping belong to the text alone: the same boxes returned "980" and "7500"
    // in the list above.
    QCOMPARE(panels.tdbMldgDetail(3)->text(), QStringLiteral("980 kg"));
    QCOMPARE(panels.tdbMldgDetail(5)->text(), QStringLiteral("7.500,00 €"));
    QCOMPARE(UiFixtures::reportedProcedures(env), QStringList());
}

void TestDetailPanels::submittedPanelShowsTheExportsLine()
{
    TestEnvironment env;
    // The line added next refers to this export by its number, 4, which is what places it among
    // the submitted declarations.
    EngineFixture::insertExport(env, 4, QDate(2004, 6, 1));
    addLine(env, Sale, QStringLiteral("Golf"), submitted(4));
    auto window = openWindow();
    DetailPanels& panels = window->detailPanels();

    // The submitted tab is never brought to the front in this test, so the panel has to be filled
    // when the window loads and not when it is first shown.
    QCOMPARE(shown(*window, 2), (QStringList{"Pkw", "FR", "09", "11", "87032319", "1250", "18000", "18000", "1",
                                             "Golf", "Kunde Golf", "2004-06-15", "3", "10000"}));
    // These are five boxes, as many as a panel has text fields: article, number, quantity and two
    // descriptions.
    for (int box = 10; box < 15; ++box)
        QVERIFY(panels.txtMldgDetail(box)->isReadOnly());
    // The open panels' supplementary quantity is the one box the user types into.
    QVERIFY(!panels.txtMldgDetail(2)->isReadOnly());
    // The only sale is a submitted one, so the open sales grid is empty and its panel must not
    // pick up the submitted line.
    QCOMPARE(shown(*window, 0), kCleared);
}

void TestDetailPanels::emptyOpenGridClearsOnlyItsOwnPanel()
{
    TestEnvironment env;
    addLine(env, Purchase, QStringLiteral("Golf"));
    auto window = openWindow();
    DetailPanels& panels = window->detailPanels();

    QCOMPARE(shown(*window, 0), kCleared);
    // Without a line there is nothing to edit, but the three command buttons lie outside the edit
    // frame and stay usable.
    QVERIFY(!panels.editFrame(0)->isEnabled());
    for (int button = 0; button < 3; ++button)
        QVERIFY(panels.cmdMldgDetail(button)->isEnabled());
    QVERIFY(panels.txtMldgDetail(0)->toolTip().isEmpty());
    QVERIFY(panels.cboMldgDetail(2)->toolTip().isEmpty());

    // Kept to prove that clearing the sales panel leaves the purchase panel alone, although all
    // panels take their controls from the same arrays.
    const QStringList purchase = shown(*window, 1);
    // Values are put in by hand so that the refresh has something to clear. Both must disappear
    // again, or the comparison with kCleared fails.
    panels.cboMldgDetail(19)->setValue(2);
    panels.cboMldgDetail(20)->setValue(QStringLiteral("10000"));
    // Calls the row change handler directly, without a real move in the grid. The first argument
    // is the index of the grid, which is also that of the panel.
    panels.GridMldg_RowColChange(0, -10, 0);
    QCOMPARE(shown(*window, 0), kCleared);
    QCOMPARE(shown(*window, 1), purchase);
}

void TestDetailPanels::refreshKeepsFlagsAndIgnoresOtherGrids()
{
    TestEnvironment env;
    addLine(env, Sale, QStringLiteral("Golf"));
    auto window = openWindow();
    DetailPanels& panels = window->detailPanels();
    LineEditing& editing = window->lineEditing();

    editing.setBlnMldgChanged(true);
    // Stands for an unsaved entry. The refresh must bring back the line's own quantity, 1, yet
    // leave the flag that says something was changed.
    panels.txtMldgDetail(2)->setText(QStringLiteral("7"));
    panels.GridMldg_RowColChange(0, -10, 0);
    QCOMPARE(panels.txtMldgDetail(2)->text(), QStringLiteral("1"));
    QVERIFY(editing.blnMldgChanged());

    // The flag is put down first, so that the second half would notice a call that raises it.
    editing.setBlnMldgChanged(false);
    const QStringList before = shown(*window, 0);
    // These indexes belong to none of the panels, -1 included. The handler must return without
    // changing a panel, raising the flag or showing a message.
    for (qint16 index : {4, 5, -1})
        panels.GridMldg_RowColChange(index, -10, 0);
    QCOMPARE(shown(*window, 0), before);
    QVERIFY(!editing.blnMldgChanged());
    QVERIFY(env.messages.shown.isEmpty());
}

void TestDetailPanels::layout()
{
    TestEnvironment env;
    auto window = openWindow();
    DetailPanels& panels = window->detailPanels();

    // Labels 1 and 2 are on one sales panel, 31 and 30 on the other, and both must read the same.
    // For purchases the two questions turn round: country of origin and region of destination.
    const QStringList sales = {panels.lblMldgDetail(1)->text(), panels.lblMldgDetail(2)->text(),
                               panels.lblMldgDetail(31)->text(), panels.lblMldgDetail(30)->text()};
    QCOMPARE(sales, (QStringList{"Bestimmungsland:", "Ursprungsreg.:", "Bestimmungsland:", "Ursprungsreg.:"}));
    const QStringList purchases = {panels.lblMldgDetail(20)->text(), panels.lblMldgDetail(19)->text(),
                                   panels.lblMldgDetail(34)->text(), panels.lblMldgDetail(35)->text()};
    QCOMPARE(purchases, (QStringList{"Herkunftsland:", "Zielregion:", "Herkunftsland:", "Zielregion:"}));
    QCOMPARE(panels.lblMldgDetail(8)->text(), QStringLiteral("bes. Maß:"));
    QCOMPARE(panels.lblMldgDetail(47)->text(), QStringLiteral("Datum:"));
    QCOMPARE(panels.tdbMldgDetail(0)->DisplayFormat(), QStringLiteral("#.###.##0 kg"));
    QCOMPARE(panels.tdbMldgDetail(10)->DisplayFormat(), QStringLiteral("#.###.##0,00 €"));
    // Display and edit format are expected to be alike, so the unit is part of the box while it is
    // being edited too.
    QCOMPARE(panels.tdbMldgDetail(10)->EditFormat(), QStringLiteral("#.###.##0,00 €"));

    // The legend of the open panels explains the status markers.
    for (int panel = 0; panel < 2; ++panel) {
        QStringList legend;
        // The labels share one object name and come back in child order, so the comparison fixes
        // the sequence of the legend as well as its texts.
        for (QLabel* label : panels.FrameMldgDetail(panel)->findChildren<QLabel*>(QStringLiteral("Label4")))
            legend << label->text();
        QCOMPARE(legend, (QStringList{"Ok", "Gewicht", "Nicht Ok"}));
        const auto* red = panels.FrameMldgDetail(panel)->findChild<QLabel*>(QStringLiteral("Image3"));
        QCOMPARE(red->pixmap().toImage(), StatusPictures::of(2).toImage());
        // Disabling a frame in Qt disables everything inside it. The cmdGetSova button therefore
        // goes with the edit frame, while the command buttons, three to a panel (panel 1 starts at
        // index 3), do not.
        QVERIFY(panels.editFrame(panel)->isAncestorOf(panels.cmdGetSova(panel)));
        QVERIFY(!panels.editFrame(panel)->isAncestorOf(panels.cmdMldgDetail(panel * 3)));
    }
}

void TestDetailPanels::submittedPanelsLookAndStayReadOnly()
{
    TestEnvironment env;
    EngineFixture::insertExport(env, 4, QDate(2004, 6, 1));
    // One submitted and one open sale, so that both panels compared below have a current line. The
    // open panel is the counter-check: the same fields there must be editable and look it.
    addLine(env, Sale, QStringLiteral("Golf"), submitted(4));
    addLine(env, Sale, QStringLiteral("Polo"));
    auto window = openWindow();
    // A widget on a hidden tab cannot take the keyboard focus, which the key presses at the end
    // need.
    window->SSTab1()->setTab(1);
    DetailPanels& panels = window->detailPanels();
    for (int panel : {0, 2}) {
        const DetailPanels::Fields f = DetailPanels::fieldsOf(panel);
        const bool submitted = panel == 2;
        for (int number : {f.Weight, f.Invoice, f.Statistic}) {
            QCOMPARE(panels.tdbMldgDetail(number)->isReadOnly(), submitted);
            QCOMPARE(looksReadOnly(panels.tdbMldgDetail(number)), submitted);
        }
        QCOMPARE(looksReadOnly(panels.tdbDateMldgDetail(f.DateOfDeal)), submitted);
        QCOMPARE(looksReadOnly(panels.txtMldgDetail(f.Amount)), submitted);
        for (int combo : {f.Country, f.Region, f.TransType, f.TransportType, f.TransactType}) {
            QCOMPARE(panels.cboMldgDetail(combo)->isReadOnly(), submitted);
            QCOMPARE(looksReadOnly(panels.cboMldgDetail(combo)), submitted);
        }
    }

    // A submitted line's country cannot be changed by keys, typing or the list.
    DataCombo& country = *panels.cboMldgDetail(6);
    country.setFocus();
    // In an editable combo box Down and PageUp change the selection, typing changes the text and
    // F4 opens the list. Each would be a way to alter a submitted line.
    QTest::keyClick(&country, Qt::Key_Down);
    QTest::keyClick(&country, Qt::Key_PageUp);
    QTest::keyClicks(&country, QStringLiteral("AT"));
    QTest::keyClick(&country, Qt::Key_F4);
    QVERIFY(!country.view()->isVisible());
    QCOMPARE(country.Value(), QStringLiteral("FR"));
}

// Every box of the window that is only read, in the panels and on the catalogue tab, has the
// read-only look, and only those; an input that code makes read-only later takes it on too.
void TestDetailPanels::everyReadOnlyInputLooksReadOnly()
{
    TestEnvironment env;
    EngineFixture::insertExport(env, 4, QDate(2004, 6, 1));
    addLine(env, Sale, QStringLiteral("Golf"), submitted(4));
    addLine(env, Sale, QStringLiteral("Polo"));
    auto window = openWindow();
    QStringList wrong;
    int readOnly = 0;
    // The search goes down through all levels, so it also finds the edit fields inside combos;
    // lookOf then judges those by their combo.
    for (const QWidget* input : window->findChildren<QWidget*>()) {
        if (!qobject_cast<const QLineEdit*>(input) && !qobject_cast<const QPlainTextEdit*>(input))
            continue;
        // Read as a property because the two classes offer it under the same name but have no
        // common base class that declares it.
        const bool only = input->property("readOnly").toBool();
        readOnly += only ? 1 : 0;
        // Catches both mistakes: a read-only box that looks editable and an editable one that
        // looks read-only. They are collected so that one run names them all.
        if (looksReadOnly(input) != only)
            wrong << controlName(input) + (only ? QStringLiteral(" (read-only)") : QString());
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
    // Guards against an empty success: if the search found no read-only inputs, the loop above
    // would pass without having checked anything. At least 18 are required.
    QVERIFY(readOnly >= 4 * 4 + 2);

    // As drawn: the description boxes of both panel kinds and the catalogue tab's boxes.
    DetailPanels& panels = window->detailPanels();
    // The palette checks so far say what a box should look like; from here on the pixels actually
    // painted are compared, which a style sheet or a style could change.
    const QColor buttonFace = window->palette().color(QPalette::Button);
    window->SSTab1()->setTab(1);
    QCOMPARE(drawnBackground(panels.txtMldgDetail(DetailPanels::fieldsOf(2).SovaArticle)), buttonFace);
    window->SSTab1()->setTab(0);
    QCOMPARE(drawnBackground(panels.txtMldgDetail(DetailPanels::fieldsOf(0).SovaArticle)), buttonFace);
    // The counter-check: the quantity box of an open panel is typed into and must not be painted
    // in the button colour.
    QVERIFY(drawnBackground(panels.txtMldgDetail(DetailPanels::fieldsOf(0).Amount)) != buttonFace);
    window->SSTab1()->setTab(2);
    QCOMPARE(drawnBackground(window->catalogueTab()->txtNr()), buttonFace);
    QCOMPARE(drawnBackground(window->catalogueTab()->txtGoodsDescr()), buttonFace);

    // The look has to follow setReadOnly in both directions at run time and not just be set once
    // when the panel is built.
    TextBox& amount = *panels.txtMldgDetail(DetailPanels::fieldsOf(0).Amount);
    amount.setReadOnly(true);
    QVERIFY(looksReadOnly(&amount));
    amount.setReadOnly(false);
    QVERIFY(!looksReadOnly(&amount));
    DataCombo& country = *panels.cboMldgDetail(DetailPanels::fieldsOf(0).Country);
    country.setReadOnly(true);
    QVERIFY(looksReadOnly(country.lineEdit()));
    country.setReadOnly(false);
    QVERIFY(!looksReadOnly(country.lineEdit()));
}

// The window starts at 1,000 x 576 on a screen of 1,024 x 600. There every country and region
// shows whole, and so do the usual nature of transaction, modes of transport and procedure
// codes and the widest amounts the inputs take; the longer code texts show in the list.
void TestDetailPanels::textsWholeAtTheSmallestStartSize()
{
    TestEnvironment env;
    EngineFixture::insertExport(env, 4, QDate(2004, 6, 1));
    // Gives all four grids a line, so that no panel is measured in its cleared and disabled state.
    for (const qint32 type : {Sale, Purchase}) {
        addLine(env, type, QStringLiteral("Golf"), submitted(4));
        addLine(env, type, QStringLiteral("Polo"));
    }
    auto window = openWindow();
    window->resize(1000, 576);
    // The window system may apply a new size later, hence the waiting comparison. A window whose
    // minimum size is larger could not shrink this far, and the test would stop here.
    QTRY_COMPARE(window->size(), QSize(1000, 576));
    DetailPanels& panels = window->detailPanels();
    QStringList cut;
    // Notes the failures instead of stopping, so one run lists every text that is cut off together
    // with its box.
    const auto check = [&](QLineEdit* box, const QString& what) {
        if (!UiFixtures::showsWhole(*box, box->text()))
            cut << what + QStringLiteral(": ") + box->text();
    };
    // The value is set first, then the text that the combo shows for it is measured in its edit
    // field.
    const auto checkCombo = [&](int index, const QString& value) {
        DataCombo& combo = *panels.cboMldgDetail(index);
        combo.setValue(value);
        check(combo.lineEdit(), controlName(&combo));
    };
    const QStringList transports = {"1", "2", "3", "4", "5", "8", "9"};
    for (int panel = 0; panel < DetailPanels::Count; ++panel) {
        window->SSTab1()->setTab(panel / 2);
        window->SSTab2(panel / 2)->setTab(panel % 2);
        const DetailPanels::Fields f = DetailPanels::fieldsOf(panel);
        // Layouts give widgets their final size once they are shown, so the widths are measured
        // only after the panel's tab is in front.
        QTRY_VERIFY(panels.FrameMldgDetail(panel)->isVisible());
        for (const CodeTables::Row& row : CodeTables::countries())
            checkCombo(f.Country, row.Key);
        for (const CodeTables::Row& row : CodeTables::regions())
            checkCombo(f.Region, row.Key);
        checkCombo(f.TransType, QStringLiteral("11"));
        for (const QString& transport : transports)
            checkCombo(f.TransportType, transport);
        // Even panels are sales and odd ones purchases, and each is tried with a code of its own
        // kind.
        checkCombo(f.TransactType, panel % 2 == 0 ? QStringLiteral("10000") : QStringLiteral("43000"));
        for (int input : {f.Invoice, f.Statistic, f.Weight}) {
            // The smallest 32-bit number, -2147483648, has as many digits as the largest and the
            // minus sign on top, so it needs the most room.
            panels.tdbMldgDetail(input)->setValue(std::numeric_limits<qint32>::min());
            check(panels.tdbMldgDetail(input), controlName(panels.tdbMldgDetail(input)));
        }
        check(panels.tdbDateMldgDetail(f.DateOfDeal), controlName(panels.tdbDateMldgDetail(f.DateOfDeal)));
        check(panels.txtMldgDetail(f.SovaNumber), controlName(panels.txtMldgDetail(f.SovaNumber)));
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("\n"))));
    // Nothing in the window is squeezed below what it needs.
    QVERIFY(window->minimumSizeHint().width() <= 1000);
    QVERIFY(window->minimumSizeHint().height() <= 576);
}

void TestDetailPanels::tabOrderFollowsThePanelRows_data()
{
    QTest::addColumn<int>("panel");
    // One data row per panel: each gets a fresh database and window, and a failure names the
    // panel.
    for (int panel = 0; panel < DetailPanels::Count; ++panel)
        QTest::addRow("panel %d", panel) << panel;
}

void TestDetailPanels::tabOrderFollowsThePanelRows()
{
    QFETCH(int, panel);
    TestEnvironment env;
    EngineFixture::insertExport(env, 4, QDate(2004, 6, 1));
    // Two lines of each kind give every grid a second row, so a key that wrongly changed the row
    // would have somewhere to go.
    for (int copy = 0; copy < 2; ++copy) {
        addLine(env, Sale, QStringLiteral("Golf"));
        addLine(env, Purchase, QStringLiteral("Golf"));
        addLine(env, Sale, QStringLiteral("Golf"), submitted(4));
        addLine(env, Purchase, QStringLiteral("Golf"), submitted(4));
    }
    auto window = openWindow();
    window->SSTab1()->setTab(panel / 2);
    window->SSTab2(panel / 2)->setTab(panel % 2);
    const DetailPanels::Fields f = DetailPanels::fieldsOf(panel);
    const bool open = DetailPanels::isOpen(panel);
    // These build names the way controlName does, object name followed by index, so that both
    // lists can be compared as text.
    const auto text = [](int index) { return QStringLiteral("txtMldgDetail%1").arg(index); };
    const auto combo = [](int index) { return QStringLiteral("cboMldgDetail%1").arg(index); };
    const auto number = [](int index) { return QStringLiteral("tdbMldgDetail%1").arg(index); };

    QStringList expected = {QStringLiteral("GridMldg%1").arg(panel), text(f.SovaNumber), text(f.SovaArticle)};
    if (open)
        expected << QStringLiteral("cmdGetSova%1").arg(panel);
    // Dates are numbered like the panels, one to each, while the other indexes come from fieldsOf.
    // The order is that of the rows on screen, not that of shown().
    expected << combo(f.Country) << combo(f.Region) << QStringLiteral("tdbDateMldgDetail%1").arg(panel)
             << text(f.Amount) << combo(f.TransType) << combo(f.TransportType) << combo(f.TransactType)
             << number(f.Invoice) << number(f.Statistic) << number(f.Weight) << text(f.DescrIntern)
             << text(f.ClientDesc);
    if (open) {
        // Three buttons to a panel: panel 0 has 0 to 2, panel 1 has 3 to 5.
        for (int command = 0; command < 3; ++command)
            expected << QStringLiteral("cmdMldgDetail%1").arg(panel * 3 + command);
        // After the panel come the controls of the whole tab. "SSTab20" is SSTab2 with index 0,
        // and "SSTab21" below is the one with index 1.
        expected << "cmdOpenMldg0" << "cmdOpenMldg1" << "SSTab1" << "SSTab20";
    } else {
        expected << "cmdSavedMldg0" << "cmdSavedMldg1" << "SSTab1" << "cboSelectExported" << "SSTab21";
    }

    // An edited line: leaving the grid with Tab is no move to another row, so nothing is asked.
    window->lineEditing().setBlnMldgChanged(open);
    UnboundGrid& grid = *window->declarationGrids().GridMldg(panel);
    grid.setFocus();
    // One step more than there are controls, so the walk must arrive at the grid again. This
    // proves that the order is a closed ring with nothing extra in it.
    QCOMPARE(tabWalk(*window, expected.size() + 1, false), expected + QStringList{expected.first()});
    // Backwards the ring also starts at the grid, and only the rest is reversed: for A, B, C the
    // forward walk is A, B, C, A and the backward one A, C, B, A.
    QStringList backwards = expected.mid(1);
    std::reverse(backwards.begin(), backwards.end());
    grid.setFocus();
    QCOMPARE(tabWalk(*window, expected.size() + 1, true), expected.mid(0, 1) + backwards + expected.mid(0, 1));
    QVERIFY(env.messages.shown.isEmpty());

    // Arrow keys may change the row, unlike Tab, so the pending edit is dropped before they are
    // tried.
    window->lineEditing().setBlnMldgChanged(false);
    QVERIFY(UiFixtures::arrowKeysMoveBetweenCells(grid));
}

// Supplies main() with a QApplication. The moc include below is needed because a class with
// Q_OBJECT is defined in a source file.
QTEST_MAIN(TestDetailPanels)
#include "tst_DetailPanels.moc"
