/*
 * Tests the main window as a whole: its tabs and captions, its fit on a small screen, what loading
 * and closing do, and how it reacts to Return and Escape. Loading happens in the window's
 * constructor, so a test prepares the database, the settings and the globals beforehand. The
 * window shares its engine, Global::gIntraStat, and the mapping table with the rest of the program
 * through globals, and several tests check that these live exactly as long as they should. Message
 * boxes are recorded by the TestEnvironment and answered from a queue, so answers are queued
 * before the call that asks.
 */
#include "DataCombo.h"
#include "DemoData.h"
#include "Global.h"
#include "HostDatabase.h"
#include "Intrastat_Main.h"
#include "MappingTableText.h"
#include "SettingsPage.h"
#include "TabControl.h"
#include "TestEnvironment.h"
#include "TextBox.h"
#include "UiFixtures.h"
#include "WorkspaceFixture.h"
#include "cIntraStat.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace UiFixtures;

namespace {
// Compared to the letter with the message that closing brings up while settings are unsaved.
const QString kQuestion =
    QStringLiteral("Sie haben Änderungen an den Einstellungen vorgenommen. Sollen diese jetzt gespeichert werden?");
// Differs from "Einstellungen speichern?", the title of the question that follows when the
// settings are incomplete; the tests tell the two apart by it.
const QString kQuestionTitle = QStringLiteral("Änderungen in den Einstellungen speichern?");

void show(Intrastat_Main& window)
{
    // QVERIFY leaves only this helper when it fails. The failure is recorded, but the calling test
    // goes on with its next line.
    QVERIFY(showActive(window));
}

// Settings that pass the check, edited by the user.
void editCompleteSettings(Intrastat_Main& window)
{
    // This value and the mapping row are what the check before saving asks for. Without them a Yes
    // to the closing question would lead to a second question.
    window.settingsPage()->cboMldgDetail(12)->setValue(QStringLiteral("05"));
    Global::gMappingTable.append(mappingRow());
    window.SSTab1()->setTab(3);
    TextBox* box = window.settingsPage()->txtTabSettings(1);
    // Needs the settings tab in front, as a hidden box cannot take the focus. Real key presses are
    // used so that the change is noticed the way a user's typing is.
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("7"));
    QVERIFY(window.settingsPage()->blnSettingsChanged());
}

// The window's visible controls that lie outside it (and scroll no window
// part into view) or over one another, for the tab shown.
QStringList crowdedControls(QWidget& window)
{
    QList<QWidget*> controls;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // The kinds of widget that must not overlap. Frames and pages are left out, since they
        // contain the others by design.
        const bool control = qobject_cast<QLineEdit*>(widget) || qobject_cast<QAbstractButton*>(widget)
                             || qobject_cast<QComboBox*>(widget) || qobject_cast<QLabel*>(widget)
                             || qobject_cast<QAbstractItemView*>(widget);
        // Parts of a combo, a list or a tab bar lie over their owner on purpose: a combo's edit
        // field would otherwise count as overlapping the combo. All ancestors up to the window are
        // searched for such an owner.
        bool inner = false;
        for (QWidget* parent = widget->parentWidget(); parent && parent != &window; parent = parent->parentWidget())
            inner = inner || qobject_cast<QComboBox*>(parent) || qobject_cast<QAbstractItemView*>(parent)
                    || qobject_cast<QTabBar*>(parent);
        // Widgets on tabs that are not in front are invisible and drop out here, so the result
        // holds for the current page only.
        if (control && !inner && widget->isVisible())
            controls << widget;
    }
    // Controls have different parents, so their positions are turned into window coordinates
    // before they are compared.
    const auto area = [&](const QWidget* control) { return QRect(control->mapTo(&window, QPoint()), control->size()); };
    const auto name = [](const QWidget* control) {
        // Several labels can share an object name, so the text is added to make the message
        // useful.
        const auto* label = qobject_cast<const QLabel*>(control);
        return control->objectName() + QLatin1Char(' ') + (label ? label->text() : QString());
    };
    QStringList crowded;
    for (qsizetype i = 0; i < controls.size(); ++i) {
        if (!window.rect().contains(area(controls[i])))
            crowded << QStringLiteral("outside: ") + name(controls[i]);
        // Starts behind i, so that each pair is looked at once. Neighbours that merely touch are
        // fine: columns 0 to 99 and 100 to 199 have no pixel in common.
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            if (area(controls[i]).intersects(area(controls[j])))
                crowded << QStringLiteral("over each other: ") + name(controls[i]) + QStringLiteral(" / ")
                               + name(controls[j]);
        }
    }
    return crowded;
}

