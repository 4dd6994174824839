/*
 * Clicks the four declaration commands of the Intrastat window (determine lines, create, export
 * again, undo) and follows each through to the database rows, written files, messages, selector
 * and grids. init prepares a fresh TestEnvironment; a test then inserts its rows, calls
 * openWindow, scripts the answers and clicks. The click blocks while a period dialog is open, so a
 * PeriodDialogScript has to exist beforehand and answers it from a timer. Message boxes, file
 * dialogs, registry and error reports are scripted or recorded by the environment and compared
 * afterwards. A line's export number links the tables to the window: -1 is open, any other number
 * names the export that holds it.
 */
#include "DataCombo.h"
#include "DeclarationCommands.h"
#include "DeclarationGrids.h"
#include "DetailPanels.h"
#include "EngineFixture.h"
#include "FullFileSystem.h"
#include "Global.h"
#include "HostDatabase.h"
#include "IMessageBox.h"
#include "IntraStat_SelectImportRange.h"
#include "Intrastat_Main.h"
#include "LineEditing.h"
#include "NullableDateEdit.h"
#include "SettingsPage.h"
#include "TabControl.h"
#include "TestEnvironment.h"
#include "TextBox.h"
#include "UiFixtures.h"
#include "UnboundGrid.h"
#include "cIntraStat.h"
#include "colMldg.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace EngineFixture;

namespace {
const QString kInformation = QStringLiteral("Information");
const QString kHint = QStringLiteral("Hinweis!");
const QString kNotPossible = QStringLiteral("Nicht möglich!");
const QString kSettingsQuestion = QStringLiteral(
    "Die Einstellungen sind unvollständig oder fehlerhaft. Wenn Sie fortfahren, müssen Sie ggfls. einige oder alle "
    "der importierten Datensätze manuell für die Dateierstellung nachbearbeiten.Es wird empfohlen, zunächst die "
    "Einstellungen vorzunehmen und zu speichern, bevor Sie mit dem Import aus dem Datenbestand beginnen.\r\n\r\n"
    "Sollen jetzt die Daten für die Aussenhandelsstatistik aus der Datenbank ermittelt werden?");
const QString kSettingsQuestionTitle = QStringLiteral("Import ohne Korrektur der Einstellungen vornehmen?");
const QString kMaterialNumbers =
    QStringLiteral("Sie können erst Meldungen erstellen, wenn Sie die Materialnummern vom statistischen Bundesamt "
                   "erhalten und in den Einstellungen hinterlegt haben!");
// The map key under which the recording registry keeps the folder last written to; its absence
// shows that no folder was remembered.
const QString kPathKey = QStringLiteral("Software\\ZUB\\Vemo\\Intrastat|PathMldg");

// One purchase line and one sale line of June 2004 as the statistics office
// receives them: reporter region 09, tax number 1234567890, suffix 7.
const QByteArray kArrivalsFile = QByteArray("11") + "0600001001" + "  0912345678900007" + " " + " FR" + "09" + "  " +
                                 "11" + "3" + " " + "      " + "      " + "87032319" + " FR" + "10000" +
                                 "00000001250" + "00000000001" + "  " + "00000018000" + "00000018000" + "0604" +
                                 "2" + "       " + "\r\n";
// Both records are 128 characters and a line end, but the layouts differ: here a blank follows the
// record type, the second country field is empty, two blanks stand before 10000, and five instead
// of seven blanks end the record. Moving one field shifts all that follow it.
const QByteArray kDispatchesFile = QByteArray("22") + " " + "0600001001" + "  0912345678900007" + " IT" + "09" +
                                   "11" + "3" + " " + "      " + "      " + "87032319" + "   " + "  " + "10000" +
                                   "00000001250" + "00000000001" + "  " + "00000018000" + "00000018000" + "  " +
                                   "0604" + "2" + "     " + "\r\n";

// Answers the period dialogs as they come up: each step fills both inputs
// and confirms, or cancels, or types the period with the keys from where the
// focus starts. A dialog beyond the script is cancelled and noted.
class PeriodDialogScript : public QObject {
public:
    // typed is looked at first, so cancel counts for a step that is not typed. With cancel set,
    // from and to are ignored.
    struct Step {
        QString from;
        QString to;
        bool cancel = false;
        bool typed = false;
    };

    explicit PeriodDialogScript(QList<Step> steps = {}) : m_steps(std::move(steps))
    {
        // A modal dialog runs its own event loop inside the button's click, and the test function
        // does not continue until it closes. The repeating timer fires within that loop, so the
        // script has to live across the click.
        connect(&m_timer, &QTimer::timeout, this, &PeriodDialogScript::answer);
        m_timer.start(5);
    }

    static Step cancel() { return {QString(), QString(), true}; }
    // Works on a copy, so the shared constant kJune can be turned into a typed step without being
    // changed.
    static Step typed(Step step)
    {
        step.typed = true;
        return step;
    }

    // The mode of the dialog at each answer.
    QList<int> modes;
    // The name of the control that had the focus when a typed answer began.
    QStringList firstFocus;
    // Set when a dialog came up after the last step was used.
    bool unexpected = false;

private:
    void answer()
    {
        auto* dialog = qobject_cast<IntraStat_SelectImportRange*>(QApplication::activeModalWidget());
        // No period dialog yet means trying again at the next tick. A typed step also waits for
        // the dialog to be active, since there is no focus widget to send keys to before that.
        if (!dialog || (!m_steps.isEmpty() && m_steps.first().typed && !dialog->isActiveWindow()))
            return;
        modes << dialog->intMode();
        if (m_steps.isEmpty()) {
            // The surplus dialog is cancelled rather than left open, because the blocked click
            // would never return and the test would hang.
            unexpected = true;
            dialog->cmdButtons(1)->click();
            return;
        }
        // Taken off the list before it is played: the command can ask for the period again, as it
        // does after a range over two months, and the next tick then needs the following step.
        const Step step = m_steps.takeFirst();
        if (step.typed) {
            firstFocus << QApplication::focusWidget()->objectName();
            // The focus widget is asked for anew before each action, because Tab moves the focus
            // to the second date. Return then has to confirm the dialog from there, without a
            // click on its button.
            QTest::keyClicks(QApplication::focusWidget(), step.from);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClicks(QApplication::focusWidget(), step.to);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            return;
        }
        if (!step.cancel) {
            dialog->TDBDate1(0)->setText(step.from);
            dialog->TDBDate1(1)->setText(step.to);
        }
        // Button 0 confirms and button 1 cancels.
        dialog->cmdButtons(step.cancel ? 1 : 0)->click();
    }

