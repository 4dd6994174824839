/*
 * Drives the line editing of the main window through its real widgets and checks the outcome in
 * three places: the panel, the in-memory line collection and the database. A test first puts lines
 * into a fresh environment, then opens the window on them, edits, and presses a panel button or
 * moves in the grid. Message box answers have to be queued before the action that asks, because
 * the box is answered while that action is still running. Two flags of the line editor, changed
 * and new, are what most checks come back to: they tell whether an edit is still pending and
 * whether the current line has yet to be stored.
 */
#include "CatalogueFixtures.h"
#include "DataCombo.h"
#include "DeclarationGrids.h"
#include "DetailPanels.h"
#include "FormattedNumberEdit.h"
#include "Global.h"
#include "HostDatabase.h"
#include "IMessageBox.h"
#include "Intrastat_Main.h"
#include "LineEditing.h"
#include "MouseWheel.h"
#include "NullableDateEdit.h"
#include "SovaSelection.h"
#include "TabControl.h"
#include "TestEnvironment.h"
#include "TextBox.h"
#include "UiFixtures.h"
#include "UnboundGrid.h"
#include "WorkspaceFixture.h"
#include "cMld.h"
#include "colMldg.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace WorkspaceFixture;

namespace {
// Button indexes of the purchases panel.
constexpr int kSavePurchase = 3;
// The buttons are numbered through both panels, three to a panel, so purchases, as panel 1, begin
// at 1 * 3 = 3.
constexpr int kNewPurchase = 4;
constexpr int kDeletePurchase = 5;

// Reads the column from the database, not from the window, so a comparison with it shows what was
// really written.
QVariant storedValue(TestEnvironment& env, qint32 recordId, const char* column)
{
    return stored(env, recordId, QString::fromLatin1(column));
}

// The window on the open purchases, with the focus on the grid.
std::unique_ptr<Intrastat_Main> openOnPurchases()
{
    // Lines have to be in the database before this call: tests add them first and then find them
    // in the grid.
    auto window = openWindow();
    window->SSTab2(0)->setTab(1);
    // Calls the row change handler directly for grid 1, so that the panel is brought to the
    // current line without a move in the grid.
    window->detailPanels().GridMldg_RowColChange(1, -10, 0);
    // Leaving an input is itself an event that some tests watch for, so they start from the grid
    // and not from an input.
    window->declarationGrids().GridMldg(1)->setFocus();
    return window;
}

// Goes through the button's click, so the connection from button to handler is tested along with
// the handler.
void press(Intrastat_Main& window, int button)
{
    window.detailPanels().cmdMldgDetail(button)->click();
}

// Answers the picker from inside its modal loop: takes row 0 or cancels.
void answerPicker(bool take)
{
    // The click that opens the picker does not return until the picker closes. The answer
    // therefore has to be queued before that click, and the zero timer then fires inside the
    // picker's own event loop.
    QTimer::singleShot(0, [take] {
        auto* picker = qobject_cast<SovaSelection*>(QApplication::activeModalWidget());
        if (!picker)
            return;
        // The row is selected for a cancel as well, so the cancelled case shows that a selected
        // row alone is not taken over.
        picker->GridSavo()->setBookmark(0);
        picker->Toolbar1Button(take ? QStringLiteral("OK") : QStringLiteral("CANCEL"))->trigger();
    });
}
}

// QtTest runs the private slots as tests and feeds those with a matching _data slot once per row.
// In the tests the environment is declared before the window, so the window is destroyed first and
// never outlives the database it works on.
class TestLineEditing : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test. Expected texts such as "14,00" and typed dates such as "31.02.2026"
    // depend on the German format, whatever the machine is set to.
    void init() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void saveStoresThePanel();
    void typedComboTextChoosesOnlyRows();
    void emptiedDateKeepsTheLinesDate();
    void fieldTheLineCannotTakeStoresNothing();
    void refusedSaveKeepsTheEdits();
    void newLine_data();
    void newLine();
    void newLineWithoutRecordNumber();
    void newLineWithDefaultThatIsNoNumber();
    void refusedMoveToTheNewLineDropsIt();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void deletingTheLastLineClearsThePanel();
    void lineExportedElsewhereIsReloaded_data();
    void lineExportedElsewhereIsReloaded();
    void newLineDeletedBeforeItWasSaved();
    void changeFlag_data();
    void changeFlag();
    void wheelChangesOnlyTheControlTheUserIsIn();
    void supplementaryQuantityTakesDigitsOnly();
    void pickerFillsTheNumber_data();
    void pickerFillsTheNumber();
    void returnInThePanelOpensNoPicker();
};

