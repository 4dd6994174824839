/*
 * Tests the settings page and its text form: building the defaults, spreading a stored text over
 * boxes 0 to 6 and combos 12 to 18, filtering what is typed or pasted, tracking changes and
 * saving. The settings travel as one text of 14 fields separated by semicolons, stored under
 * number 9138; the mapping table is stored under 9139. Box i holds field i and combo k holds field
 * k - 5. Intrastat_Main loads both texts while it is built, so a test prepares the database first
 * or calls LoadSettings again later. Tests that depend on focus or real keys use Opened, which
 * shows the window; elsewhere a bare Intrastat_Main is enough.
 */
#include "ActiveControl.h"
#include "DataCombo.h"
#include "Global.h"
#include "HostDatabase.h"
#include "Intrastat_Main.h"
#include "MemoryClipboard.h"
#include "MouseWheel.h"
#include "MappingTableText.h"
#include "SettingsPage.h"
#include "TabControl.h"
#include "TestEnvironment.h"
#include "TextBox.h"
#include "UiFixtures.h"
#include "WidgetClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <algorithm>

using namespace UiFixtures;

namespace {
const QString kWebAddress = QStringLiteral("https://meldung.statistik.example/intrastat");
// Fields 4 to 13 of the default text, with the semicolon that ends field 3 in front. Fields 6 and
// 7 are empty, so box 6 and combo 12 start without a value, while combo 13 gets 3 and combo 14
// gets 43000.
const QString kFixedDefaults = QStringLiteral(";87032110;87033390;;;3;43000;3;10000;11;11");
constexpr int CtrlMask = KeyCodes::CtrlMask;

void setUpHost(TestEnvironment& env)
{
    // The defaults take the web address from here. They are made while the window is built, so
    // this has to be called before that.
    env.settings.SaveSettingVB(QStringLiteral("IntraStat"), QStringLiteral("Einstellungen"),
                               QStringLiteral("Webadresse"), kWebAddress);
}

void addCompany(TestEnvironment& env, const QVariant& vatId)
{
    // The company finds its address through CompAddrID 7. The number is passed as a parameter, so
    // an invalid QVariant arrives as NULL and not as a text.
    env.db().Execute(QStringLiteral("INSERT INTO Adress (AdreAddrId, AdreName, AdreEgustIdNr) VALUES (7, 'Firma', ?)"),
                     {vatId});
    env.db().Execute(QStringLiteral("INSERT INTO Company (CompCompId, CompName, CompAddrID) VALUES (1, 'Firma', 7)"));
}

// The settings page of an opened main window, shown and active so that the focus works.
struct Opened {
    explicit Opened(TestEnvironment& env) : env(env)
    {
        // Tab 3 holds the settings page; its controls can take the focus only while it is visible.
        window.SSTab1()->setTab(3);
        if (!showActive(window))
            qWarning("window not active");
    }
    // Closing a window with changed settings asks the user. Clearing the flag here, while the
    // window still exists, keeps a test that left changes behind from running into that question.
    ~Opened() { window.settingsPage()->setBlnSettingsChanged(false); }

    SettingsPage& page() { return *window.settingsPage(); }
    TextBox& box(int index) { return *page().txtTabSettings(index); }
    DataCombo& combo(int index) { return *page().cboMldgDetail(index); }
    // The key as the box's handler leaves it.
    int press(int index, int key)
    {
        page().txtTabSettings_KeyPress(index, key);
        return key;
    }

    TestEnvironment& env;
    Intrastat_Main window;
};
}

// Every slot with a _data partner runs once for each of its rows. The tests build their own
// environment and window, so no row sees the settings another one stored.
class TestSettingsPage : public QObject {
    Q_OBJECT
private slots:
    void defaultVatId_data();
    void defaultVatId();
    void defaultsOnThePage();
    void failingDefaultQueryLeavesPageEmpty();
    void semicolonInBoxComesBack();
    void storedTextDistributed();
    void emptyStoredTextLeavesPage();
    void storedTextWithTooFewFields();
    void typingRules_data();
    void typingRules();
    void pasteTest_data();
    void pasteTest();
    void approvedPastePassesOneKeyInAnyBox();
    void realKeysFollowTheRules();
    void everyWayIntoABoxMeetsItsRule_data();
    void everyWayIntoABoxMeetsItsRule();
    void everyPasteOfTheDesktopClipboardMeetsTheSameRule_data();
    void everyPasteOfTheDesktopClipboardMeetsTheSameRule();
    void longTextKeptWhole();
    void tabOrderFollowsTheRows();
    void changeFlagOnlyForUserEdits();
    void wheelChangesOnlyAFocusedCombo();
    void typedComboTextChoosesOnlyRows();
    void checkSettings();
    void mappingTableLoaded_data();
    void mappingTableLoaded();
    void saveComplete();
    void saveIncomplete_data();
    void saveIncomplete();
    void saveWithFailingMappingWrite();
};

// The prefix is dropped and nothing but digits may remain. A letter further on empties the whole
// box; no part of the number is kept. The column vatId plays no role when there is no company row.
void TestSettingsPage::defaultVatId_data()
{
    QTest::addColumn<bool>("company");
    QTest::addColumn<QVariant>("vatId");
    QTest::addColumn<QString>("box0");
    QTest::newRow("prefix and nine digits") << true << QVariant(QStringLiteral("DE123456789"))
                                            << QStringLiteral("123456789");
    QTest::newRow("digits only") << true << QVariant(QStringLiteral("123456789")) << QStringLiteral("123456789");
    QTest::newRow("null") << true << QVariant() << QString();
    QTest::newRow("no company row") << false << QVariant() << QString();
    QTest::newRow("letter among the digits") << true << QVariant(QStringLiteral("DE12345678X")) << QString();
    QTest::newRow("prefix alone") << true << QVariant(QStringLiteral("DE")) << QString();
}