// A null result is how the tests recognise that nothing has been saved.
QVariant storedSettings(TestEnvironment& env)
{
    return storedSetting(env, 9138);
}

// The window with an open sale and an open purchase, shown and active.
std::unique_ptr<Intrastat_Main> windowWithLines(TestEnvironment& env)
{
    // The lines have to be in the database before the window opens and loads them. With one of
    // each kind, the open panels have a line and their inputs are enabled.
    WorkspaceFixture::addLine(env, WorkspaceFixture::Sale, QStringLiteral("Verkauf"));
    WorkspaceFixture::addLine(env, WorkspaceFixture::Purchase, QStringLiteral("Einkauf"));
    return WorkspaceFixture::openWindow();
}

// Shows each page of the window in turn (the declaration tabs with both
// sub-tabs) and hands over the controls there that the keyboard reaches,
// buttons aside, each with the focus.
void forEachInput(Intrastat_Main& window, const std::function<void(QWidget*)>& visit)
{
    // The first two tabs have two sub-tabs each and the others are visited once, which makes six
    // pages for four tabs.
    for (int tab = 0; tab < window.SSTab1()->count(); ++tab) {
        window.SSTab1()->setTab(tab);
        for (int subTab = 0; subTab < (tab < 2 ? 2 : 1); ++subTab) {
            if (tab < 2)
                window.SSTab2(tab)->setTab(subTab);
            // The list is made once for each page, so visit must not delete widgets of the window.
            for (QWidget* widget : window.findChildren<QWidget*>()) {
                // Widgets that belong to a separate top-level window, such as a combo's open list,
                // are skipped. Testing the TabFocus bit also accepts StrongFocus and WheelFocus,
                // which include it, but not ClickFocus.
                if (widget->window() == &window && widget->isVisible() && widget->isEnabled()
                    && (widget->focusPolicy() & Qt::TabFocus) && !qobject_cast<QAbstractButton*>(widget)) {
                    // Back from a window that came up in between.
                    if (!window.isActiveWindow()) {
                        // Keyboard focus follows the active window, so the window has to be active
                        // again before the next input gets its key. A failure to get there is only
                        // a warning and the walk goes on.
                        window.activateWindow();
                        if (!QTest::qWaitForWindowActive(&window))
                            qWarning("the main window did not become active again");
                    }
                    widget->setFocus();
                    visit(widget);
                }
            }
        }
    }
}

// Closes every modal window that comes up over the main window and notes its title.
class ModalWatch {
public:
    explicit ModalWatch(QWidget& window)
    {
        // The window is captured by reference and must outlive this object. The timer also fires
        // inside the event loop of a modal dialog, which would otherwise hold up the test for
        // good.
        QObject::connect(&m_timer, &QTimer::timeout, [this, &window] {
            QWidget* modal = QApplication::activeModalWidget();
            // The main window is modal itself, so it has to be excepted or the watch would close
            // it.
            if (modal && modal != &window) {
                // The title is noted before closing, as a dialog may delete itself when it closes.
                titles << modal->windowTitle();
                modal->close();
            }
        });
        m_timer.start(5);
    }

    QStringList titles;

private:
    // Declared after the titles and therefore destroyed before them, so no timeout can write to a
    // list that is gone.
    QTimer m_timer;
};
}

// In each test the TestEnvironment is declared before the window and so is destroyed after it; the
// window can still use the database and the recorded messages while it goes.
class TestIntrastatMain : public QObject {
    Q_OBJECT
private slots:
    void frame();
    void fitsASmallScreen();
    void settingsButtons();
    void engineLivesWithTheWindow();
    void secondOpeningStartsAfresh();
    void destroyedWithoutClosingReleasesEngine();
    void activationRestoresDefaultPointer();
    void closingQuestion_data();
    void closingQuestion();
    void yesWithIncompleteSettingsAsksTheSaveQuestion();
    void failedSaveKeepsWindowOpen();
    void returnPressesOnlyTheFocusedButton();
    void escapeNeverClosesTheWindow_data();
    void escapeNeverClosesTheWindow();
    void failingStartUpStepEndsTheLoad();
    void demoCompany();
};