// Fills the purchases panel with values that need rounding and follows them into the row, the grid
// cell and back into the panel.
void TestLineEditing::saveStoresThePanel()
{
    TestEnvironment env;
    addLine(env, Purchase, QStringLiteral("Golf"));
    const qint32 edited = addLine(env, Purchase, QStringLiteral("Polo"));
    auto window = openOnPurchases();
    UnboundGrid& grid = *window->declarationGrids().GridMldg(1);
    // Edits the second line, so that a save that always went to the first row would be noticed.
    QVERIFY(grid.setBookmark(1));
    DetailPanels& panels = window->detailPanels();
    panels.cboMldgDetail(3)->setValue(QStringLiteral("AT"));
    panels.cboMldgDetail(4)->setValue(QStringLiteral("05"));
    panels.cboMldgDetail(5)->setValue(12);
    // The fractions are chosen for the rounding: halves go to the even neighbour, so 12.5 is
    // stored as 12 and 13.5 as 14, while 900.4 becomes 900. Rounding halves up would give 13 for
    // the first.
    panels.tdbMldgDetail(3)->setValue(12.5);
    panels.tdbMldgDetail(4)->setValue(13.5);
    panels.tdbMldgDetail(5)->setValue(900.4);
    panels.txtMldgDetail(7)->setText(QStringLiteral("3"));
    panels.tdbDateMldgDetail(1)->setValue(QDate(2004, 6, 20));
    panels.cboMldgDetail(21)->setValue(1);
    panels.cboMldgDetail(22)->setValue(QStringLiteral("42000"));
    // Values set by code do not count as an edit, so the flag is raised by hand to stand for a
    // user's change.
    window->lineEditing().setBlnMldgChanged(true);

    press(*window, kSavePurchase);
    // Collected into one list so that a failure is reported by a single comparison over the whole
    // row. ChangeBy is included to show that the save also recorded the user.
    const QVariantList row = {storedValue(env, edited, "InSDCountry"),       storedValue(env, edited, "InSDRegion"),
                              storedValue(env, edited, "InSDTypeofTrans"),   storedValue(env, edited, "InSDWeight"),
                              storedValue(env, edited, "InSDInvoiceValue"),  storedValue(env, edited, "InSDStatisticValue"),
                              storedValue(env, edited, "InSDAmount"),        storedValue(env, edited, "InSDDate"),
                              storedValue(env, edited, "InSDTransportCode"), storedValue(env, edited, "InSDTransCode"),
                              storedValue(env, edited, "ChangeBy")};
    QCOMPARE(row, (QVariantList{"AT", "05", 12, 12, 14, 900, "3", QDate(2004, 6, 20), 1, "42000", "Tester"}));
    QVERIFY(!window->lineEditing().blnMldgChanged());
    QCOMPARE(grid.Bookmark(), QVariant(1));
    // The grid shows the rounded invoice value, 14, and not the 13.5 that was entered.
    QCOMPARE(grid.CellText(DeclarationGrids::ColPrice, 1), QStringLiteral("14,00"));
    // The panel shows what was stored.
    QCOMPARE(panels.tdbMldgDetail(3)->Value(), 12.0);
    QVERIFY(env.messages.shown.isEmpty());
}

// What is saved, and written into the declaration files, is a row the user chose and sees.
void TestLineEditing::typedComboTextChoosesOnlyRows()
{
    TestEnvironment env;
    const qint32 line = addLine(env, Purchase, QStringLiteral("Golf"));
    auto window = openOnPurchases();
    DetailPanels& panels = window->detailPanels();
    // The typed text is judged when the focus leaves the combo, hence the move to the quantity box
    // at the end. Selecting first makes the keys replace the old text instead of adding to it.
    const auto typeInto = [&](int combo, const QString& text) {
        panels.cboMldgDetail(combo)->setFocus();
        panels.cboMldgDetail(combo)->lineEdit()->selectAll();
        QTest::keyClicks(panels.cboMldgDetail(combo), text);
        panels.txtMldgDetail(7)->setFocus();
    };
    // Neither text matches a row, so both combos fall back to the row they showed before, and the
    // fallback must not count as a change.
    typeInto(3, QStringLiteral("Xyz"));
    typeInto(22, QStringLiteral("4;300"));
    QCOMPARE(panels.cboMldgDetail(3)->Text(), QStringLiteral("Frankreich"));
    QCOMPARE(panels.cboMldgDetail(22)->Text(), QStringLiteral("10000"));
    QVERIFY(!window->lineEditing().blnMldgChanged());
    // Here the text matches the value of a row: "1" is accepted and the combo then shows that
    // row's name, "Seeverkehr".
    typeInto(21, QStringLiteral("1"));
    QCOMPARE(panels.cboMldgDetail(21)->Text(), QStringLiteral("Seeverkehr"));
    QVERIFY(window->lineEditing().blnMldgChanged());

    press(*window, kSavePurchase);
    // The two rejected texts leave the stored codes as they were, while the accepted one arrives
    // as the number 1 and not as the name on display.
    QCOMPARE(storedValue(env, line, "InSDCountry"), QVariant(QStringLiteral("FR")));
    QCOMPARE(storedValue(env, line, "InSDTransCode"), QVariant(QStringLiteral("10000")));
    QCOMPARE(storedValue(env, line, "InSDTransportCode"), QVariant(1));
    QVERIFY(env.errors.reports.isEmpty());
}

// An empty date is not refused as an invalid one is: the save goes through and the line keeps the
// date it had.
void TestLineEditing::emptiedDateKeepsTheLinesDate()
{
    TestEnvironment env;
    const qint32 line = addLine(env, Purchase, QStringLiteral("Golf"));
    auto window = openOnPurchases();
    window->detailPanels().tdbDateMldgDetail(1)->clear();
    press(*window, kSavePurchase);
    QCOMPARE(storedValue(env, line, "InSDDate"), QVariant(QDate(2004, 6, 15)));
    // Without this check an unchanged date could also mean that nothing was saved at all. The user
    // name shows that the row was written.
    QCOMPARE(storedValue(env, line, "ChangeBy"), QVariant(QStringLiteral("Tester")));
}

