#include "Global.h"
#include "IMessageBox.h"
#include "IntraStat_SelectImportRange.h"
#include "NullableDateEdit.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {
const QString kNoPeriod = QStringLiteral("Sie müssen einen Zeitraum angeben!");
const QString kMonth =
    QStringLiteral("Die Daten zum Erstellen einer Meldung müssen aus demselben Monat eines Jahres stammen!");
const QString kExchange = QStringLiteral("Die Werte für die Zeiteingrenzung werden vertauscht!");
// Stored before the dialog opens and used by no data row as input, so finding this pair afterwards
// proves that a refused or cancelled entry wrote nothing.
const QDate kEarlierFrom(2001, 1, 2);
const QDate kEarlierTo(2001, 1, 3);

// An expected message box. A default-constructed value has an empty text, which `confirm()` reads
// as "no message may appear".
struct Shown {
    QString text;
    int style = 0;
    QString title;
};
}
// Needed so that QtTest can carry a `Shown` in a data column and `QFETCH` can read it back; the
// macro has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Shown)

class TestSelectImportRange : public QObject {
    Q_OBJECT
private slots:
    void textsOfTheModes_data();
    void textsOfTheModes();
    void confirm_data();
    void confirm();
    void cancelKeepsEarlierPeriod_data();
    void cancelKeepsEarlierPeriod();
    void runsModally();
    void returnConfirmsEscapeCancels_data();
    void returnConfirmsEscapeCancels();
};

void TestSelectImportRange::textsOfTheModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("button");
    QTest::newRow("import") << 1 << "Import von Datensätzen" << "Zeitraum für den Import von Datensätzen:"
                            << "&Importieren";
    QTest::newRow("declaration") << 2 << "Meldung erstellen" << "Zeitraum für den Export von Datensätzen:"
                                 << "&Erstellen";
    // A mode other than 1 and 2 changes none of the texts. Label and button match those of mode 1,
    // so only the caption tells the two apart.
    QTest::newRow("other mode keeps the designed texts")
        << 3 << "Datenauswahl zum Import von Datensätzen" << "Zeitraum für den Import von Datensätzen:"
        << "&Importieren";
}

void TestSelectImportRange::textsOfTheModes()
{
    QFETCH(int, mode);
    QFETCH(QString, caption);
    QFETCH(QString, label);
    QFETCH(QString, button);
    TestEnvironment env;
    // The mode must be in place before the constructor runs. Setting it later would have no effect
    // on the dialog and would be mistaken for a result.
    Global::gDlgResult = static_cast<qint16>(mode);
    IntraStat_SelectImportRange dialog;
    QCOMPARE(dialog.intMode(), mode);
    QCOMPARE(Global::gDlgResult, 0);
    QCOMPARE(dialog.windowTitle(), caption);
    QCOMPARE(dialog.Label1(0)->text(), label);
    QCOMPARE(dialog.Label1(1)->text(), QStringLiteral("bis"));
    QCOMPARE(dialog.cmdButtons(0)->text(), button);
    QCOMPARE(dialog.cmdButtons(1)->text(), QStringLiteral("&Abbruch"));
    // The start opens empty and the end with today's date. Other tests build on this: they fill in
    // only the start and expect today as the end.
    QVERIFY(dialog.TDBDate1(0)->Value().isNull());
    QCOMPARE(dialog.TDBDate1(1)->Value(), QVariant(QDate::currentDate()));
    QVERIFY(env.errors.reports.isEmpty());
}

