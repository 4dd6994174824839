#include "ComponentError.h"
#include "MappingFixtures.h"
#include "MappingTableFile.h"
#include "ToolsLibrary.h"

#include <QtTest>

using namespace MappingFixtures;

namespace {
const QString kHeader = fileHeader();
// Must agree with lineRow() field by field. The two blanks at the end fill the last number to its
// width and count towards the line length.
const QString kLine = QStringLiteral("Pkw                 0         1400      Benzin         2         5         0    "
                                     "     3500      0         110       87032110  87032190  ");
// Each start is the one before plus its width, for example 40 + 15 = 55. The last field ends at
// 125 + 10 = 135, the length of a line.
const std::array<int, 12> kStarts = {0, 20, 30, 40, 55, 65, 75, 85, 95, 105, 115, 125};
const std::array<int, 12> kWidths = {20, 10, 10, 15, 10, 10, 10, 10, 10, 10, 10, 10};

const MappingTableFile& file()
{
    // Created on the first call and shared by the tests. The tools come first because the file
    // object is built from them.
    static const ToolsLibrary tools;
    static const MappingTableFile file(tools);
    return file;
}

tMappingRow lineRow()
{
    tMappingRow result = row(11, 0, 1400, 21, QStringLiteral("87032110"), QStringLiteral("87032190"));
    result.SeatsLow = 2;
    result.SeatsHigh = 5;
    result.MaxWeightHigh = 3500;
    result.KWHigh = 110;
    return result;
}

// kLine with one field replaced, filled to its width.
QString withField(int field, const QString& text)
{
    QString line = kLine;
    // Text shorter than the field is filled with blanks and the line keeps its length. Longer text
    // is not cut and would move the fields behind it.
    return line.replace(kStarts[field], kWidths[field], text.leftJustified(kWidths[field]));
}

// An unknown code gives an empty text, which leaves the field blank in the file.
QString vehTypeText(qint32 code)
{
    return code == 11 ? QStringLiteral("Pkw") : code == 12 ? QStringLiteral("Lkw") : QString();
}

QString fuelText(qint32 code)
{
    return code == 21 ? QStringLiteral("Benzin") : code == 22 ? QStringLiteral("Diesel") : QString();
}

// Searches the codes from first to last with the same function that writes the texts, so both
// directions agree. "LKW" gives 12. Codes without a text are passed over, so an empty text gives 0
// and does not match one of them.
qint32 codeOf(const QString& text, qint32 first, qint32 last, QString (*textOf)(qint32))
{
    for (qint32 code = first; code <= last; ++code)
        if (!textOf(code).isEmpty() && textOf(code).compare(text, Qt::CaseInsensitive) == 0)
            return code;
    return 0;
}

// Gives no row when the line is rejected. The ranges 11 to 12 and 21 to 22 are the codes the two
// text functions know.
std::optional<tMappingRow> parse(const QString& line)
{
    return file().parseLine(
        line, [](const QString& text) { return codeOf(text, 11, 12, vehTypeText); },
        [](const QString& text) { return codeOf(text, 21, 22, fuelText); });
}
}

class TestMappingTableFile : public QObject {
    Q_OBJECT
private slots:
    void headerAndLine();
    void composeEndsEveryLine();
    void overLongFieldShiftsTheLine();
    void linesOf_data();
    void linesOf();
    void parseLine_data();
    void parseLine();
    void boundOutsideTheRangeRaisesOverflow();
    void roundTrip();
    void rowWithUnknownCodeIsNotReadBack();
};

void TestMappingTableFile::headerAndLine()
{
    QCOMPARE(file().header(), kHeader);
    QCOMPARE(kHeader.size(), MappingTableFile::LineLength);
    QCOMPARE(file().lineOf(lineRow(), QStringLiteral("Pkw"), QStringLiteral("Benzin")), kLine);
}