// An amount beyond the 32-bit column, typed or pasted, and a date that is no
// date are named one at a time; nothing is stored, and the whole panel stays
// as entered until they are corrected.
void TestLineEditing::fieldTheLineCannotTakeStoresNothing()
{
    TestEnvironment env;
    const qint32 line = addLine(env, Purchase, QStringLiteral("Golf"));
    auto window = openOnPurchases();
    DetailPanels& panels = window->detailPanels();
    // Typing into the line edit key by key takes the same way as a user's input, so text that is
    // no valid value can stand in the field, which setValue could not produce.
    const auto typeInto = [](QLineEdit* input, const QString& text) {
        input->setFocus();
        input->selectAll();
        QTest::keyClicks(input, text);
    };
    // Builds the full expected message from the field's caption and the kind of value it lacks, so
    // the tests below compare whole texts.
    const auto refusal = [](const char* field, const char* valid) {
        return QStringLiteral("Im Feld „%1“ steht %2. Die Position wurde nicht gespeichert!")
            .arg(QString::fromUtf8(field), QString::fromUtf8(valid));
    };
    FormattedNumberEdit* weight = panels.tdbMldgDetail(3);
    FormattedNumberEdit* invoice = panels.tdbMldgDetail(4);
    // Two fields are wrong from the start, the invoice value and the date, with a valid quantity
    // between them. The valid one must not be stored on its own.
    typeInto(invoice, QStringLiteral("99999999999"));
    typeInto(panels.txtMldgDetail(7), QStringLiteral("5"));
    typeInto(panels.tdbDateMldgDetail(1), QStringLiteral("31.02.2026"));
    // Taken after the typing and before the first save, so later comparisons show whether a
    // refused save touched any row of the table.
    const QString before = env.dump({QStringLiteral("IntrastatDetail")});

    press(*window, kSavePurchase);
    QCOMPARE(messageTexts(env), QStringList{refusal("Rechnungsbetrag", "kein gültiger Wert")});
    QCOMPARE(env.messages.shown[0].title, QStringLiteral("Nicht möglich!"));
    QCOMPARE(env.dump({QStringLiteral("IntrastatDetail")}), before);
    // Item takes the record number as a string key here. The line in memory must still have its
    // old invoice value, since a refusal may not leave it half updated.
    QCOMPARE(DeclarationGrids::lines(1).Item(QString::number(line))->Invoice(), 18000);
    QVERIFY(window->lineEditing().blnMldgChanged());
    QCOMPARE(invoice->text(), QStringLiteral("99999999999"));
    QCOMPARE(panels.tdbDateMldgDetail(1)->text(), QStringLiteral("31.02.2026"));
    QCOMPARE(panels.txtMldgDetail(7)->text(), QStringLiteral("5"));
    // The focus goes to the field that was named, so the user can correct it at once.
    QCOMPARE(QApplication::focusWidget(), invoice);

    // 2147483647 is the largest value a signed 32-bit column holds and must pass. The weight
    // pasted next is one more, 2147483648, and must be refused.
    typeInto(invoice, QStringLiteral("2147483647"));
    weight->setFocus();
    weight->selectAll();
    // Pasting brings the whole text in at once, so a check that looked only at single key presses
    // would miss it.
    QGuiApplication::clipboard()->setText(QStringLiteral("2147483648"));
    QTest::keyClick(weight, Qt::Key_V, Qt::ControlModifier);
    press(*window, kSavePurchase);
    // The date is still wrong as well, but the weight is named first. value(1) gives an empty
    // string if there was no second message, so the comparison fails instead of reading past the
    // end.
    QCOMPARE(messageTexts(env).value(1), refusal("Eigenmasse", "kein gültiger Wert"));
    QCOMPARE(QApplication::focusWidget(), weight);
    QCOMPARE(weight->text(), QStringLiteral("2147483648"));

    typeInto(weight, QStringLiteral("1500"));
    press(*window, kSavePurchase);
    QCOMPARE(messageTexts(env).value(2), refusal("Datum", "kein gültiges Datum"));
    QCOMPARE(QApplication::focusWidget(), panels.tdbDateMldgDetail(1));
    QCOMPARE(env.dump({QStringLiteral("IntrastatDetail")}), before);

    // A short date with a two-digit year is accepted: 1.11.26 is stored as 1 November 2026.
    typeInto(panels.tdbDateMldgDetail(1), QStringLiteral("1.11.26"));
    press(*window, kSavePurchase);
    QCOMPARE(storedValue(env, line, "InSDDate"), QVariant(QDate(2026, 11, 1)));
    QCOMPARE(storedValue(env, line, "InSDInvoiceValue"), QVariant(2147483647));
    QCOMPARE(storedValue(env, line, "InSDWeight"), QVariant(1500));
    QCOMPARE(storedValue(env, line, "InSDAmount"), QVariant(QStringLiteral("5")));
    // Three refusals and no more: the fourth save succeeded without a message.
    QCOMPARE(env.messages.shown.size(), 3);
    QVERIFY(!window->lineEditing().blnMldgChanged());
    QVERIFY(env.errors.reports.isEmpty());
}

