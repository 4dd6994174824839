/*
 * Checks the text form of the mapping table: one line per row, twelve fields separated by
 * semicolons, and CR LF between lines but not after the last. compose() writes the rows from
 * element one on, and parse() rebuilds a table with a blank element zero in front. The two are
 * tested separately and as a round trip. Faulty lines make parse() throw a ComponentError, while
 * the rows read before them stay in the caller's table.
 */
#include "ComponentError.h"
#include "MappingTableText.h"

#include <QtTest>

namespace {
// Builds a row whose bounds differ from pair to pair, so that exchanged columns show up. The
// negative KWLow covers the sign.
tMappingRow row(qint32 vehType, qint32 fuel, const QString& keyNew, const QString& keyUsed)
{
    tMappingRow r;
    r.VehType = vehType;
    r.CCMLow = 1400;
    r.CCMHigh = 2000;
    r.Fueltype = fuel;
    r.SeatsLow = 2;
    r.SeatsHigh = 9;
    r.MaxWeightLow = 0;
    r.MaxWeightHigh = 3500;
    r.KWLow = -5;
    r.KWHigh = 0;
    r.KeyNew = keyNew;
    r.KeyUsed = keyUsed;
    return r;
}

// Compares all twelve fields. A field missing here could get lost in the round trip without any
// test failing.
bool sameRow(const tMappingRow& a, const tMappingRow& b)
{
    return a.VehType == b.VehType && a.CCMLow == b.CCMLow && a.CCMHigh == b.CCMHigh && a.Fueltype == b.Fueltype
           && a.SeatsLow == b.SeatsLow && a.SeatsHigh == b.SeatsHigh && a.MaxWeightLow == b.MaxWeightLow
           && a.MaxWeightHigh == b.MaxWeightHigh && a.KWLow == b.KWLow && a.KWHigh == b.KWHigh
           && a.KeyNew == b.KeyNew && a.KeyUsed == b.KeyUsed;
}
}

class TestMappingTableText : public QObject {
    Q_OBJECT
private slots:
    void composeWritesRowsFromElementOne();
    void composeOfEmptyTableIsEmpty();
    void parseRoundTrip();
    void parseIgnoresFieldsAfterTwelfth();
    void parseOfEmptyTextKeepsOnlyElementZero();
    void faultyLineStopsAndKeepsEarlierRows_data();
    void faultyLineStopsAndKeepsEarlierRows();
};

void TestMappingTableText::composeWritesRowsFromElementOne()
{
    QVector<tMappingRow> table(1);
    // A marker that would appear in the text if element zero were written.
    table[0].KeyNew = QStringLiteral("never written");
    table << row(10, 20, QStringLiteral("87032319"), QStringLiteral("87032390"));
    // The fuel stands fourth, after the two ccm bounds, and the keys come last.
    QCOMPARE(MappingTableText::compose(table), QStringLiteral("10;1400;2000;20;2;9;0;3500;-5;0;87032319;87032390"));

    // An empty key still takes up its field, which gives the two semicolons in a row before
    // 87033390.
    table << row(11, 0, QString(), QStringLiteral("87033390"));
    QCOMPARE(MappingTableText::compose(table),
             QStringLiteral("10;1400;2000;20;2;9;0;3500;-5;0;87032319;87032390\r\n"
                            "11;1400;2000;0;2;9;0;3500;-5;0;;87033390"));
}

void TestMappingTableText::composeOfEmptyTableIsEmpty()
{
    QCOMPARE(MappingTableText::compose(QVector<tMappingRow>(1)), QString());
    // A vector without even element zero must be accepted as well.
    QCOMPARE(MappingTableText::compose({}), QString());
}