    QList<Step> m_steps;
    QTimer m_timer;
};

const PeriodDialogScript::Step kJune{QStringLiteral("01.06.2004"), QStringLiteral("30.06.2004")};

// Brings the window to the state in which the commands run without a question about the settings.
// Tests that need a gap in them empty a single field after openWindow, since this call would fill
// it again.
void completeSettings(Intrastat_Main& window)
{
    SettingsPage& page = *window.settingsPage();
    page.txtTabSettings(0)->setText(QStringLiteral("1234567890"));
    page.txtTabSettings(1)->setText(QStringLiteral("7"));
    // The two material numbers, for arrivals (2) and dispatches (6). They also become the proposed
    // file names, EIN123.ASC and VER456.ASC.
    page.txtTabSettings(2)->setText(QStringLiteral("EIN123"));
    page.txtTabSettings(6)->setText(QStringLiteral("VER456"));
    // One default per combo from FirstCombo to LastCombo, in that order. The index is combo -
    // FirstCombo, so a further combo needs a further entry here.
    const QStringList defaults = {"09", "3", "10000", "3", "10000", "11", "11"};
    for (int combo = SettingsPage::FirstCombo; combo <= SettingsPage::LastCombo; ++combo)
        page.cboMldgDetail(combo)->setValue(defaults[combo - SettingsPage::FirstCombo]);
    // Replaces the global table, with the real row at index 1 behind an empty row 0.
    Global::gMappingTable = {tMappingRow{}, UiFixtures::mappingRow()};
}

// The numbers of the mapping row, and the number that the stored lines carry.
void insertCatalogue(TestEnvironment& env)
{
    insertSova(env, QStringLiteral("87032110"), QStringLiteral("Pkw bis 1000 ccm, neu"));
    insertSova(env, QStringLiteral("87032190"), QStringLiteral("Pkw bis 1000 ccm, gebraucht"));
    insertSova(env, QStringLiteral("87032319"), QStringLiteral("Pkw, neu"));
}

// A small car of the mapping row, bought (kind 1) or sold (kind 2) in June 2004.
Deal smallCar(Deal deal = {})
{
    // Overwrites these three fields whatever the caller passed, so that the deal fits the mapping
    // row. The caller names just what differs, such as the kind, the date or the VAT number.
    deal.vehicleType = 11;
    deal.fuel = 21;
    deal.ccm = 1000;
    return deal;
}

// Text of both tables, taken before and after a command; equal texts prove that the command wrote
// nothing to them.
QString tablesDump(TestEnvironment& env)
{
    return env.dump({QStringLiteral("IntrastatDetail"), QStringLiteral("IntrastatExports")});
}

// A file that is missing or cannot be opened gives the same empty result as an empty file. Tests
// that care about the difference check the existence separately.
QByteArray bytesOf(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Joins each message as title|style|text, for example "Information|64|Es wurden 2 Datensätze
// ermittelt!", so that one comparison covers the wording, the order and the number of messages.
QStringList messagesOf(const TestEnvironment& env)
{
    QStringList shown;
    for (const auto& message : env.messages.shown)
        shown << QStringLiteral("%1|%2|%3").arg(message.title).arg(message.style).arg(message.text);
    return shown;
}

int scalarInt(TestEnvironment& env, const QString& sql, const QVariantList& params = {})
{
    return env.scalar(sql, params).toInt();
}

// Returns -1 while the line is open.
qint32 exportOf(TestEnvironment& env, qint32 line)
{
    return scalarInt(env, QStringLiteral("SELECT InSDExportID FROM IntrastatDetail WHERE RecordID=?"), {line});
}

// Goes through Global::gIntraStat at each call, so a check after a command sees the collections as
// they are then. The parentheses around the member access are needed, because a call binds tighter
// than ".*".
colMldg& collection(colMldgPtr (cIntraStat::*member)() const)
{
    return *((*Global::gIntraStat).*member)();
}
}
// Lets a list of steps be a column of a test table. It has to stand at global scope, outside the
// unnamed namespace, and before the first addColumn or QFETCH with this type.
Q_DECLARE_METATYPE(QList<PeriodDialogScript::Step>)

class TestDeclarationCommands : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void buttons();
    void determineLines_data();
    void determineLines();
    void determineLinesAsksAboutTheEditedLine_data();
    void determineLinesAsksAboutTheEditedLine();
    void createNeedsBothMaterialNumbers_data();
    void createNeedsBothMaterialNumbers();
    void createRefusesTwoMonths();
    void createRefusesASuffixThatBreaksTheRecords();
    void createWritesBothFiles();
    void cancelledSaveStillShowsTheExport();
    void exportAgainWritesTheSameFiles();
    void failedWriteIsReported_data();
    void failedWriteIsReported();
    void fullDiskKeepsTheOlderFile_data();
    void fullDiskKeepsTheOlderFile();
    void controlCharactersNeverReachAFile();
    void undo_data();
    void undo();
    void undoActsOnTheShownExport_data();
    void undoActsOnTheShownExport();
    void periodIsTypedFromTheFirstDate_data();
    void periodIsTypedFromTheFirstDate();

private:
    Intrastat_Main& openWindow();
    // Usable after openWindow; m_window is null before it.
    QPushButton* openButton(int index) { return m_window->declarationCommands().cmdOpenMldg(index); }
    QPushButton* savedButton(int index) { return m_window->declarationCommands().cmdSavedMldg(index); }