// A line with missing details may be saved only after the user agrees. Cancel has to leave both
// the row and the pending edit alone.
void TestLineEditing::refusedSaveKeepsTheEdits()
{
    TestEnvironment env;
    EngineFixture::Line incomplete;
    // A statistical value of zero is enough to make the line count as incomplete, which brings up
    // the question on saving.
    incomplete.statistic = 0;
    const qint32 line = addLine(env, Purchase, QStringLiteral("Golf"), incomplete);
    auto window = openOnPurchases();
    TextBox* amount = window->detailPanels().txtMldgDetail(7);
    amount->setFocus();
    // The cursor goes to the end first, so the typed 2 follows the existing 1 and the box reads
    // "12".
    QTest::keyClick(amount, Qt::Key_End);
    QTest::keyClicks(amount, QStringLiteral("2"));
    QVERIFY(window->lineEditing().blnMldgChanged());

    env.messages.answerNext(MsgBox::Cancel);
    window->lineEditing().cmdMldgDetail_Click(kSavePurchase);
    QVERIFY(messageTexts(env).value(0).startsWith(QStringLiteral("Folgende Angaben fehlen oder nicht korrekt:")));
    QCOMPARE(storedValue(env, line, "InSDAmount"), QVariant(QStringLiteral("1")));
    // The line was put in by the fixture without a change by a user, so an empty ChangeBy shows
    // that no part of the save reached the row.
    QVERIFY(storedValue(env, line, "ChangeBy").isNull());
    QVERIFY(window->lineEditing().blnMldgChanged());
    QCOMPARE(amount->text(), QStringLiteral("12"));
}

void TestLineEditing::newLine_data()
{
    QTest::addColumn<int>("panel");
    QTest::addColumn<int>("linesBefore");
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariantList>("defaults"); // nature of transaction, transport, procedure
    // Type 2 belongs to sales on panel 0 and type 1 to purchases on panel 1, so the panel index
    // cannot serve as the type. The defaults differ in every position, so a mix-up of the two
    // panels shows.
    QTest::newRow("sales into an empty grid") << 0 << 0 << 2 << QVariantList{18, 3, "11000"};
    QTest::newRow("purchases behind a line") << 1 << 1 << 1 << QVariantList{17, 2, "40000"};
}

// Follows a new line from its defaults, through the state in which it exists only in memory, to
// its first save.
void TestLineEditing::newLine()
{
    QFETCH(int, panel);
    QFETCH(int, linesBefore);
    QFETCH(int, type);
    QFETCH(QVariantList, defaults);
    TestEnvironment env;
    if (linesBefore > 0)
        addLine(env, type, QStringLiteral("Golf"));
    auto window = openWindow();
    window->SSTab2(0)->setTab(panel);
    // Unsaved values of the settings page count.
    const DetailCombos& combos = window->cboMldgDetail();
    // Combo 12 holds the region for both panels. Combos 13, 14 and 17 give transport, procedure
    // and nature of transaction for purchases; 15, 16 and 18 give the same for sales.
    const QList<std::pair<int, QString>> settings = {{12, "05"}, {13, "2"},  {14, "40000"}, {15, "3"},
                                                     {16, "11000"}, {17, "17"}, {18, "18"}};
    // The values are set in the combos and not saved, so a new line that took its defaults from
    // the database would fail the comparison.
    for (const auto& [index, value] : settings)
        combos.at(index)->setValue(value);

    press(*window, panel * 3 + LineEditing::New);
    colMldg& lines = DeclarationGrids::lines(panel);
    QCOMPARE(lines.Count(), linesBefore + 1);
    // Item with a number counts from 1, so the position equal to Count is the last line, the one
    // just added.
    const cMld& line = *lines.Item(lines.Count());
    // The collection finds lines by this key, so it has to match the record number from the start,
    // before the line is stored.
    QCOMPARE(line.Key, QString::number(line.RecID()));
    const QVariantList values = {line.ID(), line.PSType(), line.Region(), line.TransType(), line.TransportType(),
                                 line.TransactType(), line.Amount(), line.DateOfDeal(), line.Weight(),
                                 line.Country(), line.SovaNumber(), line.Link(), line.LinkType()};
    // The quantity comes as the text "1" and the region and transaction defaults from the
    // settings. For sales the list begins -1, 2, "05", 18, 3, "11000". Country and goods number
    // stay empty for the user to fill in.
    QCOMPARE(values, (QVariantList{-1, type, "05", defaults[0], defaults[1], defaults[2], "1", QDate::currentDate(),
                                   0, "", "", 0, 0}));
    UnboundGrid& grid = *window->declarationGrids().GridMldg(panel);
    // Rows count from 0, so the row of the new line equals the number of lines before it: behind
    // one line it is row 1.
    QCOMPARE(grid.Row(), linesBefore);
    // The text boxes are numbered five to a panel, which puts the quantity at 2 for sales and at 7
    // for purchases.
    QCOMPARE(window->detailPanels().txtMldgDetail(panel * 5 + 2)->text(), QStringLiteral("1"));
    QVERIFY(window->detailPanels().editFrame(panel)->isEnabled());
    QVERIFY(window->lineEditing().blnMldgNew());
    QVERIFY(window->lineEditing().blnMldgChanged());
    // Nothing has been inserted yet. The new line is only in the collection and the grid until the
    // user saves it.
    QCOMPARE(storedLineCount(env), linesBefore);

    // The new line lacks a country and more: stored after the user's OK.
    env.messages.answerNext(MsgBox::OK);
    press(*window, panel * 3 + LineEditing::Save);
    QCOMPARE(storedLineCount(env), linesBefore + 1);
    // The first save fills both names, the creator and the last user to change the line.
    QCOMPARE(storedValue(env, line.RecID(), "CreateBy"), QVariant(QStringLiteral("Tester")));
    QCOMPARE(storedValue(env, line.RecID(), "ChangeBy"), QVariant(QStringLiteral("Tester")));
    QCOMPARE(storedValue(env, line.RecID(), "InSDType"), QVariant(type));
    QVERIFY(!window->lineEditing().blnMldgNew());
    QVERIFY(!window->lineEditing().blnMldgChanged());
}