void TestMappingTableText::parseRoundTrip()
{
    QVector<tMappingRow> table(1);
    // The third row ends in two empty keys, so its line ends in "0;;". Dropping trailing empty
    // fields when splitting would leave too few fields for parse().
    table << row(10, 20, QStringLiteral("87032319"), QStringLiteral("87032390"))
          << row(11, 0, QString(), QStringLiteral("87033390")) << row(0, 0, QString(), QString());
    // The target starts with old content to show that parse() replaces it, element zero included,
    // instead of appending.
    QVector<tMappingRow> parsed = {row(99, 99, QStringLiteral("old"), QStringLiteral("old"))};
    MappingTableText::parse(MappingTableText::compose(table), parsed);
    // Three rows plus the blank element zero.
    QCOMPARE(parsed.size(), 4);
    for (int i = 1; i < 4; ++i)
        QVERIFY2(sameRow(parsed[i], table[i]), qPrintable(QString::number(i)));
    QVERIFY(sameRow(parsed[0], tMappingRow{}));
}

void TestMappingTableText::parseIgnoresFieldsAfterTwelfth()
{
    QVector<tMappingRow> parsed;
    MappingTableText::parse(QStringLiteral("1;2;3;4;5;6;7;8;9;10;A;B;C;D"), parsed);
    QCOMPARE(parsed.size(), 2);
    QCOMPARE(parsed[1].KWHigh, 10);
    QCOMPARE(parsed[1].KeyNew, QStringLiteral("A"));
    QCOMPARE(parsed[1].KeyUsed, QStringLiteral("B"));
}

// An empty text means no rows and is no error, whereas an empty line between other lines is one.
void TestMappingTableText::parseOfEmptyTextKeepsOnlyElementZero()
{
    QVector<tMappingRow> parsed(5);
    MappingTableText::parse(QString(), parsed);
    QCOMPARE(parsed.size(), 1);
}

void TestMappingTableText::faultyLineStopsAndKeepsEarlierRows_data()
{
    QTest::addColumn<QString>("faultyLine");
    QTest::addColumn<int>("errorNumber");
    // The twelfth field is missing. An empty line fails the same way, as it has only one field.
    QTest::newRow("eleven fields") << QStringLiteral("1;2;3;4;5;6;7;8;9;10;A") << int(ErrorNumber::SubscriptOutOfRange);
    QTest::newRow("empty line") << QString() << int(ErrorNumber::SubscriptOutOfRange);
    QTest::newRow("bound not a number") << QStringLiteral("1;2;x;4;5;6;7;8;9;10;A;B") << int(ErrorNumber::TypeMismatch);
    // An empty bound is not read as 0, although 0 is a valid bound.
    QTest::newRow("empty bound") << QStringLiteral("1;2;3;4;5;6;7;8;9;;A;B") << int(ErrorNumber::TypeMismatch);
    // 3000000000 is a number, but above the 32-bit maximum of 2147483647, so it gets its own error
    // number.
    QTest::newRow("bound beyond 32 bits") << QStringLiteral("1;2;3;4;5;6;7;8;9;3000000000;A;B")
                                          << int(ErrorNumber::Overflow);
}

void TestMappingTableText::faultyLineStopsAndKeepsEarlierRows()
{
    QFETCH(QString, faultyLine);
    QFETCH(int, errorNumber);
    // The faulty line stands between two good ones, so the test sees both what is kept and what is
    // no longer read.
    const QString text = QStringLiteral("1;2;3;4;5;6;7;8;9;10;A;B\r\n") + faultyLine
                         + QStringLiteral("\r\n2;2;3;4;5;6;7;8;9;10;C;D");
    QVector<tMappingRow> parsed;
    try {
        MappingTableText::parse(text, parsed);
        // Reached only if parse() did not throw; QFAIL records the failure and leaves the test.
        QFAIL("no error");
    } catch (const ComponentError& e) {
        QCOMPARE(e.number(), errorNumber);
    }
    // Element zero and the first line. The third line is well formed but must not be read after
    // the error.
    QCOMPARE(parsed.size(), 2);
    QCOMPARE(parsed[1].KeyNew, QStringLiteral("A"));
}

QTEST_GUILESS_MAIN(TestMappingTableText)
#include "tst_MappingTableText.moc"