void TestSettingsPage::defaultVatId()
{
    QFETCH(bool, company);
    QFETCH(QVariant, vatId);
    QFETCH(QString, box0);
    TestEnvironment env;
    setUpHost(env);
    if (company)
        addCompany(env, vatId);
    Intrastat_Main window;
    // With 123456789 the text begins with that number, two empty fields and the web address in
    // field 3. A missing number leaves field 0 empty, but its semicolon stays, so the other fields
    // keep their places.
    QCOMPARE(window.settingsText().strDefaultSettings(), box0 + QStringLiteral(";;;") + kWebAddress + kFixedDefaults);
    QCOMPARE(window.settingsPage()->txtTabSettings(0)->text(), box0);
    QVERIFY(env.errors.reports.isEmpty());
}

void TestSettingsPage::defaultsOnThePage()
{
    TestEnvironment env;
    setUpHost(env);
    addCompany(env, QStringLiteral("DE123456789"));
    Opened o(env);
    const QStringList boxes = {"123456789", "", "", kWebAddress, "87032110", "87033390", ""};
    for (int i = 0; i < SettingsPage::BoxCount; ++i)
        QCOMPARE(o.box(i).text(), boxes[i]);
    const QStringList values = {"", "3", "43000", "3", "10000", "11", "11"};
    // Combo numbers start at 12 while the list starts at 0, hence the shift.
    for (int k = 12; k <= 18; ++k)
        QCOMPARE(o.combo(k).Value(), values[k - 12]);
    // The combo holds the code 43000 and shows the text that belongs to it.
    QCOMPARE(o.combo(14).Text(), QStringLiteral("Eingang zum endgültigen Verbleib"));
    QCOMPARE(o.combo(16).Text(), QStringLiteral("Versendung zum endgültigen Verbleib"));
    QCOMPARE(o.combo(12).Rows(), 17);
    // Filling in the defaults is no edit by the user, so leaving the page would not ask about
    // saving.
    QVERIFY(!o.page().blnSettingsChanged());
    QVERIFY(env.errors.reports.isEmpty());
}

void TestSettingsPage::failingDefaultQueryLeavesPageEmpty()
{
    TestEnvironment env;
    setUpHost(env);
    // Makes the query for the company's number fail. The default text then stays empty as a whole,
    // even the web address, which does not come from the database.
    env.db().Execute(QStringLiteral("DROP TABLE Adress"));
    Intrastat_Main window;
    QCOMPARE(reportedProcedures(env), QStringList{"makeDefaultSettingsString"});
    QCOMPARE(window.settingsText().strDefaultSettings(), QString());
    QCOMPARE(window.settingsPage()->txtTabSettings(3)->text(), QString());
    QCOMPARE(window.settingsPage()->cboMldgDetail(13)->Value(), QString());
}

// The semicolon separates the fields, so one typed into a box is stored as a null character and
// turned back on loading.
void TestSettingsPage::semicolonInBoxComesBack()
{
    TestEnvironment env;
    setUpHost(env);
    {
        Opened o(env);
        o.box(3).setFocus();
        // Moves the cursor to the end without selecting, so that the typed text is added behind
        // the address instead of replacing it.
        o.box(3).end(false);
        QTest::keyClicks(&o.box(3), QStringLiteral(";a;"));
        QVERIFY(o.page().blnSettingsChanged());
        // The settings are incomplete here, with no choice in combo 12 and no mapping row, so
        // saving asks first.
        o.env.messages.answerNext(MsgBox::Yes);
        QVERIFY(o.window.settingsCommands().saveSettings() == SettingsCommands::SaveOutcome::Saved);
    }
    const QString stored = storedSetting(env, 9138).toString();
    const QStringList fields = stored.split(QLatin1Char(';'));
    // Left as they were, the two typed semicolons would have made 16 fields, and box 4 would have
    // received the wrong one.
    QCOMPARE(fields.size(), 14);
    QCOMPARE(fields[3], kWebAddress + QChar(0) + QStringLiteral("a") + QChar(0));
    QCOMPARE(fields[4], QStringLiteral("87032110"));
    Intrastat_Main again;
    QCOMPARE(again.settingsPage()->txtTabSettings(3)->text(), kWebAddress + QStringLiteral(";a;"));
    QCOMPARE(again.settingsPage()->txtTabSettings(4)->text(), QStringLiteral("87032110"));
    QCOMPARE(again.settingsPage()->cboMldgDetail(18)->Value(), QStringLiteral("11"));
}

void TestSettingsPage::storedTextDistributed()
{
    TestEnvironment env;
    setUpHost(env);
    // 16 fields, two more than the page has places for. The surplus is ignored without an error
    // report. Field 7, the 05, goes to combo 12, which shows the matching state.
    storeSetting(env, 9138, QStringLiteral("111;Z;EK1;www;8701;8702;VK1;05;1;41003;2;22002;12;21;extra;more"));
    Intrastat_Main window;
    SettingsPage& page = *window.settingsPage();
    const QStringList boxes = {"111", "Z", "EK1", "www", "8701", "8702", "VK1"};
    for (int i = 0; i < SettingsPage::BoxCount; ++i)
        QCOMPARE(page.txtTabSettings(i)->text(), boxes[i]);
    const QStringList values = {"05", "1", "41003", "2", "22002", "12", "21"};
    for (int k = 12; k <= 18; ++k)
        QCOMPARE(page.cboMldgDetail(k)->Value(), values[k - 12]);
    QCOMPARE(page.cboMldgDetail(12)->Text(), QStringLiteral("Nordrhein-Westfalen"));
    QVERIFY(env.errors.reports.isEmpty());
}

