#include "ComponentError.h"
#include "ErrorTrap.h"
#include "Global.h"
#include "HostDatabase.h"
#include "HostErrorDisplay.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

// The host's error display: what the component's error reporter hands over
// reaches the host's German error dialog complete.
class TestHostErrorDisplay : public QObject {
    Q_OBJECT
private slots:
    void failingStatementInTheComponentReachesTheHost_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("without a step") << 0 << "";
        QTest::newRow("at a numbered step") << 10300 << " 10300";
    }

    void failingStatementInTheComponentReachesTheHost()
    {
        QFETCH(int, step);
        QFETCH(QString, suffix);
        TestEnvironment env;
        const QString failing = QStringLiteral("UPDATE NoSuchTable SET x = ?");
        QString description;
        try {
            env.db().Execute(failing, {1});
        } catch (const ComponentError& e) {
            description = e.description();
        }
        QVERIFY(description.contains(QStringLiteral("no such table")));
        QList<HostErrorDisplay::Report> shown;
        HostErrorDisplay display([&](const HostErrorDisplay::Report& report) { shown.append(report); });
        Global::objHostError = &display;

        ErrorTrap trap(QStringLiteral("colMldg"), QStringLiteral("SaveMember"));
        trap.run([&] {
            if (step)
                trap.step(step);
            env.db().Execute(failing, {1});
        });

        QCOMPARE(shown.size(), 1);
        const HostErrorDisplay::Report& report = shown.first();
        QCOMPARE(report.ErrorNr, ErrorNumber::DatabaseCallFailed);
        QCOMPARE(report.ErrorText, description + suffix);
        QCOMPARE(report.AppName, QStringLiteral("ZUB_IntraStat_PlugIn Verison (1.0.10)"));
        QCOMPARE(report.MODULNAME, QStringLiteral("colMldg"));
        QCOMPARE(report.ProcedurName, QStringLiteral("SaveMember"));
    }

    void dialogShowsAllFiveInGerman()
    {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            box->accept();
        });
        HostErrorDisplay display;
        display.setErrorNr(3146);
        display.setErrorText(QStringLiteral("Datenbankfehler: no such table 10300"));
        display.setAppName(QStringLiteral("ZUB_IntraStat_PlugIn Verison (1.0.10)"));
        display.setMODULNAME(QStringLiteral("cIntraStat"));
        display.setProcedurName(QStringLiteral("ImportDS4Mldg"));
        display.ShowErrorBox();

        QCOMPARE(title, QStringLiteral("Fehler"));
        QCOMPARE(icon, QMessageBox::Critical);
        for (const QString& line : {QStringLiteral("Fehlernummer: 3146"),
                                    QStringLiteral("Fehlertext: Datenbankfehler: no such table 10300"),
                                    QStringLiteral("Anwendung: ZUB_IntraStat_PlugIn Verison (1.0.10)"),
                                    QStringLiteral("Modul: cIntraStat"), QStringLiteral("Prozedur: ImportDS4Mldg")})
            QVERIFY2(text.split(QLatin1Char('\n')).contains(line), qPrintable(text));
    }
};

QTEST_MAIN(TestHostErrorDisplay)
#include "tst_HostErrorDisplay.moc"