void TestIntrastatMain::frame()
{
    TestEnvironment env;
    Intrastat_Main window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Intrastat"));
    QVERIFY(window.isModal());
    TabControl* tabs = window.SSTab1();
    QCOMPARE(tabs->count(), 4);
    // Taken over exactly, with the leading blank of the first caption and the & that makes W the
    // access key of the third.
    const QStringList captions = {" Offene Meldungen", "Abgegebene Meldungen", "&Warennummern (Sova)",
                                  "Einstellungen"};
    for (int tab = 0; tab < 4; ++tab)
        QCOMPARE(tabs->tabText(tab), captions[tab]);
    QVERIFY(tabs->widget(3)->isAncestorOf(window.settingsPage()));
    for (int index = 0; index < 2; ++index) {
        QCOMPARE(window.SSTab2(index)->tabText(0), QStringLiteral("Verkauf"));
        QCOMPARE(window.SSTab2(index)->tabText(1), QStringLiteral("Einkauf"));
    }
    // The third SSTab2 is the one with a single page, unlike the first two with a page each for
    // sales and purchases.
    QCOMPARE(window.SSTab2(2)->count(), 1);
    QCOMPARE(window.SSTab2(2)->tabText(0), QStringLiteral("Zuordnungstabelle Fzg.-Handel"));
    // The object name carries no index; the controls of an array all have the same one.
    QCOMPARE(window.SSTab2(2)->objectName(), QStringLiteral("SSTab2"));
    QVERIFY(env.errors.reports.isEmpty());
}

// A netbook's screen of 1024 x 600 pixels: the window opens on it whole, and
// every tab shows its controls apart from one another.
void TestIntrastatMain::fitsASmallScreen()
{
    TestEnvironment env;
    Intrastat_Main window;
    const QSize screen(1024, 600);
    // The title bar takes its share of the screen height: with a bar of 24 pixels, 576 of the 600
    // remain for the window's contents.
    const int titleBar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    // Checked before resizing, because a window does not become smaller than its layout's minimum;
    // the message then gives the size it would need.
    QVERIFY2(window.minimumSizeHint().width() <= screen.width()
                 && window.minimumSizeHint().height() <= screen.height() - titleBar,
             qPrintable(QStringLiteral("%1 x %2").arg(window.minimumSizeHint().width()).arg(window.minimumSizeHint().height())));
    window.resize(screen.width(), screen.height() - titleBar);
    show(window);
    QCOMPARE(window.size(), QSize(screen.width(), screen.height() - titleBar));
    for (int tab = 0; tab < window.SSTab1()->count(); ++tab) {
        window.SSTab1()->setTab(tab);
        for (int subTab = 0; subTab < (tab < 2 ? 2 : 1); ++subTab) {
            if (tab < 2)
                window.SSTab2(tab)->setTab(subTab);
            // Lets the layout of the page just shown settle. Without it the controls could still
            // have their old positions when they are measured.
            QCoreApplication::processEvents();
            const QStringList crowded = crowdedControls(window);
            QVERIFY2(crowded.isEmpty(), qPrintable(QStringLiteral("tab %1/%2: ").arg(tab).arg(subTab)
                                                   + crowded.join(QStringLiteral(" | "))));
        }
    }
}

void TestIntrastatMain::settingsButtons()
{
    TestEnvironment env;
    Intrastat_Main window;
    const QStringList captions = {"Einst. speichern", "Testdatei erstellen", "Tabelle exportieren",
                                  "Tabelle importieren", "..."};
    const QStringList tooltips = {"Aktuelle Einstellungen speichern",
                                  "erstellt Testdateien, mit denen die Materialnummern zugeteilt werden...",
                                  "Aktuelle Zuordnungstabelle exportieren ...",
                                  "Importieren einer Zuordnungstabelle ...", "öffnet die angegebene Website ..."};
    // ButtonCount indexes both lists, so a new button needs a caption and a tooltip here or the
    // access runs past their end.
    for (int index = 0; index < SettingsPage::ButtonCount; ++index) {
        QPushButton* button = window.settingsPage()->cmdButtonsTabSttings(index);
        QCOMPARE(button->text(), captions[index]);
        QCOMPARE(button->toolTip(), tooltips[index]);
        // All the buttons have the same name without a number, so finding one by its object name
        // alone is ambiguous.
        QCOMPARE(button->objectName(), QStringLiteral("cmdButtonsTabSttings"));
    }
}

