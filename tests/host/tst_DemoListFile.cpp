/*
 * Checks the demo list of commodity numbers as raw bytes and as decoded text, because its reader
 * goes by fixed columns. One test walks through all lines and checks their layout, one looks for
 * the vehicle numbers, and one compares the copy in the build folder with the source.
 */
#include "SingleByteText.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

// The demo commodity-number list: the fixed-width single-byte lines that the
// catalogue import reads, checked byte for byte.
class TestDemoListFile : public QObject {
    Q_OBJECT
private:
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        // Ends the whole run, since QVERIFY returns without a value and cannot be used in a
        // function that returns one.
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(path));
        return file.readAll();
    }

private slots:
    void linesAreFixedWidthSingleByteWithCrLf()
    {
        const QByteArray bytes = read(QStringLiteral(DEMO_SOURCE_DIR "/Warennummern.txt"));
        QVERIFY(bytes.endsWith("\r\n"));
        // Single-byte text: no UTF-8 sequences, but German letters as one byte each.
        QVERIFY(!bytes.contains("\xC3"));
        QVERIFY(SingleByteText::decode(bytes).contains(QStringLiteral("für")));
        QVERIFY(SingleByteText::decode(bytes).contains(QStringLiteral("cm³")));

        QList<QByteArray> lines = bytes.split('\n');
        QCOMPARE(lines.takeLast(), QByteArray()); // the last line ends with CR LF too
        QVERIFY(lines.size() > 40);
        const QRegularExpression number(QStringLiteral("^\\d{8}$"));
        const QRegularExpression unitCode(QStringLiteral("^(\\d{2}|  )$"));
        QString previous;
        for (QByteArray line : lines) {
            QVERIFY(line.endsWith('\r'));
            line.chop(1);
            QVERIFY(!line.contains('\r'));
            // The last columns add up to this width: the unit text starts at 258 and takes 16
            // characters, and the code takes 2.
            QCOMPARE(line.size(), 276);
            const QString text = SingleByteText::decode(line);
            const QString nr = text.left(8);
            QVERIFY2(number.match(nr).hasMatch(), qPrintable(nr));
            // Strictly ascending, so a duplicate fails too. With eight digits each, text order
            // equals numeric order.
            QVERIFY2(nr > previous, qPrintable(nr));
            previous = nr;
            QCOMPARE(text.mid(8, 2), QStringLiteral("  "));
            QVERIFY2(!text.mid(10, 110).trimmed().isEmpty(), qPrintable(nr));
            const QString unitText = text.mid(258, 16).trimmed();
            const QString code = text.right(2);
            QVERIFY2(unitCode.match(code).hasMatch(), qPrintable(nr));
            // Unit text and code are either both present or both blank.
            QCOMPARE(unitText.isEmpty(), code == QStringLiteral("  "));
        }
    }

    void holdsTheVehicleNumbers()
    {
        const QString text = SingleByteText::decode(read(QStringLiteral(DEMO_SOURCE_DIR "/Warennummern.txt")));
        for (const char* nr : {"87032110", "87032210", "87032319", "87032390", "87033190", "87033290", "87033390",
                               "87034010", "87038010", "87042191", "87042199", "87043191", "87112010", "87114000"}) {
            // The unit "p/st" and 12 blanks fill the 16 columns of the unit text; the two digits
            // of the code follow.
            const QRegularExpression line(QStringLiteral("(^|\\n)%1  [^\\r]*p/st {12}\\d\\d\\r").arg(QLatin1String(nr)));
            QVERIFY2(line.match(text).hasMatch(), nr);
        }
    }

    void buildHasTheSameFile()
    {
        QCOMPARE(read(QStringLiteral(DEMO_BUILD_DIR "/Warennummern.txt")),
                 read(QStringLiteral(DEMO_SOURCE_DIR "/Warennummern.txt")));
    }
};

QTEST_GUILESS_MAIN(TestDemoListFile)
#include "tst_DemoListFile.moc"
