/*
 * Checks what becomes of an edited sales line when the user leaves it for another row, main tab or
 * sub-tab, issues a command or closes the window. A test stores lines, opens the main window,
 * makes an edit and queues message box answers before the action that asks for them. It then
 * compares the recorded messages, the changed and new flags, and what is stored. For an edited
 * line, Yes saves and goes on unless saving is refused, No goes on without saving, and Cancel
 * stays.
 */
#include "ActiveControl.h"
#include "DeclarationGrids.h"
#include "DetailPanels.h"
#include "Global.h"
#include "IMessageBox.h"
#include "Intrastat_Main.h"
#include "LineEditing.h"
#include "SettingsPage.h"
#include "TabControl.h"
#include "TestEnvironment.h"
#include "TextBox.h"
#include "UiFixtures.h"
#include "UnboundGrid.h"
#include "UnsavedLineProtocol.h"
#include "WorkspaceFixture.h"
#include "colMldg.h"

#include <QPushButton>
#include <QTabBar>
#include <QtTest>

using namespace WorkspaceFixture;

namespace {
const QString kQuestion = QStringLiteral(
    "Sie haben Änderungen am angezeigten Datensatz vorgenommen. Sollen diese jetzt gespeichert werden?");
const QString kDeleteQuestion = QStringLiteral("Aktuelle Position wirklich löschen?");

// The ways of leaving a line that leave() can play. Test data carries them as int, and the tests
// cast them back.
enum Caller { RowChange, MainTab, SubTab };

// Clicks the tab bar instead of calling setTab(), so that the focus moves as it does for a user.
void clickTab(TabControl& tabs, int tab)
{
    auto* bar = tabs.findChild<QTabBar*>();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
}

// visualRect() answers in viewport coordinates, so the viewport receives the click.
void clickRow(UnboundGrid& grid, int row)
{
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                      grid.visualRect(grid.model()->index(row, DeclarationGrids::ColClient)).center());
}

// The user types behind the shown sales line's supplementary quantity.
void typeAmount(Intrastat_Main& window, const QString& keys)
{
    // Box 2 shows the amount stored as InSDAmount. A line stored with 1 reads 15 after the key 5,
    // which is where the 15 in the test data comes from.
    TextBox* box = window.detailPanels().txtMldgDetail(2);
    box->setFocus();
    // End drops a selection that taking the focus may have made; otherwise the keys could replace
    // the text instead of extending it.
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClicks(box, keys);
}

// Leaves the shown sales line the way the caller does; true when it went on.
bool leave(Intrastat_Main& window, Caller caller)
{
    // The answer is read from the control after the click, so a switch that was begun and taken
    // back counts as not gone on.
    switch (caller) {
    case RowChange: {
        UnboundGrid& grid = *window.declarationGrids().GridMldg(0);
        // Row 1 is the second sales line, so a test using RowChange has to store at least two.
        clickRow(grid, 1);
        return grid.Row() == 1;
    }
    case MainTab:
        clickTab(*window.SSTab1(), 3);
        return window.SSTab1()->Tab() == 3;
    case SubTab:
        clickTab(*window.SSTab2(0), 1);
        return window.SSTab2(0)->Tab() == 1;
    }
    return false;
}

// The sales line that the tests edit; a line without a date cannot be saved.
qint32 addEditedLine(TestEnvironment& env, bool withDate)
{
    EngineFixture::Line line;
    if (!withDate)
        line.date = QVariant();
    return addLine(env, Sale, QStringLiteral("Golf"), line);
}
}

class TestUnsavedLineProtocol : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs init() before each test function and each of its data rows. The fixed locale
    // keeps number and date texts independent of the machine's settings.
    void init() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void answers_data();
    void answers();
    void unchangedLineIsLeftWithoutQuestion_data();
    void unchangedLineIsLeftWithoutQuestion();
    void noOnNewLine_data();
    void noOnNewLine();
    void switchToOpenDeclarationsNeverAsks();
    void catalogueTabGetsFocusOnlyWhenTheSwitchStands();
    void commandsAskThroughMayLeave();
    void closing_data();
    void closing();
};