    // Declared before the window, so that the window is destroyed first here too, in the same
    // order as in cleanup.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<Intrastat_Main> m_window;
};

// Runs before each test and before each row of a test table, so no row sees the data or messages
// of the one before.
void TestDeclarationCommands::init()
{
    m_env = std::make_unique<TestEnvironment>();
    insertCatalogue(*m_env);
}

void TestDeclarationCommands::cleanup()
{
    // The window goes first, because it was opened on the environment's database and services and
    // must not outlive them.
    m_window.reset();
    m_env.reset();
}

// Lines and exports have to be inserted before this call where the window should show them from
// the start. The settings are filled in before the window appears, and single ones can still be
// changed through the returned reference.
Intrastat_Main& TestDeclarationCommands::openWindow()
{
    m_window = std::make_unique<Intrastat_Main>();
    completeSettings(*m_window);
    UiFixtures::showActive(*m_window);
    return *m_window;
}

void TestDeclarationCommands::buttons()
{
    Intrastat_Main& window = openWindow();
    const QWidget* openPage = window.SSTab1()->widget(0);
    const QWidget* submittedPage = window.SSTab1()->widget(1);
    QCOMPARE(openButton(0)->text(), QStringLiteral("Ermitteln ..."));
    QCOMPARE(openButton(1)->text(), QStringLiteral("Meldung erstellen"));
    QCOMPARE(savedButton(0)->text(), QStringLiteral("Erneut exportieren"));
    QCOMPARE(savedButton(1)->text(), QStringLiteral("Rückgängig"));
    // Ties the first pair of buttons to the page of open lines and the second pair to the page of
    // submitted ones.
    for (int index = 0; index < DeclarationCommands::ButtonCount; ++index) {
        QVERIFY(openPage->isAncestorOf(openButton(index)));
        QVERIFY(submittedPage->isAncestorOf(savedButton(index)));
    }
    // Indexes outside the arrays do nothing.
    window.declarationCommands().cmdOpenMldg_Click(2);
    window.declarationCommands().cmdSavedMldg_Click(-1);
    QVERIFY(m_env->messages.shown.isEmpty());
    QVERIFY(m_env->errors.reports.isEmpty());
}

// Host deals of June 2004: a new small car bought from France and a used one
// sold there, optionally a purchase of a car the mapping table does not know;
// a German partner and a July deal are never taken.
void TestDeclarationCommands::determineLines_data()
{
    QTest::addColumn<bool>("completeSettings");
    // The scripted answer to the question about the settings; 0 means that no question is expected
    // and none is answered.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("unknownVehicle");
    QTest::addColumn<QList<PeriodDialogScript::Step>>("period");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("lines");

    // The expected texts have the form that messagesOf builds: title, style and text.
    const QString question = kSettingsQuestionTitle + QStringLiteral("|292|") + kSettingsQuestion;
    const QString two = kInformation + QStringLiteral("|64|Es wurden 2 Datensätze ermittelt!");
    const QString none = kHint + QStringLiteral("|0|Es wurden keine Datensätze für den Import gefunden!");
    const QString problems = kHint + QStringLiteral("|64|Es wurden 3 Datensätze ermittelt. Bei 1 konnten nicht "
                                                    "alle benötigten Daten ermittelt werden! Bitte prüfen Sie die "
                                                    "Datensätze, die einen Status <> 0 haben!");
    const PeriodDialogScript::Step year2003{QStringLiteral("01.01.2003"), QStringLiteral("31.12.2003")};
    using Steps = QList<PeriodDialogScript::Step>;

    QTest::newRow("lines found") << true << 0 << false << Steps{kJune} << QStringList{two} << 2;
    // The deal that the mapping table does not know still becomes a line. It raises the count to 3
    // and changes the message, instead of being left out.
    QTest::newRow("one without commodity number")
        << true << 0 << true << Steps{kJune} << QStringList{problems} << 3;
    QTest::newRow("period without deals") << true << 0 << false << Steps{year2003} << QStringList{none} << 0;
    QTest::newRow("period cancelled") << true << 0 << false << Steps{PeriodDialogScript::cancel()} << QStringList{}
                                      << 0;
    // No ends the command before the period is asked for, so the list of steps is empty.
    QTest::newRow("incomplete settings, No") << false << MsgBox::No << false << Steps{} << QStringList{question}
                                             << 0;
    QTest::newRow("incomplete settings, Yes")
        << false << MsgBox::Yes << false << Steps{kJune} << QStringList{question, two} << 2;
}

