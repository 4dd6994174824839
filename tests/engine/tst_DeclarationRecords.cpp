/*
 * Feeds small sets of lines to DeclarationRecordBuilder and compares the fixed-width text it
 * returns with expected columns, golden files or a second implementation. A test describes its
 * lines as LineValues, lineOf turns each into a cMld, build passes them in order to one builder,
 * and at cuts out the columns to check. Several tests turn on the merge rule: lines with equal key
 * fields share a record as long as its sums still fit their eleven characters, otherwise a new
 * record begins. linearReference restates that rule without an index and has to use the same
 * reporter data and period as build.
 */
#include "ComponentError.h"
#include "DeclarationRecordBuilder.h"
#include "GoldenFile.h"
#include "ValueConversion.h"
#include "cMld.h"

#include <QRandomGenerator>
#include <QtTest>

using Kind = DeclarationRecordLayout::Kind;

namespace {
// The defaults make a complete line, so a test names just what it varies. The two position tests
// fill the struct by position, so adding or moving a member changes what their values mean. The
// amount is text, which lets tests pass empty, malformed or exponent forms such as 1e15.
struct LineValues {
    QString country = QStringLiteral("FR");
    QString region = QStringLiteral("09");
    qint32 transType = 11;
    qint32 transport = 3;
    QString sova = QStringLiteral("87032319");
    QString procedure = QStringLiteral("10000");
    qint32 weight = 1250;
    QString amount = QStringLiteral("1");
    qint32 invoice = 18000;
    qint32 statistic = 18500;
};

// Values go in as given, a region of 9 without its leading zero for instance, so padding and
// cutting are left to the code under test.
cMld lineOf(const LineValues& v)
{
    cMld line;
    line.setCountry(v.country);
    line.setRegion(v.region);
    line.setTransType(v.transType);
    line.setTransportType(v.transport);
    line.setSovaNumber(v.sova);
    line.setTransactType(v.procedure);
    line.setWeight(v.weight);
    line.setAmount(v.amount);
    line.setInvoice(v.invoice);
    line.setStatistic(v.statistic);
    return line;
}

// One builder takes the whole list, because merging and record numbering run across lines. The
// default period yields the 12 and the 1204 that the position tests expect. linearReference has
// the same date fixed in it, so the two can be compared only with this default.
QString build(Kind kind, const QList<LineValues>& lines, const QDate& period = QDate(2004, 12, 15))
{
    DeclarationRecordBuilder builder(kind, QStringLiteral("1234567890"), QStringLiteral("7"), QStringLiteral("9"),
                                     period);
    for (const LineValues& v : lines)
        builder.addLine(lineOf(v));
    return builder.text();
}

// 1-based positions, as the record tables count them.
QString at(const QString& record, int from, int to)
{
    // Both ends are included, hence the + 1: positions 82 to 92 become mid(81, 11), the eleven
    // characters of the quantity.
    return record.mid(from - 1, to - from + 1);
}

// The merge as a plain linear search over all records built so far, to
// compare the indexed builder with.
QString linearReference(Kind kind, const QList<LineValues>& lines)
{
    const DeclarationRecordLayout layout(kind, QStringLiteral("1234567890"), QStringLiteral("7"), QStringLiteral("9"),
                                         QDate(2004, 12, 15));
    const auto& fields = layout.fields();
    // Records stay split into fields until the end, in the order in which they were started. That
    // order decides which record a line joins when several have the same key.
    std::vector<QVector<QString>> records;
    int counter = 1001;
    for (const LineValues& v : lines) {
        DeclarationRecordLayout::Values values;
        // This is the number the line gets if it starts a record. When the line merges, the number
        // is dropped and the record keeps its own. The counter moves on just for a new record, so
        // the numbers run 1001, 1002 and so on without gaps.
        values.recordNumber = QString::number(counter).rightJustified(6, QLatin1Char('0'));
        // rightJustified pads short values but does not cut long ones: FR becomes a blank and FR,
        // while FRAN keeps its four characters. The key comparison below relies on this uncut
        // form.
        values.country = v.country.rightJustified(3, QLatin1Char(' '));
        values.region = v.region.rightJustified(2, QLatin1Char('0'));
        values.transType = QString::number(v.transType).rightJustified(2, QLatin1Char('0'));
        values.transport = QString::number(v.transport);
        values.sovaNumber = v.sova.rightJustified(8, QLatin1Char('0'));
        // Dispatches have no repeated country; dispatchFieldPositions expects blanks before the
        // procedure instead.
        if (kind == Kind::Arrivals)
            values.repeatedCountry = values.country;
        values.procedure = v.procedure.rightJustified(5, QLatin1Char('0'));
        values.mass = QString::number(v.weight).rightJustified(11, QLatin1Char('0'));
        values.quantity = v.amount.rightJustified(11, QLatin1Char('0'));
        values.invoice = QString::number(v.invoice).rightJustified(11, QLatin1Char('0'));
        values.statistic = QString::number(v.statistic).rightJustified(11, QLatin1Char('0'));
        const QVector<QString> formed = layout.fieldTexts(values);

        bool merged = false;
        // The earliest record with the same key and enough room takes the line. A record without
        // room does not end the search, since a later one with that key may still fit.
        for (auto& record : records) {
            // The stored text was cut to the field width, the new text was not. A key that is too
            // long therefore matches no record, not even one started by an equal line, while a
            // shorter key equal to the cut form does match.
            bool keyMatches = true;
            for (int f = 0; f < fields.size() && keyMatches; ++f)
                if (DeclarationRecordLayout::isKey(fields[f].role))
                    keyMatches = record[f] == formed[f];
            if (!keyMatches)
                continue;
            // The sums go into a copy, because a single sum that does not fit must leave the whole
            // record as it was.
            QVector<QString> updated = record;
            bool fits = true;
            for (int f = 0; f < fields.size(); ++f) {
                if (!DeclarationRecordLayout::isSum(fields[f].role))
                    continue;
                const double sum = ValueConversion::numberAtStart(record[f]) + ValueConversion::numberAtStart(formed[f]);
                // The cast drops a fraction, so this reference suits whole amounts only; the
                // builder itself writes 1.5 plus 1 as 2.5.
                const QString text = QString::number(static_cast<qint64>(sum)).rightJustified(11, QLatin1Char('0'));
                // rightJustified leaves a longer text as it is, so the length shows whether the
                // sum fits: 99999999999 plus 1 has twelve digits and is refused.
                fits = fits && text.size() == 11;
                updated[f] = text;
            }
            if (fits) {
                record = updated;
                merged = true;
                break;
            }
        }
        if (!merged) {
            QVector<QString> record;
            // Cutting to the field width happens here, once the line has become a record of its
            // own, and not before the key comparison.
            for (int f = 0; f < fields.size(); ++f)
                record << DeclarationRecordLayout::fitted(formed[f], fields[f].width);
            records.push_back(record);
            ++counter;
        }
    }
    QStringList texts;
    for (const auto& record : records)
        texts << QStringList(record.begin(), record.end()).join(QString());
    return texts.join(QStringLiteral("\r\n"));
}
}

