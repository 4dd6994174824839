/*
 * Drives the form controls through mouse, key, wheel, clipboard and drop events and checks the
 * values, texts and signals that result. Tests that need focus or real input build a Window, which
 * shows and activates a small form first; the plain combo tests work on a bare DataCombo. Signals
 * are recorded by QSignalSpy, or by lambdas where the control's state during the signal matters or
 * the handler has to answer. The combo and the tabs are expected to stay silent when code sets
 * them and to raise their signals when the user acts. KeyPress hands its code over by reference,
 * so a handler can refuse a character with 0 or replace it.
 */
#include "ActiveControl.h"
#include "DataCombo.h"
#include "MemoryClipboard.h"
#include "MouseWheel.h"
#include "UiFixtures.h"
#include "TabControl.h"
#include "TextBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>

using namespace UiFixtures;

namespace {
// A window with two members of one control array, a button and an unnamed box.
struct Window {
    // The controls are created in the order boxes, combo, button, unnamed, which is also Qt's
    // default tab order. longTextsShowTheirStart tabs from the second box to the combo and on to
    // the button, so a new control in between would break it.
    Window()
    {
        auto* layout = new QVBoxLayout(&widget);
        for (int i = 0; i < 2; ++i) {
            boxes[i] = new TextBox(&widget);
            ActiveControl::setName(boxes[i], QStringLiteral("txtTabSettings"), i);
            layout->addWidget(boxes[i]);
        }
        combo = new DataCombo(&widget);
        ActiveControl::setName(combo, QStringLiteral("cboMldgDetail"), 17);
        button = new QPushButton(QStringLiteral("OK"), &widget);
        ActiveControl::setName(button, QStringLiteral("cmdButtonsTabSttings"), 0);
        unnamed = new QLineEdit(&widget);
        // A braced list needs one common element type for the loop, hence the casts to QWidget*.
        for (QWidget* w : {static_cast<QWidget*>(combo), static_cast<QWidget*>(button), static_cast<QWidget*>(unnamed)})
            layout->addWidget(w);
        widget.show();
        widget.activateWindow();
        // Until the window is active, QApplication::focusWidget() is null and setFocus has no
        // visible effect, so tests must not go on before this wait.
        QVERIFY(QTest::qWaitForWindowActive(&widget));
    }
    // Parent of all the controls below: they are deleted with it, so the raw pointers are valid as
    // long as the Window lives and must not be deleted by a test.
    QWidget widget;
    TextBox* boxes[2];
    DataCombo* combo;
    QPushButton* button;
    QLineEdit* unnamed;
};

// Tests rely on the row numbers made here: 0 is the empty row, 1 is FR and 2 is BE. AddItem splits
// its text at "|" into the columns key, description and numeric key.
void fillCountries(DataCombo& combo)
{
    combo.defineColumns({{QStringLiteral("Key")}, {QStringLiteral("Description")}, {QStringLiteral("NumKey")}});
    // Gives the empty key a row of its own, so that an empty value finds index 0 and not -1.
    combo.AddItem(QStringLiteral("||"));
    combo.AddItem(QStringLiteral("FR|Frankreich|001"));
    combo.AddItem(QStringLiteral("BE|Belgien|017"));
}

// Chooses a row the way a user does, through the popup list, so that the combo raises its signals;
// setValue would stay silent. Column 1 is the description.
void pickRow(DataCombo& combo, int row)
{
    combo.showPopup();
    QAbstractItemView* list = combo.view();
    // The popup is a window of its own. Its rows have their final places once it is exposed, and
    // visualRect is asked after that.
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    const QModelIndex index = list->model()->index(row, 1);
    const QPoint centre = list->visualRect(index).center();
    // visualRect is in viewport coordinates, and an item view takes its mouse events there, not on
    // the view itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
}
}