// The inputs as typed, the answer to the exchange question (0 for none), the
// message expected, and whether the period is confirmed with which dates.
void TestSelectImportRange::confirm_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("answer");
    QTest::addColumn<Shown>("message");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QString>("shownFrom");
    QTest::addColumn<QString>("shownTo");

    const Shown none;
    const Shown noPeriod{kNoPeriod, MsgBox::OKOnly + MsgBox::Exclamation, QStringLiteral("Nicht möglich!")};
    const Shown month{kMonth, MsgBox::OKOnly + MsgBox::Exclamation, QStringLiteral("Nicht möglich!")};
    const Shown exchange{kExchange, MsgBox::OKCancel + MsgBox::Information, QStringLiteral("Zeitraumangabe!")};

    // In the two rows with an empty box the other box holds a valid date, so one missing end is
    // enough for the refusal.
    QTest::newRow("empty start") << 1 << "" << "01.03.2005" << 0 << noPeriod << false << "" << "01.03.2005";
    QTest::newRow("empty end") << 2 << "01.03.2005" << "" << 0 << noPeriod << false << "01.03.2005" << "";
    // The message quotes the text exactly as typed, for example „1.11.“ and not a completed date.
    // Latin-1 is enough for the argument because the rows pass only digits and dots.
    const auto noDate = [](const char* text) {
        return Shown{QStringLiteral("„%1“ ist kein gültiges Datum!").arg(QLatin1String(text)),
                     MsgBox::OKOnly + MsgBox::Exclamation, QStringLiteral("Nicht möglich!")};
    };
    // 31 February matches the input pattern but is no calendar date. The box keeps the wrong text
    // so that the user can correct it.
    QTest::newRow("start no date") << 1 << "31.02.2005" << "01.03.2005" << 0 << noDate("31.02.2005") << false
                                   << "31.02.2005" << "01.03.2005";
    QTest::newRow("end no date") << 2 << "01.02.2026" << "31.02.2026" << 0 << noDate("31.02.2026") << false
                                 << "01.02.2026" << "31.02.2026";
    // A missing year is not filled in from the current date; the entry counts as no date at all.
    QTest::newRow("unfinished start") << 1 << "1.11." << "30.11.2026" << 0 << noDate("1.11.") << false << "1.11."
                                      << "30.11.2026";
    // Two-digit years are accepted and land in this century: 1.11.26 is shown as 01.11.2026, with
    // day and month padded as well.
    QTest::newRow("two-digit years") << 2 << "1.11.26" << "30.11.26" << 0 << none << true << "01.11.2026"
                                     << "30.11.2026";
    // Mode 2 demands a single month, so even two consecutive days are refused when a month ends
    // between them.
    QTest::newRow("two months") << 2 << "28.02.2005" << "01.03.2005" << 0 << month << false << "28.02.2005"
                                << "01.03.2005";
    // The month number alone is not enough: March 2004 and March 2005 differ in the year and are
    // refused.
    QTest::newRow("same month, two years") << 2 << "01.03.2004" << "31.03.2005" << 0 << month << false
                                           << "01.03.2004" << "31.03.2005";
    // The same two dates as in the "two months" row pass here, because mode 1 has no rule about
    // the month.
    QTest::newRow("two months when determining lines")
        << 1 << "28.02.2005" << "01.03.2005" << 0 << none << true << "28.02.2005" << "01.03.2005";
    QTest::newRow("one month") << 2 << "01.03.2005" << "31.03.2005" << 0 << none << true << "01.03.2005"
                               << "31.03.2005";
    QTest::newRow("one day") << 2 << "15.03.2005" << "15.03.2005" << 0 << none << true << "15.03.2005"
                             << "15.03.2005";
    // After OK the boxes themselves are exchanged, so they show 01.03.2005 to 15.04.2005 and the
    // globals receive the dates in that order.
    QTest::newRow("reversed, OK") << 1 << "15.04.2005" << "01.03.2005" << MsgBox::OK << exchange << true
                                  << "01.03.2005" << "15.04.2005";
    // Cancel refuses the exchange: the boxes keep their order and the dialog stays open.
    QTest::newRow("reversed, Cancel") << 1 << "15.04.2005" << "01.03.2005" << MsgBox::Cancel << exchange << false
                                      << "15.04.2005" << "01.03.2005";
    // Both dates lie in March, so the month rule is met and the exchange question follows. The
    // 5.3.2005 typed as the end moves to the start as 05.03.2005.
    QTest::newRow("reversed within a month") << 2 << "20.03.2005" << "5.3.2005" << MsgBox::OK << exchange << true
                                             << "05.03.2005" << "20.03.2005";
    // The month rule is checked before the order. The reversed dates lie in April and March, so
    // only the month message appears and no answer is needed.
    QTest::newRow("reversed across months") << 2 << "20.04.2005" << "05.03.2005" << 0 << month << false
                                            << "20.04.2005" << "05.03.2005";
}