void TestIntrastatMain::engineLivesWithTheWindow()
{
    TestEnvironment env;
    Intrastat_Main window;
    // The window has not been shown yet: the engine is created while the window is constructed.
    QVERIFY(Global::gIntraStat);
    // Init has made the company's placeholder export.
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatExports WHERE InSeExportID=-1")).toInt(), 1);
    QVERIFY(Global::gIntraStat->colMldgOpenVK());
    // A weak pointer watches the engine without keeping it alive. An empty global proves only that
    // one owner let go; expired() below proves that no other is left.
    std::weak_ptr<cIntraStat> engine = Global::gIntraStat;
    show(window);
    window.close();
    QVERIFY(!window.isVisible());
    // Nothing was changed, so closing must not ask anything.
    QVERIFY(env.messages.shown.isEmpty());
    QVERIFY(!Global::gIntraStat);
    QVERIFY(engine.expired());
    QVERIFY(env.errors.reports.isEmpty());
}

void TestIntrastatMain::secondOpeningStartsAfresh()
{
    TestEnvironment env;
    std::weak_ptr<cIntraStat> first;
    {
        Intrastat_Main window;
        first = Global::gIntraStat;
        // Left in the global table on purpose: the second opening must not keep this row.
        Global::gMappingTable.append(mappingRow());
        show(window);
        window.close();
    }
    // Stored before the second window is constructed, since that is when the table is read. It has
    // three rows, so a size of 4 below would mean that the row from the first opening had
    // survived.
    storeSetting(env, 9139, MappingTableText::compose({tMappingRow(), mappingRow(), mappingRow()}));
    Intrastat_Main window;
    QVERIFY(Global::gIntraStat);
    QVERIFY(first.expired());
    QCOMPARE(Global::gMappingTable.size(), 3);
    QCOMPARE(window.cboMldgDetail().at(0)->Rows(), 26);
}

void TestIntrastatMain::destroyedWithoutClosingReleasesEngine()
{
    TestEnvironment env;
    {
        // Neither shown nor closed, so the code that runs on closing has no part in this; the
        // destructor alone has to release the engine.
        Intrastat_Main window;
        QVERIFY(Global::gIntraStat);
    }
    QVERIFY(!Global::gIntraStat);
}

void TestIntrastatMain::activationRestoresDefaultPointer()
{
    TestEnvironment env;
    Intrastat_Main window;
    // Set after the window was constructed, so that only showing and activating it can bring the
    // default pointer back.
    env.cursor.setPointer(MousePointer::Hourglass);
    show(window);
    QCOMPARE(env.cursor.pointer(), MousePointer::Default);
}

void TestIntrastatMain::closingQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("staysOpen");
    QTest::addColumn<bool>("stored");
    // Cancel keeps the window and saves nothing, Yes saves and closes, No closes without saving.
    QTest::newRow("Cancel") << MsgBox::Cancel << true << false;
    QTest::newRow("Yes") << MsgBox::Yes << false << true;
    QTest::newRow("No") << MsgBox::No << false << false;
}

void TestIntrastatMain::closingQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, staysOpen);
    QFETCH(bool, stored);
    TestEnvironment env;
    Intrastat_Main window;
    // Shown before the settings are edited, because typing needs an active window with a focused
    // box.
    show(window);
    editCompleteSettings(window);
    // The question is asked inside close(), so its answer must already be waiting.
    env.messages.answerNext(answer);
    window.close();
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].text, kQuestion);
    QCOMPARE(env.messages.shown[0].title, kQuestionTitle);
    QCOMPARE(env.messages.shown[0].style, MsgBox::YesNoCancel + MsgBox::Question);
    QCOMPARE(window.isVisible(), staysOpen);
    QCOMPARE(!storedSettings(env).isNull(), stored);
    // The engine goes when the window really closes; after Cancel the user keeps working with it.
    QCOMPARE(bool(Global::gIntraStat), staysOpen);
    // Only saving clears the flag. After No it stays set although the window is closed, and after
    // Cancel it makes the next attempt ask again.
    QCOMPARE(window.settingsPage()->blnSettingsChanged(), answer != MsgBox::Yes);
    QVERIFY(env.errors.reports.isEmpty());
    if (staysOpen) {
        // Closing again asks again; No now closes.
        env.messages.answerNext(MsgBox::No);
        window.close();
        QVERIFY(!window.isVisible());
        QVERIFY(!Global::gIntraStat);
    }
}