// QtTest runs the private slots as tests, apart from a slot ending in _data, which fills the table
// of rows for the test of the same name.
class TestControls : public QObject {
    Q_OBJECT
private slots:
    void comboRowsHaveColumns();
    void comboValueIsTheKeyOfTheChosenRow();
    void comboValueWithoutRowIsShownAsIs();
    void comboPickRaisesClick();
    void comboTypingRaisesChangeAndFindsRow();
    void comboTakesTheWheelOnlyWhileTheUserIsInIt();
    void tabSwitchByUserRaisesClickWithPreviousTab();
    void activeControlNamesTheFocusedMember();
    void textBoxReportsKeysAndRefusesThem();
    void textBoxPasteGoesThroughKeyPress();
    void textBoxContextMenuPasteGoesThroughKeyPress();
    void longTextsShowTheirStart();
    void textBoxEveryWayInMeetsTheHandlers_data();
    void textBoxEveryWayInMeetsTheHandlers();
    void textBoxHasNoLengthLimit();
    void dropLandsWhereItIsLetGo();
};

void TestControls::comboRowsHaveColumns()
{
    DataCombo combo;
    fillCountries(combo);
    QCOMPARE(combo.Rows(), 3);
    QCOMPARE(combo.columnCount(), 3);
    QCOMPARE(combo.columnName(2), QStringLiteral("NumKey"));
    QCOMPARE(combo.cellText(1, 0), QStringLiteral("FR"));
    QCOMPARE(combo.cellText(1, 1), QStringLiteral("Frankreich"));
    QCOMPARE(combo.cellText(1, 2), QStringLiteral("001"));
    QCOMPARE(combo.cellText(0, 1), QString());
    // A line with fewer fields than columns is allowed: "XX" fills column 0, and the missing
    // description reads as an empty text.
    combo.AddItem(QStringLiteral("XX"));
    QCOMPARE(combo.cellText(3, 1), QString());
    combo.RemoveAll();
    QCOMPARE(combo.Rows(), 0);
}

void TestControls::comboValueIsTheKeyOfTheChosenRow()
{
    DataCombo combo;
    fillCountries(combo);
    QSignalSpy clicks(&combo, &DataCombo::Click);
    QSignalSpy changes(&combo, &DataCombo::Change);
    combo.setValue(QStringLiteral("BE"));
    QCOMPARE(combo.Value(), QStringLiteral("BE"));
    QCOMPARE(combo.Text(), QStringLiteral("Belgien"));
    QCOMPARE(combo.currentIndex(), 2);
    // The null text counts as the empty key, so this finds row 0 with its empty description. The
    // spies then show that neither setValue call raised a signal.
    combo.setValue(QString());
    QCOMPARE(combo.Text(), QString());
    QCOMPARE(combo.currentIndex(), 0);
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(changes.count(), 0);
}

void TestControls::comboValueWithoutRowIsShownAsIs()
{
    DataCombo combo;
    fillCountries(combo);
    // The number 0 becomes the text "0". No row has that key, so the value is kept and shown as it
    // is, with no current row.
    combo.setValue(0);
    QCOMPARE(combo.Value(), QStringLiteral("0"));
    QCOMPARE(combo.Text(), QStringLiteral("0"));
    QCOMPARE(combo.currentIndex(), -1);
    // A value set before the rows are added shows its row once it comes.
    combo.RemoveAll();
    combo.setValue(QStringLiteral("FR"));
    // Defines the columns again and adds the rows after the value was set; the value FR has to
    // survive both steps to find its row.
    fillCountries(combo);
    QCOMPARE(combo.Text(), QStringLiteral("Frankreich"));
    // Clearing the text from code takes the value with it: it was FR before and is empty
    // afterwards.
    combo.setText(QString());
    QCOMPARE(combo.Value(), QString());
}

void TestControls::comboPickRaisesClick()
{
    Window window;
    fillCountries(*window.combo);
    window.combo->setValue(QStringLiteral("FR"));
    QString valueAtClick;
    // Reads the value inside the signal, because handlers depend on the new key being in place
    // when Click arrives. A check after the pick could not tell that.
    connect(window.combo, &DataCombo::Click, window.combo, [&] { valueAtClick = window.combo->Value(); });
    QSignalSpy changes(window.combo, &DataCombo::Change);
    pickRow(*window.combo, 2);
    // The pick may be handled after mouseClick has returned, so the check polls instead of looking
    // once.
    QTRY_COMPARE(valueAtClick, QStringLiteral("BE"));
    QCOMPARE(window.combo->Text(), QStringLiteral("Belgien"));
    QCOMPARE(changes.count(), 0);
}