// Qt Test runs the private slots as tests; a slot ending in _data supplies the rows for the test
// of the same name. The class has no members, so the tests share no state and can run singly.
class TestDeclarationRecords : public QObject {
    Q_OBJECT
private slots:
    void arrivalFieldPositions();
    void dispatchFieldPositions();
    void mergesEqualKeysInRecordOrder();
    void elevenDigitRuleAndCutKeys();
    void sumsWrittenInPlainDigits_data();
    void sumsWrittenInPlainDigits();
    void overflowingSumRaises_data();
    void overflowingSumRaises();
    void unwritableRecordRaises_data();
    void unwritableRecordRaises();
    void periodAndReporterBlock_data();
    void periodAndReporterBlock();
    void recordsJoinedByLineBreaks();
    void emptyCollectionGivesEmptyText();
    void indexedMergeEqualsLinearSearch_data();
    void indexedMergeEqualsLinearSearch();
};

// Short inputs show the padding of each field: region 5 becomes 05, type 1 becomes 01, the
// seven-digit number gains a zero and the empty amount becomes eleven zeros. The ranges follow one
// another from 1 to 128 without a gap, so a new check should keep that chain closed.
void TestDeclarationRecords::arrivalFieldPositions()
{
    const QString r = build(Kind::Arrivals, {LineValues{QStringLiteral("AT"), QStringLiteral("5"), 1, 3,
                                                        QStringLiteral("8703231"), QStringLiteral("4000"), 1250,
                                                        QString(), 18000, 18500}});
    QCOMPARE(r.size(), 128);
    QCOMPARE(at(r, 1, 2), QStringLiteral("11"));
    // The month, followed by eight characters that end in the first record number, 1001.
    QCOMPARE(at(r, 3, 12), QStringLiteral("1200001001"));
    QCOMPARE(at(r, 13, 30), QStringLiteral("  0912345678900007"));
    QCOMPARE(at(r, 31, 31), QStringLiteral(" "));
    QCOMPARE(at(r, 32, 34), QStringLiteral(" AT"));
    QCOMPARE(at(r, 35, 36), QStringLiteral("05"));
    QCOMPARE(at(r, 37, 38), QStringLiteral("  "));
    QCOMPARE(at(r, 39, 40), QStringLiteral("01"));
    QCOMPARE(at(r, 41, 41), QStringLiteral("3"));
    QCOMPARE(at(r, 42, 54), QString(13, QLatin1Char(' ')));
    QCOMPARE(at(r, 55, 62), QStringLiteral("08703231"));
    QCOMPARE(at(r, 63, 65), QStringLiteral(" AT"));
    QCOMPARE(at(r, 66, 70), QStringLiteral("04000"));
    QCOMPARE(at(r, 71, 81), QStringLiteral("00000001250"));
    QCOMPARE(at(r, 82, 92), QStringLiteral("00000000000"));
    QCOMPARE(at(r, 93, 94), QStringLiteral("  "));
    QCOMPARE(at(r, 95, 105), QStringLiteral("00000018000"));
    QCOMPARE(at(r, 106, 116), QStringLiteral("00000018500"));
    QCOMPARE(at(r, 117, 120), QStringLiteral("1204"));
    QCOMPARE(at(r, 121, 128), QStringLiteral("2       "));
}