// Crosses three callers with four outcomes, giving twelve rows. The stored amount becomes 15 in
// the rows where Yes can save, and stays 1 in the others.
void TestUnsavedLineProtocol::answers_data()
{
    QTest::addColumn<int>("caller");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("withDate");
    QTest::addColumn<bool>("goesOn");
    QTest::addColumn<QString>("storedAmount");
    const QList<std::pair<int, const char*>> callers = {{RowChange, "row"}, {MainTab, "main tab"}, {SubTab, "sub-tab"}};
    for (const auto& [caller, name] : callers) {
        QTest::addRow("%s yes", name) << caller << MsgBox::Yes << true << true << "15";
        // Without a date the save is refused, so Yes ends like Cancel: the user stays on the line
        // and nothing is stored.
        QTest::addRow("%s yes refused", name) << caller << MsgBox::Yes << false << false << "1";
        QTest::addRow("%s no", name) << caller << MsgBox::No << true << true << "1";
        QTest::addRow("%s cancel", name) << caller << MsgBox::Cancel << true << false << "1";
    }
}

void TestUnsavedLineProtocol::answers()
{
    QFETCH(int, caller);
    QFETCH(int, answer);
    QFETCH(bool, withDate);
    QFETCH(bool, goesOn);
    QFETCH(QString, storedAmount);
    TestEnvironment env;
    const qint32 edited = addEditedLine(env, withDate);
    // Polo gives the row change a second sales line to go to, and Passat gives the purchase
    // sub-tab a line to show.
    addLine(env, Sale, QStringLiteral("Polo"));
    addLine(env, Purchase, QStringLiteral("Passat"));
    auto window = openWindow();
    typeAmount(*window, QStringLiteral("5"));
    QVERIFY(window->lineEditing().blnMldgChanged());

    // Queued ahead of the click, because the question is asked and answered while leave() is still
    // running.
    env.messages.answerNext(answer);
    QCOMPARE(leave(*window, Caller(caller)), goesOn);
    QCOMPARE(env.messages.shown.first().text, kQuestion);
    QCOMPARE(env.messages.shown.first().title, QStringLiteral("Änderungen speichern?"));
    // The third button of Yes, No and Cancel is the default, so pressing Enter without reading
    // keeps the user on the line.
    QCOMPARE(env.messages.shown.first().style, MsgBox::YesNoCancel + MsgBox::Question + MsgBox::DefaultButton3);
    // A refused save shows a second message after the question.
    QCOMPARE(env.messages.shown.size(), withDate ? 1 : 2);
    QCOMPARE(stored(env, edited, QStringLiteral("InSDAmount")).toString(), storedAmount);
    // Saving and discarding both clear the flag. It stays on when the user stays, so the next
    // attempt to leave asks again.
    QCOMPARE(window->lineEditing().blnMldgChanged(), !goesOn);
    QCOMPARE(UiFixtures::reportedProcedures(env), QStringList());
}

void TestUnsavedLineProtocol::unchangedLineIsLeftWithoutQuestion_data()
{
    QTest::addColumn<int>("caller");
    QTest::newRow("row") << int(RowChange);
    QTest::newRow("main tab") << int(MainTab);
    QTest::newRow("sub-tab") << int(SubTab);
}

void TestUnsavedLineProtocol::unchangedLineIsLeftWithoutQuestion()
{
    QFETCH(int, caller);
    TestEnvironment env;
    addLine(env, Sale, QStringLiteral("Golf"));
    addLine(env, Sale, QStringLiteral("Polo"));
    addLine(env, Purchase, QStringLiteral("Passat"));
    auto window = openWindow();
    // The focus in a panel box while the panels are refreshed does not count as an edit.
    window->detailPanels().txtMldgDetail(2)->setFocus();

    QVERIFY(leave(*window, Caller(caller)));
    QVERIFY(env.messages.shown.isEmpty());
    QVERIFY(!window->lineEditing().blnMldgChanged());
    // The purchase panel must show its own line after the switch, not just come to the front.
    if (caller == SubTab)
        QCOMPARE(window->detailPanels().txtMldgDetail(8)->text(), QStringLiteral("Passat"));
    // A clicked tab takes the focus, so that no panel box holds it while the panels are refreshed.
    if (caller != RowChange)
        QCOMPARE(ActiveControl::nameOf(window.get()), caller == MainTab ? QStringLiteral("SSTab1")
                                                                          : QStringLiteral("SSTab2"));
}

