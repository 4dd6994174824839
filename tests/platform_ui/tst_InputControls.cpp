/*
 * Tests a number input, a date input and the number patterns, with real windows and simulated
 * keys, clipboard and drops. The number input shows its full notation while the focus is elsewhere
 * and a plain number while the user is in it, so tests move the focus to a second field and
 * compare the text before and after. Values set by code and by the user arrive in the same
 * Value(), and counted Change signals show when it really changed. A number out of range or an
 * impossible date stays visible and marked.
 */
#include "FormattedNumberEdit.h"
#include "NullableDateEdit.h"
#include "NumberFormat.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>

namespace {
// A window with the input and a second field to move the focus to.
struct FocusWindow {
    QWidget window;
    // window has to be declared first: it is the parent passed here, and it deletes this field at
    // its end.
    QLineEdit* other = new QLineEdit(&window);

    explicit FocusWindow(QWidget* input)
    {
        // The window takes over the input, so the input must come from new and the tests do not
        // delete it. Setting the parent hides a widget, hence show() comes afterwards.
        input->setParent(&window);
        input->setGeometry(0, 0, 150, 24);
        other->setGeometry(0, 30, 150, 24);
        window.resize(200, 80);
        window.show();
        // Activation is merely requested here and may come later; the tests wait for it before
        // they rely on the focus.
        window.activateWindow();
    }
};

// An amount input of the detail panels, whose numbers are stored in 32 bits, and no focus in it.
struct CurrencyInput {
    FormattedNumberEdit* amount = new FormattedNumberEdit;
    FocusWindow window{amount};