// The same kind of line in the other layout. The opening field is one character longer, yet the
// country starts at 32 in both, because arrivals have a blank at 31. Arrivals also leave 37 and 38
// blank, so the fields from the type to the eight-digit number start two positions earlier here.
// From 66 to 116 the two layouts agree again.
void TestDeclarationRecords::dispatchFieldPositions()
{
    const QString r = build(Kind::Dispatches, {LineValues{QStringLiteral("AT"), QStringLiteral("5"), 1, 3,
                                                          QStringLiteral("8703231"), QStringLiteral("4000"), 1250,
                                                          QStringLiteral("2"), 18000, 18500}});
    QCOMPARE(r.size(), 128);
    QCOMPARE(at(r, 1, 3), QStringLiteral("22 "));
    QCOMPARE(at(r, 4, 13), QStringLiteral("1200001001"));
    QCOMPARE(at(r, 14, 31), QStringLiteral("  0912345678900007"));
    QCOMPARE(at(r, 32, 34), QStringLiteral(" AT"));
    QCOMPARE(at(r, 35, 36), QStringLiteral("05"));
    QCOMPARE(at(r, 37, 38), QStringLiteral("01"));
    QCOMPARE(at(r, 39, 39), QStringLiteral("3"));
    QCOMPARE(at(r, 40, 52), QString(13, QLatin1Char(' ')));
    QCOMPARE(at(r, 53, 60), QStringLiteral("08703231"));
    QCOMPARE(at(r, 61, 65), QStringLiteral("     "));
    QCOMPARE(at(r, 66, 70), QStringLiteral("04000"));
    QCOMPARE(at(r, 71, 81), QStringLiteral("00000001250"));
    QCOMPARE(at(r, 82, 92), QStringLiteral("00000000002"));
    QCOMPARE(at(r, 93, 94), QStringLiteral("  "));
    QCOMPARE(at(r, 95, 105), QStringLiteral("00000018000"));
    QCOMPARE(at(r, 106, 116), QStringLiteral("00000018500"));
    // These two blanks put the month and year at 119, against 117 in arrivals.
    QCOMPARE(at(r, 117, 118), QStringLiteral("  "));
    QCOMPARE(at(r, 119, 122), QStringLiteral("1204"));
    QCOMPARE(at(r, 123, 128), QStringLiteral("2     "));
}