void TestDeclarationCommands::determineLines()
{
    QFETCH(bool, completeSettings);
    QFETCH(int, answer);
    QFETCH(bool, unknownVehicle);
    QFETCH(QList<PeriodDialogScript::Step>, period);
    QFETCH(QStringList, messages);
    QFETCH(int, lines);
    TestEnvironment& env = *m_env;
    addDeal(env, smallCar());
    addDeal(env, smallCar({.kind = 2, .state = 0}));
    if (unknownVehicle)
        addDeal(env, {});
    // This deal and the next are present in every row and must never be counted, which is why two
    // lines are expected with four deals in the database, and three with five.
    addDeal(env, smallCar({.vatId = QStringLiteral("DE123456789")}));
    addDeal(env, smallCar({.date = QDate(2004, 7, 1)}));
    Intrastat_Main& window = openWindow();
    // Emptied after openWindow, because completeSettings has just filled it. One missing default
    // is enough to bring up the question.
    if (!completeSettings)
        window.settingsPage()->cboMldgDetail(13)->setValue(QString());
    if (answer)
        env.messages.answerNext(answer);
    // Leaves the first tabs on purpose. Only then can the later checks tell that the command
    // returns to them when it found lines and stays put when it found none.
    window.SSTab1()->setTab(1);
    window.SSTab2(0)->setTab(1);
    PeriodDialogScript dialogs(period);

    openButton(0)->click();

    // Expects one dialog per step, each in mode 1. An empty list of steps therefore demands that
    // no dialog came up.
    QCOMPARE(dialogs.modes, QList<int>(period.size(), 1));
    QVERIFY(!dialogs.unexpected);
    QCOMPARE(messagesOf(env), messages);
    QCOMPARE(scalarInt(env, QStringLiteral("SELECT COUNT(*) FROM IntrastatDetail")), lines);
    QVERIFY(env.errors.reports.isEmpty());
    if (lines == 0) {
        QCOMPARE(window.SSTab1()->Tab(), 1);
        QCOMPARE(window.SSTab2(0)->Tab(), 1);
        return;
    }
    // The period and the defaults of the settings page went into the lines.
    QCOMPARE(scalarInt(env,
                   QStringLiteral("SELECT COUNT(*) FROM IntrastatDetail WHERE InSDDate=? AND InSDRegion='09' "
                                  "AND InSDTypeofTrans=11 AND InSDTransCode='10000'"),
                   {QDate(2004, 6, 15)}),
             lines);
    // The unknown car has no commodity number, so it is the one line missing from this count.
    QCOMPARE(scalarInt(env, QStringLiteral("SELECT COUNT(*) FROM IntrastatDetail WHERE InSDProductNumber<>''")),
             unknownVehicle ? lines - 1 : lines);
    // Combo 13 supplies the transport code for one of the two directions. When it is empty, one of
    // the two lines lacks code 3 and the other keeps it, hence 1.
    QCOMPARE(scalarInt(env, QStringLiteral("SELECT COUNT(*) FROM IntrastatDetail WHERE InSDTransportCode=3")),
             completeSettings ? lines : 1);
    QCOMPARE(window.SSTab1()->Tab(), 0);
    QCOMPARE(window.SSTab2(0)->Tab(), 0);
    // One sale is expected in each row that finds lines, and all remaining lines are purchases.
    // The grids follow the same split: 0 shows the open sales and 1 the open purchases.
    QCOMPARE(collection(&cIntraStat::colMldgOpenVK).Count(), 1);
    QCOMPARE(collection(&cIntraStat::colMldgOpenEK).Count(), lines - 1);
    QCOMPARE(window.declarationGrids().GridMldg(0)->Rows(), 1);
    QCOMPARE(window.declarationGrids().GridMldg(1)->Rows(), lines - 1);
    QVERIFY(window.detailPanels().editFrame(0)->isEnabled());
}

void TestDeclarationCommands::determineLinesAsksAboutTheEditedLine_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("dialogs");
    QTest::newRow("Cancel stays") << MsgBox::Cancel << 0;
    QTest::newRow("No goes on") << MsgBox::No << 1;
}

void TestDeclarationCommands::determineLinesAsksAboutTheEditedLine()
{
    QFETCH(int, answer);
    QFETCH(int, dialogs);
    insertLine(*m_env, {.type = 2});
    Intrastat_Main& window = openWindow();
    // Marks the line as edited directly, without typing into a field, since the question depends
    // on this flag.
    window.lineEditing().setBlnMldgChanged(true);
    m_env->messages.answerNext(answer);
    // The period is cancelled, so that going on after No shows in the number of dialogs without
    // any lines being determined.
    PeriodDialogScript script({PeriodDialogScript::cancel()});

    openButton(0)->click();

    QCOMPARE(m_env->messages.shown.size(), 1);
    QCOMPARE(m_env->messages.shown[0].title, QStringLiteral("Änderungen speichern?"));
    QCOMPARE(script.modes.size(), dialogs);
    // Cancel keeps the edit pending, while No discards it and clears the flag.
    QCOMPARE(window.lineEditing().blnMldgChanged(), answer == MsgBox::Cancel);
}

void TestDeclarationCommands::createNeedsBothMaterialNumbers_data()
{
    QTest::addColumn<int>("box");
    QTest::newRow("arrivals") << 2;
    QTest::newRow("dispatches") << 6;
}

// Also when the period holds only purchases.
void TestDeclarationCommands::createNeedsBothMaterialNumbers()
{
    QFETCH(int, box);
    insertLine(*m_env, {});
    Intrastat_Main& window = openWindow();
    // Cleared after openWindow, which fills both numbers. The default line is a purchase, so the
    // row for box 6 shows that the number for dispatches is required even without a dispatch.
    window.settingsPage()->txtTabSettings(box)->clear();
    PeriodDialogScript dialogs;

    openButton(1)->click();

    QCOMPARE(messagesOf(*m_env), QStringList{kNotPossible + QStringLiteral("|64|") + kMaterialNumbers});
    // The refusal comes before the period dialog, not after it.
    QVERIFY(dialogs.modes.isEmpty());
    QCOMPARE(scalarInt(*m_env, QStringLiteral("SELECT COUNT(*) FROM IntrastatExports WHERE InSeExportID>0")), 0);
}

void TestDeclarationCommands::createRefusesTwoMonths()
{
    insertLine(*m_env, {});
    openWindow();
    // Four days, but in two months. After the message the period is asked for again, so a second
    // step is needed to leave the command; the two entries of mode 2 below confirm both dialogs.
    PeriodDialogScript dialogs({{QStringLiteral("28.06.2004"), QStringLiteral("01.07.2004")},
                                PeriodDialogScript::cancel()});
    const QString before = tablesDump(*m_env);

    openButton(1)->click();

    QCOMPARE(dialogs.modes, (QList<int>{2, 2}));
    QCOMPARE(messagesOf(*m_env),
             QStringList{kNotPossible + QStringLiteral("|48|Die Daten zum Erstellen einer Meldung müssen aus "
                                                       "demselben Monat eines Jahres stammen!")});
    QCOMPARE(tablesDump(*m_env), before);
    // The command has to stop before it offers a file name, not just before it writes.
    QVERIFY(m_env->fileDialog.requests.isEmpty());
}

