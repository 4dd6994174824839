// Two workstations on one host database, one of them the main window of this
// process, driven through its buttons, the other a workstation process with
// a connection of its own.
#include "DataCombo.h"
#include "DeclarationCommands.h"
#include "DeclarationGrids.h"
#include "DetailPanels.h"
#include "FormattedNumberEdit.h"
#include "IMessageBox.h"
#include "Intrastat_Main.h"
#include "LineEditing.h"
#include "SettingsPage.h"
#include "TabControl.h"
#include "TestEnvironment.h"
#include "TextBox.h"
#include "UnboundGrid.h"
#include "WorkspaceFixture.h"
#include "WorkstationProcess.h"

#include <QPushButton>
#include <QtTest>

using namespace WorkspaceFixture;

namespace {
// The two ISO dates that follow "export " in a command; the workstation splits the line at spaces
// and reads them as start and end.
const QString kPeriod = QStringLiteral("2004-06-01 2004-06-30");

// The full warning shown when a record was changed at another workstation. Only the participle
// varies, so "gespeichert" gives the text for a refused save.
QString changedElsewhere(const QString& what)
{
    return QStringLiteral("Der Datensatz wurde inzwischen an einem anderen Arbeitsplatz geändert und kann nicht %1 "
                          "werden. Die Daten werden neu geladen.")
        .arg(what);
}

// Covers the lines and the export history together. Equal dumps before and after a refused action
// show that it wrote nothing to either table.
QString tablesDump(TestEnvironment& env)
{
    return env.dump({QStringLiteral("IntrastatDetail"), QStringLiteral("IntrastatExports")});
}

// A real mouse click, so the button must be on a visible page. QVERIFY leaves only this helper
// when it fails; the calling test runs on, already marked as failed.
void click(QPushButton* button)
{
    QVERIFY(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
}

// Sends key events as a user would, so the window can notice the edit itself. In a line edit the
// old content is selected first and thus replaced; otherwise 1300 would be added to the digits
// already there.
void typeInto(QWidget* input, const QString& text)
{
    input->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(input))
        edit->selectAll();
    QTest::keyClicks(input, text);
}
}

// Qt Test runs init() and cleanup() around every data row, so each row starts with a fresh
// database, a fresh second process and no window.
class TestWorkstationWindows : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void correctionElsewhereIsNotSavedOver_data();
    void correctionElsewhereIsNotSavedOver();
    void exportUndoneElsewhere_data();
    void exportUndoneElsewhere();

private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<WorkstationProcess> m_other;
    std::unique_ptr<Intrastat_Main> m_window;
};

void TestWorkstationWindows::init()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    m_env = std::make_unique<TestEnvironment>();
    // The second process opens the database at the environment's location, so the environment has
    // to exist first.
    m_other = std::make_unique<WorkstationProcess>(m_env->location(), QStringLiteral("Arbeitsplatz B"));
}

void TestWorkstationWindows::cleanup()
{
    // The window goes first because it works on the environment, and the environment last because
    // both workstations use its database. This also runs after a failed check, when the window is
    // still open.
    m_window.reset();
    m_other.reset();
    m_env.reset();
}

void TestWorkstationWindows::correctionElsewhereIsNotSavedOver_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("message");
    QTest::newRow("Speichern") << 3 << changedElsewhere(QStringLiteral("gespeichert"));
    QTest::newRow("Löschen") << 5 << changedElsewhere(QStringLiteral("gelöscht"));
}

// Both show the open purchase with the invoice value 19.800; the other
// workstation corrects it to 21.000; here the user then corrects the mass of
// the line still shown with 19.800, and saves or deletes it.
void TestWorkstationWindows::correctionElsewhereIsNotSavedOver()
{
    QFETCH(int, button);
    QFETCH(QString, message);
    TestEnvironment& env = *m_env;
    const qint32 line = addLine(env, Purchase, QStringLiteral("Golf"), {.invoice = 19800});
    // Opened before the other workstation's correction, so the window goes on holding 19800 while
    // the database already has 21000.
    m_window = openWindow();
    m_window->SSTab2(0)->setTab(1);
    DetailPanels& panels = m_window->detailPanels();
    QCOMPARE(panels.tdbMldgDetail(4)->Value(), 19800.0);
    QCOMPARE(m_other->ask(QStringLiteral("init")).result, QStringLiteral("ok"));
    // A plain "1" means stored; the answer would carry " changed" if that workstation had met a
    // conflict itself.
    QCOMPARE(m_other->ask(QStringLiteral("invoice %1 21000").arg(line)).result, QStringLiteral("1"));
    const QString afterOther = tablesDump(env);

    typeInto(panels.tdbMldgDetail(3), QStringLiteral("1300"));
    QVERIFY(m_window->lineEditing().blnMldgChanged());
    env.messages.answerNext(MsgBox::Yes);
    click(panels.cmdMldgDetail(button));

    // Only the last message is compared, which leaves room for a question asked before the
    // refusal.
    QCOMPARE(messageTexts(env).last(), message);
    QCOMPARE(env.messages.shown.last().title, QStringLiteral("Nicht möglich!"));
    QCOMPARE(tablesDump(env), afterOther);
    // The panel shows what is stored now, and nothing is left to save.
    QCOMPARE(panels.tdbMldgDetail(4)->Value(), 21000.0);
    // The refused 1300 is dropped with the reload, and the panel returns to the stored mass of
    // 1250.
    QCOMPARE(panels.tdbMldgDetail(3)->Value(), 1250.0);
    QVERIFY(!m_window->lineEditing().blnMldgChanged());
    QVERIFY(env.errors.reports.isEmpty());

    // The mass typed again on the values shown now is stored beside the other correction.
    typeInto(panels.tdbMldgDetail(3), QStringLiteral("1300"));
    // The same edit now succeeds because it starts from the reloaded line. Both corrections
    // survive: mass 1300 and invoice value 21000.
    click(panels.cmdMldgDetail(3));
    QCOMPARE(stored(env, line, QStringLiteral("InSDWeight")).toInt(), 1300);
    QCOMPARE(stored(env, line, QStringLiteral("InSDInvoiceValue")).toInt(), 21000);
    QVERIFY(env.errors.reports.isEmpty());
}