// The six lines have three different keys: the first, second and fifth share one, the third and
// sixth another, and the fourth stands alone. Equal lines are kept apart in the list on purpose of
// the check: a merge that looked at the previous line alone would give more records.
void TestDeclarationRecords::mergesEqualKeysInRecordOrder()
{
    LineValues first;
    LineValues otherInvoice = first;
    otherInvoice.invoice = 20000;
    LineValues otherProcedure = first;
    otherProcedure.procedure = QStringLiteral("40000");
    LineValues otherCountry = first;
    otherCountry.country = QStringLiteral("IT");
    // Region 9 and type 1 need padding here, and the zero weight and empty amount put zeros into a
    // record of the golden file.
    otherCountry.region = QStringLiteral("9");
    otherCountry.transType = 1;
    otherCountry.weight = 0;
    otherCountry.amount = QString();
    const QList<LineValues> lines = {first, otherInvoice, otherProcedure, otherCountry, first, otherProcedure};

    QString difference;
    QVERIFY2(GoldenFile::matches(QStringLiteral("arrivals_merged.asc"), build(Kind::Arrivals, lines), &difference),
             qPrintable(difference));
    QVERIFY2(GoldenFile::matches(QStringLiteral("dispatches_merged.asc"), build(Kind::Dispatches, lines), &difference),
             qPrintable(difference));
}

void TestDeclarationRecords::elevenDigitRuleAndCutKeys()
{
    LineValues full;
    full.amount = QStringLiteral("99999999999");
    LineValues one;
    one.amount = QStringLiteral("1");
    LineValues nearlyFull;
    nearlyFull.amount = QStringLiteral("99999999990");
    // A mode of transport of two digits is cut to its first digit when stored.
    LineValues longTransport;
    longTransport.transport = 12;
    LineValues cutTransport;
    cutTransport.transport = 1;
    // Traced by quantity: full starts record 1. The first one would make it 100000000000, twelve
    // digits, so it starts record 2. The second one raises record 2 to 2, and nearlyFull raises it
    // to 99999999992, which still fits.
    const QList<LineValues> lines = {full, one, one, nearlyFull, longTransport, longTransport, cutTransport};

    const QString text = build(Kind::Dispatches, lines);
    QString difference;
    QVERIFY2(GoldenFile::matches(QStringLiteral("dispatches_overflow.asc"), text, &difference), qPrintable(difference));
    const QStringList records = text.split(QStringLiteral("\r\n"));
    QCOMPARE(records.size(), 4);
    QCOMPARE(at(records[0], 82, 92), QStringLiteral("99999999999"));
    QCOMPARE(at(records[1], 82, 92), QStringLiteral("99999999992"));
    QCOMPARE(at(records[1], 4, 13), QStringLiteral("1200001002"));
    // Both lines with transport 12 are stored as 1, but the second does not find the first, since
    // 12 is compared with 1. The line with transport 1 then matches the earlier of the two, whose
    // mass becomes 1250 + 1250 = 2500, and the last record keeps 1250.
    QCOMPARE(at(records[2], 39, 39), QStringLiteral("1"));
    QCOMPARE(at(records[2], 71, 81), QStringLiteral("00000002500"));
    QCOMPARE(at(records[3], 71, 81), QStringLiteral("00000001250"));
}

void TestDeclarationRecords::sumsWrittenInPlainDigits_data()
{
    // The amounts are those of the lines, the quantities those of the records expected from them.
    // Two quantities mean that the lines were not merged.
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<QStringList>("quantities");
    // A sum of sixteen digits does not fit, so the smaller addend keeps its own record.
    QTest::newRow("1e15 and 1") << QStringList{"1e15", "1"} << QStringList{"00000001e15", "00000000001"};
    // Adding zero does not help: the sum would be written out as 1000000000000000. The record
    // keeps its amount in the form it was given, padded to eleven characters.
    QTest::newRow("1e15 and 0") << QStringList{"1e15", "0"} << QStringList{"00000001e15", "00000000000"};
    // 50000000000 + 49999999999 gives 99999999999, the largest whole number that eleven digits can
    // hold.
    QTest::newRow("eleven digits") << QStringList{"5e10", "49999999999"} << QStringList{"99999999999"};
    QTest::newRow("a fraction") << QStringList{"1.5", "1"} << QStringList{"000000002.5"};
    // The sum is written as 0.0000001, nine characters, and then padded with two zeros.
    // QString::number in its default format would switch to an exponent here.
    QTest::newRow("a small fraction") << QStringList{"1e-7", "0"} << QStringList{"000.0000001"};
}

