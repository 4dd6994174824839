#include "DataCombo.h"
#include "Global.h"
#include "HostDatabase.h"
#include "IMessageBox.h"
#include "Intrastat_Main.h"
#include "MappingFixtures.h"
#include "MappingGrid.h"
#include "MappingTableText.h"
#include "SettingsPage.h"
#include "TabControl.h"
#include "TestEnvironment.h"
#include "TextBox.h"
#include "ToolsLibrary.h"
#include "UiFixtures.h"
#include "UnboundGrid.h"
#include "cIntraStat.h"

#include <QApplication>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

using namespace MappingFixtures;
using namespace UiFixtures;

namespace {
const QString kStoredSettings = QStringLiteral(";;;www.example;87032110;87033390;;09;3;43000;3;10000;11;11");
const QString kChangedElsewhere = QStringLiteral("Die Einstellungen wurden inzwischen an einem anderen Arbeitsplatz "
                                                 "geändert und können nicht gespeichert werden. Die Seite zeigt jetzt "
                                                 "die gespeicherten Einstellungen.");
const QString kOwnChangesKept = QStringLiteral(" Ihre eigenen Änderungen sind darin erhalten, aber noch nicht "
                                               "gespeichert: bitte prüfen Sie sie und speichern Sie erneut.");

tMappingRow car()
{
    return row(11, 0, 1400, 21, QStringLiteral("87032110"), QStringLiteral("87032190"));
}

// Runs a probe while a message is on the screen, and answers as the scripted box does.
class ProbingMessageBox : public IMessageBox {
public:
    explicit ProbingMessageBox(ScriptedMessageBox& answers) : m_answers(answers) {}
    int show(const QString& text, int style, const QString& title) override
    {
        if (probe)
            probe();
        return m_answers.show(text, style, title);
    }
    std::function<void()> probe;

private:
    ScriptedMessageBox& m_answers;
};

// One workstation: its own connection to the host database and its own main
// window on the settings page. While it is at work (Acting), the component's
// shared state (database, engine, mapping table) is its own.
class Workstation {
public:
    class Acting {
    public:
        explicit Acting(Workstation& station) : m_station(station)
        {
            Global::objDatabase = &station.m_db;
            Global::gMappingTable = station.m_table;
            Global::gIntraStat = station.m_engine;
        }
        ~Acting()
        {
            m_station.m_table = Global::gMappingTable;
            m_station.m_engine = Global::gIntraStat;
        }

    private:
        Workstation& m_station;
    };

    explicit Workstation(TestEnvironment& env) : m_db(env.location())
    {
        const Acting acting(*this);
        m_window = std::make_unique<Intrastat_Main>();
        // Two windows of one test program stand for two programs: neither blocks the other.
        m_window->setWindowModality(Qt::NonModal);
        m_window->SSTab1()->setTab(3);
    }
    ~Workstation()
    {
        const Acting acting(*this);
        m_window.reset();
    }

    Intrastat_Main& window() { return *m_window; }
    SettingsPage& page() { return *m_window->settingsPage(); }
    TextBox& box(int index) { return *page().txtTabSettings(index); }
    UnboundGrid& grid() { return *m_window->mappingGrid().GridSettingTables(0); }
    HostDatabase& db() { return m_db; }
    // The rows this workstation's mapping table holds.
    QVector<tMappingRow> table() const { return m_table; }