// A suffix stored before it could only be typed as three digits.
void TestDeclarationCommands::createRefusesASuffixThatBreaksTheRecords()
{
    insertLine(*m_env, {});
    Intrastat_Main& window = openWindow();
    // setText from code puts in what could not be typed. Written into a record, the line break
    // would split it in two and shift the fields behind it.
    window.settingsPage()->txtTabSettings(1)->setText(QStringLiteral("1\r\n2"));
    PeriodDialogScript dialogs({kJune});
    const QString before = tablesDump(*m_env);

    openButton(1)->click();

    QCOMPARE(messagesOf(*m_env),
             QStringList{kNotPossible + QStringLiteral("|48|Der Zusatz darf nur aus höchstens 3 Ziffern bestehen!")});
    QCOMPARE(tablesDump(*m_env), before);
    QVERIFY(m_env->fileDialog.requests.isEmpty());
}

void TestDeclarationCommands::createWritesBothFiles()
{
    TestEnvironment& env = *m_env;
    const qint32 purchase = insertLine(env, {});
    const qint32 sale = insertLine(env, {.type = 2, .country = QStringLiteral("IT")});
    // Lies outside the chosen period and has to stay open with export number -1.
    const qint32 july = insertLine(env, {.date = QDate(2004, 7, 1)});
    Intrastat_Main& window = openWindow();
    // The folders are created by the test, because a missing folder makes the write fail, as
    // failedWriteIsReported shows.
    QDir().mkpath(env.path(QStringLiteral("ein")));
    QDir().mkpath(env.path(QStringLiteral("ver")));
    // The answers are used in the order given here: arrivals are saved first, dispatches second.
    env.fileDialog.chooseNext(env.path(QStringLiteral("ein/EIN123.ASC")));
    env.fileDialog.chooseNext(env.path(QStringLiteral("ver/VER456.ASC")));
    PeriodDialogScript dialogs({kJune});

    openButton(1)->click();

    QCOMPARE(dialogs.modes, QList<int>{2});
    QVERIFY(env.messages.shown.isEmpty());
    QVERIFY(env.errors.reports.isEmpty());
    QCOMPARE(bytesOf(env.path(QStringLiteral("ein/EIN123.ASC"))), kArrivalsFile);
    QCOMPARE(bytesOf(env.path(QStringLiteral("ver/VER456.ASC"))), kDispatchesFile);
    QCOMPARE(env.fileDialog.requests.size(), 2);
    QCOMPARE(env.fileDialog.requests[0].fileName, QStringLiteral("EIN123.ASC"));
    QCOMPARE(env.fileDialog.requests[1].fileName, QStringLiteral("VER456.ASC"));
    // Each successful save can set the folder, so after two files in different folders the second
    // one, "ver", is remembered, with the separators of the platform.
    QCOMPARE(env.registry->values.value(kPathKey), QDir::toNativeSeparators(env.path(QStringLiteral("ver"))));
    for (const qint32 line : {purchase, sale})
        QCOMPARE(exportOf(env, line), 1);
    QCOMPARE(exportOf(env, july), -1);
    // The new export is chosen and shown.
    QCOMPARE(window.declarationGrids().cboSelectExported()->Value(), QStringLiteral("1"));
    QCOMPARE(collection(&cIntraStat::colMldgDoneEK).Count(), 1);
    QCOMPARE(collection(&cIntraStat::colMldgDoneVK).Count(), 1);
    // The July line is what remains in the open purchases.
    QCOMPARE(collection(&cIntraStat::colMldgOpenEK).Count(), 1);
    // Grids 2 and 3 show the submitted sales and purchases, as 0 and 1 do for the open ones.
    QCOMPARE(window.declarationGrids().GridMldg(2)->Rows(), 1);
    QCOMPARE(window.declarationGrids().GridMldg(3)->Rows(), 1);
}

void TestDeclarationCommands::cancelledSaveStillShowsTheExport()
{
    TestEnvironment& env = *m_env;
    insertLine(env, {});
    insertLine(env, {.type = 2, .country = QStringLiteral("IT")});
    Intrastat_Main& window = openWindow();
    // A single answer is enough, because cancelling the first file also ends the sequence: the
    // request count of 1 shows that the dispatches file was not offered any more.
    env.fileDialog.cancelNext();
    PeriodDialogScript dialogs({kJune});

    openButton(1)->click();

    QCOMPARE(env.fileDialog.requests.size(), 1);
    QVERIFY(env.messages.shown.isEmpty());
    QVERIFY(env.errors.reports.isEmpty());
    QVERIFY(!env.registry->values.contains(kPathKey));
    // Both lines carry the export number although no file was written, so the export is recorded
    // before the first save dialog. The files can be made later with the command that exports
    // again.
    QCOMPARE(scalarInt(env, QStringLiteral("SELECT COUNT(*) FROM IntrastatDetail WHERE InSDExportID=1")), 2);
    QCOMPARE(window.declarationGrids().cboSelectExported()->Value(), QStringLiteral("1"));
    QCOMPARE(collection(&cIntraStat::colMldgDoneEK).Count(), 1);
    QCOMPARE(collection(&cIntraStat::colMldgDoneVK).Count(), 1);
}