void TestDeclarationRecords::sumsWrittenInPlainDigits()
{
    QFETCH(QStringList, amounts);
    QFETCH(QStringList, quantities);
    QList<LineValues> lines;
    for (const QString& amount : amounts) {
        LineValues v;
        v.amount = amount;
        lines << v;
    }
    // The quantity lies at 82 to 92 in both layouts, so one expectation serves both kinds.
    for (const Kind kind : {Kind::Arrivals, Kind::Dispatches}) {
        const QStringList records = build(kind, lines).split(QStringLiteral("\r\n"));
        QStringList written;
        for (const QString& record : records)
            written << at(record, 82, 92);
        QCOMPARE(written, quantities);
    }
}

// A double ends at about 1.8e308. The first row starts with an amount that is already beyond this,
// in the second each amount is in range and just their sum is not.
void TestDeclarationRecords::overflowingSumRaises_data()
{
    QTest::addColumn<QStringList>("amounts");
    QTest::newRow("1e400 and 1") << QStringList{"1e400", "1"};
    QTest::newRow("1.7e308 twice") << QStringList{"1.7e308", "1.7e308"};
}

void TestDeclarationRecords::overflowingSumRaises()
{
    QFETCH(QStringList, amounts);
    DeclarationRecordBuilder builder(Kind::Dispatches, QStringLiteral("1234567890"), QStringLiteral("7"),
                                     QStringLiteral("9"), QDate(2004, 12, 15));
    LineValues v;
    v.amount = amounts[0];
    // This call stands outside the try because it has to succeed: with a single line there is
    // nothing to add up yet. The error is expected from the second line, which has the same key.
    builder.addLine(lineOf(v));
    v.amount = amounts[1];
    try {
        builder.addLine(lineOf(v));
        QFAIL("the sum was written");
    } catch (const ComponentError& error) {
        QCOMPARE(error.number(), ErrorNumber::Overflow);
    }
}

void TestDeclarationRecords::unwritableRecordRaises_data()
{
    QTest::addColumn<QString>("taxNumber");
    QTest::addColumn<QString>("country");
    // The first three characters already contain the line break, so cutting the country to its
    // field width would not remove it.
    QTest::newRow("line break in a line's country") << "1234567890" << "F\r\nR";
    QTest::newRow("character outside the code page") << "1234567890" << "P\u0141";
    QTest::newRow("tab in the tax number") << "12345\t6789" << "FR";
}

// The last guard of the file: a record never holds what would break it or change on writing.
void TestDeclarationRecords::unwritableRecordRaises()
{
    QFETCH(QString, taxNumber);
    QFETCH(QString, country);
    // The constructor stands outside the try, so it has to accept the tax number with the tab; the
    // refusal is expected when addLine forms the record.
    DeclarationRecordBuilder builder(Kind::Arrivals, taxNumber, QStringLiteral("7"), QStringLiteral("9"),
                                     QDate(2004, 12, 15));
    try {
        builder.addLine(lineOf({.country = country}));
        QFAIL("the record was written");
    } catch (const ComponentError& error) {
        QCOMPARE(error.number(), ErrorNumber::InvalidCall);
    }
}

// The block is two blanks, the region, the tax number filled with zeros on the right to eleven
// characters, and the suffix filled on the left to three. So 1234567890 with suffix 7 becomes
// 12345678900 and 007, and an empty suffix becomes 000.
void TestDeclarationRecords::periodAndReporterBlock_data()
{
    QTest::addColumn<QString>("UStIDNr");
    QTest::addColumn<QString>("Zusatz");
    QTest::addColumn<QString>("region");
    QTest::addColumn<QDate>("period");
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("monthYear");
    QTest::newRow("ten digits, short suffix") << "1234567890" << "7" << "9" << QDate(2004, 12, 31)
                                              << "  0912345678900007" << "1204";
    QTest::newRow("eleven digits") << "12345678901" << "123" << "16" << QDate(2005, 7, 1) << "  1612345678901123"
                                   << "0705";
    QTest::newRow("empty suffix") << "123" << "" << "01" << QDate(2010, 1, 20) << "  0112300000000000" << "0110";
}

