#include "ComponentError.h"
#include "HalvoraHost.h"
#include "HostDatabase.h"
#include "HostSchema.h"
#include "host/IHostFormat.h"

#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using Ini = QMap<QString, QString>;

// The host's configuration, settings store and server object as the plug-in sees them.
class TestHostObjects : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }
    void writeIni(const QString& name, const Ini& values) const
    {
        QFile::remove(path(name));
        QSettings ini(path(name), QSettings::IniFormat);
        for (auto it = values.begin(); it != values.end(); ++it)
            ini.setValue(it.key(), it.value());
    }
    HostConfiguration configuration(const QStringList& options) const
    {
        HostConfiguration config;
        QString error;
        if (!config.parse(QStringList{QStringLiteral("halvora_host")} + options, path(QStringLiteral("demo")), error))
            qFatal("%s", qPrintable(error));
        return config;
    }

private slots:
    void initTestCase()
    {
        HostDatabase db(path(QStringLiteral("host.db")));
        HostSchema::create(db);
    }

    void configuration_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<Ini>("ini"); // written as "host.ini"
        QTest::addColumn<QString>("database");           // relative to the test folder; empty: refused
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QStringList>("infos");           // 100, 102, 104, 107, 111, 117, 118; or the error's start
        const QStringList db{QStringLiteral("--db"), path(QStringLiteral("host.db"))};

        QTest::newRow("defaults") << db + QStringList{"--user", "Anna"} << Ini{} << "host.db"
                                  << "halvora-host.ini" << QStringList{"1", "1", "1031", "Anna", "1", "0", "0"};
        QTest::newRow("settings file") << QStringList{"--settings", path("host.ini")}
                                       << Ini{{"Halvora/db", "host.db"}, {"Halvora/company", "7"},
                                              {"Halvora/user", " Meier"}, {"Halvora/log-errors", "-1"}}
                                       << "host.db" << "host.ini"
                                       << QStringList{"7", "1", "1031", " Meier", "1", "-1", "0"};
        QTest::newRow("command line before file")
            << db + QStringList{"--settings", path("host.ini"), "--company", "3", "--language", "1033", "--info102",
                                "40", "--info111", "2", "--info118", "9", "--log-errors", "1"}
            << Ini{{"Halvora/company", "7"}, {"Halvora/user", "Meier"}} << "host.db" << "host.ini"
            << QStringList{"3", "40", "1033", "Meier", "2", "1", "9"};
        QTest::newRow("demo") << QStringList{"--demo", "--user", "Demo"} << Ini{} << "demo/halvora-demo.db"
                              << "demo/halvora-host.ini" << QStringList{"1", "1", "1031", "Demo", "1", "0", "0"};

        const QString server = QStringLiteral("postgresql://halvora@db.local:5433/autohaus");
        QTest::newRow("server") << QStringList{"--db-url", server, "--settings", path("host.ini"), "--user", "Anna"}
                                << Ini{} << server << "host.ini"
                                << QStringList{"1", "1", "1031", "Anna", "1", "0", "0"};
        QTest::newRow("server in file") << QStringList{"--settings", path("host.ini")}
                                        << Ini{{"Halvora/db-url", server}, {"Halvora/user", "Meier"}} << server
                                        << "host.ini" << QStringList{"1", "1", "1031", "Meier", "1", "0", "0"};

        QTest::newRow("no database") << QStringList{} << Ini{} << "" << "" << QStringList{"Keine Datenbank"};
        QTest::newRow("db and db-url") << db + QStringList{"--db-url", server} << Ini{} << "" << ""
                                       << QStringList{"Die Optionen --db und --db-url"};
        QTest::newRow("no server address") << QStringList{"--db-url", "autohaus.db", "--settings", path("host.ini")}
                                           << Ini{} << "" << "" << QStringList{"Ungültige Datenbankadresse"};
        // A password is never shown, also in an address of the wrong form.
        QTest::newRow("wrong scheme with a password")
            << QStringList{"--db-url", "postgres://halvora:geheim@db.local/autohaus", "--settings", path("host.ini")}
            << Ini{} << "" << ""
            << QStringList{"Ungültige Datenbankadresse \"postgres://halvora@db.local/autohaus\" (erwartet:"};
        QTest::newRow("wrong scheme with a password in the query")
            << QStringList{"--db-url", "postgres://halvora@db.local/autohaus?sslmode=require&PASSWORD=geheim",
                           "--settings", path("host.ini")}
            << Ini{} << "" << ""
            << QStringList{"Ungültige Datenbankadresse \"postgres://halvora@db.local/autohaus?sslmode=require\" "
                           "(erwartet:"};
        QTest::newRow("file and server in file") << QStringList{"--settings", path("host.ini")}
                                                 << Ini{{"Halvora/db", "host.db"}, {"Halvora/db-url", server}} << ""
                                                 << "" << QStringList{"Die Einstellungsdatei"};
        QTest::newRow("settings without database") << QStringList{"--settings", path("host.ini")}
                                                   << Ini{{"Halvora/user", "Meier"}} << "" << ""
                                                   << QStringList{"Die Einstellungsdatei"};
        QTest::newRow("missing database") << QStringList{"--db", path("fehlt.db")} << Ini{} << "" << ""
                                          << QStringList{"Die Datenbank"};
        QTest::newRow("server address as a file")
            << QStringList{"--db", "postgres://halvora:geheim@db.local/autohaus"} << Ini{} << "" << ""
            << QStringList{"Die Option --db erwartet eine Datenbankdatei"};
        QTest::newRow("demo and db") << QStringList{"--demo"} + db << Ini{} << "" << ""
                                     << QStringList{"Die Optionen --demo und --db"};
        QTest::newRow("company not a number") << db + QStringList{"--company", "eins"} << Ini{} << "" << ""
                                              << QStringList{"Ungültiger Wert für company"};
        QTest::newRow("unknown option") << db + QStringList{"--firma", "1"} << Ini{} << "" << ""
                                        << QStringList{"Unbekannte Option: firma"};
    }

    void configuration()
    {
        QFETCH(QStringList, options);
        QFETCH(Ini, ini);
        QFETCH(QString, database);
        QFETCH(QString, settings);
        QFETCH(QStringList, infos);
        writeIni(QStringLiteral("host.ini"), ini);
        QFile::remove(path(QStringLiteral("halvora-host.ini")));

        HostConfiguration config;
        QString error;
        const bool ok = config.parse(QStringList{QStringLiteral("halvora_host")} + options,
                                     path(QStringLiteral("demo")), error);
        if (database.isEmpty()) {
            QVERIFY(!ok);
            QVERIFY2(error.startsWith(infos.first()), qPrintable(error));
            QVERIFY2(!error.contains(QStringLiteral("geheim"), Qt::CaseInsensitive), qPrintable(error));
            return;
        }
        QVERIFY2(ok, qPrintable(error));
        QCOMPARE(config.databaseLocation(), database.startsWith("postgresql:") ? database : path(database));
        QCOMPARE(config.settingsPath(), path(settings));
        QStringList answers;
        for (qint32 info : {100, 102, 104, 107, 111, 117, 118})
            answers << config.info(info);
        QCOMPARE(answers, infos);
        QVERIFY(!config.hasInfo(103));
    }

    void firstStartWritesMissingDefaultsOnly()
    {
        writeIni(QStringLiteral("host.ini"), {{QStringLiteral("Halvora/company"), QStringLiteral("7")},
                                              {QStringLiteral("IntraStat/Einstellungen/Webadresse"),
                                               QStringLiteral("https://intern.example/intrastat")}});
        {
            HalvoraHost host(configuration({QStringLiteral("--db"), path(QStringLiteral("host.db")),
                                            QStringLiteral("--settings"), path(QStringLiteral("host.ini")),
                                            QStringLiteral("--company"), QStringLiteral("2")}));
        }
        const QSettings ini(path(QStringLiteral("host.ini")), QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("Halvora/company")).toString(), QStringLiteral("7"));
        QCOMPARE(ini.value(QStringLiteral("Halvora/language")).toString(), QStringLiteral("1031"));
        QCOMPARE(ini.value(QStringLiteral("Halvora/db")).toString(), QStringLiteral("host.db"));
        QCOMPARE(ini.value(QStringLiteral("IntraStat/Einstellungen/Webadresse")).toString(),
                 QStringLiteral("https://intern.example/intrastat"));

        QFile::remove(path(QStringLiteral("host.ini")));
        HalvoraHost host(configuration({QStringLiteral("--settings"), path(QStringLiteral("host.ini")),
                                        QStringLiteral("--db"), path(QStringLiteral("host.db"))}));
        QCOMPARE(host.settingsStore().GetSettingVB(QStringLiteral("IntraStat"), QStringLiteral("Einstellungen"),
                                                   QStringLiteral("Webadresse"), QString()),
                 QString::fromLatin1(HalvoraHost::WebAddressDefault));
    }

    void settingsStoreKeepsValuesPerApplicationSectionAndKey()
    {
        const QString file = path(QStringLiteral("store.ini"));
        {
            HostSettingsStore store(file);
            store.SaveSettingVB(QStringLiteral("IntraStat"), QStringLiteral("SovaSelection"), QStringLiteral("x"),
                                QStringLiteral("1200"));
            store.SaveSettingVB(QStringLiteral("IntraStat"), QStringLiteral("Andere"), QStringLiteral("x"),
                                QStringLiteral("5"));
        }
        HostSettingsStore store(file);
        QCOMPARE(store.GetSettingVB("IntraStat", "SovaSelection", "x", "0"), QStringLiteral("1200"));
        QCOMPARE(store.GetSettingVB("IntraStat", "Andere", "x", "0"), QStringLiteral("5"));
        QCOMPARE(store.GetSettingVB("IntraStat", "SovaSelection", "y", "77"), QStringLiteral("77"));
        QCOMPARE(store.GetSettingVB("Andere", "SovaSelection", "x", ""), QString());
    }

    void serverAnswersInfoAndObjects()
    {
        HalvoraHost host(configuration({QStringLiteral("--db"), path(QStringLiteral("host.db")),
                                        QStringLiteral("--settings"), path(QStringLiteral("server.ini")),
                                        QStringLiteral("--user"), QStringLiteral("Tester")}));
        IPluginServer& server = host.server();
        qint32 pluginId = 1;
        QString answer = QStringLiteral("alt");
        qint32 number = 107;
        QVERIFY(server.GetInfo(number, answer, pluginId));
        QCOMPARE(answer, QStringLiteral("Tester"));
        number = 999;
        QVERIFY(!server.GetInfo(number, answer, pluginId));
        QCOMPARE(answer, QString());

        const auto object = [&](qint32 n) { return server.GetObject(n); };
        auto* mainForm = qobject_cast<IHostMainForm*>(object(101));
        QVERIFY(mainForm);
        QCOMPARE(mainForm->window(), &host.mainWindow());
        IHostFormat* format = mainForm->ZUB_Translate1();
        QCOMPARE(format->Format_Currency2US(), QStringLiteral("#,##0.00"));
        QCOMPARE(format->Character_Currency2(), QStringLiteral("€"));
        QCOMPARE(format->Format_TDBNumber_Currency2(), QStringLiteral("#.###.##0,00 €"));
        QCOMPARE(format->Format_Date(), QStringLiteral("dd.mm.yyyy"));
        QCOMPARE(qobject_cast<HostDatabase*>(object(109)), &host.database());
        QCOMPARE(qobject_cast<IHostSettingsStore*>(object(104)), &host.settingsStore());
        QCOMPARE(qobject_cast<IHostErrorDisplay*>(object(105)), &host.errorDisplay());
        QVERIFY(qobject_cast<IHostImageList*>(object(100)));
        QCOMPARE(object(102), nullptr);
    }

    void menuEntryAction_data()
    {
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("icon");
        QTest::newRow("caption and index") << "INTRASTAT Meldungen|3" << "INTRASTAT Meldungen" << true;
        QTest::newRow("caption alone") << "INTRASTAT Meldungen" << "INTRASTAT Meldungen" << false;
        QTest::newRow("index 0 (the count failed)") << "INTRASTAT Meldungen|0" << "INTRASTAT Meldungen" << false;
        QTest::newRow("bar without a number") << "Ein|Aus" << "Ein|Aus" << false;
    }

    void menuEntryAction()
    {
        QFETCH(QString, parameter);
        QFETCH(QString, caption);
        QFETCH(bool, icon);
        HalvoraHost host(configuration({QStringLiteral("--db"), path(QStringLiteral("host.db")),
                                        QStringLiteral("--settings"), path(QStringLiteral("server.ini"))}));
        qint32 imageListNumber = 100;
        auto* images = qobject_cast<IHostImageList*>(host.server().GetObject(imageListNumber));
        if (icon) {
            QCOMPARE(images->ListImagesCount(), 2); // the host's own menu icons come first
            QImage picture(32, 32, QImage::Format_ARGB32);
            picture.fill(Qt::blue);
            images->ListImagesAdd(3, picture);
        }
        qint32 action = 100;
        qint32 pluginId = 5;
        QVERIFY(host.server().PerformAction(action, parameter, pluginId));

        const QList<QAction*> entries = host.mainWindow().moduleMenu()->actions();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first()->text(), caption);
        QCOMPARE(!entries.first()->icon().isNull(), icon);
        QSignalSpy chosen(&host.mainWindow(), &HostMainWindow::moduleChosen);
        entries.first()->trigger();
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().first().toInt(), 5);

        action = 101;
        QVERIFY(!host.server().PerformAction(action, parameter, pluginId));
        QCOMPARE(host.mainWindow().moduleMenu()->actions().size(), 1);
    }

    void imageListRefusesIndexesOutsideIt()
    {
        HostImageList images;
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        images.ListImagesAdd(1, picture);
        QVERIFY_THROWS_EXCEPTION(ComponentError, images.ListImagesAdd(0, picture));
        QVERIFY_THROWS_EXCEPTION(ComponentError, images.ListImagesAdd(3, picture));
        QVERIFY_THROWS_EXCEPTION(ComponentError, images.ListImagesAdd(2, QImage()));
        QCOMPARE(images.ListImagesCount(), 1);
    }
};

QTEST_MAIN(TestHostObjects)
#include "tst_HostObjects.moc"