void TestMappingTableFile::composeEndsEveryLine()
{
    // A table without rows still gives the header, and each line ends in a break, including the
    // last.
    QCOMPARE(file().compose(table({}), vehTypeText, fuelText), kHeader + QStringLiteral("\r\n"));
    const QString lkw = file().lineOf(row(12, 0, 0, 22, "1", "2"), QStringLiteral("Lkw"),
                                                 QStringLiteral("Diesel"));
    QCOMPARE(file().compose(table({lineRow(), row(12, 0, 0, 22, "1", "2")}), vehTypeText, fuelText),
             kHeader + QStringLiteral("\r\n") + kLine + QStringLiteral("\r\n") + lkw + QStringLiteral("\r\n"));
}

void TestMappingTableFile::overLongFieldShiftsTheLine()
{
    const QString type = QStringLiteral("Geländewagen mit Allrad");
    const QString line = file().lineOf(lineRow(), type, QStringLiteral("Benzin"));
    // The type has 23 characters for a field of 20 and is not cut, so the line grows from 135 to
    // 138. The next field follows without a gap, and the parser rejects the line.
    QCOMPARE(line.size(), 138);
    QVERIFY(line.startsWith(type + QStringLiteral("0         1400")));
    QVERIFY(!parse(line));
}

// A break ends a line and does not begin a new one, so a final break adds no empty line. Empty
// lines between two breaks are kept.
void TestMappingTableFile::linesOf_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("final break") << QStringLiteral("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("no final break") << QStringLiteral("a\r\nb") << QStringList{"a", "b"};
    QTest::newRow("empty line inside") << QStringLiteral("a\r\n\r\nb\r\n") << QStringList{"a", "", "b"};
    QTest::newRow("empty line at the end") << QStringLiteral("a\r\n\r\n") << QStringList{"a", ""};
    QTest::newRow("a break alone") << QStringLiteral("\r\n") << QStringList{""};
    QTest::newRow("line feeds alone") << QStringLiteral("a\nb\n") << QStringList{"a", "b"};
}

void TestMappingTableFile::linesOf()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(MappingTableFile::linesOf(text), lines);
}

void TestMappingTableFile::parseLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("row"); // stored text of the row read, empty when rejected
    const QString asWritten = textOf(table({lineRow()}));
    auto changed = [](auto change) {
        tMappingRow result = lineRow();
        change(result);
        return textOf(table({result}));
    };
    QTest::newRow("135 as written") << kLine << asWritten;
    QTest::newRow("134") << kLine.chopped(1) << asWritten;
    QTest::newRow("136") << kLine + QLatin1Char(' ') << asWritten;
    QTest::newRow("133") << kLine.chopped(2) << QString();
    QTest::newRow("137") << kLine + QStringLiteral("  ") << QString();
    QTest::newRow("empty line") << QString() << QString();
    QTest::newRow("type in capitals") << withField(0, QStringLiteral("LKW"))
                                      << changed([](tMappingRow& r) { r.VehType = 12; });
    QTest::newRow("unknown type") << withField(0, QStringLiteral("Bus")) << QString();
    QTest::newRow("no type") << withField(0, QString()) << QString();
    QTest::newRow("no fuel") << withField(3, QString()) << QString();
    QTest::newRow("seven-digit number") << withField(10, QStringLiteral("8703211"))
                                        << changed([](tMappingRow& r) { r.KeyNew = QStringLiteral("08703211"); });
    QTest::newRow("short used number, 134 characters")
        << withField(11, QStringLiteral("870321")).chopped(1)
        << changed([](tMappingRow& r) { r.KeyUsed = QStringLiteral("00870321"); });
    QTest::newRow("nine-character number") << withField(11, QStringLiteral("870321900")) << QString();
    QTest::newRow("number not numeric") << withField(10, QStringLiteral("8703A110")) << QString();
    QTest::newRow("empty number") << withField(10, QString()) << QString();
    QTest::newRow("empty bound") << withField(1, QString()) << QString();
    QTest::newRow("letters in a bound") << withField(8, QStringLiteral("75kW")) << QString();
    QTest::newRow("half rounds to even") << withField(2, QStringLiteral("1400.5")) << asWritten;
    QTest::newRow("half rounds up to even") << withField(2, QStringLiteral("1401.5"))
                                            << changed([](tMappingRow& r) { r.CCMHigh = 1402; });
    QTest::newRow("negative bound") << withField(4, QStringLiteral("-1"))
                                    << changed([](tMappingRow& r) { r.SeatsLow = -1; });
    QTest::newRow("bound with an exponent") << withField(9, QStringLiteral("1e3"))
                                            << changed([](tMappingRow& r) { r.KWHigh = 1000; });
    // Words the number reading knows that stand for no number.
    for (const char* word : {"inf", "-inf", "+INF", "nan", "NaN"})
        QTest::addRow("bound %s", word) << withField(2, QString::fromLatin1(word)) << QString();
    // A commodity number is digits, nothing that merely reads as a number.
    for (const char* number : {"inf", "NaN", "1e5", "-1", "1.5", "+1", "1,5"}) {
        QTest::addRow("new number %s", number) << withField(10, QString::fromLatin1(number)) << QString();
        QTest::addRow("used number %s", number) << withField(11, QString::fromLatin1(number)) << QString();
    }
}