void TestSettingsPage::emptyStoredTextLeavesPage()
{
    TestEnvironment env;
    setUpHost(env);
    // A stored empty text is not the same as no stored text: the page stays blank and the defaults
    // do not step in. The mapping table is still loaded, giving entry 0 and one row.
    storeSetting(env, 9138, QString());
    storeSetting(env, 9139, MappingTableText::compose({tMappingRow(), mappingRow()}));
    Intrastat_Main window;
    SettingsPage& page = *window.settingsPage();
    for (int i = 0; i < SettingsPage::BoxCount; ++i)
        QCOMPARE(page.txtTabSettings(i)->text(), QString());
    for (int k = 12; k <= 18; ++k)
        QCOMPARE(page.cboMldgDetail(k)->Value(), QString());
    QCOMPARE(Global::gMappingTable.size(), 2);
    QVERIFY(env.errors.reports.isEmpty());
}

// The load goes field by field and stops at the first one missing. What was set up to then stays
// set, and the rest of the page keeps the values it had.
void TestSettingsPage::storedTextWithTooFewFields()
{
    TestEnvironment env;
    setUpHost(env);
    storeSetting(env, 9139, MappingTableText::compose({tMappingRow(), mappingRow()}));
    Intrastat_Main window;
    SettingsPage& page = *window.settingsPage();
    QCOMPARE(Global::gMappingTable.size(), 2);
    storeSetting(env, 9138, QStringLiteral("999;Y;EK2"));
    // Back to entry 0 alone, so that a reload of the mapping table would show as size 2. The size
    // stays 1 because the error ends the load before the table's turn.
    Global::gMappingTable = QVector<tMappingRow>(1);
    page.setBlnSettingsChanged(true);
    window.settingsText().LoadSettings();
    QCOMPARE(reportedProcedures(env), QStringList{"LoadSettings"});
    // Field 3 is asked for but the text ends with field 2. Boxes 0 to 2 have the new values, while
    // box 3 and the combos still show the defaults.
    QCOMPARE(env.errors.reports.first().ErrorNr, 9);
    QCOMPARE(page.txtTabSettings(0)->text(), QStringLiteral("999"));
    QCOMPARE(page.txtTabSettings(2)->text(), QStringLiteral("EK2"));
    QCOMPARE(page.txtTabSettings(3)->text(), kWebAddress);
    QCOMPARE(page.cboMldgDetail(13)->Value(), QStringLiteral("3"));
    QCOMPARE(Global::gMappingTable.size(), 1);
    // A successful load clears the flag; a broken one must leave it.
    QVERIFY(page.blnSettingsChanged());
}

// Each row sets a text, selects some of it from the start and sends one key. The last column is
// what the handler leaves of the key: the key itself if it may pass, 0 if it is swallowed. 8 is
// backspace, 13 Enter and 22 Ctrl+V.
void TestSettingsPage::typingRules_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("passes");
    const QString eleven = QStringLiteral("12345678901");
    QTest::newRow("0: digit") << 0 << QString() << 0 << int('5') << int('5');
    QTest::newRow("0: letter") << 0 << QString() << 0 << int('a') << 0;
    QTest::newRow("0: Ctrl+V") << 0 << QString() << 0 << 22 << 0;
    QTest::newRow("0: Enter") << 0 << QString() << 0 << 13 << 0;
    // Ten characters leave room for one more in box 0; at eleven the next digit is refused.
    // Backspace still passes there, or a full box could not be corrected.
    QTest::newRow("0: tenth digit") << 0 << eleven.left(10) << 0 << int('9') << int('9');
    QTest::newRow("0: twelfth digit") << 0 << eleven << 0 << int('9') << 0;
    QTest::newRow("0: backspace at 11") << 0 << eleven << 0 << 8 << 8;
    // The selected text will be replaced, so a full box accepts a digit.
    QTest::newRow("0: digit over selection") << 0 << eleven << 11 << int('9') << int('9');
    QTest::newRow("1: digit") << 1 << QStringLiteral("12") << 0 << int('3') << int('3');
    QTest::newRow("1: letter") << 1 << QString() << 0 << int('a') << 0;
    QTest::newRow("1: fourth digit") << 1 << QStringLiteral("123") << 0 << int('4') << 0;
    QTest::newRow("1: Ctrl+V") << 1 << QString() << 0 << 22 << 0;
    QTest::newRow("1: backspace at 3") << 1 << QStringLiteral("123") << 0 << 8 << 8;
    QTest::newRow("2: letter below 5") << 2 << QStringLiteral("1234") << 0 << int('x') << int('x');
    // Boxes 2 and 6 take any character and let Ctrl+V through while they are below 5 characters.
    // Boxes 0 and 1 refuse it even when empty.
    QTest::newRow("2: Ctrl+V below 5") << 2 << QStringLiteral("1234") << 0 << 22 << 22;
    QTest::newRow("2: at 5") << 2 << QStringLiteral("12345") << 0 << int('x') << 0;
    QTest::newRow("2: backspace at 5") << 2 << QStringLiteral("12345") << 0 << 8 << 8;
    QTest::newRow("6: at 5 with selection") << 6 << QStringLiteral("12345") << 1 << int('x') << int('x');
    QTest::newRow("3: semicolon") << 3 << QStringLiteral("www") << 0 << int(';') << int(';');
    QTest::newRow("4: digit below 8") << 4 << QStringLiteral("8703211") << 0 << int('0') << int('0');
    QTest::newRow("4: digit at 8") << 4 << QStringLiteral("87032110") << 0 << int('0') << 0;
    QTest::newRow("4: letter") << 4 << QString() << 0 << int('a') << 0;
    // In boxes 4 and 5 a paste passes only after the key-down handler has looked at the clipboard.
    // No key-down precedes this one, so it is refused though there is room.
    QTest::newRow("5: Ctrl+V without test") << 5 << QStringLiteral("8703") << 0 << 22 << 0;
    QTest::newRow("5: backspace at 8") << 5 << QStringLiteral("87033390") << 0 << 8 << 8;
}