// Answering No on a new line can lead to a second question, whether to delete it. The rows tell
// which questions appear, how many sales lines remain in the list and whether the line still
// counts as new.
void TestUnsavedLineProtocol::noOnNewLine_data()
{
    QTest::addColumn<int>("caller");
    QTest::addColumn<int>("deleteAnswer");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<int>("linesLeft");
    QTest::addColumn<bool>("stillNew");
    const QStringList both = {kQuestion, kDeleteQuestion};
    QTest::newRow("row, deleted") << int(RowChange) << MsgBox::Yes << both << 1 << false;
    QTest::newRow("row, kept") << int(RowChange) << MsgBox::No << both << 2 << true;
    QTest::newRow("main tab, deleted") << int(MainTab) << MsgBox::Yes << both << 1 << false;
    // Switching the sub-tab asks just the first question. The queued Yes for deleting stays
    // unused, so both sales lines remain and the line is still new.
    QTest::newRow("sub-tab keeps it") << int(SubTab) << MsgBox::Yes << QStringList{kQuestion} << 2 << true;
}

void TestUnsavedLineProtocol::noOnNewLine()
{
    QFETCH(int, caller);
    QFETCH(int, deleteAnswer);
    QFETCH(QStringList, asked);
    QFETCH(int, linesLeft);
    QFETCH(bool, stillNew);
    TestEnvironment env;
    addLine(env, Sale, QStringLiteral("Golf"));
    addLine(env, Purchase, QStringLiteral("Passat"));
    auto window = openWindow();
    // This button appends a new sales line: with Golf the list then holds two.
    window->detailPanels().cmdMldgDetail(1)->click();
    QCOMPARE(DeclarationGrids::lines(0).Count(), 2);
    QVERIFY(window->lineEditing().blnMldgNew());

    env.messages.answerNext(MsgBox::No);
    env.messages.answerNext(deleteAnswer);
    if (caller == RowChange) {
        // The new line is current in row 1, so leave(), which clicks row 1, would not change the
        // row. Golf in row 0 is clicked instead.
        clickRow(*window->declarationGrids().GridMldg(0), 0);
    } else {
        QVERIFY(leave(*window, Caller(caller)));
    }
    QCOMPARE(messageTexts(env), asked);
    QCOMPARE(DeclarationGrids::lines(0).Count(), linesLeft);
    QCOMPARE(window->lineEditing().blnMldgNew(), stillNew);
    // The changed flag goes off even where the line is kept, while the new flag tells that it
    // still exists.
    QVERIFY(!window->lineEditing().blnMldgChanged());
    // Golf and Passat are the two stored lines. The new one is not stored, whether it is deleted
    // from the list or kept.
    QCOMPARE(storedLineCount(env), 2);
}

void TestUnsavedLineProtocol::switchToOpenDeclarationsNeverAsks()
{
    TestEnvironment env;
    addLine(env, Sale, QStringLiteral("Golf"));
    auto window = openWindow();
    // Moves away before the flag is set, so that the click back to tab 0 is the switch under test.
    window->SSTab1()->setTab(1);
    window->lineEditing().setBlnMldgChanged(true);
    clickTab(*window->SSTab1(), 0);
    QCOMPARE(window->SSTab1()->Tab(), 0);
    QVERIFY(env.messages.shown.isEmpty());
}