void TestLineEditing::newLineWithoutRecordNumber()
{
    TestEnvironment env;
    addLine(env, Purchase, QStringLiteral("Golf"));
    auto window = openOnPurchases();
    // The table is dropped only after the window has opened, so loading works and the failure
    // strikes when the new line needs its record number.
    env.db().Execute(QStringLiteral("DROP TABLE ToolsRecordNumbers"));
    press(*window, kNewPurchase);
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].text, QStringLiteral("Die Neuanlage ist fehlgeschlagen!"));
    QCOMPARE(env.messages.shown[0].title, QStringLiteral("Nicht möglich!"));
    QCOMPARE(env.messages.shown[0].style, MsgBox::OKOnly + MsgBox::Exclamation);
    // The failed attempt leaves no trace: the collection has its one old line and the editor is
    // not in the new state.
    QCOMPARE(DeclarationGrids::lines(1).Count(), 1);
    QVERIFY(!window->lineEditing().blnMldgNew());
}

void TestLineEditing::newLineWithDefaultThatIsNoNumber()
{
    TestEnvironment env;
    auto window = openOnPurchases();
    // The nature of transaction of a purchase has to be a number, so this default makes the
    // creation fail on the way.
    window->cboMldgDetail().at(17)->setValue(QStringLiteral("x"));
    press(*window, kNewPurchase);
    // The error is reported under the button handler's name and ends there. No half-filled line
    // remains, and the panel stays disabled because the grid is still empty.
    QCOMPARE(UiFixtures::reportedProcedures(env), QStringList{"cmdMldgDetail_Click"});
    QCOMPARE(DeclarationGrids::lines(1).Count(), 0);
    QVERIFY(!window->lineEditing().blnMldgNew());
    QVERIFY(!window->detailPanels().editFrame(1)->isEnabled());
}

// Showing the new line means leaving the current one, which asks about its unsaved edit. If the
// user refuses, the new line must disappear again from both collection and grid.
void TestLineEditing::refusedMoveToTheNewLineDropsIt()
{
    TestEnvironment env;
    const qint32 first = addLine(env, Purchase, QStringLiteral("Golf"));
    const qint32 edited = addLine(env, Purchase, QStringLiteral("Polo"));
    auto window = openOnPurchases();
    UnboundGrid& grid = *window->declarationGrids().GridMldg(1);
    QVERIFY(grid.setBookmark(1));
    TextBox* amount = window->detailPanels().txtMldgDetail(7);
    amount->setFocus();
    QTest::keyClick(amount, Qt::Key_End);
    QTest::keyClicks(amount, QStringLiteral("4"));

    // Cancel keeps the user on the edited line. The same edit, "1" with a typed 4 giving "14", is
    // then used for the second attempt.
    env.messages.answerNext(MsgBox::Cancel);
    press(*window, kNewPurchase);
    QCOMPARE(DeclarationGrids::lines(1).Count(), 2);
    QCOMPARE(grid.Rows(), 2);
    // The current key and not just the row is compared, since it names the line that the next save
    // will write to.
    QCOMPARE(window->declarationGrids().currentKey(1), QString::number(edited));
    QVERIFY(window->lineEditing().blnMldgChanged());
    QVERIFY(!window->lineEditing().blnMldgNew());
    QCOMPARE(amount->text(), QStringLiteral("14"));

    // Yes stores the edited line, not another one, and then shows the new line.
    env.messages.answerNext(MsgBox::Yes);
    press(*window, kNewPurchase);
    // By the time of the answer the new line already exists, so this checks that the save still
    // goes to the line that was edited.
    QCOMPARE(storedValue(env, edited, "InSDAmount"), QVariant(QStringLiteral("14")));
    QCOMPARE(storedValue(env, first, "InSDAmount"), QVariant(QStringLiteral("1")));
    QCOMPARE(DeclarationGrids::lines(1).Count(), 3);
    QCOMPARE(grid.Row(), 2);
    QVERIFY(window->lineEditing().blnMldgNew());
}

void TestLineEditing::deleteAsksFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("linesLeft");
    QTest::newRow("yes") << MsgBox::Yes << 1;
    QTest::newRow("no") << MsgBox::No << 2;
}

void TestLineEditing::deleteAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(int, linesLeft);
    TestEnvironment env;
    const qint32 first = addLine(env, Purchase, QStringLiteral("Golf"));
    const qint32 second = addLine(env, Purchase, QStringLiteral("Polo"));
    auto window = openOnPurchases();
    QVERIFY(window->declarationGrids().GridMldg(1)->setBookmark(1));
    // A pending edit is put in place to see what becomes of it: deleting the line drops it,
    // answering No keeps it.
    window->lineEditing().setBlnMldgChanged(true);

    env.messages.answerNext(answer);
    press(*window, kDeletePurchase);
    // Only the question about deleting may appear. Nobody is asked to save changes to a line that
    // is about to go.
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].text, QStringLiteral("Aktuelle Position wirklich löschen?"));
    QCOMPARE(env.messages.shown[0].title, QStringLiteral("Löschen bestätigen!"));
    // The second button is the default, so pressing Return without reading answers No.
    QCOMPARE(env.messages.shown[0].style, MsgBox::YesNo + MsgBox::Question + MsgBox::DefaultButton2);
    QCOMPARE(DeclarationGrids::lines(1).Count(), linesLeft);
    QCOMPARE(storedLineCount(env), linesLeft);
    // A record that is gone reads as null, so the null state must agree with the answer Yes.
    QCOMPARE(stored(env, second, QStringLiteral("RecordID")).isNull(), answer == MsgBox::Yes);
    QCOMPARE(window->lineEditing().blnMldgChanged(), answer != MsgBox::Yes);
    if (answer == MsgBox::Yes) {
        // The deleted line was the last row, so the one before it becomes current and the panel
        // follows to show it.
        QCOMPARE(window->declarationGrids().currentKey(1), QString::number(first));
        QCOMPARE(window->detailPanels().txtMldgDetail(8)->text(), QStringLiteral("Golf"));
    }
}