void TestSettingsPage::typingRules()
{
    QFETCH(int, box);
    QFETCH(QString, text);
    QFETCH(int, selected);
    QFETCH(int, key);
    QFETCH(int, passes);
    TestEnvironment env;
    Intrastat_Main window;
    SettingsPage& page = *window.settingsPage();
    page.txtTabSettings(box)->setText(text);
    // After setText, because setting the text drops any selection.
    page.txtTabSettings(box)->setSelection(0, selected);
    // The key is passed by reference; the handler refuses it by setting it to 0.
    page.txtTabSettings_KeyPress(box, key);
    QCOMPARE(key, passes);
    QVERIFY(env.errors.reports.isEmpty());
}

// Boxes 4 and 5 count the length after the paste: 4 + 4 = 8 characters fit, 4 + 5 = 9 do not.
// Selected text is subtracted, so eight digits may replace eight selected ones.
void TestSettingsPage::pasteTest_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<int>("shift");
    QTest::addColumn<bool>("pasted");
    QTest::newRow("4: eight in all") << 4 << QStringLiteral("8703") << 0 << QStringLiteral("3211") << CtrlMask << true;
    QTest::newRow("4: nine in all") << 4 << QStringLiteral("8703") << 0 << QStringLiteral("32110") << CtrlMask
                                    << false;
    QTest::newRow("4: not numeric") << 4 << QStringLiteral("8703") << 0 << QStringLiteral("32a1") << CtrlMask
                                    << false;
    // A sign would pass as part of a number, but these boxes accept digits alone.
    QTest::newRow("4: sign") << 4 << QStringLiteral("8703") << 0 << QStringLiteral("-321") << CtrlMask << false;
    QTest::newRow("5: over the selection") << 5 << QStringLiteral("87033390") << 8 << QStringLiteral("12345678")
                                           << CtrlMask << true;
    QTest::newRow("5: without Ctrl") << 5 << QString() << 0 << QStringLiteral("1") << 0 << false;
    // Box 0 takes no paste, not even digits that would fit.
    QTest::newRow("0: always refused") << 0 << QString() << 0 << QStringLiteral("123") << CtrlMask << false;
    QTest::newRow("2: below 5, any text") << 2 << QStringLiteral("12") << 0 << QStringLiteral("abc") << CtrlMask
                                          << true;
    QTest::newRow("6: at 5") << 6 << QStringLiteral("12345") << 0 << QStringLiteral("1") << CtrlMask << false;
}

void TestSettingsPage::pasteTest()
{
    QFETCH(int, box);
    QFETCH(QString, text);
    QFETCH(int, selected);
    QFETCH(QString, clipboard);
    QFETCH(int, shift);
    QFETCH(bool, pasted);
    TestEnvironment env;
    Intrastat_Main window;
    SettingsPage& page = *window.settingsPage();
    env.clipboard.setText(clipboard);
    page.txtTabSettings(box)->setText(text);
    page.txtTabSettings(box)->setSelection(0, selected);
    // The order of a real keystroke: key-down checks the clipboard and notes its approval,
    // key-press then uses it to let the 22 through.
    page.txtTabSettings_KeyDown(box, KeyCodes::V, shift);
    int key = 22;
    page.txtTabSettings_KeyPress(box, key);
    QCOMPARE(key != 0, pasted);
}

// The approval of a paste is one flag for the whole page and is used up by the next key-press,
// whichever box that comes from. Here key-down approves in box 4, an x then passes once in box 0,
// and the second x meets the digits-only rule again.
void TestSettingsPage::approvedPastePassesOneKeyInAnyBox()
{
    TestEnvironment env;
    Intrastat_Main window;
    SettingsPage& page = *window.settingsPage();
    env.clipboard.setText(QStringLiteral("1"));
    page.txtTabSettings(4)->clear();
    page.txtTabSettings_KeyDown(4, KeyCodes::V, CtrlMask);
    int key = 'x';
    page.txtTabSettings_KeyPress(0, key);
    QCOMPARE(key, int('x'));
    key = 'x';
    page.txtTabSettings_KeyPress(0, key);
    QCOMPARE(key, 0);
}

void TestSettingsPage::realKeysFollowTheRules()
{
    TestEnvironment env;
    Opened o(env);
    o.box(0).clear();
    o.box(0).setFocus();
    // The refused letters drop out one by one and the digits around them stay.
    QTest::keyClicks(&o.box(0), QStringLiteral("12ab34"));
    QCOMPARE(o.box(0).text(), QStringLiteral("1234"));

    o.box(4).setText(QStringLiteral("8703"));
    o.box(4).setFocus();
    o.box(4).end(false);
    // Tried in this order so that a wrongly accepted paste would show: letters, then five digits
    // that make nine with 8703, then four that make exactly eight.
    for (const QString& clip : {QStringLiteral("abcd"), QStringLiteral("32110"), QStringLiteral("3211")}) {
        // Both clipboards get the same text, so that the rule and the insertion into the box agree
        // whichever of the two each of them reads.
        env.clipboard.setText(clip);
        QGuiApplication::clipboard()->setText(clip);
        QTest::keyClick(&o.box(4), Qt::Key_V, Qt::ControlModifier);
    }
    QCOMPARE(o.box(4).text(), QStringLiteral("87033211"));
}

