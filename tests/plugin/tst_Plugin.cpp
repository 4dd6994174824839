/*
 * Drives a Plugin object through the calls a host makes: set the server and the plug-in id, then
 * send numbered messages. Message 1 pulls values and objects from the server into the Global
 * variables and registers an action with an optional image index; message 2 opens the window; the
 * other numbers tried do nothing and return false. The Host fixture supplies the server's answers,
 * and its recordings show what was asked, in which order and under which id. Because the results
 * land in Global, tests that send messages start with a fresh TestEnvironment.
 */
#include "ComponentError.h"
#include "ComponentVersion.h"
#include "Global.h"
#include "HostDatabase.h"
#include "LanguageLibrary.h"
#include "Plugin.h"
#include "TestEnvironment.h"
#include "ToolsLibrary.h"

#include <QtTest>

class TestPlugin : public QObject {
    Q_OBJECT
private slots:
    void informationMembers();
    void infoVersionFormat();
    void messageOneStoresHostValues();
    void numberConversions_data();
    void numberConversions();
    void imageListCases_data();
    void imageListCases();
    void failingHostCallReachesHost();
    void otherMessagesReturnFalse();
    void messageTwoShowsWindowModally();
    void destructorReleasesLibraries();
};

namespace {
// Bundles a fake server with the tables needed for a full initialisation. It must outlive the
// messages sent to the plug-in, since the server hands out raw pointers into env and images.
struct Host {
    FakePluginServer server;
    FakeImageList images;
    TestEnvironment& env;
    explicit Host(TestEnvironment& e) : env(e)
    {
        // Info numbers and object numbers are separate ranges: info 100 ends up as the company id,
        // while object 100 is the image list. The blanks before Meier check that the user name is
        // stored untrimmed.
        server.info = {{100, "1"}, {102, "7"}, {104, "1031"}, {107, "  Meier"}, {111, "3"}, {117, "0"}, {118, "5"}};
        server.objects = {{101, &env.mainForm}, {109, &env.db()}, {104, &env.settings}, {105, &env.errors},
                          {100, &images}};
    }
};

bool initialise(Plugin& plugin, Host& host)
{
    plugin.setPluginServer(&host.server);
    plugin.setPluginID(17);
    // The parameter is passed by reference, so a marker text shows whether message 1 writes to it.
    QString parameter = QStringLiteral("unverändert");
    const bool result = plugin.Message(1, parameter);
    Q_ASSERT(parameter == QStringLiteral("unverändert"));
    return result;
}
}

void TestPlugin::informationMembers()
{
    Plugin plugin;
    QCOMPARE(plugin.Supported_DatabaseVersion(), 1.0);
    QCOMPARE(plugin.Supported_ProductVersion(), 1.0);
    QCOMPARE(plugin.Supported_Product(), QStringLiteral("ZUB Halvora"));
    QCOMPARE(plugin.Function_Type(), 1);
    QCOMPARE(plugin.Info_Name(), QStringLiteral("ZUB Intrastat Meldung"));
    QCOMPARE(plugin.Info_Version(), QStringLiteral("1.00.010"));
    QVERIFY(plugin.Info_Description().startsWith(QStringLiteral("Erfassen von Daten für die Intrastathandelsstatistik")));
    QVERIFY(!plugin.Info_Copyright().isEmpty());
    QVERIFY(!plugin.Info_Manufacture().isEmpty());
}

void TestPlugin::infoVersionFormat()
{
    // The second part is padded to two digits and the third to three. Padding is only a minimum
    // width, so 1234 in the next check stays whole.
    QCOMPARE(ComponentVersion::versionText(2, 3, 4), QStringLiteral("2.03.004"));
    QCOMPARE(ComponentVersion::versionText(1, 0, 1234), QStringLiteral("1.00.1234"));
}

void TestPlugin::messageOneStoresHostValues()
{
    TestEnvironment env;
    // Cleared first so that the comparisons below prove message 1 set these pointers, not the
    // environment.
    Global::objDatabase = nullptr;
    Global::objHostError = nullptr;
    Host host(env);
    Plugin plugin;
    QVERIFY(initialise(plugin, host));
    // The order counts as well as the content: a change in the sequence of host calls breaks these
    // two comparisons.
    QCOMPARE(host.server.infoAsked, (QList<qint32>{100, 102, 104, 107, 111, 117, 118}));
    QCOMPARE(host.server.objectsAsked, (QList<qint32>{101, 109, 104, 105, 100}));
    QVERIFY(std::all_of(host.server.pluginIds.begin(), host.server.pluginIds.end(), [](qint32 id) { return id == 17; }));
    QCOMPARE(Global::lngCompanyID, 1);
    QCOMPARE(Global::lngHostInfo102, 7);
    QCOMPARE(Global::lngLanguageID, 1031);
    QCOMPARE(Global::strUserName, QStringLiteral("  Meier"));
    QCOMPARE(Global::lngHostInfo111, 3);
    QCOMPARE(Global::blnLogErrors, false);
    QCOMPARE(Global::lngHostInfo118, 5);
    QCOMPARE(Global::objDatabase, &env.db());
    QCOMPARE(Global::objHostError, static_cast<IHostErrorDisplay*>(&env.errors));
    // The language id from info 104 must also reach both libraries, not just the global variable.
    QCOMPARE(Global::objTools->languageId(), 1031);
    QCOMPARE(Global::objLanguage->languageId(), 1031);
}