// With its only line gone the panel has nothing to edit: it is emptied and disabled.
void TestLineEditing::deletingTheLastLineClearsThePanel()
{
    TestEnvironment env;
    addLine(env, Purchase, QStringLiteral("Golf"));
    auto window = openOnPurchases();
    env.messages.answerNext(MsgBox::Yes);
    press(*window, kDeletePurchase);
    QCOMPARE(storedLineCount(env), 0);
    QCOMPARE(window->detailPanels().txtMldgDetail(8)->text(), QString());
    QVERIFY(!window->detailPanels().editFrame(1)->isEnabled());

    // On an empty grid nothing is asked.
    press(*window, kDeletePurchase);
    // The count is still 1 from the first deletion, so the second click brought up neither a
    // question nor a message.
    QCOMPARE(env.messages.shown.size(), 1);
}

void TestLineEditing::lineExportedElsewhereIsReloaded_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("message");
    QTest::newRow("save") << kSavePurchase
                          << "Der Datensatz wurde inzwischen an einem anderen Arbeitsplatz geändert und kann nicht "
                             "gespeichert werden. Die Daten werden neu geladen.";
    QTest::newRow("delete") << kDeletePurchase
                            << "Der Datensatz wurde inzwischen an einem anderen Arbeitsplatz geändert und kann nicht "
                               "gelöscht werden. Die Daten werden neu geladen.";
}

// A line that has been exported meanwhile may be neither changed nor deleted. Both buttons must
// notice this in the database, since the window still shows the line as open.
void TestLineEditing::lineExportedElsewhereIsReloaded()
{
    QFETCH(int, button);
    QFETCH(QString, message);
    TestEnvironment env;
    addLine(env, Purchase, QStringLiteral("Golf"));
    const qint32 edited = addLine(env, Purchase, QStringLiteral("Polo"));
    auto window = openOnPurchases();
    QVERIFY(window->declarationGrids().GridMldg(1)->setBookmark(1));
    window->detailPanels().tdbMldgDetail(3)->setValue(99.0);
    window->lineEditing().setBlnMldgChanged(true);
    {
        // Another workstation exports both lines meanwhile.
        HostDatabase other(env.location());
        EngineFixture::insertExport(env, 1, QDate(2004, 6, 1));
        other.Execute(QStringLiteral("UPDATE IntrastatDetail SET InSDExportID = 1"));
    }

    // Deleting asks for confirmation before it finds the line exported, so a Yes has to be ready.
    env.messages.answerNext(MsgBox::Yes);
    press(*window, button);
    const QStringList texts = messageTexts(env);
    // The last message is compared because deleting shows its question before it.
    QCOMPARE(texts.last(), message);
    QCOMPARE(env.messages.shown.last().title, QStringLiteral("Nicht möglich!"));
    QCOMPARE(stored(env, edited, QStringLiteral("InSDExportID")).toInt(), 1);
    // The row still exists with its values, so the delete did not go through either.
    QCOMPARE(stored(env, edited, QStringLiteral("InSDInvoiceValue")).toInt(), 18000);
    // The workspace shows what the database holds now, and nothing is left to save.
    QCOMPARE(DeclarationGrids::lines(1).Count(), 0);
    QCOMPARE(window->declarationGrids().GridMldg(1)->Rows(), 0);
    // Both lines have moved from the open grid to export 1: the selection points to that export
    // and grid 3 lists its two rows.
    QCOMPARE(window->declarationGrids().cboSelectExported()->Value(), QStringLiteral("1"));
    QCOMPARE(window->declarationGrids().GridMldg(3)->Rows(), 2);
    QVERIFY(!window->lineEditing().blnMldgChanged());
    QVERIFY(env.errors.reports.isEmpty());
}

// The line has no row in the database yet, so deleting it may only take it out of the collection
// and must clear both flags without raising an error.
void TestLineEditing::newLineDeletedBeforeItWasSaved()
{
    TestEnvironment env;
    addLine(env, Purchase, QStringLiteral("Golf"));
    auto window = openOnPurchases();
    press(*window, kNewPurchase);
    env.messages.answerNext(MsgBox::Yes);
    press(*window, kDeletePurchase);
    QCOMPARE(DeclarationGrids::lines(1).Count(), 1);
    QCOMPARE(storedLineCount(env), 1);
    QVERIFY(!window->lineEditing().blnMldgNew());
    QVERIFY(!window->lineEditing().blnMldgChanged());
    QVERIFY(env.errors.reports.isEmpty());
}