// Covers the ways in that send no plain keystrokes. Middle click and drop bring a text as a whole,
// which is taken or refused as a whole in the boxes for digits. An input method delivers
// characters, which are filtered one at a time.
void TestSettingsPage::everyWayIntoABoxMeetsItsRule_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("way");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("after");
    // The ways travel as int in the table and are cast back to EntryWay in the test.
    const int middle = int(EntryWay::MiddleClick);
    const int drop = int(EntryWay::Drop);
    const int inputMethod = int(EntryWay::InputMethod);
    QTest::newRow("0: selection with letters") << 0 << "" << middle << "SEL;x" << "";
    // Refused although these are digits: box 0 takes no pasted text. The input method in the next
    // row does get its digits in.
    QTest::newRow("0: digits from the selection") << 0 << "" << middle << "123" << "";
    QTest::newRow("0: input method") << 0 << "12" << inputMethod << "3é;4" << "1234";
    QTest::newRow("4: selection with letters") << 4 << "8703" << middle << "SEL;x" << "8703";
    QTest::newRow("4: selection of digits that fit") << 4 << "8703" << middle << "3211" << "87033211";
    QTest::newRow("4: selection too long") << 4 << "8703" << middle << "32110" << "8703";
    QTest::newRow("4: dropped digits that fit") << 4 << "8703" << drop << "3211" << "87033211";
    QTest::newRow("5: dropped letters") << 5 << "" << drop << "ABC" << "";
    // Of 12a34 the a is dropped as no digit and the 4 because the box is full at three.
    QTest::newRow("1: input method, three digits") << 1 << "" << inputMethod << "12a34" << "123";
    QTest::newRow("1: dropped line break") << 1 << "" << drop << "1\r\n2" << "";
    // Any character counts here, the hyphen too, and the text is cut after the fifth.
    QTest::newRow("2: five of any kind") << 2 << "" << inputMethod << "EK-12345" << "EK-12";
    // Box 3 has no rule for characters, but it is a single line, so the break at the end is
    // removed and the address kept.
    QTest::newRow("3: address without its line break") << 3 << "" << drop << "https://x.example/\r\n"
                                                      << "https://x.example/";
}

void TestSettingsPage::everyWayIntoABoxMeetsItsRule()
{
    QFETCH(int, box);
    QFETCH(QString, before);
    QFETCH(int, way);
    QFETCH(QString, entered);
    QFETCH(QString, after);
    TestEnvironment env;
    Opened o(env);
    // Set before the box gets the focus. With a box focused, a text set by code counts as an edit
    // and would raise the flag checked below.
    o.box(box).setText(before);
    o.box(box).setFocus();
    o.box(box).end(false);
    enterText(o.box(box), env.clipboard, static_cast<EntryWay>(way), entered);
    QCOMPARE(o.box(box).text(), after);
    // An entry refused completely must not make the page look changed.
    QCOMPARE(o.page().blnSettingsChanged(), after != before);
    QVERIFY(env.errors.reports.isEmpty());
}

void TestSettingsPage::everyPasteOfTheDesktopClipboardMeetsTheSameRule_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("way");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("after");
    const QList<QPair<const char*, EntryWay>> ways = {{"Ctrl+V", EntryWay::CtrlV},
                                                      {"Shift+Insert", EntryWay::ShiftInsert},
                                                      {"context menu", EntryWay::ContextMenu},
                                                      {"drop", EntryWay::Drop}};
    // Box 4 is tried in four ways and box 5 in one, with three texts each, which gives 15 rows.
    // Both boxes start with 8703, so the limit of eight leaves room for four digits.
    for (const auto& [name, way] : ways) {
        // Box 5 follows the rule of box 4; it is tried with the key that was refused.
        for (int box : {4, 5}) {
            if (box == 5 && way != EntryWay::ShiftInsert)
                continue;
            const QString row = QStringLiteral("%1, box %2: ").arg(QLatin1String(name)).arg(box);
            QTest::newRow(qPrintable(row + "eight in all")) << box << int(way) << "1234" << "87031234";
            QTest::newRow(qPrintable(row + "nine in all")) << box << int(way) << "12345" << "8703";
            QTest::newRow(qPrintable(row + "not digits")) << box << int(way) << "12a4" << "8703";
        }
    }
}

// The desktop's own clipboard, and the keys sent to the box that has the focus.
void TestSettingsPage::everyPasteOfTheDesktopClipboardMeetsTheSameRule()
{
    QFETCH(int, box);
    QFETCH(int, way);
    QFETCH(QString, clipboard);
    QFETCH(QString, after);
    TestEnvironment env;
    // Declared before the window and therefore destroyed after it, so the pointer in Global::ui
    // stays valid as long as the window can use it.
    WidgetClipboard desktop;
    Global::ui.clipboard = &desktop;
    Opened o(env);
    o.box(box).setText(QStringLiteral("8703"));
    o.box(box).setFocus();
    o.box(box).end(false);
    QGuiApplication::clipboard()->setText(clipboard);
    auto* focused = qobject_cast<TextBox*>(QApplication::focusWidget());
    // Keys go to whatever has the focus. Without this check a focus that went elsewhere would look
    // like a refused paste.
    QVERIFY(focused == &o.box(box));
    // The box pastes from the desktop's clipboard; the test's own one is only filled alongside.
    MemoryClipboard unused;
    enterText(*focused, unused, static_cast<EntryWay>(way), clipboard);
    QCOMPARE(o.box(box).text(), after);
    QVERIFY(env.errors.reports.isEmpty());
}

