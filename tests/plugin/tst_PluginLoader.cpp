/*
 * Covers the route from the library file to a working plug-in: read the embedded metadata, get the
 * component server, create objects by ProgID, then initialise one against the fake host. It
 * catches mismatches between the metadata and the classes the server can really create.
 */
#include "HostDatabase.h"
#include "TestEnvironment.h"
#include "host/IComponentServer.h"
#include "host/IPlugin.h"

#include <QPluginLoader>
#include <QtTest>

// Loads the built plug-in library the way the host does.
class TestPluginLoader : public QObject {
    Q_OBJECT
private slots:
    void loadCreateAndInitialise()
    {
        QPluginLoader loader(QStringLiteral(PLUGIN_DIR "/ZUB_IntraStat_PlugIn.so"));
        // The metadata can be read without loading the library; instance() below is what loads it.
        const QJsonObject meta = loader.metaData().value(QStringLiteral("MetaData")).toObject();
        QCOMPARE(meta.value(QStringLiteral("TypeLibrary")).toObject().value(QStringLiteral("Name")).toString(),
                 QStringLiteral("ZUB_IntraStat_PlugIn"));
        const QJsonArray classes = meta.value(QStringLiteral("Classes")).toArray();
        QCOMPARE(classes.size(), 8);
        for (const auto& c : classes)
            QVERIFY(c.toObject().value(QStringLiteral("ProgID")).toString().startsWith(
                QStringLiteral("ZUB_IntraStat_PlugIn.")));

        auto* server = qobject_cast<IComponentServer*>(loader.instance());
        QVERIFY2(server, qPrintable(loader.errorString()));
        QVERIFY(!server->CreateObject(QStringLiteral("ZUB_IntraStat_PlugIn.Nothing")));
        // Every public class is creatable by its programmatic id.
        for (const auto& c : classes)
            QVERIFY2(server->CreateObject(c.toObject().value(QStringLiteral("ProgID")).toString()),
                     qPrintable(c.toObject().value(QStringLiteral("ProgID")).toString()));
        auto plugin = std::dynamic_pointer_cast<IPlugin>(server->CreateObject(QStringLiteral("ZUB_IntraStat_PlugIn.Plugin")));
        QVERIFY(plugin);

        TestEnvironment env;
        FakePluginServer host;
        FakeImageList images;
        images.count = 2;
        // Deliberately sparse tables: info numbers left out answer with an empty text and object
        // 104 with null, yet message 1 must still succeed.
        host.info = {{100, "1"}, {107, "Tester"}};
        host.objects = {{101, &env.mainForm}, {109, &env.db()}, {105, &env.errors}, {100, &images}};
        plugin->setPluginServer(&host);
        plugin->setPluginID(3);
        QString parameter;
        QVERIFY(plugin->Message(1, parameter));
        QCOMPARE(host.actions, QStringList{QStringLiteral("100:INTRASTAT Meldungen|3")});
        QCOMPARE(plugin->Info_Version(), QStringLiteral("1.00.010"));
        // Releases the plug-in while the fakes still exist. They are declared after it, so at the
        // end of the scope they would be destroyed first.
        plugin.reset();
    }
};

QTEST_MAIN(TestPluginLoader)
#include "tst_PluginLoader.moc"