// No period dialog and no database write: the chosen export's texts once more.
void TestDeclarationCommands::exportAgainWritesTheSameFiles()
{
    TestEnvironment& env = *m_env;
    insertExport(env, 1, QDate(2004, 6, 1));
    insertExport(env, 2, QDate(2004, 7, 1));
    insertLine(env, {.exportId = 1});
    insertLine(env, {.exportId = 1, .type = 2, .country = QStringLiteral("IT")});
    // Belongs to the other export and must not turn up in the files, which are compared byte for
    // byte.
    insertLine(env, {.exportId = 2, .date = QDate(2004, 7, 1)});
    Intrastat_Main& window = openWindow();
    window.declarationGrids().cboSelectExported()->setValue(1);
    // setValue raises no Click, so the lines of the chosen export have to be loaded by an explicit
    // call.
    window.declarationGrids().LoadMeldung();
    env.fileDialog.chooseNext(env.path(QStringLiteral("EIN123.ASC")));
    env.fileDialog.chooseNext(env.path(QStringLiteral("VER456.ASC")));
    const QString before = tablesDump(env);
    PeriodDialogScript dialogs;

    savedButton(0)->click();

    // The period is not asked for, because the chosen export already determines the lines.
    QVERIFY(dialogs.modes.isEmpty());
    QCOMPARE(tablesDump(env), before);
    QCOMPARE(bytesOf(env.path(QStringLiteral("EIN123.ASC"))), kArrivalsFile);
    QCOMPARE(bytesOf(env.path(QStringLiteral("VER456.ASC"))), kDispatchesFile);
    QCOMPARE(window.declarationGrids().cboSelectExported()->Value(), QStringLiteral("1"));
    QCOMPARE(collection(&cIntraStat::colMldgDoneEK).Count(), 1);
    QCOMPARE(collection(&cIntraStat::colMldgDoneVK).Count(), 1);
    QVERIFY(env.messages.shown.isEmpty());
    QVERIFY(env.errors.reports.isEmpty());
}

void TestDeclarationCommands::failedWriteIsReported_data()
{
    QTest::addColumn<bool>("again");
    QTest::addColumn<QString>("procedure");
    QTest::newRow("Meldung erstellen") << false << "cmdOpenMldg_Click";
    QTest::newRow("Erneut exportieren") << true << "cmdSavedMldg_Click";
}

// The export stays recorded and can be written again; no folder is remembered.
void TestDeclarationCommands::failedWriteIsReported()
{
    QFETCH(bool, again);
    QFETCH(QString, procedure);
    TestEnvironment& env = *m_env;
    if (again)
        insertExport(env, 1, QDate(2004, 6, 1));
    // The line starts inside export 1 for the repeated export and open with -1 for the new one;
    // both rows expect it in export 1 at the end.
    insertLine(env, {.exportId = again ? 1 : -1});
    Intrastat_Main& window = openWindow();
    // The folder "missing" is never created, so opening the file for writing fails.
    env.fileDialog.chooseNext(env.path(QStringLiteral("missing/EIN123.ASC")));
    PeriodDialogScript dialogs(again ? QList<PeriodDialogScript::Step>{} : QList<PeriodDialogScript::Step>{kJune});

    (again ? savedButton(0) : openButton(1))->click();

    QCOMPARE(env.errors.reports.size(), 1);
    QCOMPARE(env.errors.reports[0].MODULNAME, QStringLiteral("Intrastat_Main"));
    QCOMPARE(env.errors.reports[0].ProcedurName, procedure);
    QCOMPARE(env.errors.reports[0].ErrorNr, 75);
    QVERIFY(!QFile::exists(env.path(QStringLiteral("missing/EIN123.ASC"))));
    QVERIFY(!env.registry->values.contains(kPathKey));
    // Holds for both rows: for a new declaration it shows that the failed write did not take back
    // the recorded export.
    QCOMPARE(scalarInt(env, QStringLiteral("SELECT COUNT(*) FROM IntrastatDetail WHERE InSDExportID=1")), 1);
    // The window shows the export, not its lines as open ones, so that it can be written again.
    QCOMPARE(window.declarationGrids().cboSelectExported()->Value(), QStringLiteral("1"));
    // The purchase has left the open grid 1 and stands in the submitted grid 3.
    QCOMPARE(window.declarationGrids().GridMldg(1)->Rows(), 0);
    QCOMPARE(window.declarationGrids().GridMldg(3)->Rows(), 1);
}

void TestDeclarationCommands::fullDiskKeepsTheOlderFile_data()
{
    // Shares the two rows, since both commands write through the same steps and report under their
    // own procedure names.
    failedWriteIsReported_data();
}

// The disk holds last month's file and no room for more: the write is
// reported with the file's name, and last month's file stays as it was.
void TestDeclarationCommands::fullDiskKeepsTheOlderFile()
{
    QFETCH(bool, again);
    QFETCH(QString, procedure);
    FullFileSystem disk;
    // Where the small file system cannot be set up the test is skipped with the reason, instead of
    // failing for a cause that has nothing to do with the commands.
    if (!disk.failure().isEmpty())
        QSKIP(qPrintable(disk.failure()));
    TestEnvironment& env = *m_env;
    if (again)
        insertExport(env, 1, QDate(2004, 6, 1));
    insertLine(env, {.exportId = again ? 1 : -1});
    insertLine(env, {.exportId = again ? 1 : -1, .type = 2, .country = QStringLiteral("IT")});
    // 128 characters and a line end, as long as one arrivals record. The room of the old file
    // would be enough for the new one, so the expected failure requires that the new text is
    // written beside it before the old file is replaced.
    const QByteArray older = QByteArray(128, '1') + "\r\n";
    QVERIFY(disk.write(QStringLiteral("EIN123.ASC"), older));
    // Filled after the older file is in place; the other way round there would be no room for it.
    QVERIFY(disk.fill());
    openWindow();
    // Two answers are ready, but the request count below expects just the first to be used.
    env.fileDialog.chooseNext(disk.path(QStringLiteral("EIN123.ASC")));
    env.fileDialog.chooseNext(disk.path(QStringLiteral("VER456.ASC")));
    PeriodDialogScript dialogs(again ? QList<PeriodDialogScript::Step>{} : QList<PeriodDialogScript::Step>{kJune});

    (again ? savedButton(0) : openButton(1))->click();

    QCOMPARE(env.errors.reports.size(), 1);
    QCOMPARE(env.errors.reports[0].ProcedurName, procedure);
    QCOMPARE(env.errors.reports[0].ErrorNr, 75);
    QVERIFY2(env.errors.reports[0].ErrorText.contains(disk.path(QStringLiteral("EIN123.ASC"))),
             qPrintable(env.errors.reports[0].ErrorText));
    QCOMPARE(bytesOf(disk.path(QStringLiteral("EIN123.ASC"))), older);
    // Nothing else may be left on the disk, neither a second file nor a partly written one.
    QCOMPARE(disk.files(), QStringList{QStringLiteral("EIN123.ASC")});
    // The sequence ends at the failed file; the export stays recorded for "Erneut exportieren".
    QCOMPARE(env.fileDialog.requests.size(), 1);
    QVERIFY(!env.registry->values.contains(kPathKey));
    QCOMPARE(scalarInt(env, QStringLiteral("SELECT COUNT(*) FROM IntrastatDetail WHERE InSDExportID=1")), 2);
}