void TestSettingsPage::longTextKeptWhole()
{
    TestEnvironment env;
    setUpHost(env);
    // Longer than 32767 characters, the default limit of a QLineEdit. A box, setting or load that
    // cuts the text would fail the comparisons below.
    const QString address = QStringLiteral("https://x.example/?") + QString(40000, QLatin1Char('a'));
    {
        Opened o(env);
        o.box(3).clear();
        o.box(3).setFocus();
        enterText(o.box(3), env.clipboard, EntryWay::CtrlV, address);
        QCOMPARE(o.box(3).text(), address);
        env.messages.answerNext(MsgBox::Yes);
        QVERIFY(o.window.settingsCommands().saveSettings() == SettingsCommands::SaveOutcome::Saved);
    }
    Intrastat_Main again;
    QCOMPARE(again.settingsPage()->txtTabSettings(3)->text(), address);
}

// The order follows the rows of the page and not the index numbers: combo 17, for example, comes
// between 14 and 15.
void TestSettingsPage::tabOrderFollowsTheRows()
{
    TestEnvironment env;
    Opened o(env);
    // Puts one row into the mapping grid. It is stored after the window was built, so it has to be
    // loaded again.
    UiFixtures::storeSetting(env, 9139, MappingTableText::compose({{}, UiFixtures::mappingRow()}));
    o.window.settingsText().LoadSettings();
    const QStringList rows = {"txtTabSettings0", "txtTabSettings1", "cboMldgDetail12", "cmdButtonsTabSttings1",
                              "txtTabSettings2", "txtTabSettings6", "txtTabSettings3", "cboMldgDetail13",
                              "cboMldgDetail14", "cboMldgDetail17", "cboMldgDetail15", "cboMldgDetail16",
                              "cboMldgDetail18", "txtTabSettings4", "txtTabSettings5", "SSTab22",
                              "GridSettingTables0", "cmdButtonsTabSttings2", "cmdButtonsTabSttings3",
                              "cmdButtonsTabSttings0", "cmdButtonsTabSttings4"};
    // Forwards with Tab from the first box, back with Shift+Tab from "...".
    for (const bool backwards : {false, true}) {
        (backwards ? *o.page().cmdButtonsTabSttings(4) : static_cast<QWidget&>(o.box(0))).setFocus();
        // Records the control before each Tab, so the list begins with the starting one and where
        // the last Tab leads is not checked.
        QStringList order;
        for (qsizetype step = 0; step < rows.size(); ++step) {
            const QWidget* control = ActiveControl::of(&o.window);
            // No active control is recorded as an empty name, which shows up in the comparison
            // instead of ending the test.
            order << (control ? control->objectName() + QString::number(ActiveControl::index(control)) : QString());
            // Sent to the widget that really has the focus, which can be an inner part of the
            // control noted above.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        }
        QStringList expected = rows;
        if (backwards)
            std::reverse(expected.begin(), expected.end());
        QCOMPARE(order, expected);
    }
}

// The page has no sign of who changes a text, so it goes by the focus: a change counts as an edit
// if a member of the same control array has it.
void TestSettingsPage::changeFlagOnlyForUserEdits()
{
    TestEnvironment env;
    Opened o(env);
    QVERIFY(!o.page().blnSettingsChanged());
    // The focus is on a button, so the text set next comes from code and not from the user.
    o.page().cmdButtonsTabSttings(0)->setFocus();
    o.box(3).setText(QStringLiteral("von Code"));
    QVERIFY(!o.page().blnSettingsChanged());
    // Another member of the box array has the focus: counts as an edit.
    o.box(1).setFocus();
    o.box(3).setText(QStringLiteral("wieder von Code"));
    QVERIFY(o.page().blnSettingsChanged());

    // A default chosen in a combo is a change, so that closing asks about it.
    o.page().setBlnSettingsChanged(false);
    o.page().cmdButtonsTabSttings(0)->setFocus();
    o.combo(17).setValue(QStringLiteral("12"));
    QVERIFY(!o.page().blnSettingsChanged());
    o.combo(17).setFocus();
    // Sent by hand, as if the user had picked row 3 from the open list. That row holds 13, and a
    // choice made this way raises the flag where setValue did not.
    emit o.combo(17).activated(3);
    QCOMPARE(o.combo(17).Value(), QStringLiteral("13"));
    QVERIFY(o.page().blnSettingsChanged());

    o.box(5).setFocus();
    QTest::keyClick(&o.box(5), Qt::Key_End);
    QTest::keyClick(&o.box(5), Qt::Key_Backspace);
    QVERIFY(o.page().blnSettingsChanged());
    QVERIFY(env.errors.reports.isEmpty());
}

// A turn of the wheel over a combo the user is not in scrolls the page; in the combo it is the user's choice.
void TestSettingsPage::wheelChangesOnlyAFocusedCombo()
{
    TestEnvironment env;
    Opened o(env);
    // A scroll area puts its page into a viewport, so the area is two parents up.
    auto* area = qobject_cast<QScrollArea*>(o.page().parentWidget()->parentWidget());
    QVERIFY(area);
    // As on a screen too small for the page.
    o.page().setMinimumHeight(area->viewport()->height() * 2);
    QTRY_VERIFY(area->verticalScrollBar()->maximum() > 0);
    o.box(0).setFocus();

    // One notch down over a combo without the focus: the value, the focus and the change flag
    // stay, and the page moves instead.
    QVERIFY(MouseWheel::turnOver(o.combo(14), -1));
    QCOMPARE(o.combo(14).Value(), QStringLiteral("43000"));
    QCOMPARE(QApplication::focusWidget(), &o.box(0));
    QVERIFY(area->verticalScrollBar()->value() > 0);
    QVERIFY(!o.page().blnSettingsChanged());

    // The same notch with the focus in the combo goes one row on, from 43000 to 43001, and counts
    // as an edit.
    o.combo(14).setFocus();
    QVERIFY(MouseWheel::turnOver(o.combo(14), -1));
    QCOMPARE(o.combo(14).Value(), QStringLiteral("43001"));
    QVERIFY(o.page().blnSettingsChanged());
    // Cancel stops the closing, so the window is still visible after close().
    env.messages.answerNext(MsgBox::Cancel);
    o.window.close();
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].title, QStringLiteral("Änderungen in den Einstellungen speichern?"));
    QVERIFY(o.window.isVisible());
    QVERIFY(env.errors.reports.isEmpty());
}