void TestIntrastatMain::yesWithIncompleteSettingsAsksTheSaveQuestion()
{
    TestEnvironment env;
    Intrastat_Main window;
    show(window);
    // Raises the flag without filling in what the check requires, so the settings cannot be saved
    // as they are.
    window.settingsPage()->setBlnSettingsChanged(true);
    // The answers are used up in this order: Yes to saving on close, then No to the question about
    // incomplete settings. The second one means closing without saving, not staying open.
    env.messages.answerNext(MsgBox::Yes);
    env.messages.answerNext(MsgBox::No);
    window.close();
    QCOMPARE(env.messages.shown.size(), 2);
    QCOMPARE(env.messages.shown[1].title, QStringLiteral("Einstellungen speichern?"));
    QVERIFY(storedSettings(env).isNull());
    QVERIFY(!window.isVisible());
    QVERIFY(!Global::gIntraStat);
}

void TestIntrastatMain::failedSaveKeepsWindowOpen()
{
    TestEnvironment env;
    // Makes the database refuse every insert into the settings table, so that saving fails with a
    // real database error.
    env.db().Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON ToolsCompanySettings "
                                    "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
    Intrastat_Main window;
    show(window);
    editCompleteSettings(window);
    env.messages.answerNext(MsgBox::Yes);
    window.close();
    QVERIFY(window.isVisible());
    // Closing with Yes saves through the handler of the save button, so the error is reported
    // under that procedure's name.
    QCOMPARE(reportedProcedures(env), QStringList{"cmdButtonsTabSttings_Click"});
    // The edit is still unsaved, so the flag must stay set and the window open, or the user's
    // input would be lost.
    QVERIFY(window.settingsPage()->blnSettingsChanged());
    QVERIFY(Global::gIntraStat);
}