    CurrencyInput()
    {
        const QString currency = QStringLiteral("#.###.##0,00 €");
        amount->setDisplayFormat(currency);
        amount->setEditFormat(currency);
        amount->setRange(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
        QVERIFY(QTest::qWaitForWindowActive(&window.window));
        // Leaves the amount in its unfocused state, in which it shows the formatted text.
        window.other->setFocus();
    }
};
}

class TestInputControls : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row. The expected texts with
    // decimal comma and grouping dot depend on it.
    void init() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void numberFormat_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("german");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("net mass") << "#.###.##0 kg" << true << 1234567.0 << "1.234.567 kg";
        QTest::newRow("net mass zero") << "#.###.##0 kg" << true << 0.0 << "0 kg";
        // The carry adds a digit, so the grouping has to follow the rounding: 999.5 becomes 1000
        // and then "1.000".
        QTest::newRow("net mass rounds half up") << "#.###.##0 kg" << true << 999.5 << "1.000 kg";
        QTest::newRow("currency") << "#.###.##0,00 €" << true << 1234.5 << "1.234,50 €";
        QTest::newRow("currency small") << "#.###.##0,00 €" << true << 7.0 << "7,00 €";
        QTest::newRow("currency negative") << "#.###.##0,00 €" << true << -1234567.25 << "-1.234.567,25 €";
        // The sign is judged after rounding, otherwise this would read "-0 kg".
        QTest::newRow("negative rounding to zero") << "#.###.##0 kg" << true << -0.4 << "0 kg";
        QTest::newRow("prefix") << "€ #.##0" << true << 1500.0 << "€ 1.500";
        // A "0" decimal is written in any case, a "#" decimal when it is needed: 2.5 gives "2,5",
        // not "2,50".
        QTest::newRow("optional decimals") << "#.##0,0#" << true << 2.5 << "2,5";
        // Here the pattern has a comma for groups and a point for decimals, yet the result follows
        // the German locale. One comma in the pattern is enough to group the higher thousands too:
        // 12345678.9 becomes "12.345.678,90".
        QTest::newRow("grid notation") << "#,##0.00" << false << 1234.0 << "1.234,00";
        QTest::newRow("grid notation large") << "#,##0.00" << false << 12345678.9 << "12.345.678,90";
    }

    void numberFormat()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, german);
        QFETCH(double, value);
        QFETCH(QString, text);
        const NumberFormat format(pattern, german ? NumberFormat::Notation::German : NumberFormat::Notation::Invariant);
        QCOMPARE(format.format(value), text);
    }

    void numberInputShowsFormattedAndEditsPlain()
    {
        auto* weight = new FormattedNumberEdit;
        weight->setDisplayFormat(QStringLiteral("#.###.##0 kg"));
        weight->setEditFormat(QStringLiteral("#.###.##0 kg"));
        FocusWindow window(weight);
        QVERIFY(QTest::qWaitForWindowActive(&window.window));
        QSignalSpy changes(weight, &FormattedNumberEdit::Change);

        weight->setValue(1234567);
        QCOMPARE(weight->text(), QStringLiteral("1.234.567 kg"));
        QCOMPARE(changes.count(), 1);
        weight->setValue(1234567);
        QCOMPARE(changes.count(), 1);

        weight->setFocus();
        QCOMPARE(weight->text(), QStringLiteral("1234567"));
        weight->selectAll();
        // Selecting first makes the keys replace the number. The dot is kept as a grouping sign,
        // so "1.500" counts as 1500.
        QTest::keyClicks(weight, QStringLiteral("1.500,x"));
        QCOMPARE(weight->text(), QStringLiteral("1.500")); // no decimals, no letters
        QCOMPARE(weight->Value(), 1500.0);
        QVERIFY(changes.count() > 1);
        window.other->setFocus();
        QCOMPARE(weight->text(), QStringLiteral("1.500 kg"));
    }

    void currencyInputTakesAmounts()
    {
        auto* amount = new FormattedNumberEdit;
        const QString currency = QStringLiteral("#.###.##0,00 €");
        amount->setDisplayFormat(currency);
        amount->setEditFormat(currency);
        FocusWindow window(amount);
        QVERIFY(QTest::qWaitForWindowActive(&window.window));
        QCOMPARE(amount->text(), QStringLiteral("0,00 €"));

        amount->setValue(1234.5);
        QCOMPARE(amount->text(), QStringLiteral("1.234,50 €"));
        amount->setFocus();
        QCOMPARE(amount->text(), QStringLiteral("1234,50"));
        amount->selectAll();
        // The pattern has two decimals, so the third one, the last 5, is refused and nothing is
        // rounded.
        QTest::keyClicks(amount, QStringLiteral("12,505"));
        QCOMPARE(amount->text(), QStringLiteral("12,50"));
        QCOMPARE(amount->Value(), 12.5);
        // Five keys for the five characters of "12,50". An emptied amount counts as 0 and is
        // written out again as "0,00 €" on leaving; it does not become null as the date input
        // does.
        QTest::keyClick(amount, Qt::Key_Backspace);
        QTest::keyClick(amount, Qt::Key_Backspace);
        QTest::keyClick(amount, Qt::Key_Backspace);
        QTest::keyClick(amount, Qt::Key_Backspace);
        QTest::keyClick(amount, Qt::Key_Backspace);
        QCOMPARE(amount->Value(), 0.0);
        window.other->setFocus();
        QCOMPARE(amount->text(), QStringLiteral("0,00 €"));
    }

    // However a number comes in, one outside the range stays as it came, marked, and is never cut to another.
    void numberOutsideItsRangeStaysAsEntered()
    {
        CurrencyInput input;
        FormattedNumberEdit* amount = input.amount;
        // Draws the widget into an image and looks at a point on its left edge at half height,
        // where the frame of an invalid input shows.
        const auto isFramedRed = [amount] {
            const QImage shown = amount->grab().toImage();
            return shown.pixelColor(1, shown.height() / 2) == QColor(Qt::red);
        };
        const auto typeIn = [amount](const QString& text) {
            amount->setFocus();
            amount->selectAll();
            QTest::keyClicks(amount, text);
        };

        typeIn(QStringLiteral("99999999999"));
        QCOMPARE(amount->text(), QStringLiteral("99999999999"));
        QVERIFY(amount->isInvalid());
        input.window.other->setFocus();
        QCOMPARE(amount->text(), QStringLiteral("99999999999"));
        QVERIFY(isFramedRed());
        amount->setFocus();
        QCOMPARE(amount->text(), QStringLiteral("99999999999"));

        // One above the largest qint32. Backspace and 7 turn it into 2147483647, the limit itself,
        // which is still allowed.
        typeIn(QStringLiteral("2147483648"));
        QCOMPARE(amount->text(), QStringLiteral("2147483648"));
        QVERIFY(amount->isInvalid());
        QTest::keyClick(amount, Qt::Key_Backspace);
        QTest::keyClicks(amount, QStringLiteral("7"));
        QVERIFY(!amount->isInvalid());
        input.window.other->setFocus();
        QCOMPARE(amount->text(), QStringLiteral("2.147.483.647,00 €"));
        QVERIFY(!isFramedRed());
        // The smallest qint32 is allowed as well; ",01" goes on at the end and takes it a
        // hundredth below.
        typeIn(QStringLiteral("-2147483648"));
        QVERIFY(!amount->isInvalid());
        QTest::keyClicks(amount, QStringLiteral(",01"));
        QVERIFY(amount->isInvalid());

        // Created here so that it counts the paste alone: one signal for the whole text, and
        // Value() gives the number although it is out of range.
        QSignalSpy changes(amount, &FormattedNumberEdit::Change);
        amount->selectAll();
        QGuiApplication::clipboard()->setText(QStringLiteral("99.999.999.999"));
        QTest::keyClick(amount, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(amount->text(), QStringLiteral("99.999.999.999"));
        QCOMPARE(amount->Value(), 99999999999.0);
        QVERIFY(amount->isInvalid());
        QCOMPARE(changes.count(), 1);

        // A value written by code is shown as it is.
        input.window.other->setFocus();
        amount->setValue(1234.5);
        QVERIFY(!amount->isInvalid());
        QCOMPARE(amount->text(), QStringLiteral("1.234,50 €"));
    }

    // A drop on an input the user is not in goes into the plain number, where it is let go.
    void numberInputTakesADropAsTyped()
    {
        CurrencyInput input;
        FormattedNumberEdit* amount = input.amount;
        amount->setValue(5);
        // Plays a whole drag by hand: enter, move, drop. sendEvent() delivers at once, so the
        // events and their data may live on the stack.
        const auto drop = [amount](const QString& text) {
            QMimeData data;
            data.setText(text);
            const QPoint over(amount->width() / 2, amount->height() / 2);
            // Entering switches the field to the plain number. The position of its first digit is
            // therefore worked out afterwards, from the right edge and the width of the text shown
            // then.
            QDragEnterEvent entered(over, Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(amount, &entered);
            QCoreApplication::processEvents();
            // Let go just before the number's first digit.
            const QPoint atTheStart(amount->width() - amount->fontMetrics().horizontalAdvance(amount->text()) - 6,
                                    amount->height() / 2);
            QDragMoveEvent moved(atTheStart, Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(amount, &moved);
            QDropEvent dropped(atTheStart, Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(amount, &dropped);
        };
        // A drag that just passes by: the plain text appears while it is over the field and the
        // formatted one returns when it leaves, with the 7 not taken in.
        QMimeData passing;
        passing.setText(QStringLiteral("7"));
        QDragEnterEvent entered(QPoint(20, 10), Qt::CopyAction, &passing, Qt::LeftButton, {});
        QApplication::sendEvent(amount, &entered);
        QCOMPARE(amount->text(), QStringLiteral("5,00"));
        QDragLeaveEvent left;
        QApplication::sendEvent(amount, &left);
        QCOMPARE(amount->text(), QStringLiteral("5,00 €"));

        drop(QStringLiteral("1"));
        QCOMPARE(amount->Value(), 15.0);
        QCOMPARE(amount->text(), QStringLiteral("15,00 €"));
        // The digits land before "15,00" and make 42949672915, beyond the qint32 range, so the
        // field keeps the plain text and does not format it.
        drop(QStringLiteral("429496729"));
        QCOMPARE(amount->text(), QStringLiteral("42949672915,00"));
        QVERIFY(amount->isInvalid());
        drop(QStringLiteral("x"));
        QCOMPARE(amount->text(), QStringLiteral("42949672915,00"));
        QCOMPARE(amount->Value(), 42949672915.0);
    }

    void dateParsing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("full") << "01.03.2005" << QVariant(QDate(2005, 3, 1));
        QTest::newRow("short day and month") << "1.3.2005" << QVariant(QDate(2005, 3, 1));
        QTest::newRow("leap day") << "29.02.2004" << QVariant(QDate(2004, 2, 29));
        // A null QVariant stands for no date. Days are checked against the real month: 29 February
        // exists in 2004, not in 2005.
        QTest::newRow("no leap day") << "29.02.2005" << QVariant();
        QTest::newRow("day 32") << "32.01.2005" << QVariant();
        QTest::newRow("month 13") << "01.13.2005" << QVariant();
        QTest::newRow("unfinished") << "01.03." << QVariant();
        QTest::newRow("empty") << "" << QVariant();
        // Two digits count from 2000, so 26 is 2026 and 00 is 2000. Three digits give no date
        // rather than the year 202.
        QTest::newRow("two-digit year") << "1.11.26" << QVariant(QDate(2026, 11, 1));
        QTest::newRow("two-digit leap year") << "29.2.00" << QVariant(QDate(2000, 2, 29));
        QTest::newRow("three-digit year") << "1.11.202" << QVariant();
        QTest::newRow("31 February") << "31.02.2026" << QVariant();
    }

    void dateParsing()
    {
        QFETCH(QString, text);
        QFETCH(QVariant, value);
        QCOMPARE(NullableDateEdit::parse(text), value);
    }

    void dateInputCanBeEmpty()
    {
        auto* date = new NullableDateEdit;
        FocusWindow window(date);
        QVERIFY(QTest::qWaitForWindowActive(&window.window));
        QSignalSpy changes(date, &NullableDateEdit::Change);
        QVERIFY(date->Value().isNull());
        QCOMPARE(date->text(), QString());

        date->setValue(QDate(2005, 3, 1));
        QCOMPARE(date->text(), QStringLiteral("01.03.2005"));
        QCOMPARE(date->Value(), QVariant(QDate(2005, 3, 1)));
        QCOMPARE(changes.count(), 1);
        date->setValue(QDateTime(QDate(2006, 12, 24), QTime(13, 5)));
        QCOMPARE(date->text(), QStringLiteral("24.12.2006"));
        date->setValue(QVariant());
        QVERIFY(date->Value().isNull());
        QCOMPARE(date->text(), QString());
        QCOMPARE(changes.count(), 3);

        // Typed: letters are refused, a short date is shown in full on leaving.
        // On the way the text is a date of 2020 ("7.4.20") and none ("7.4.200").
        date->setFocus();
        QTest::keyClicks(date, QStringLiteral("7.a4.2005"));
        QCOMPARE(date->text(), QStringLiteral("7.4.2005"));
        QCOMPARE(date->Value(), QVariant(QDate(2005, 4, 7)));
        // Three more: 7 April 2020, no date again, then 7 April 2005. The texts up to "7.4.2"
        // leave the value null and send nothing.
        QCOMPARE(changes.count(), 6);
        window.other->setFocus();
        QCOMPARE(date->text(), QStringLiteral("07.04.2005"));

        // Cleared by the user: empty again.
        date->setFocus();
        date->selectAll();
        QTest::keyClick(date, Qt::Key_Delete);
        QVERIFY(date->Value().isNull());
        // Empty is a valid entry, unlike a text that is no date; neither has a value, so
        // isInvalid() tells them apart.
        QVERIFY(!date->isInvalid());
        QCOMPARE(changes.count(), 7);

        // An impossible date stays as typed, marked, with no value.
        QTest::keyClicks(date, QStringLiteral("31.02.2026"));
        // Leaving the field writes a real date out in full, but this one must not roll over into
        // March or be cut to the 28th.
        window.other->setFocus();
        QCOMPARE(date->text(), QStringLiteral("31.02.2026"));
        QVERIFY(date->Value().isNull());
        QVERIFY(date->isInvalid());
        const QImage shown = date->grab().toImage();
        QCOMPARE(shown.pixelColor(1, shown.height() / 2), QColor(Qt::red));
    }
};

QTEST_MAIN(TestInputControls)
#include "tst_InputControls.moc"