void TestDeclarationRecords::periodAndReporterBlock()
{
    QFETCH(QString, UStIDNr);
    QFETCH(QString, Zusatz);
    QFETCH(QString, region);
    QFETCH(QDate, period);
    QFETCH(QString, block);
    QFETCH(QString, monthYear);
    DeclarationRecordBuilder arrivals(Kind::Arrivals, UStIDNr, Zusatz, region, period);
    DeclarationRecordBuilder dispatches(Kind::Dispatches, UStIDNr, Zusatz, region, period);
    // A default line is enough, since the checked columns come from the constructor arguments;
    // without a line there would be no record to cut them from.
    arrivals.addLine(lineOf({}));
    dispatches.addLine(lineOf({}));
    QCOMPARE(at(arrivals.text(), 13, 30), block);
    QCOMPARE(at(arrivals.text(), 3, 4), monthYear.left(2));
    QCOMPARE(at(arrivals.text(), 117, 120), monthYear);
    QCOMPARE(at(dispatches.text(), 14, 31), block);
    QCOMPARE(at(dispatches.text(), 119, 122), monthYear);
}

// The three regions give three keys, so nothing merges. The length is 3 * 128 for the records plus
// two breaks of two characters, 388 in total.
void TestDeclarationRecords::recordsJoinedByLineBreaks()
{
    LineValues a;
    LineValues b = a;
    b.region = QStringLiteral("10");
    LineValues c = a;
    c.region = QStringLiteral("11");
    QCOMPARE(build(Kind::Arrivals, {a}).size(), 128);
    const QString three = build(Kind::Arrivals, {a, b, c});
    QCOMPARE(three.size(), 3 * 128 + 4);
    QCOMPARE(three.count(QStringLiteral("\r\n")), 2);
    QVERIFY(!three.endsWith(QStringLiteral("\r\n")));
}

// No lines give no record, not a blank one of 128 characters. The comparison does not tell a null
// QString from an empty one.
void TestDeclarationRecords::emptyCollectionGivesEmptyText()
{
    QCOMPARE(build(Kind::Arrivals, {}), QString());
    QCOMPARE(build(Kind::Dispatches, {}), QString());
}

void TestDeclarationRecords::indexedMergeEqualsLinearSearch_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<quint32>("seed");
    // Fixed seeds repeat the same lines on each run, so a row that fails can be run again by its
    // name.
    for (quint32 seed : {1u, 2u, 3u}) {
        QTest::addRow("arrivals %u", seed) << int(Kind::Arrivals) << seed;
        QTest::addRow("dispatches %u", seed) << int(Kind::Dispatches) << seed;
    }
}

void TestDeclarationRecords::indexedMergeEqualsLinearSearch()
{
    QFETCH(int, kind);
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    // The result is returned by value, so it may come from a temporary list. The list must not be
    // empty, as bounded picks an index from 0 to size - 1.
    auto pick = [&random](const auto& list) { return list[random.bounded(int(list.size()))]; };
    // The lists mix short, exact and overlong values, so that keys also meet after padding or
    // cutting: 9 and 09 form the same region, and a stored FRAN can be joined by FRA but not by
    // another FRAN.
    const QStringList countries = {"FR", "IT", "F", "FRA", "FRAN"};
    const QStringList regions = {"09", "9", "", "123"};
    const QList<qint32> transports = {1, 3, 12, -1};
    const QStringList numbers = {"87032319", "8703231", "870323190"};
    const QStringList procedures = {"10000", "1000", "100000"};
    // Twice 50000000000 needs twelve digits and forces a new record, and 123456789012 is too long
    // by itself. The list must stay free of fractions, because linearReference drops them.
    const QStringList amounts = {"", "1", "99999999999", "50000000000", "5e3", "abc", "-3", "123456789012"};
    const QList<qint32> values = {0, 1, 2147483647, -5, 999999};

    QList<LineValues> lines;
    // The lists allow 1620 different keys after padding, so 1500 lines bring both repeated keys
    // and new ones.
    for (int i = 0; i < 1500; ++i) {
        LineValues v;
        v.country = pick(countries);
        v.region = pick(regions);
        v.transType = pick(QList<qint32>{11, 1, 100});
        v.transport = pick(transports);
        v.sova = pick(numbers);
        v.procedure = pick(procedures);
        v.weight = pick(values);
        v.amount = pick(amounts);
        v.invoice = pick(values);
        v.statistic = pick(values);
        lines << v;
    }
    QCOMPARE(build(Kind(kind), lines), linearReference(Kind(kind), lines));
}

// The tests need no window system, so the main function is made without a GUI application.
QTEST_GUILESS_MAIN(TestDeclarationRecords)
#include "tst_DeclarationRecords.moc"