void TestControls::comboTypingRaisesChangeAndFindsRow()
{
    Window window;
    fillCountries(*window.combo);
    window.combo->setValue(QStringLiteral("FR"));
    window.combo->setFocus();
    QSignalSpy clicks(window.combo, &DataCombo::Click);
    QSignalSpy changes(window.combo, &DataCombo::Change);
    window.combo->lineEdit()->clear();
    // The lower-case "be" finds the key BE, so case does not matter. The two changes are the two
    // letters; the clear() before them is not counted, although the spy was already listening.
    QTest::keyClicks(window.combo, QStringLiteral("be"));
    QCOMPARE(changes.count(), 2);
    // A typed key chooses its row, as a pick does.
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(window.combo->Value(), QStringLiteral("BE"));
    // Any other text leaves the value, and leaving the combo shows the value again.
    QTest::keyClicks(window.combo, QStringLiteral("x"));
    QCOMPARE(window.combo->Value(), QStringLiteral("BE"));
    // The row found for "be" did not rewrite the edit field. It still holds the letters as typed,
    // so the next key makes "bex".
    QCOMPARE(window.combo->Text(), QStringLiteral("bex"));
    window.button->setFocus();
    QCOMPARE(window.combo->Text(), QStringLiteral("Belgien"));
    QCOMPARE(window.combo->currentIndex(), 2);
    // A typed description chooses its row once, also when the combo is left after it.
    window.combo->setFocus();
    window.combo->lineEdit()->selectAll();
    QTest::keyClicks(window.combo, QStringLiteral("Frankreich"));
    QCOMPARE(window.combo->Value(), QStringLiteral("FR"));
    window.button->setFocus();
    // One Click came from "be" and one from this text. "Fr" already matches the key FR after two
    // letters, and the full description then finds the same row, which must not raise a third.
    QCOMPARE(clicks.count(), 2);
    QCOMPARE(window.combo->Text(), QStringLiteral("Frankreich"));
    // Return shows the value again too.
    window.combo->setFocus();
    window.combo->lineEdit()->selectAll();
    // Matches neither a key nor a description, so FR stays the value and Return brings back its
    // description without another Click.
    QTest::keyClicks(window.combo, QStringLiteral("3;99;x"));
    QTest::keyClick(window.combo, Qt::Key_Return);
    QCOMPARE(window.combo->Value(), QStringLiteral("FR"));
    QCOMPARE(window.combo->Text(), QStringLiteral("Frankreich"));
    QCOMPARE(clicks.count(), 2);
}

void TestControls::comboTakesTheWheelOnlyWhileTheUserIsInIt()
{
    Window window;
    fillCountries(*window.combo);
    window.combo->setValue(QStringLiteral("FR"));
    QSignalSpy clicks(window.combo, &DataCombo::Click);
    window.boxes[0]->setFocus();
    // From the window system, and sent straight to the combo by a program.
    QVERIFY(!MouseWheel::turnOver(*window.combo, -1));
    // An angle delta of 120 is one notch of a common wheel, and the minus sign turns it towards
    // the user, which would move on from FR to BE if the combo took it.
    QWheelEvent sent(window.combo->rect().center(), window.combo->mapToGlobal(window.combo->rect().center()),
                     QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window.combo, &sent);
    QCOMPARE(window.combo->Value(), QStringLiteral("FR"));
    // The refused wheel must not pull the focus into the combo either, or the next notch would
    // change the value.
    QCOMPARE(QApplication::focusWidget(), window.boxes[0]);
    QCOMPARE(clicks.count(), 0);

    window.combo->setFocus();
    // With the focus in the combo the same notch moves from row 1 (FR) to row 2 (BE) and raises
    // Click as a pick does.
    QVERIFY(MouseWheel::turnOver(*window.combo, -1));
    QCOMPARE(window.combo->Value(), QStringLiteral("BE"));
    QCOMPARE(window.combo->Text(), QStringLiteral("Belgien"));
    QCOMPARE(clicks.count(), 1);
    window.combo->setReadOnly(true);
    // Turned the other way because BE is the last row: another -1 would leave the value alone even
    // without the read-only rule, while 1 would lead back to FR.
    QVERIFY(!MouseWheel::turnOver(*window.combo, 1));
    QCOMPARE(window.combo->Value(), QStringLiteral("BE"));
}