void TestLineEditing::changeFlag_data()
{
    // The text picks the branch in changeFlag that carries out the edit. One without a branch of
    // its own ends in the last one, which sets a combo by code.
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("changed");
    QTest::newRow("values shown by a row change") << "row" << false;
    QTest::newRow("typing the quantity") << "quantity" << true;
    QTest::newRow("typing the net mass") << "mass" << true;
    QTest::newRow("typing the date") << "date" << true;
    QTest::newRow("pick in a panel combo") << "pick" << true;
    QTest::newRow("pick in a submitted panel's combo") << "submitted pick" << false;
    // The text is typed but the combo is not left, so no row has been chosen yet and nothing
    // counts as changed.
    QTest::newRow("typing a combo's text") << "combo text" << false;
    QTest::newRow("combo value set by code") << "combo code" << false;
}

void TestLineEditing::changeFlag()
{
    QFETCH(QString, edit);
    QFETCH(bool, changed);
    TestEnvironment env;
    addLine(env, Sale, QStringLiteral("Golf"));
    EngineFixture::Line other;
    // Weight and date differ from the first line, so the row change really puts new values into
    // the inputs. Those writes must not look like typing.
    other.weight = 800;
    other.date = QDate(2004, 6, 2);
    addLine(env, Sale, QStringLiteral("Polo"), other);
    auto window = openWindow();
    DetailPanels& panels = window->detailPanels();
    const auto typeInto = [](QWidget* control, const QString& keys) {
        control->setFocus();
        QTest::keyClicks(control, keys);
    };
    if (edit == "row") {
        UnboundGrid& grid = *window->declarationGrids().GridMldg(0);
        grid.setFocus();
        QVERIFY(grid.setBookmark(1));
        QCOMPARE(panels.tdbMldgDetail(0)->Value(), 800.0);
    } else if (edit == "quantity") {
        typeInto(panels.txtMldgDetail(2), QStringLiteral("3"));
    } else if (edit == "mass") {
        typeInto(panels.tdbMldgDetail(0), QStringLiteral("9"));
    } else if (edit == "date") {
        panels.tdbDateMldgDetail(0)->selectAll();
        typeInto(panels.tdbDateMldgDetail(0), QStringLiteral("1.7.2004"));
    } else if (edit == "pick" || edit == "submitted pick") {
        DataCombo* combo = panels.cboMldgDetail(edit == "pick" ? 1 : 7);
        combo->setFocus();
        // The signal is what a user's pick sends, so emitting it tests the reaction without
        // opening the list.
        emit combo->activated(3);
    } else if (edit == "combo text") {
        typeInto(panels.cboMldgDetail(0)->lineEdit(), QStringLiteral("X"));
    } else {
        panels.cboMldgDetail(2)->setFocus();
        // The combo has the focus here, so the focus alone does not turn a value set by code into
        // an edit.
        panels.cboMldgDetail(2)->setValue(41);
    }
    QCOMPARE(window->lineEditing().blnMldgChanged(), changed);
    QVERIFY(env.errors.reports.isEmpty());
}

// A turn of the wheel over a panel's control the user is not in changes nothing;
// in the combo the user is in it is an edit, asked about on leaving the line.
void TestLineEditing::wheelChangesOnlyTheControlTheUserIsIn()
{
    TestEnvironment env;
    EngineFixture::Line belgium;
    belgium.country = QStringLiteral("BE");
    const qint32 line = addLine(env, Sale, QStringLiteral("Golf"), belgium);
    addLine(env, Sale, QStringLiteral("Polo"));
    auto window = openWindow();
    DetailPanels& panels = window->detailPanels();
    UnboundGrid& grid = *window->declarationGrids().GridMldg(0);
    DataCombo& country = *panels.cboMldgDetail(0);
    QCOMPARE(country.Text(), QStringLiteral("Belgien"));
    // The two combos come first on purpose: mid(2) below leaves them out and keeps the number,
    // date and text inputs.
    const QList<QWidget*> inputs = {&country,
                                    panels.cboMldgDetail(19),
                                    panels.tdbMldgDetail(0),
                                    panels.tdbMldgDetail(1),
                                    panels.tdbDateMldgDetail(0),
                                    panels.txtMldgDetail(2)};
    const auto shown = [&] {
        return QStringList{country.Value(), panels.cboMldgDetail(19)->Value(), panels.tdbMldgDetail(0)->text(),
                           panels.tdbMldgDetail(1)->text(), panels.tdbDateMldgDetail(0)->text(),
                           panels.txtMldgDetail(2)->text()};
    };
    const QStringList before = shown();
    grid.setFocus();
    for (QWidget* input : inputs) {
        // One turn down and two up leave a step over, so a control that followed the wheel could
        // not simply cancel its own movement.
        MouseWheel::turnOver(*input, -1);
        MouseWheel::turnOver(*input, 1);
        MouseWheel::turnOver(*input, 1);
    }
    QCOMPARE(shown(), before);
    QCOMPARE(QApplication::focusWidget(), &grid);
    QVERIFY(!window->lineEditing().blnMldgChanged());
    // Leaving the line and coming back would bring up the question about unsaved changes if the
    // wheel had caused any.
    QTest::keyClick(&grid, Qt::Key_Down);
    QTest::keyClick(&grid, Qt::Key_Up);
    QCOMPARE(grid.Row(), 0);
    QVERIFY(env.messages.shown.isEmpty());

    // The number and date inputs take no wheel, also while the user is in them.
    for (QWidget* input : inputs.mid(2)) {
        input->setFocus();
        MouseWheel::turnOver(*input, -1);
    }
    QCOMPARE(shown(), before);
    QVERIFY(!window->lineEditing().blnMldgChanged());

    country.setFocus();
    const int row = country.currentIndex();
    // A turn of -1 moves one row on in the list, so the value expected next is the first column of
    // row + 1.
    QVERIFY(MouseWheel::turnOver(country, -1));
    const QString next = country.cellText(row + 1, 0);
    QCOMPARE(country.Value(), next);
    QVERIFY(window->lineEditing().blnMldgChanged());
    env.messages.answerNext(MsgBox::Yes);
    // The key goes straight to the grid while the combo has the focus. Leaving the line brings up
    // the question, and Yes stores the country chosen by the wheel on the line that is left.
    QTest::keyClick(&grid, Qt::Key_Down);
    QCOMPARE(messageTexts(env), QStringList{"Sie haben Änderungen am angezeigten Datensatz vorgenommen. "
                                            "Sollen diese jetzt gespeichert werden?"});
    QCOMPARE(storedValue(env, line, "InSDCountry"), QVariant(next));
    QVERIFY(env.errors.reports.isEmpty());
}