void TestMappingTableFile::parseLine()
{
    QFETCH(QString, line);
    QFETCH(QString, row);
    const std::optional<tMappingRow> read = parse(line);
    // An empty expected text stands for a rejected line. The comparison of the contents follows
    // only when there is a row.
    QCOMPARE(read.has_value(), !row.isEmpty());
    if (read)
        QCOMPARE(textOf(table({*read})), row);
}

void TestMappingTableFile::boundOutsideTheRangeRaisesOverflow()
{
    try {
        // One above the largest 32-bit value. Unlike text that is no number, this does not just
        // reject the line but raises an error, which a caller reading many lines has to expect.
        parse(withField(7, QStringLiteral("2147483648")));
        QFAIL("no error");
    } catch (const ComponentError& error) {
        QCOMPARE(error.number(), ErrorNumber::Overflow);
    }
    // The largest 32-bit value itself is still accepted.
    QVERIFY(parse(withField(7, QStringLiteral("2147483647"))));
}

void TestMappingTableFile::roundTrip()
{
    // Adds what lineRow() lacks: an open upper bound, a lower weight bound and a negative kW
    // value.
    tMappingRow open = row(12, 3001, 0, 22, QStringLiteral("87042391"), QStringLiteral("87042399"));
    open.MaxWeightLow = 3500;
    open.KWLow = -5;
    const QVector<tMappingRow> rows = table({lineRow(), open, lineRow()});
    const QStringList lines = MappingTableFile::linesOf(file().compose(rows, vehTypeText, fuelText));
    // The header and three rows; the equal first and last row are both kept.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.first(), kHeader);
    // Starts with an empty element 0, so the rows read stand at the same places as in the table
    // written.
    QVector<tMappingRow> read(1);
    for (const QString& line : lines.mid(1)) {
        QCOMPARE(line.size(), MappingTableFile::LineLength);
        const std::optional<tMappingRow> parsed = parse(line);
        QVERIFY(parsed);
        read.append(*parsed);
    }
    QCOMPARE(textOf(read), textOf(rows));
}

void TestMappingTableFile::rowWithUnknownCodeIsNotReadBack()
{
    tMappingRow unknown = lineRow();
    unknown.VehType = 99;
    const QString text = file().compose(table({unknown}), vehTypeText, fuelText);
    const QString line = MappingTableFile::linesOf(text).value(1);
    // Code 99 has no text, so the type field is blank and the rest of the line is unchanged. Such
    // a row can be written but not read back.
    QCOMPARE(line, withField(0, QString()));
    QVERIFY(!parse(line));
}

// The format needs no widgets or screen, so a plain core application is enough.
QTEST_GUILESS_MAIN(TestMappingTableFile)
#include "tst_MappingTableFile.moc"