// Another program stored control characters in two lines: the file holds the
// other line's record, byte for byte, and the two stay open. Once another
// program changes an exported line so, its export is not written again.
void TestDeclarationCommands::controlCharactersNeverReachAFile()
{
    TestEnvironment& env = *m_env;
    const qint32 purchase = insertLine(env, {});
    // The line break would start a new record in the middle of this one if it were written out as
    // stored.
    const qint32 brokenPurchase = insertLine(env, {.country = QStringLiteral("F\r\nR")});
    const qint32 brokenSale = insertLine(env, {.type = 2, .region = QStringLiteral("0\t9")});
    Intrastat_Main& window = openWindow();
    const QString file = env.path(QStringLiteral("EIN123.ASC"));
    // One file name is enough: the only sale carries a tab in its region and is left out, so there
    // is no dispatches file to ask for.
    env.fileDialog.chooseNext(file);
    PeriodDialogScript dialogs({kJune});

    openButton(1)->click();

    QCOMPARE(bytesOf(file), kArrivalsFile);
    QCOMPARE(env.fileDialog.requests.size(), 1);
    QVERIFY(env.messages.shown.isEmpty());
    QVERIFY(env.errors.reports.isEmpty());
    QCOMPARE(exportOf(env, purchase), 1);
    QCOMPARE(exportOf(env, brokenPurchase), -1);
    QCOMPARE(exportOf(env, brokenSale), -1);
    // The broken sale and the broken purchase still stand in the open grids, where they can be
    // corrected.
    QCOMPARE(window.declarationGrids().GridMldg(0)->Rows(), 1);
    QCOMPARE(window.declarationGrids().GridMldg(1)->Rows(), 1);

    // Changes the exported line behind the window's back. The refusal that follows shows that the
    // command checks what the database holds now and not what was loaded earlier.
    env.db().Execute(QStringLiteral("UPDATE IntrastatDetail SET InSDTransCode=? WHERE RecordID=?"),
                     {QStringLiteral("10\r\n000"), purchase});
    savedButton(0)->click();

    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].title, kNotPossible);
    // Compares the beginning, which names the field and the record number; the rest of the
    // sentence is not fixed by this test.
    QVERIFY2(env.messages.shown[0].text.startsWith(
                 QStringLiteral("Die Meldung kann nicht erneut exportiert werden: Das Feld 'Verfahrenscode' des "
                                "Datensatzes %1 ")
                     .arg(purchase)),
             qPrintable(env.messages.shown[0].text));
    // Still the one request of the first export: the command refused before it offered a file
    // name, so the file written earlier is unchanged.
    QCOMPARE(env.fileDialog.requests.size(), 1);
    QCOMPARE(bytesOf(file), kArrivalsFile);
    QVERIFY(env.errors.reports.isEmpty());
}

void TestDeclarationCommands::undo_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes") << MsgBox::Yes;
    QTest::newRow("No") << MsgBox::No;
}

void TestDeclarationCommands::undo()
{
    QFETCH(int, answer);
    TestEnvironment& env = *m_env;
    // The older export has to exist, so that there is one left to show after export 2 is undone.
    insertExport(env, 1, QDate(2004, 5, 1));
    insertExport(env, 2, QDate(2004, 6, 1));
    insertLine(env, {.exportId = 1, .date = QDate(2004, 5, 3)});
    const qint32 purchase = insertLine(env, {.exportId = 2});
    const qint32 sale = insertLine(env, {.exportId = 2, .type = 2});
    Intrastat_Main& window = openWindow();
    // The newest export is chosen when the window opens, so the click below acts on export 2
    // without a selection.
    QCOMPARE(window.declarationGrids().cboSelectExported()->Value(), QStringLiteral("2"));
    const QString before = tablesDump(env);
    env.messages.answerNext(answer);

    savedButton(1)->click();

    QCOMPARE(messagesOf(env),
             QStringList{QStringLiteral("Bestätigen!|292|Meldung wirklich rückgängig machen?")});
    QVERIFY(env.errors.reports.isEmpty());
    // After No the tables are equal to the dump, and the purchase stays among the submitted lines.
    if (answer == MsgBox::No) {
        QCOMPARE(tablesDump(env), before);
        QCOMPARE(collection(&cIntraStat::colMldgDoneEK).Count(), 1);
        QCOMPARE(collection(&cIntraStat::colMldgOpenEK).Count(), 0);
        return;
    }
    // Undoing opens both lines again and removes the export's own row, checked next; the lines
    // themselves are not deleted.
    for (const qint32 line : {purchase, sale})
        QCOMPARE(exportOf(env, line), -1);
    QCOMPARE(scalarInt(env, QStringLiteral("SELECT COUNT(*) FROM IntrastatExports WHERE InSeExportID=2")), 0);
    QCOMPARE(collection(&cIntraStat::colMldgOpenEK).Count(), 1);
    QCOMPARE(collection(&cIntraStat::colMldgOpenVK).Count(), 1);
    QCOMPARE(window.declarationGrids().GridMldg(0)->Rows(), 1);
    QCOMPARE(window.declarationGrids().GridMldg(1)->Rows(), 1);
    // The newest remaining export is chosen and its lines are shown.
    QCOMPARE(window.declarationGrids().cboSelectExported()->Value(), QStringLiteral("1"));
    QCOMPARE(collection(&cIntraStat::colMldgDoneEK).Count(), 1);
    // The remaining export holds a single purchase, so the submitted sales have to be empty and
    // not keep the sale of export 2.
    QCOMPARE(collection(&cIntraStat::colMldgDoneVK).Count(), 0);
    QCOMPARE(window.declarationGrids().GridMldg(3)->Rows(), 1);
}