void TestWorkstationWindows::exportUndoneElsewhere_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("Erneut exportieren") << 0 << QStringList{changedElsewhere(QStringLiteral("erneut exportiert"))};
    // Undoing asks for confirmation first, so two messages are expected here and just one for
    // exporting again.
    QTest::newRow("Rückgängig") << 1
                                << QStringList{QStringLiteral("Meldung wirklich rückgängig machen?"),
                                               changedElsewhere(QStringLiteral("rückgängig gemacht"))};
}

// The window shows export 1; the other workstation undoes it and exports the
// lines again as export 2; here the user then writes or undoes export 1.
void TestWorkstationWindows::exportUndoneElsewhere()
{
    QFETCH(int, button);
    QFETCH(QStringList, messages);
    TestEnvironment& env = *m_env;
    const qint32 purchase = addLine(env, Purchase, QStringLiteral("Golf"));
    const qint32 sale = addLine(env, Sale, QStringLiteral("Polo"), {.country = QStringLiteral("IT")});
    QCOMPARE(m_other->ask(QStringLiteral("init")).result, QStringLiteral("ok"));
    // The answer is the export number, a space and the record numbers of its lines; section()
    // keeps the part before the space.
    QCOMPARE(m_other->ask(QStringLiteral("export ") + kPeriod).result.section(QLatin1Char(' '), 0, 0),
             QStringLiteral("1"));
    m_window = openWindow();
    SettingsPage& settings = *m_window->settingsPage();
    settings.txtTabSettings(0)->setText(QStringLiteral("1234567890"));
    settings.txtTabSettings(2)->setText(QStringLiteral("EIN123"));
    settings.txtTabSettings(6)->setText(QStringLiteral("VER456"));
    settings.cboMldgDetail(12)->setValue(QStringLiteral("09"));
    DeclarationGrids& grids = m_window->declarationGrids();
    QCOMPARE(grids.cboSelectExported()->Value(), QStringLiteral("1"));
    // Undoing frees the lines and the next export takes them under number 2, while this window,
    // opened earlier, still offers export 1.
    QCOMPARE(m_other->ask(QStringLiteral("undo 1")).result, QStringLiteral("1"));
    QCOMPARE(m_other->ask(QStringLiteral("export ") + kPeriod).result.section(QLatin1Char(' '), 0, 0),
             QStringLiteral("2"));
    const QString afterOther = tablesDump(env);

    m_window->SSTab1()->setTab(1);
    env.messages.answerNext(MsgBox::Yes);
    click(m_window->declarationCommands().cmdSavedMldg(button));

    QCOMPARE(messageTexts(env), messages);
    // The refusal must come before the user is asked for a file, so no text of the outdated export
    // can be written.
    QVERIFY(env.fileDialog.requests.isEmpty());
    QVERIFY(env.errors.reports.isEmpty());
    QCOMPARE(tablesDump(env), afterOther);
    // Both lines must still belong to export 2; undoing export 1 here must not release them.
    for (const qint32 line : {purchase, sale})
        QCOMPARE(stored(env, line, QStringLiteral("InSDExportID")).toInt(), 2);
    // The window shows the export that holds the lines now.
    QCOMPARE(grids.cboSelectExported()->Value(), QStringLiteral("2"));
    // The one purchase and the one sale fill a row each in grids 2 and 3, while grids 0 and 1 stay
    // empty because no line is open.
    QCOMPARE(grids.GridMldg(2)->Rows(), 1);
    QCOMPARE(grids.GridMldg(3)->Rows(), 1);
    QCOMPARE(grids.GridMldg(0)->Rows(), 0);
    QCOMPARE(grids.GridMldg(1)->Rows(), 0);
}

QTEST_MAIN(TestWorkstationWindows)
#include "tst_WorkstationWindows.moc"