void TestSelectImportRange::confirm()
{
    QFETCH(int, mode);
    QFETCH(int, answer);
    QFETCH(Shown, message);
    QFETCH(bool, confirmed);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, shownFrom);
    QFETCH(QString, shownTo);
    TestEnvironment env;
    Global::gDlgDateFrom = kEarlierFrom;
    Global::gDlgDateTo = kEarlierTo;
    if (answer)
        env.messages.answerNext(answer);
    Global::gDlgResult = static_cast<qint16>(mode);
    IntraStat_SelectImportRange dialog;
    dialog.show();
    dialog.activateWindow();
    // Focus changes and key presses reach the date boxes reliably only in an active window.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // Each box is emptied before typing because the end box already holds today's date. For an
    // empty row text nothing is typed, so the box stays cleared.
    for (const auto& [input, text] : {std::pair{dialog.TDBDate1(0), from}, std::pair{dialog.TDBDate1(1), to}}) {
        input->setFocus();
        input->selectAll();
        QTest::keyClick(input, Qt::Key_Delete);
        QTest::keyClicks(input, text);
    }
    // A mouse click on the button takes the focus to it first.
    dialog.cmdButtons(0)->setFocus();
    dialog.cmdButtons(0)->click();

    if (message.text.isEmpty()) {
        QVERIFY(env.messages.shown.isEmpty());
    } else {
        // Exactly one message: a refused entry stops at the first rule it breaks.
        QCOMPARE(env.messages.shown.size(), 1);
        QCOMPARE(env.messages.shown[0].text, message.text);
        QCOMPARE(env.messages.shown[0].style, message.style);
        QCOMPARE(env.messages.shown[0].title, message.title);
    }
    QCOMPARE(dialog.TDBDate1(0)->text(), shownFrom);
    QCOMPARE(dialog.TDBDate1(1)->text(), shownTo);
    QCOMPARE(dialog.isVisible(), !confirmed);
    if (confirmed) {
        QCOMPARE(Global::gDlgResult, 1);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // `Value()` yields a `QVariant`, and `QCOMPARE` needs the same type on both sides.
        // Comparing with the boxes also covers the exchanged case.
        QCOMPARE(QVariant(Global::gDlgDateFrom), dialog.TDBDate1(0)->Value());
        QCOMPARE(QVariant(Global::gDlgDateTo), dialog.TDBDate1(1)->Value());
    } else {
        QCOMPARE(Global::gDlgResult, 0);
        QCOMPARE(Global::gDlgDateFrom, kEarlierFrom);
        QCOMPARE(Global::gDlgDateTo, kEarlierTo);
    }
    QVERIFY(env.errors.reports.isEmpty());
}

void TestSelectImportRange::cancelKeepsEarlierPeriod_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Abbruch") << false;
    QTest::newRow("close box") << true;
}

