#include "ComponentError.h"
#include "DemoDatabase.h"
#include "HalvoraHost.h"
#include "PluginModule.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// The host started offscreen with the built plug-in: the menu entry, the
// modal window and the way back to the host.
class TestHostSmoke : public QObject {
    Q_OBJECT
private:
    struct Closer {
        int opened = 0;
        bool ownedByHost = false;
        QStringList unexpected;
    };

    // Closes the component's window once it is shown, and any other modal
    // window that stands in the way (noted, since none is expected).
    static void closeModalWindows(QTimer& timer, Closer& closer, QWidget* host)
    {
        QObject::connect(&timer, &QTimer::timeout, [&closer, host] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            if (modal->windowTitle() == QStringLiteral("Intrastat")) {
                ++closer.opened;
                closer.ownedByHost = modal->parentWidget() == host;
            } else {
                const auto* box = qobject_cast<QMessageBox*>(modal);
                closer.unexpected << modal->windowTitle() + QStringLiteral(": ") + (box ? box->text() : QString());
            }
            modal->close();
        });
        timer.start(50);
    }

    QTemporaryDir m_dir;

    HostConfiguration configuration()
    {
        const QString db = m_dir.filePath(QStringLiteral("halvora.db"));
        DemoDatabase::ensure(db);
        HostConfiguration config;
        QString error;
        if (!config.parse({QStringLiteral("halvora_host"), QStringLiteral("--db"), db, QStringLiteral("--user"),
                           QStringLiteral("Tester")},
                          m_dir.path(), error))
            qFatal("%s", qPrintable(error));
        return config;
    }

    static QAction* entry(HalvoraHost& host, const QString& caption)
    {
        for (QAction* action : host.mainWindow().moduleMenu()->actions()) {
            if (action->text() == caption)
                return action;
        }
        return nullptr;
    }

private slots:
    void menuEntryOpensTheModalWindowAndReturns()
    {
        QList<HostErrorDisplay::Report> errors;
        HalvoraHost host(configuration(), [&](const HostErrorDisplay::Report& report) { errors.append(report); });
        host.mainWindow().show();
        QVERIFY(QTest::qWaitForWindowExposed(&host.mainWindow()));
        QCOMPARE(host.mainWindow().windowTitle(), QStringLiteral("ZUB Halvora"));

        QString loadError;
        QVERIFY2(host.loadPlugin(QStringLiteral(PLUGIN_DIR), loadError), qPrintable(loadError));
        QAction* intrastat = entry(host, QStringLiteral("INTRASTAT Meldungen"));
        QVERIFY(intrastat);
        QVERIFY(!intrastat->icon().isNull());
        const QStringList status = [&] {
            QStringList texts;
            for (const QLabel* label : host.mainWindow().statusBar()->findChildren<QLabel*>())
                texts << label->text();
            return texts;
        }();
        QVERIFY2(status.contains(QStringLiteral("Firma: Autohaus Lindenberg GmbH (1)")), qPrintable(status.join('|')));
        QVERIFY(status.contains(QStringLiteral("Benutzer: Tester")));
        QVERIFY(status.contains(QStringLiteral("ZUB Intrastat Meldung 1.00.010")));

        // Chosen twice: each time a fresh window, and back to the host when it is closed.
        for (int round = 1; round <= 2; ++round) {
            Closer closer;
            QTimer timer;
            closeModalWindows(timer, closer, &host.mainWindow());
            intrastat->trigger();
            timer.stop();
            QCOMPARE(closer.opened, 1);
            QVERIFY(closer.ownedByHost);
            QVERIFY2(closer.unexpected.isEmpty(), qPrintable(closer.unexpected.join('\n')));
            QCOMPARE(QApplication::activeModalWidget(), nullptr);
        }
        QStringList reported;
        for (const auto& report : errors)
            reported << report.ErrorText + QStringLiteral(" (") + report.MODULNAME + '/' + report.ProcedurName + ')';
        QVERIFY2(errors.isEmpty(), qPrintable(reported.join('\n')));
    }

    void missingOrBrokenPluginGivesAGermanMessage_data()
    {
        QTest::addColumn<QByteArray>("library"); // empty: no file at all
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QByteArray() << "wurde nicht gefunden";
        QTest::newRow("not a library") << QByteArray("kein Modul") << "konnte nicht geladen werden";
    }

    void missingOrBrokenPluginGivesAGermanMessage()
    {
        QFETCH(QByteArray, library);
        QFETCH(QString, message);
        QTemporaryDir folder;
        if (!library.isEmpty()) {
            QFile file(folder.filePath(QString::fromLatin1(PluginModule::LibraryFileName)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(library);
        }
        HalvoraHost host(configuration());
        QString error;
        QVERIFY(!host.loadPlugin(folder.path(), error));
        QVERIFY2(error.contains(QStringLiteral("ZUB_IntraStat_PlugIn.so")) && error.contains(message),
                 qPrintable(error));
        QVERIFY(!entry(host, QStringLiteral("INTRASTAT Meldungen")));
    }

    // The host's start tells the user what the component would: what happened and what to do.
    void unreachableServerIsToldInGerman()
    {
        HostConfiguration config;
        QString error;
        QVERIFY2(config.parse({QStringLiteral("halvora_host"), QStringLiteral("--db-url"),
                               QStringLiteral("postgresql://halvora@/halvora?host=%1&port=55999").arg(m_dir.path()),
                               QStringLiteral("--settings"), m_dir.filePath(QStringLiteral("server.ini"))},
                              m_dir.path(), error),
                 qPrintable(error));
        try {
            HalvoraHost host(config);
            QFAIL("the host started without its database");
        } catch (const ComponentError& e) {
            QVERIFY2(e.description().startsWith(QStringLiteral("Der Datenbankserver ist nicht erreichbar. Bitte prüfen "
                                                               "Sie, ob er läuft und ob die Datenbankadresse stimmt, "
                                                               "und versuchen Sie es dann noch einmal.")),
                     qPrintable(e.description()));
        }
    }
};

QTEST_MAIN(TestHostSmoke)
#include "tst_HostSmoke.moc"