void TestLineEditing::supplementaryQuantityTakesDigitsOnly()
{
    TestEnvironment env;
    addLine(env, Sale, QStringLiteral("Golf"));
    auto window = openWindow();
    TextBox* amount = window->detailPanels().txtMldgDetail(2);
    amount->setFocus();
    // Moves the cursor to the end without selecting, so the typing adds to the existing "1".
    amount->end(false);
    QTest::keyClicks(amount, QStringLiteral("a2-"));
    // Of the three keys only the 2 gets through. Backspace, tested next, has to pass the filter
    // too, or the box could not be corrected.
    QCOMPARE(amount->text(), QStringLiteral("12"));
    QTest::keyClick(amount, Qt::Key_Backspace);
    QCOMPARE(amount->text(), QStringLiteral("1"));
    // Other boxes are not filtered.
    int key = 'x';
    // The handler gets the key by reference and could change it. For a box other than the quantity
    // it must come back as it went in.
    window->lineEditing().txtMldgDetail_KeyPress(3, key);
    QCOMPARE(key, int('x'));
}

void TestLineEditing::pickerFillsTheNumber_data()
{
    QTest::addColumn<bool>("take");
    QTest::newRow("taken") << true;
    QTest::newRow("cancelled") << false;
}

void TestLineEditing::pickerFillsTheNumber()
{
    QFETCH(bool, take);
    TestEnvironment env;
    // The catalogue holds a single number that differs from the line's 87032319, so row 0 of the
    // picker is known and taking it is visible.
    CatalogueFixtures::storeCatalogue(env, {QStringLiteral("87032190")});
    addLine(env, Purchase, QStringLiteral("Golf"));
    auto window = openOnPurchases();
    DetailPanels& panels = window->detailPanels();

    // Must come before the click, which blocks until the picker has been closed.
    answerPicker(take);
    panels.cmdGetSova(1)->click();
    QCOMPARE(panels.txtMldgDetail(6)->text(), take ? QStringLiteral("87032190") : QStringLiteral("87032319"));
    QCOMPARE(panels.txtMldgDetail(5)->text(), take ? QStringLiteral("Ware 87032190") : QStringLiteral("Pkw"));
    // The tooltip has to follow the description in both cases, also when it was replaced from the
    // picker.
    QCOMPARE(panels.txtMldgDetail(5)->toolTip(), panels.txtMldgDetail(5)->text());
    // Taking a number counts as an edit still to be saved, cancelling does not.
    QCOMPARE(window->lineEditing().blnMldgChanged(), take);
    QVERIFY(!QApplication::activeModalWidget() || QApplication::activeModalWidget() == window.get());
    QVERIFY(env.errors.reports.isEmpty());
}

// On the page the window opens with: a value typed into the net mass and
// Return, the value stays typed and nothing opens; Return on "..." itself
// opens the picker.
void TestLineEditing::returnInThePanelOpensNoPicker()
{
    TestEnvironment env;
    const qint32 line = addLine(env, Sale, QStringLiteral("Golf"));
    auto window = openWindow();
    DetailPanels& panels = window->detailPanels();
    int pickers = 0;
    QTimer watch;
    // Checks regularly for an open picker, counts it and cancels it. Without this an unexpected
    // picker would block the test in its modal loop instead of failing it.
    connect(&watch, &QTimer::timeout, this, [&] {
        if (auto* picker = qobject_cast<SovaSelection*>(QApplication::activeModalWidget())) {
            ++pickers;
            picker->Toolbar1Button(QStringLiteral("CANCEL"))->trigger();
        }
    });
    watch.start(5);
    panels.tdbMldgDetail(0)->setFocus();
    // Keys go to the widget that really has the focus, as they would for a user. Ctrl+A makes 980
    // replace the old value.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("980"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Gives the 5 ms timer several chances to see a picker before the count is taken as zero.
    QTest::qWait(30);
    QCOMPARE(pickers, 0);
    QCOMPARE(QApplication::focusWidget(), panels.tdbMldgDetail(0));
    QCOMPARE(panels.tdbMldgDetail(0)->Value(), 980.0);
    QVERIFY(window->lineEditing().blnMldgChanged());
    // Return does not save either: the row still has the fixture's weight while the panel shows
    // 980.
    QCOMPARE(storedValue(env, line, "InSDWeight"), QVariant(EngineFixture::Line().weight));

    panels.cmdGetSova(0)->setFocus();
    // This call returns only after the timer has cancelled the picker from inside the modal loop,
    // so the count can be checked straight away.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(pickers, 1);
    QVERIFY(env.errors.reports.isEmpty());
}

// Supplies a main function with a QApplication, which the widgets need. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestLineEditing)
#include "tst_LineEditing.moc"