    // The window in front, as the user at this workstation sees it.
    void show() { QVERIFY(showActive(*m_window)); }
    // Replaces a box's text as the user does: clicked into, all selected by keys, typed over.
    void type(int index, const QString& text)
    {
        QTest::mouseClick(&box(index), Qt::LeftButton);
        QTest::keyClick(&box(index), Qt::Key_Home);
        QTest::keyClick(&box(index), Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClicks(&box(index), text);
    }
    // Types "ccm from" into the grid's new row, which the save takes over.
    void addMappingRow(const QString& ccmLow)
    {
        UnboundGrid& mapping = grid();
        mapping.setFocus();
        mapping.setCurrentIndex(mapping.model()->index(mapping.Rows(), 1));
        for (const QChar c : ccmLow)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    void save() { QTest::mouseClick(page().cmdButtonsTabSttings(0), Qt::LeftButton); }

private:
    HostDatabase m_db;
    QVector<tMappingRow> m_table;
    std::shared_ptr<cIntraStat> m_engine;
    std::unique_ptr<Intrastat_Main> m_window;
};

QStringList storedFields(TestEnvironment& env)
{
    return storedSetting(env, 9138).toString().split(QLatin1Char(';'));
}

QVector<qint32> storedLowBounds(TestEnvironment& env)
{
    QVector<tMappingRow> rows;
    MappingTableText::parse(storedSetting(env, 9139).toString(), rows);
    QVector<qint32> bounds;
    for (qsizetype i = 1; i < rows.size(); ++i)
        bounds << rows[i].CCMLow;
    return bounds;
}

QVector<qint32> lowBounds(const QVector<tMappingRow>& rows)
{
    QVector<qint32> bounds;
    for (qsizetype i = 1; i < rows.size(); ++i)
        bounds << rows[i].CCMLow;
    return bounds;
}

// The company's settings, complete, with one mapping row, and the host's code lists.
void prepare(TestEnvironment& env)
{
    addCodeLists(env);
    storeSetting(env, 9138, kStoredSettings);
    storeSetting(env, 9139, textOf(table({car()})));
}
}

// Two workstations with the settings page open on one database.
class TestSettingsWorkstations : public QObject {
    Q_OBJECT
private slots:
    void settingsSavedElsewhereAreNotOverwritten();
    void sameFieldChangedOnBothKeepsTheUsersEntry();
    void yesOnClosingDoesNotOverwriteEither();
    void semicolonsInBoxesComeBack_data();
    void semicolonsInBoxesComeBack();
};

void TestSettingsWorkstations::settingsSavedElsewhereAreNotOverwritten()
{
    TestEnvironment env;
    prepare(env);
    Workstation a(env);
    Workstation b(env);
    {
        const Workstation::Acting acting(b);
        b.show();
        b.type(0, QStringLiteral("123456789"));
        b.addMappingRow(QStringLiteral("1500"));
        b.save();
        QVERIFY(env.messages.shown.isEmpty());
    }
    QCOMPARE(storedFields(env)[0], QStringLiteral("123456789"));
    QCOMPARE(storedLowBounds(env), QVector<qint32>({0, 1500}));

    ProbingMessageBox probing(env.messages);
    Global::ui.messageBox = &probing;
    bool lockFree = false;
    probing.probe = [&] {
        // Another workstation saves settings while the message waits.
        HostDatabase other(env.location());
        other.BeginTrans();
        other.Execute(QStringLiteral("UPDATE ToolsCompanySettings SET ChangeBy = ? WHERE 1 = 0"), {QStringLiteral("C")});
        other.CommitTrans();
        lockFree = !a.db().InTransaction();
    };
    {
        const Workstation::Acting acting(a);
        a.show();
        a.type(6, QStringLiteral("V1"));
        a.save();
        QCOMPARE(env.messages.shown.size(), 1);
        QCOMPARE(env.messages.shown[0].text, kChangedElsewhere + kOwnChangesKept);
        QCOMPARE(env.messages.shown[0].title, QStringLiteral("Nicht möglich!"));
        QCOMPARE(env.messages.shown[0].style, MsgBox::Exclamation | MsgBox::OKOnly);
        QVERIFY(lockFree);
        // Nothing stored over B's settings; A's page shows them, with A's entry kept and still unsaved.
        QCOMPARE(storedFields(env)[0], QStringLiteral("123456789"));
        QCOMPARE(storedFields(env)[6], QString());
        QCOMPARE(storedLowBounds(env), QVector<qint32>({0, 1500}));
        QCOMPARE(a.box(0).text(), QStringLiteral("123456789"));
        QCOMPARE(a.box(6).text(), QStringLiteral("V1"));
        QCOMPARE(lowBounds(Global::gMappingTable), QVector<qint32>({0, 1500}));
        QCOMPARE(a.grid().Rows(), 2);
        QVERIFY(a.page().blnSettingsChanged());

        // Saved again, A's entry joins B's settings.
        probing.probe = {};
        a.save();
        QCOMPARE(env.messages.shown.size(), 1);
        QVERIFY(!a.page().blnSettingsChanged());
    }
    QCOMPARE(storedFields(env)[0], QStringLiteral("123456789"));
    QCOMPARE(storedFields(env)[6], QStringLiteral("V1"));
    QCOMPARE(storedLowBounds(env), QVector<qint32>({0, 1500}));

    // B, with nothing changed since its save, is told as well and takes up A's entry.
    {
        const Workstation::Acting acting(b);
        b.show();
        b.save();
        QCOMPARE(env.messages.shown.size(), 2);
        QCOMPARE(env.messages.shown[1].text, kChangedElsewhere);
        QCOMPARE(b.box(6).text(), QStringLiteral("V1"));
        QVERIFY(!b.page().blnSettingsChanged());
    }
    QCOMPARE(storedFields(env)[6], QStringLiteral("V1"));
    QVERIFY(env.errors.reports.isEmpty());
}

// Where both workstations changed the same thing, the page keeps the user's own entry and says so.
void TestSettingsWorkstations::sameFieldChangedOnBothKeepsTheUsersEntry()
{
    TestEnvironment env;
    prepare(env);
    Workstation a(env);
    Workstation b(env);
    {
        const Workstation::Acting acting(b);
        b.show();
        b.type(3, QStringLiteral("www.b.example"));
        b.type(4, QStringLiteral("87030000"));
        b.addMappingRow(QStringLiteral("2000"));
        b.save();
    }
    {
        const Workstation::Acting acting(a);
        a.show();
        a.type(3, QStringLiteral("www.a.example"));
        a.addMappingRow(QStringLiteral("1000"));
        a.save();
        QCOMPARE(env.messages.shown.size(), 1);
        QCOMPARE(env.messages.shown[0].text,
                 kChangedElsewhere + kOwnChangesKept
                     + QStringLiteral("\n\nAn beiden Arbeitsplätzen geändert (hier gilt Ihre Eingabe): Internetseite "
                                      "für die Übertragung, Zuordnungstabelle Fzg.-Handel."));
        QCOMPARE(a.box(3).text(), QStringLiteral("www.a.example"));
        QCOMPARE(a.box(4).text(), QStringLiteral("87030000"));
        // The table is the user's as a whole.
        QCOMPARE(lowBounds(Global::gMappingTable), QVector<qint32>({0, 1000}));
        QVERIFY(a.page().blnSettingsChanged());
    }
    QCOMPARE(storedFields(env)[3], QStringLiteral("www.b.example"));
    QCOMPARE(storedLowBounds(env), QVector<qint32>({0, 2000}));
}

// "Ja" to the closing question stores nothing over settings saved elsewhere, and the window stays open.
void TestSettingsWorkstations::yesOnClosingDoesNotOverwriteEither()
{
    TestEnvironment env;
    prepare(env);
    Workstation a(env);
    Workstation b(env);
    {
        const Workstation::Acting acting(b);
        b.show();
        b.type(2, QStringLiteral("E1"));
        b.save();
    }
    {
        const Workstation::Acting acting(a);
        a.show();
        a.type(1, QStringLiteral("7"));
        env.messages.answerNext(MsgBox::Yes);
        a.window().close();
        QCOMPARE(env.messages.shown.size(), 2);
        QCOMPARE(env.messages.shown[0].title, QStringLiteral("Änderungen in den Einstellungen speichern?"));
        QCOMPARE(env.messages.shown[1].text, kChangedElsewhere + kOwnChangesKept);
        QVERIFY(a.window().isVisible());
        QCOMPARE(storedFields(env)[1], QString());
        QCOMPARE(a.box(1).text(), QStringLiteral("7"));
        QCOMPARE(a.box(2).text(), QStringLiteral("E1"));

        env.messages.answerNext(MsgBox::Yes);
        a.window().close();
        QCOMPARE(env.messages.shown.size(), 3);
        QVERIFY(!a.window().isVisible());
    }
    QCOMPARE(storedFields(env)[1], QStringLiteral("7"));
    QCOMPARE(storedFields(env)[2], QStringLiteral("E1"));
    QVERIFY(env.errors.reports.isEmpty());
}

void TestSettingsWorkstations::semicolonsInBoxesComeBack_data()
{
    QTest::addColumn<bool>("onClosing");
    QTest::newRow("Einst. speichern") << false;
    QTest::newRow("Ja on closing") << true;
}

// A ";" typed into a box is stored and comes back on the next start, on either engine.
void TestSettingsWorkstations::semicolonsInBoxesComeBack()
{
    QFETCH(bool, onClosing);
    TestEnvironment env;
    prepare(env);
    {
        Workstation a(env);
        const Workstation::Acting acting(a);
        a.show();
        a.type(3, QStringLiteral("www;a;"));
        a.type(2, QStringLiteral(";1;"));
        if (onClosing) {
            env.messages.answerNext(MsgBox::Yes);
            a.window().close();
            QVERIFY(!a.window().isVisible());
        } else {
            a.save();
        }
        QVERIFY(env.messages.shown.size() == (onClosing ? 1 : 0));
        QVERIFY(env.errors.reports.isEmpty());
    }
    Workstation b(env);
    QCOMPARE(b.box(3).text(), QStringLiteral("www;a;"));
    QCOMPARE(b.box(2).text(), QStringLiteral(";1;"));
    QCOMPARE(b.box(4).text(), QStringLiteral("87032110"));
    QCOMPARE(b.page().cboMldgDetail(18)->Value(), QStringLiteral("11"));
    QVERIFY(env.errors.reports.isEmpty());
}

QTEST_MAIN(TestSettingsWorkstations)
#include "tst_SettingsWorkstations.moc"
