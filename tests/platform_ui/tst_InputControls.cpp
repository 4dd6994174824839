#include "FormattedNumberEdit.h"
#include "NullableDateEdit.h"
#include "NumberFormat.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// A window with the input and a second field to move the focus to.
struct FocusWindow {
    QWidget window;
    QLineEdit* other = new QLineEdit(&window);

    explicit FocusWindow(QWidget* input)
    {
        input->setParent(&window);
        input->setGeometry(0, 0, 150, 24);
        other->setGeometry(0, 30, 150, 24);
        window.resize(200, 80);
        window.show();
        window.activateWindow();
    }
};
}

class TestInputControls : public QObject {
    Q_OBJECT
private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void numberFormat_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("german");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("net mass") << "#.###.##0 kg" << true << 1234567.0 << "1.234.567 kg";
        QTest::newRow("net mass zero") << "#.###.##0 kg" << true << 0.0 << "0 kg";
        QTest::newRow("net mass rounds half up") << "#.###.##0 kg" << true << 999.5 << "1.000 kg";
        QTest::newRow("currency") << "#.###.##0,00 €" << true << 1234.5 << "1.234,50 €";
        QTest::newRow("currency small") << "#.###.##0,00 €" << true << 7.0 << "7,00 €";
        QTest::newRow("currency negative") << "#.###.##0,00 €" << true << -1234567.25 << "-1.234.567,25 €";
        QTest::newRow("negative rounding to zero") << "#.###.##0 kg" << true << -0.4 << "0 kg";
        QTest::newRow("prefix") << "€ #.##0" << true << 1500.0 << "€ 1.500";
        QTest::newRow("optional decimals") << "#.##0,0#" << true << 2.5 << "2,5";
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
        QTest::keyClicks(amount, QStringLiteral("12,505"));
        QCOMPARE(amount->text(), QStringLiteral("12,50"));
        QCOMPARE(amount->Value(), 12.5);
        QTest::keyClick(amount, Qt::Key_Backspace);
        QTest::keyClick(amount, Qt::Key_Backspace);
        QTest::keyClick(amount, Qt::Key_Backspace);
        QTest::keyClick(amount, Qt::Key_Backspace);
        QTest::keyClick(amount, Qt::Key_Backspace);
        QCOMPARE(amount->Value(), 0.0);
        window.other->setFocus();
        QCOMPARE(amount->text(), QStringLiteral("0,00 €"));
    }

    void numberInputKeepsToItsRange()
    {
        auto* amount = new FormattedNumberEdit;
        amount->setRange(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
        FocusWindow window(amount);
        QVERIFY(QTest::qWaitForWindowActive(&window.window));
        amount->setFocus();
        amount->selectAll();
        QTest::keyClicks(amount, QStringLiteral("99999999999"));
        QCOMPARE(amount->text(), QStringLiteral("999999999"));
        amount->selectAll();
        QTest::keyClicks(amount, QStringLiteral("-2147483648"));
        QCOMPARE(amount->Value(), -2147483648.0);
        QTest::keyClick(amount, Qt::Key_Backspace);
        QTest::keyClicks(amount, QStringLiteral("9"));
        QCOMPARE(amount->Value(), -214748364.0);
    }

    void dateParsing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("full") << "01.03.2005" << QVariant(QDate(2005, 3, 1));
        QTest::newRow("short day and month") << "1.3.2005" << QVariant(QDate(2005, 3, 1));
        QTest::newRow("leap day") << "29.02.2004" << QVariant(QDate(2004, 2, 29));
        QTest::newRow("no leap day") << "29.02.2005" << QVariant();
        QTest::newRow("day 32") << "32.01.2005" << QVariant();
        QTest::newRow("month 13") << "01.13.2005" << QVariant();
        QTest::newRow("unfinished") << "01.03." << QVariant();
        QTest::newRow("empty") << "" << QVariant();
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
        QCOMPARE(changes.count(), 6);
        window.other->setFocus();
        QCOMPARE(date->text(), QStringLiteral("07.04.2005"));

        // Cleared by the user: empty again.
        date->setFocus();
        date->selectAll();
        QTest::keyClick(date, Qt::Key_Delete);
        QVERIFY(date->Value().isNull());
        QVERIFY(!date->isInvalid());
        QCOMPARE(changes.count(), 7);

        // An impossible date stays as typed, marked, with no value.
        QTest::keyClicks(date, QStringLiteral("31.02.2026"));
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