// Return in any input of any page presses no button and opens nothing; on a
// button it presses that one.
void TestIntrastatMain::returnPressesOnlyTheFocusedButton()
{
    TestEnvironment env;
    auto window = windowWithLines(env);
    QStringList pressed;
    // Connects the buttons of all pages up front, so that a press on a page not in view is noticed
    // as well.
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        connect(button, &QAbstractButton::clicked, this, [&pressed, button] { pressed << button->text(); });
    // Runs during the whole walk: should Return open a dialog, it is closed and its title makes
    // the test fail, where it would otherwise block it.
    ModalWatch modals(*window);
    QStringList inputs;
    forEachInput(*window, [&](QWidget* input) {
        inputs << input->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    // Guards against a walk that found next to nothing and so could not have pressed a button
    // either.
    QVERIFY2(inputs.size() > 40, qPrintable(inputs.join(QLatin1Char(' '))));
    QCOMPARE(pressed, QStringList());
    QCOMPARE(modals.titles, QStringList());
    QVERIFY(env.messages.shown.isEmpty());
    QVERIFY(window->isVisible());

    window->SSTab1()->setTab(3);
    // With the address empty, the button answers with a message instead of opening a browser.
    window->settingsPage()->txtTabSettings(3)->clear();
    QPushButton* webPage = window->settingsPage()->cmdButtonsTabSttings(4);
    webPage->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The list was still empty before this key, so exactly one button was pressed, and it is the
    // focused one.
    QCOMPARE(pressed, QStringList{"..."});
    QCOMPARE(WorkspaceFixture::messageTexts(env), QStringList{"Sie haben keine Internetsite angegeben."});
    QVERIFY(env.errors.reports.isEmpty());
}

void TestIntrastatMain::escapeNeverClosesTheWindow_data()
{
    QTest::addColumn<bool>("settingsChanged");
    // Without changes an unwanted close would go through silently and show as a hidden window;
    // with changes it would show as a question. The two rows cover both traces.
    QTest::newRow("nothing pending") << false;
    QTest::newRow("settings changed") << true;
}

// Escape in any control of any page, and in an open list, leaves the window
// open and asks nothing; the close box still asks.
void TestIntrastatMain::escapeNeverClosesTheWindow()
{
    QFETCH(bool, settingsChanged);
    TestEnvironment env;
    auto window = windowWithLines(env);
    if (settingsChanged)
        editCompleteSettings(*window);
    QStringList closedBy;
    forEachInput(*window, [&](QWidget* input) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // The window is shown again after a wrong close, so that the walk can go on and name every
        // control at fault.
        if (!window->isVisible()) {
            closedBy << input->objectName();
            show(*window);
        }
    });
    QCOMPARE(closedBy, QStringList());

    window->SSTab1()->setTab(3);
    DataCombo* combo = window->settingsPage()->cboMldgDetail(13);
    combo->setFocus();
    combo->showPopup();
    // The list may open and close with an animation, so both states are waited for. Escape must
    // close the list and stop there.
    QTRY_VERIFY(combo->view()->isVisible());
    QTest::keyClick(combo->view(), Qt::Key_Escape);
    QTRY_VERIFY(!combo->view()->isVisible());
    QVERIFY(window->isVisible());
    QVERIFY(env.messages.shown.isEmpty());
    QVERIFY(Global::gIntraStat);

    // Queued in both rows but needed only when settings were changed. Then closing asks once and
    // Cancel keeps the window; otherwise it closes without a question.
    env.messages.answerNext(MsgBox::Cancel);
    window->close();
    QCOMPARE(env.messages.shown.size(), settingsChanged ? 1 : 0);
    QCOMPARE(window->isVisible(), settingsChanged);
    QVERIFY(env.errors.reports.isEmpty());
}

void TestIntrastatMain::failingStartUpStepEndsTheLoad()
{
    TestEnvironment env;
    // Taken away before the window is constructed, so that a step of the loading fails.
    Global::objTools.reset();
    Intrastat_Main window;
    // Exactly one report: the load stops at the first error and does not run on into further ones.
    QCOMPARE(reportedProcedures(env), QStringList{"Form_Load"});
    QCOMPARE(env.errors.reports[0].MODULNAME, QStringLiteral("Intrastat_Main"));
    // An empty combo and a missing engine show that the remaining steps were skipped. The window
    // must still open and close without them.
    QCOMPARE(window.settingsPage()->cboMldgDetail(13)->Rows(), 0);
    QVERIFY(!Global::gIntraStat);
    show(window);
    window.close();
    QVERIFY(!window.isVisible());
}

void TestIntrastatMain::demoCompany()
{
    TestEnvironment env;
    // The demo data, the language and the web address are in place before the window is
    // constructed, because it reads them while loading.
    DemoData::fill(env.db());
    Global::lngLanguageID = DemoData::LanguageGerman;
    env.settings.SaveSettingVB(QStringLiteral("IntraStat"), QStringLiteral("Einstellungen"),
                               QStringLiteral("Webadresse"), QStringLiteral("https://statistik.example/idev"));
    Intrastat_Main window;
    show(window);
    SettingsPage& page = *window.settingsPage();
    QCOMPARE(page.txtTabSettings(0)->text(), QStringLiteral("123456789"));
    QCOMPARE(page.txtTabSettings(3)->text(), QStringLiteral("https://statistik.example/idev"));
    // An empty list would mean that the demo data lacks the codes for that combo; the message
    // gives its index.
    for (int index = 0; index < DetailCombos::Count; ++index)
        QVERIFY2(window.cboMldgDetail().at(index)->Rows() > 0, qPrintable(QString::number(index)));
    QCOMPARE(window.mappingCodeLists().arrVehTypes().size(), 6);
    QVERIFY(env.errors.reports.isEmpty());
    window.SSTab1()->setTab(3);
    page.txtTabSettings(2)->setFocus();
    // Typed into another box than in editCompleteSettings, here with settings that come from the
    // demo data.
    QTest::keyClicks(page.txtTabSettings(2), QStringLiteral("12345"));
    QVERIFY(page.blnSettingsChanged());
    // No discards the typed digits and closes. One message in all means that the start and the
    // walk to the settings tab asked nothing.
    env.messages.answerNext(MsgBox::No);
    window.close();
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].title, kQuestionTitle);
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(TestIntrastatMain)
#include "tst_IntrastatMain.moc"