void TestControls::tabSwitchByUserRaisesClickWithPreviousTab()
{
    TabControl tabs;
    for (const char* caption : {"Eins", "Zwei", "&Drei"})
        tabs.addTab(new QWidget, QString::fromLatin1(caption));
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    QList<int> previous;
    QList<int> currentAtClick;
    connect(&tabs, &TabControl::Click, &tabs, [&](int tab) {
        previous << tab;
        currentAtClick << tabs.Tab();
    });
    // A switch from code must not raise Click, so the list of previous tabs stays empty here.
    tabs.setTab(2);
    QCOMPARE(tabs.Tab(), 2);
    QVERIFY(previous.isEmpty());
    QTabBar* bar = tabs.tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    // Click passes the tab that was left, 2, while Tab() already returns the new one, 1, when the
    // handler runs.
    QCOMPARE(previous, QList<int>{2});
    QCOMPARE(currentAtClick, QList<int>{1});
    // A handler that switches back from code is not entered again.
    connect(&tabs, &TabControl::Click, &tabs, [&](int tab) { tabs.setTab(tab); });
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    // The click on tab 0 adds a single entry, the left tab 1. setTab(1) inside the second handler
    // leads back there without a signal, so no third entry follows.
    QCOMPARE(previous, (QList<int>{2, 1}));
    QCOMPARE(tabs.Tab(), 1);
}

void TestControls::activeControlNamesTheFocusedMember()
{
    Window window;
    window.boxes[1]->setFocus();
    QCOMPARE(ActiveControl::nameOf(&window.widget), QStringLiteral("txtTabSettings"));
    QCOMPARE(ActiveControl::index(ActiveControl::of(&window.widget)), 1);
    QVERIFY(ActiveControl::is(&window.widget, QStringLiteral("txtTabSettings")));
    // The combo's edit field counts as the combo.
    window.combo->lineEdit()->setFocus();
    QCOMPARE(ActiveControl::nameOf(&window.widget), QStringLiteral("cboMldgDetail"));
    QCOMPARE(ActiveControl::index(window.combo), 17);
    window.button->setFocus();
    QVERIFY(!ActiveControl::is(&window.widget, QStringLiteral("txtTabSettings")));
    // A focused widget that never got a name through setName does not count as an active control:
    // the pointer is null, the name empty and the index -1.
    window.unnamed->setFocus();
    QCOMPARE(ActiveControl::of(&window.widget), nullptr);
    QCOMPARE(ActiveControl::nameOf(&window.widget), QString());
    QCOMPARE(ActiveControl::index(window.unnamed), -1);
}

void TestControls::textBoxReportsKeysAndRefusesThem()
{
    Window window;
    TextBox* box = window.boxes[0];
    box->setFocus();
    QList<QPair<int, int>> downs;
    QList<int> presses;
    connect(box, &TextBox::KeyDown, box, [&](int code, int shift) { downs.append({code, shift}); });
    // Plays all three answers a handler can give: "x" is refused with 0, "y" is replaced by "Y",
    // and other codes pass unchanged. Typing "axyb" therefore leaves "aYb", though all four typed
    // codes were reported.
    connect(box, &TextBox::KeyPress, box, [&](int& ascii) {
        presses << ascii;
        if (ascii == 'x')
            ascii = 0;
        else if (ascii == 'y')
            ascii = 'Y';
    });
    QTest::keyClicks(box, QStringLiteral("axyb"));
    QCOMPARE(box->text(), QStringLiteral("aYb"));
    QCOMPARE(presses, (QList<int>{'a', 'x', 'y', 'b'}));
    // KeyDown names the key and KeyPress the character: for the same stroke one reports "A"
    // without a modifier and the other "a".
    QCOMPARE(downs.first(), qMakePair(int('A'), 0));
    presses.clear();
    downs.clear();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Left);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    // Backspace arrives as code 8 and Ctrl+A as 1, the place of A in the alphabet. The Left key
    // types no character, so it appears among the KeyDown entries alone.
    QCOMPARE(presses, (QList<int>{8, 1}));
    // The Ctrl key itself comes down first.
    QCOMPARE(downs, (QList<QPair<int, int>>{{8, 0}, {37, 0}, {17, KeyCodes::CtrlMask}, {65, KeyCodes::CtrlMask}}));
    box->setSelection(0, 1);
    QCOMPARE(box->SelLength(), 1);
}