void TestDeclarationCommands::undoActsOnTheShownExport_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byCode");
    // The export whose lines the grids show after the input, which is therefore the one to be
    // undone.
    QTest::addColumn<qint32>("shown");
    // "1" matches a key, so typing it chooses export 1 and loads its lines.
    QTest::newRow("an export's number typed") << "1" << false << 1;
    QTest::newRow("a text of no export typed") << "x1" << false << 2;
    // setValue raises no Click, so the selector says 1 while the grids still show the lines of
    // export 2. The grids decide.
    QTest::newRow("value set without its lines") << "1" << true << 2;
}

// Export 2 is shown at the start; whatever the selector is given, the command
// undoes the export whose lines the grids show.
void TestDeclarationCommands::undoActsOnTheShownExport()
{
    QFETCH(QString, typed);
    QFETCH(bool, byCode);
    QFETCH(qint32, shown);
    TestEnvironment& env = *m_env;
    insertExport(env, 1, QDate(2004, 5, 1));
    insertExport(env, 2, QDate(2004, 6, 1));
    const qint32 may = insertLine(env, {.exportId = 1, .date = QDate(2004, 5, 3)});
    const qint32 june = insertLine(env, {.exportId = 2});
    Intrastat_Main& window = openWindow();
    window.SSTab1()->setTab(1);
    DataCombo& selector = *window.declarationGrids().cboSelectExported();
    if (byCode) {
        selector.setValue(typed);
    } else {
        selector.setFocus();
        // Export 2 is already in the field; selecting it lets the typed text replace it rather
        // than follow it.
        selector.lineEdit()->selectAll();
        QTest::keyClicks(&selector, typed);
    }
    // Leaving the selector ends the typing: a text that matches no export, such as "x1", gives way
    // to the value 2 again.
    savedButton(1)->setFocus();
    // The record number in the grid tells which export is shown, as each export holds one line of
    // its own.
    QCOMPARE(window.declarationGrids().GridMldg(3)->ColumnText(DeclarationGrids::ColRecordID),
             QString::number(shown == 1 ? may : june));
    // Left out for a value set by code, where the selector and the shown lines differ on purpose.
    if (!byCode)
        QCOMPARE(selector.Value(), QString::number(shown));
    env.messages.answerNext(MsgBox::Yes);

    savedButton(1)->click();

    // The line of the undone export is open again with -1, and the other keeps its own number, 1
    // for May or 2 for June.
    QCOMPARE(exportOf(env, may), shown == 1 ? -1 : 1);
    QCOMPARE(exportOf(env, june), shown == 2 ? -1 : 2);
    QCOMPARE(scalarInt(env, QStringLiteral("SELECT COUNT(*) FROM IntrastatExports WHERE InSeExportID=?"), {shown}), 0);
    QVERIFY(env.errors.reports.isEmpty());
}

void TestDeclarationCommands::periodIsTypedFromTheFirstDate_data()
{
    QTest::addColumn<int>("command");
    QTest::newRow("Ermitteln ...") << 0;
    QTest::newRow("Meldung erstellen") << 1;
}

// The user types the period without the mouse as soon as the dialog is there:
// June 2004, Tab, its last day, Return.
void TestDeclarationCommands::periodIsTypedFromTheFirstDate()
{
    QFETCH(int, command);
    TestEnvironment& env = *m_env;
    // The first command has no line to follow, so 0 is a placeholder that is not read later.
    const qint32 line = command == 0 ? 0 : insertLine(env, {});
    if (command == 0) {
        // Determining lines needs a deal in the host tables, while creating a declaration needs a
        // line that is already open.
        addDeal(env, smallCar());
    } else {
        env.fileDialog.chooseNext(env.path(QStringLiteral("EIN123.ASC")));
        env.fileDialog.chooseNext(env.path(QStringLiteral("VER456.ASC")));
    }
    openWindow();
    PeriodDialogScript dialogs({PeriodDialogScript::typed(kJune)});

    openButton(command)->click();

    // The dialog's mode is the button's index plus one: 1 for determining lines and 2 for creating
    // a declaration.
    QCOMPARE(dialogs.modes, QList<int>{command + 1});
    // The focus has to be in a date field when the dialog comes up. Both fields bear this name, so
    // it is the order of the two dates below that proves the first one was meant.
    QCOMPARE(dialogs.firstFocus, QStringList{"TDBDate1"});
    // The confirmed range is handed over in these globals; swapped or lost input would show here,
    // before its effect on the lines is checked.
    QCOMPARE(Global::gDlgDateFrom, QDate(2004, 6, 1));
    QCOMPARE(Global::gDlgDateTo, QDate(2004, 6, 30));
    if (command == 0)
        QCOMPARE(scalarInt(env, QStringLiteral("SELECT COUNT(*) FROM IntrastatDetail WHERE InSDDate=?"),
                           {QDate(2004, 6, 15)}),
                 1);
    else
        QCOMPARE(exportOf(env, line), 1);
    QVERIFY(env.errors.reports.isEmpty());
}

// Supplies main with a QApplication, which the windows need, and runs the test class. The moc
// output follows because the class is defined in this source file.
QTEST_MAIN(TestDeclarationCommands)
#include "tst_DeclarationCommands.moc"