void TestSelectImportRange::cancelKeepsEarlierPeriod()
{
    QFETCH(bool, closeBox);
    TestEnvironment env;
    Global::gDlgResult = 1;
    // This dialog is confirmed and leaves 01.03.2005 to today as the earlier period. Mode 1 is
    // needed because that range spans several months and would be refused in mode 2.
    IntraStat_SelectImportRange first;
    first.show();
    first.TDBDate1(0)->setText(QStringLiteral("01.03.2005"));
    first.cmdButtons(0)->click();
    QCOMPARE(Global::gDlgResult, 1);

    // The result of the first dialog happens to equal mode 1. The mode is still set explicitly,
    // since the constructor reads whatever the global holds.
    Global::gDlgResult = 1;
    IntraStat_SelectImportRange second;
    second.show();
    second.TDBDate1(0)->setText(QStringLiteral("01.01.2005"));
    if (closeBox)
        second.close();
    else
        second.cmdButtons(1)->click();
    QVERIFY(!second.isVisible());
    QCOMPARE(Global::gDlgResult, 0);
    // The start is that of the first dialog; the 01.01.2005 entered in the second one is dropped.
    QCOMPARE(Global::gDlgDateFrom, QDate(2005, 3, 1));
    QCOMPARE(Global::gDlgDateTo, QDate::currentDate());
    QVERIFY(env.messages.shown.isEmpty());
}

// Shown with exec(), the window stays open after a refused entry and
// returns once a valid period is confirmed.
void TestSelectImportRange::runsModally()
{
    TestEnvironment env;
    Global::gDlgResult = 2;
    IntraStat_SelectImportRange dialog;
    int tries = 0;
    QTimer timer;
    // `exec()` blocks the test, so the clicks have to come from a timer that fires inside the
    // dialog's own event loop.
    timer.setInterval(10);
    connect(&timer, &QTimer::timeout, &dialog, [&] {
        // A tick before the dialog has become modal must not count as a try.
        if (QApplication::activeModalWidget() != &dialog)
            return;
        if (++tries == 1) {
            dialog.cmdButtons(0)->click(); // start still empty
            // Inside the lambda a failed `QVERIFY` leaves only the lambda, not the test function.
            QVERIFY(dialog.isVisible());
            return;
        }
        // Mode 2 needs both dates in one month. The end is today, so the start becomes the first
        // of this month: on 17 May 2024 the text would be 01.05.2024.
        dialog.TDBDate1(0)->setText(QStringLiteral("01.") + QDate::currentDate().toString(QStringLiteral("MM.yyyy")));
        dialog.cmdButtons(0)->click();
    });
    timer.start();
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(tries, 2);
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].text, kNoPeriod);
    QCOMPARE(Global::gDlgResult, 1);
    QCOMPARE(Global::gDlgDateFrom, QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));
    QCOMPARE(Global::gDlgDateTo, QDate::currentDate());
}

void TestSelectImportRange::returnConfirmsEscapeCancels_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("onAbbruch");
    QTest::addColumn<int>("result");
    QTest::newRow("Return") << int(Qt::Key_Return) << false << 1;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << false << 1;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << false << 0;
    // The button the user is on, not the default button.
    QTest::newRow("Return on Abbruch") << int(Qt::Key_Return) << true << 0;
}

void TestSelectImportRange::returnConfirmsEscapeCancels()
{
    QFETCH(int, key);
    QFETCH(bool, onAbbruch);
    QFETCH(int, result);
    TestEnvironment env;
    Global::gDlgDateFrom = kEarlierFrom;
    Global::gDlgDateTo = kEarlierTo;
    Global::gDlgResult = 1;
    IntraStat_SelectImportRange dialog;
    QVERIFY(dialog.cmdButtons(0)->isDefault());
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.TDBDate1(0)->setFocus();
    QTest::keyClicks(dialog.TDBDate1(0), QStringLiteral("01.03.2005"));
    if (onAbbruch)
        dialog.cmdButtons(1)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(Global::gDlgResult, result);
    QCOMPARE(Global::gDlgDateFrom, result == 1 ? QDate(2005, 3, 1) : kEarlierFrom);
    QCOMPARE(Global::gDlgDateTo, result == 1 ? QDate::currentDate() : kEarlierTo);
}

// Supplies `main()` with a `QApplication`. The moc file has to be included below because the
// `Q_OBJECT` class is declared in this source file.
QTEST_MAIN(TestSelectImportRange)
#include "tst_SelectImportRange.moc"