void TestControls::textBoxPasteGoesThroughKeyPress()
{
    Window window;
    TextBox* box = window.boxes[0];
    box->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("42"));
    bool refuse = true;
    QList<QPair<int, int>> downs;
    connect(box, &TextBox::KeyDown, box, [&](int code, int shift) { downs.append({code, shift}); });
    connect(box, &TextBox::KeyPress, box, [&](int& ascii) {
        // 22 is the control code of Ctrl+V, V being the 22nd letter. Setting it to 0 refuses the
        // whole paste.
        if (ascii == 22 && refuse)
            ascii = 0;
    });
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(box->text(), QString());
    // Shift+Insert is reported as its Shift key followed by Ctrl+V, so a handler that knows Ctrl+V
    // covers both ways to paste.
    QCOMPARE(downs, (QList<QPair<int, int>>{{17, KeyCodes::CtrlMask},
                                            {KeyCodes::V, KeyCodes::CtrlMask},
                                            {16, KeyCodes::ShiftMask},
                                            {KeyCodes::V, KeyCodes::CtrlMask}}));
    refuse = false;
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->text(), QStringLiteral("42"));
}

void TestControls::textBoxContextMenuPasteGoesThroughKeyPress()
{
    Window window;
    TextBox* box = window.boxes[0];
    QGuiApplication::clipboard()->setText(QStringLiteral("7"));
    QList<int> presses;
    connect(box, &TextBox::KeyPress, box, [&](int& ascii) {
        presses << ascii;
        ascii = 0;
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), box->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(box, &event);
    QMenu* menu = nullptr;
    // The menu may come up after sendEvent has returned, so it is polled for. The extra
    // parentheses mark the assignment inside the condition as meant.
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
    QAction* paste = nullptr;
    for (QAction* action : menu->actions()) {
        // Qt can append the shortcut to the text of the action, so the beginning is compared and
        // not the whole.
        if (action->text().startsWith(QLatin1String("&Paste")))
            paste = action;
    }
    QVERIFY(paste);
    paste->trigger();
    // Closed before the checks, because a failing QCOMPARE leaves the function at once and the
    // popup would stay open.
    menu->close();
    QCOMPARE(presses, QList<int>{22});
    QCOMPARE(box->text(), QString());
}

void TestControls::longTextsShowTheirStart()
{
    Window window;
    const QString text = QStringLiteral("Versendung zum endgültigen Verbleib in einem anderen Mitgliedstaat");
    DataCombo& combo = *window.combo;
    combo.AddItem(QStringLiteral("10000|") + text);
    combo.AddItem(QStringLiteral("11000|") + text + QStringLiteral(" (Rückwaren)"));
    combo.setValue(QStringLiteral("10000"));
    QCOMPARE(combo.lineEdit()->cursorPosition(), 0);
    // No columns were defined for this combo, yet the part before "|" serves as key and the rest
    // as description, so clicking column 1 of the second row gives 11000.
    pickRow(combo, 1);
    QTRY_COMPARE(combo.Value(), QStringLiteral("11000"));
    QCOMPARE(combo.lineEdit()->cursorPosition(), 0);
    // Tab selects the whole text; leaving the combo shows its start again.
    window.boxes[1]->setFocus();
    QTest::keyClick(window.boxes[1], Qt::Key_Tab);
    // The combo itself is reported as the focused widget, not its edit field.
    QCOMPARE(QApplication::focusWidget(), &combo);
    QCOMPARE(combo.lineEdit()->cursorPosition(), combo.Text().size());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window.button);
    QCOMPARE(combo.lineEdit()->cursorPosition(), 0);

    // A text box shows a text from code from its start, and keeps the cursor where the user types.
    TextBox& box = *window.boxes[0];
    box.setText(text);
    QCOMPARE(box.cursorPosition(), 0);
    // QLineEdit::setText moves the cursor to the end but emits no textChanged for an equal text.
    // Setting the same text twice shows that the return to the start does not hang on a change.
    box.setText(text);
    QCOMPARE(box.cursorPosition(), 0);
    box.setFocus();
    box.end(false);
    QTest::keyClicks(&box, QStringLiteral("xy"));
    QCOMPARE(box.text(), text + QStringLiteral("xy"));
    QCOMPARE(box.cursorPosition(), box.text().size());
    QTest::keyClick(&box, Qt::Key_Tab);
    QCOMPARE(box.cursorPosition(), 0);
}