void TestUnsavedLineProtocol::catalogueTabGetsFocusOnlyWhenTheSwitchStands()
{
    TestEnvironment env;
    addLine(env, Sale, QStringLiteral("Golf"));
    auto window = openWindow();
    auto* catalogue = window->SSTab1()->widget(2)->findChild<QWidget*>(QStringLiteral("GridSavo"));
    QVERIFY(catalogue);
    typeAmount(*window, QStringLiteral("5"));

    // Cancel keeps the edit pending, so the second click on the same tab below asks again and can
    // be answered with No.
    env.messages.answerNext(MsgBox::Cancel);
    clickTab(*window->SSTab1(), 2);
    QCOMPARE(window->SSTab1()->Tab(), 0);
    // Focus set before the answer was known would leave the keyboard in a page that is not shown.
    QVERIFY(!catalogue->hasFocus());

    env.messages.answerNext(MsgBox::No);
    clickTab(*window->SSTab1(), 2);
    QCOMPARE(window->SSTab1()->Tab(), 2);
    QVERIFY(catalogue->hasFocus());
    // Back on the open declarations the edits are still shown; the flag is off.
    clickTab(*window->SSTab1(), 0);
    QCOMPARE(window->detailPanels().txtMldgDetail(2)->text(), QStringLiteral("15"));
    QVERIFY(!window->lineEditing().blnMldgChanged());
}

void TestUnsavedLineProtocol::commandsAskThroughMayLeave()
{
    TestEnvironment env;
    addLine(env, Sale, QStringLiteral("Golf"));
    auto window = openWindow();
    UnsavedLineProtocol& protocol = window->unsavedLineProtocol();
    QVERIFY(protocol.mayLeave());
    QVERIFY(env.messages.shown.isEmpty());

    typeAmount(*window, QStringLiteral("5"));
    // No answer is queued for this call. The question is still recorded, and the result is that
    // the line may not be left.
    QVERIFY(!protocol.mayLeave());
    env.messages.answerNext(MsgBox::Yes);
    QVERIFY(protocol.mayLeave());
    // One question for each of the two calls made since typing; the first call, on the unchanged
    // line, added none.
    QCOMPARE(env.messages.shown.size(), 2);
    QVERIFY(!window->lineEditing().blnMldgChanged());
}

void TestUnsavedLineProtocol::closing_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("withDate");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("storedAmount");
    QTest::newRow("yes") << MsgBox::Yes << true << true << "15";
    QTest::newRow("yes refused") << MsgBox::Yes << false << false << "1";
    QTest::newRow("no") << MsgBox::No << true << true << "1";
    QTest::newRow("cancel") << MsgBox::Cancel << true << false << "1";
}

void TestUnsavedLineProtocol::closing()
{
    QFETCH(int, answer);
    QFETCH(bool, withDate);
    QFETCH(bool, closes);
    QFETCH(QString, storedAmount);
    TestEnvironment env;
    const qint32 edited = addEditedLine(env, withDate);
    auto window = openWindow();
    typeAmount(*window, QStringLiteral("5"));
    // Makes closing ask about the settings as well, so that the order of the two questions can be
    // checked.
    window->settingsPage()->setBlnSettingsChanged(true);

    // Answers are used in the order they are queued: No goes to the settings question, the row's
    // answer to the one about the line.
    env.messages.answerNext(MsgBox::No);
    env.messages.answerNext(answer);
    window->reject();
    QCOMPARE(window->isVisible(), !closes);
    // Picks the second message alone, since a refused save adds another behind it. If there were
    // no second message, mid() would give an empty list and the comparison would fail without
    // reading out of range.
    QCOMPARE(messageTexts(env).mid(1, 1), QStringList{kQuestion});
    QCOMPARE(env.messages.shown.first().title, QStringLiteral("Änderungen in den Einstellungen speichern?"));
    QCOMPARE(stored(env, edited, QStringLiteral("InSDAmount")).toString(), storedAmount);
    // The global pointer has to follow the window: null once it has closed, still set when closing
    // was called off.
    QCOMPARE(Global::gIntraStat == nullptr, closes);
}

QTEST_MAIN(TestUnsavedLineProtocol)
#include "tst_UnsavedLineProtocol.moc"