void TestPlugin::numberConversions_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("company");
    QTest::addColumn<bool>("logging");
    QTest::newRow("empty") << "" << 0 << false;
    QTest::newRow("text") << "abc" << 0 << false;
    QTest::newRow("leading number") << "12abc" << 12 << true;
    // A tie goes to the even neighbour, so 2.5 becomes 2 and not 3.
    QTest::newRow("rounded half to even") << "2.5" << 2 << true;
    QTest::newRow("minus one") << "-1" << -1 << true;
    QTest::newRow("zero") << "0" << 0 << false;
}

void TestPlugin::numberConversions()
{
    QFETCH(QString, answer);
    QFETCH(int, company);
    QFETCH(bool, logging);
    TestEnvironment env;
    Host host(env);
    // One answer feeds both a number (100, company id) and a flag (117, logging). The flag is true
    // for any row whose number is not zero, including -1.
    host.server.info[100] = answer;
    host.server.info[117] = answer;
    Plugin plugin;
    initialise(plugin, host);
    QCOMPARE(Global::lngCompanyID, company);
    QCOMPARE(Global::blnLogErrors, logging);
}

void TestPlugin::imageListCases_data()
{
    QTest::addColumn<bool>("withList");
    QTest::addColumn<int>("images");
    QTest::addColumn<bool>("failCount");
    QTest::addColumn<bool>("failAdd");
    QTest::addColumn<QString>("action");
    // Without a list the action text has no index part at all. With one, the index after the bar
    // is the count plus one, so three images give 4.
    QTest::newRow("no image list") << false << 0 << false << false << "100:INTRASTAT Meldungen";
    QTest::newRow("empty list") << true << 0 << false << false << "100:INTRASTAT Meldungen|1";
    QTest::newRow("three images") << true << 3 << false << false << "100:INTRASTAT Meldungen|4";
    // A failed add still leaves the computed index 4 in the action, whereas a failed count gives
    // 0. Neither failure stops the initialisation from succeeding.
    QTest::newRow("adding fails") << true << 3 << false << true << "100:INTRASTAT Meldungen|4";
    QTest::newRow("counting fails") << true << 3 << true << false << "100:INTRASTAT Meldungen|0";
}

void TestPlugin::imageListCases()
{
    QFETCH(bool, withList);
    QFETCH(int, images);
    QFETCH(bool, failCount);
    QFETCH(bool, failAdd);
    QFETCH(QString, action);
    TestEnvironment env;
    Host host(env);
    host.images.count = images;
    host.images.failCount = failCount;
    host.images.failAdd = failAdd;
    if (!withList)
        host.server.objects.remove(100);
    Plugin plugin;
    QVERIFY(initialise(plugin, host));
    QCOMPARE(host.server.actions, QStringList{action});
    if (withList && !failAdd) {
        // After a failed count the picture is still added, at index 0. The local images keeps the
        // starting count, while the fake raises its own count on each add.
        QCOMPARE(host.images.added, (QList<qint32>{failCount ? 0 : images + 1}));
        QCOMPARE(host.images.lastPicture.size(), QSize(32, 32));
    }
}

void TestPlugin::failingHostCallReachesHost()
{
    TestEnvironment env;
    Host host(env);
    // Info 107 is asked after 100, 102 and 104, so the language id has already been stored when
    // the call throws.
    host.server.failInfo = 107;
    Plugin plugin;
    plugin.setPluginServer(&host.server);
    QString parameter;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, plugin.Message(1, parameter));
    // What was stored before the failure stays stored.
    QCOMPARE(Global::lngLanguageID, 1031);
    // 0 switches the failure off, as the plug-in never asks for info 0. The next answer is too
    // large for a 32-bit number, so the conversion throws instead.
    host.server.failInfo = 0;
    host.server.info[102] = QStringLiteral("99999999999");
    QVERIFY_THROWS_EXCEPTION(ComponentError, plugin.Message(1, parameter));
}

void TestPlugin::otherMessagesReturnFalse()
{
    TestEnvironment env;
    Plugin plugin;
    FakePluginServer server;
    plugin.setPluginServer(&server);
    QString parameter;
    QVERIFY(!plugin.Message(3, parameter));
    QVERIFY(!plugin.Message(0, parameter));
    QVERIFY(server.infoAsked.isEmpty());
    QCOMPARE(Global::lngCompanyID, 1);
}

void TestPlugin::messageTwoShowsWindowModally()
{
    TestEnvironment env;
    Host host(env);
    Plugin plugin;
    initialise(plugin, host);
    QString caption;
    bool wasModal = false;
    // Message 2 blocks until the window is closed, so the check has to be queued beforehand; it
    // then runs in the window's own event loop. Closing the window there lets Message return.
    QTimer::singleShot(0, [&] {
        QWidget* window = QApplication::activeModalWidget();
        if (!window)
            return;
        caption = window->windowTitle();
        wasModal = window->isModal();
        window->close();
    });
    QString parameter;
    QVERIFY(plugin.Message(2, parameter));
    QCOMPARE(caption, QStringLiteral("Intrastat"));
    QVERIFY(wasModal);
}

void TestPlugin::destructorReleasesLibraries()
{
    TestEnvironment env;
    // Emptied first, so the check inside the block proves that constructing a Plugin creates the
    // tools library.
    Global::objTools.reset();
    {
        Plugin plugin;
        QVERIFY(Global::objTools);
        QVERIFY(Global::objLanguage);
    }
    QVERIFY(!Global::objTools);
    QVERIFY(!Global::objLanguage);
}

// The window test needs a QApplication, which a guiless main would not create.
QTEST_MAIN(TestPlugin)
#include "tst_Plugin.moc"