void TestSettingsPage::typedComboTextChoosesOnlyRows()
{
    TestEnvironment env;
    setUpHost(env);
    const auto typeInto = [](DataCombo& combo, const QString& text) {
        combo.setFocus();
        // Selects the shown text first, so that typing replaces it instead of adding to it.
        combo.lineEdit()->selectAll();
        QTest::keyClicks(&combo, text);
    };
    {
        Opened o(env);
        // No row has this code or text. When the focus leaves, the combo returns to its last row
        // and nothing counts as changed. Kept as typed, the semicolons would also have split the
        // stored text in the wrong places.
        typeInto(o.combo(13), QStringLiteral("3;99;x"));
        o.box(4).setFocus();
        QCOMPARE(o.combo(13).Value(), QStringLiteral("3"));
        QCOMPARE(o.combo(13).Text(), QStringLiteral("Strassenverkehr"));
        QVERIFY(!o.page().blnSettingsChanged());
        // A row can be chosen by its code, like the 1 here, or by its text in any case, like
        // bayern. Moving the focus on completes the choice.
        typeInto(o.combo(15), QStringLiteral("1"));
        typeInto(o.combo(12), QStringLiteral("bayern"));
        o.box(4).setFocus();
        QCOMPARE(o.combo(15).Text(), QStringLiteral("Seeverkehr"));
        QCOMPARE(o.combo(12).Text(), QStringLiteral("Bayern"));
        QVERIFY(o.page().blnSettingsChanged());
        env.messages.answerNext(MsgBox::Yes);
        QVERIFY(o.window.settingsCommands().saveSettings() == SettingsCommands::SaveOutcome::Saved);
    }
    // From field 7 on, these are the seven combos. 09 and 1 are the two choices made above, the
    // rest are the defaults.
    QCOMPARE(storedSetting(env, 9138).toString().section(u';', 7),
             QStringLiteral("09;3;43000;1;10000;11;11"));
    Intrastat_Main again;
    QCOMPARE(again.settingsPage()->cboMldgDetail(14)->Value(), QStringLiteral("43000"));
}

void TestSettingsPage::checkSettings()
{
    TestEnvironment env;
    setUpHost(env);
    Intrastat_Main window;
    SettingsPage& page = *window.settingsPage();
    // Filled beforehand to show that both results are overwritten even if the check returns false.
    QString settingsText = QStringLiteral("old");
    QString tableText = QStringLiteral("old");
    // The text is built whether the settings are complete or not; the return value alone tells
    // which. Complete needs a value in combo 12, at least one mapping row and a value other than 0
    // in combo 13.
    QVERIFY(!window.settingsText().CheckSettings(settingsText, tableText));
    QCOMPARE(settingsText, window.settingsText().strDefaultSettings());
    QCOMPARE(tableText, QString());

    page.cboMldgDetail(12)->setValue(QStringLiteral("05"));
    // Still incomplete: the state is chosen, but the table has nothing besides entry 0.
    QVERIFY(!window.settingsText().CheckSettings(settingsText, tableText));
    Global::gMappingTable.append(mappingRow());
    QVERIFY(window.settingsText().CheckSettings(settingsText, tableText));
    QCOMPARE(tableText, MappingTableText::compose(Global::gMappingTable));
    QCOMPARE(settingsText,
             QStringLiteral(";;;") + kWebAddress + QStringLiteral(";87032110;87033390;;05;3;43000;3;10000;11;11"));

    page.cboMldgDetail(13)->setValue(QStringLiteral("0"));
    QVERIFY(!window.settingsText().CheckSettings(settingsText, tableText));
    QVERIFY(env.errors.reports.isEmpty());
}

void TestSettingsPage::mappingTableLoaded_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("fails");
    const QString line = MappingTableText::compose({tMappingRow(), mappingRow()});
    QTest::newRow("one row") << line << 1 << false;
    QTest::newRow("two rows") << line + QStringLiteral("\r\n") + line << 2 << false;
    QTest::newRow("thirteen fields") << line + QStringLiteral(";mehr") << 1 << false;
    QTest::newRow("eleven fields") << line + QStringLiteral("\r\n11;0;0;21;0;0;0;0;0;0;87032110") << 1 << true;
    QTest::newRow("bound not a number") << QStringLiteral("11;x;0;21;0;0;0;0;0;0;1;2\r\n") + line << 0 << true;
}