void TestControls::textBoxEveryWayInMeetsTheHandlers_data()
{
    // The way is passed as an int, so that the enum needs no registration as a meta type for the
    // test table.
    QTest::addColumn<int>("wayNumber");
    QTest::newRow("Ctrl+V") << int(EntryWay::CtrlV);
    QTest::newRow("Shift+Insert") << int(EntryWay::ShiftInsert);
    QTest::newRow("context menu") << int(EntryWay::ContextMenu);
    QTest::newRow("middle click on the selection") << int(EntryWay::MiddleClick);
    QTest::newRow("drop") << int(EntryWay::Drop);
    QTest::newRow("input method") << int(EntryWay::InputMethod);
}

void TestControls::textBoxEveryWayInMeetsTheHandlers()
{
    QFETCH(int, wayNumber);
    const auto way = static_cast<EntryWay>(wayNumber);
    Window window;
    TextBox* box = window.boxes[0];
    MemoryClipboard clipboard;
    // Gives the box a clipboard that belongs to the test, so the system clipboard and whatever
    // other programs put there play no part.
    box->setClipboard(&clipboard);
    box->setFocus();
    // Digits only, and a paste only of digits, as the settings boxes' rules.
    QStringList pastesAsked;
    connect(box, &TextBox::KeyPress, box, [&](int& ascii) {
        if (ascii == 22) {
            const QString pasted = box->PasteText();
            pastesAsked << pasted;
            if (!std::all_of(pasted.begin(), pasted.end(), [](QChar c) { return c.isDigit(); }))
                ascii = 0;
        } else if (ascii < '0' || ascii > '9') {
            ascii = 0;
        }
    });
    const bool refusedDropTaken = enterText(*box, clipboard, way, QStringLiteral("SEL;x"));
    QCOMPARE(box->text(), QString());
    QVERIFY(!refusedDropTaken);
    // The line break is dropped on each of the ways, which leaves "123".
    const bool dropTaken = enterText(*box, clipboard, way, QStringLiteral("12\r\n3"));
    QCOMPARE(box->text(), QStringLiteral("123"));
    // enterText reports true for an accepted drop alone; the other ways return false even though
    // their text went in.
    QCOMPARE(dropTaken, way == EntryWay::Drop);
    // A paste is asked about as a whole, without its line breaks; typed text character by character.
    QCOMPARE(pastesAsked, way == EntryWay::InputMethod ? QStringList() : QStringList({"SEL;x", "123"}));
}

void TestControls::textBoxHasNoLengthLimit()
{
    Window window;
    TextBox* box = window.boxes[0];
    MemoryClipboard clipboard;
    box->setClipboard(&clipboard);
    box->setFocus();
    // 40000 characters lie above QLineEdit's default maximum of 32767, which would otherwise cut
    // the text off.
    const QString longText(40000, QLatin1Char('a'));
    box->setText(longText);
    QCOMPARE(box->text().size(), 40000);
    // Removes any selection, since a paste would replace selected text and the length would not
    // double.
    box->end(false);
    enterText(*box, clipboard, EntryWay::CtrlV, longText);
    QCOMPARE(box->text().size(), 80000);
}

void TestControls::dropLandsWhereItIsLetGo()
{
    // Dropped onto a box the user is not in, over the end of its text.
    Window window;
    TextBox* box = window.boxes[0];
    MemoryClipboard clipboard;
    box->setClipboard(&clipboard);
    box->setText(QStringLiteral("1111"));
    window.boxes[1]->setFocus();
    QVERIFY(enterText(*box, clipboard, EntryWay::Drop, QStringLiteral("22")));
    // After setText from code the cursor stands at 0, so inserting at the cursor would give
    // "221111". The expected text shows that the place of the drop decides.
    QCOMPARE(box->text(), QStringLiteral("111122"));
}

// Supplies main with a QApplication and runs the class. The moc output is included below because a
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestControls)
#include "tst_Controls.moc"