void TestSettingsPage::mappingTableLoaded()
{
    QFETCH(QString, stored);
    QFETCH(int, rows);
    QFETCH(bool, fails);
    TestEnvironment env;
    Intrastat_Main window;
    int reloads = 0;
    // The hook is set after the window's own load and so counts just the one below.
    window.settingsText().mappingTableLoaded = [&] { ++reloads; };
    storeSetting(env, 9139, stored);
    window.settingsPage()->setBlnSettingsChanged(true);
    window.settingsText().LoadSettings();
    // One more than the rows because of entry 0. The load starts the table anew; rows are not
    // added to those of an earlier load.
    QCOMPARE(Global::gMappingTable.size(), rows + 1);
    if (rows > 0) {
        QCOMPARE(Global::gMappingTable[1].CCMHigh, 1400);
        QCOMPARE(Global::gMappingTable[1].KeyUsed, QStringLiteral("87032190"));
    }
    QCOMPARE(reportedProcedures(env), fails ? QStringList{"LoadSettings"} : QStringList());
    // The hook runs once at the end of a complete load. After an error it is not called, and the
    // change flag stays up.
    QCOMPARE(reloads, fails ? 0 : 1);
    QCOMPARE(window.settingsPage()->blnSettingsChanged(), fails);
}

// With combo 12 chosen and one mapping row the settings are complete, so both texts are stored
// without a question and the flag goes down.
void TestSettingsPage::saveComplete()
{
    TestEnvironment env;
    setUpHost(env);
    Intrastat_Main window;
    SettingsPage& page = *window.settingsPage();
    page.cboMldgDetail(12)->setValue(QStringLiteral("09"));
    Global::gMappingTable.append(mappingRow());
    page.setBlnSettingsChanged(true);
    page.cmdButtonsTabSttings(0)->click();
    QVERIFY(env.messages.shown.isEmpty());
    QCOMPARE(storedSetting(env, 9138).toString(),
             QStringLiteral(";;;") + kWebAddress + QStringLiteral(";87032110;87033390;;09;3;43000;3;10000;11;11"));
    QCOMPARE(storedSetting(env, 9139).toString(), MappingTableText::compose(Global::gMappingTable));
    QVERIFY(!page.blnSettingsChanged());
    QVERIFY(env.errors.reports.isEmpty());
}

void TestSettingsPage::saveIncomplete_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes") << MsgBox::Yes;
    QTest::newRow("No") << MsgBox::No;
}

void TestSettingsPage::saveIncomplete()
{
    QFETCH(int, answer);
    TestEnvironment env;
    setUpHost(env);
    Intrastat_Main window;
    window.settingsPage()->setBlnSettingsChanged(true);
    env.messages.answerNext(answer);
    // Calls the handler for button 0 directly. Nothing was filled in, so the settings count as
    // incomplete and the question must come.
    window.settingsCommands().cmdButtonsTabSttings_Click(0);
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].text,
             QStringLiteral("Die Einstellungen sind unvollständig. Sollen sie dennoch gespeichert werden?"));
    QCOMPARE(env.messages.shown[0].title, QStringLiteral("Einstellungen speichern?"));
    QCOMPARE(env.messages.shown[0].style, MsgBox::YesNo + MsgBox::Information);
    const bool saved = answer == MsgBox::Yes;
    // The page still shows the defaults, so saving it as it is gives back the default text.
    QCOMPARE(storedSetting(env, 9138).toString(), saved ? window.settingsText().strDefaultSettings() : QString());
    // An empty mapping table is stored as the empty text.
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM ToolsCompanySettings WHERE SettingNo=9139")).toInt(),
             saved ? 1 : 0);
    QCOMPARE(storedSetting(env, 9139).toString(), QString());
    // After No nothing was saved, so the page must go on counting as changed.
    QCOMPARE(window.settingsPage()->blnSettingsChanged(), !saved);
}

void TestSettingsPage::saveWithFailingMappingWrite()
{
    TestEnvironment env;
    setUpHost(env);
    // The database refuses the mapping table and accepts the settings text, so the save fails on
    // one of its two writes.
    env.db().Execute(QStringLiteral("CREATE TRIGGER refuse9139 BEFORE INSERT ON ToolsCompanySettings "
                                    "WHEN NEW.SettingNo = 9139 BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
    Intrastat_Main window;
    // Complete settings, so that no question gets in the way and the failure comes from the write
    // alone.
    window.settingsPage()->cboMldgDetail(12)->setValue(QStringLiteral("01"));
    Global::gMappingTable.append(mappingRow());
    window.settingsPage()->setBlnSettingsChanged(true);
    QVERIFY(window.settingsCommands().saveSettings() == SettingsCommands::SaveOutcome::Failed);
    QCOMPARE(reportedProcedures(env), QStringList{"cmdButtonsTabSttings_Click"});
    // Neither text is stored when one of them fails.
    QVERIFY(storedSetting(env, 9138).isNull());
    QVERIFY(storedSetting(env, 9139).isNull());
    // The transaction around both writes has been rolled back and closed. One left open would
    // catch the next write as well.
    QVERIFY(!env.db().InTransaction());
    // The user's changes are not stored yet, so closing must still ask about them.
    QVERIFY(window.settingsPage()->blnSettingsChanged());
}

// The tests show windows and move the focus, so the application object made here needs a platform
// on which a window can become active.
QTEST_MAIN(TestSettingsPage)
#include "tst_SettingsPage.moc"
