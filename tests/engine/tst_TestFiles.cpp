/*
 * Checks the generated sample files for arrivals and dispatches, each made of 15 fixed-width
 * records. The first tests drive TestFileBuilder directly with a given date and random source,
 * which makes its output repeatable and lets the draws be counted. The later ones go through the
 * engine's CreateTestFiles(), which uses the current date and checks its arguments and the
 * catalogue first. When it refuses, it shows one message, returns false and leaves both output
 * texts as they were.
 */
#include "EngineFixture.h"
#include "GoldenFile.h"
#include "IMessageBox.h"
#include "TestEnvironment.h"
#include "TestFileBuilder.h"
#include "cIntraStat.h"
#include "colSovaNos.h"

#include <QtTest>

#include <cmath>

namespace {
// A fixed, evenly spread sequence in [0, 1) that records how often it was asked.
struct FixedRandom {
    int draws = 0;
    // The n-th draw is the fractional part of n times the constant: about 0.618, then 0.236, then
    // 0.854. Counting up before multiplying keeps the first draw from being 0.
    double next() { return std::fmod(++draws * 0.6180339887498949, 1.0); }
};

// Takes positions as a record layout gives them, counted from 1 with both ends included:
// at(record, 1, 13) is mid(0, 13).
QString at(const QString& record, int from, int to)
{
    return record.mid(from - 1, to - from + 1);
}

// The flag says whether the number needs a supplementary quantity. drawsCoverTheirRanges() takes
// the first two entries, so the order matters there.
const QVector<TestFileBuilder::CatalogueEntry> kCatalogue = {
    {QStringLiteral("87032319"), false},
    {QStringLiteral("87032390"), true},
    {QStringLiteral("87042191"), false},
};
}

class TestTestFiles : public QObject {
    Q_OBJECT
private slots:
    void fixedRandomSourceGivesGoldenTexts();
    void drawsCoverTheirRanges_data();
    void drawsCoverTheirRanges();
    void drawsOnlyNeededQuantities();
    void longCatalogueKeyLengthensRecord();
    void engineBuildsFifteenRecordsOfToday();
    void emptyCatalogueRefused();
    void reporterArgumentsChecked_data();
    void reporterArgumentsChecked();
};

void TestTestFiles::fixedRandomSourceGivesGoldenTexts()
{
    FixedRandom random;
    // The lambda refers to the local generator, so that must outlive the builder.
    TestFileBuilder builder(kCatalogue, QStringLiteral("1234567890"), QStringLiteral("7"), QStringLiteral("9"),
                            QDate(2004, 12, 15), [&random] { return random.next(); });
    // Both texts draw from the same sequence. Building the arrivals first would change the
    // contents of both and break the comparison with the golden files.
    const QString dispatches = builder.dispatches();
    const QString arrivals = builder.arrivals();
    QString difference;
    QVERIFY2(GoldenFile::matches(QStringLiteral("TESTVER.ASC"), dispatches, &difference), qPrintable(difference));
    QVERIFY2(GoldenFile::matches(QStringLiteral("TESTEIN.ASC"), arrivals, &difference), qPrintable(difference));

    const QStringList dispatchRecords = dispatches.split(QStringLiteral("\r\n"));
    const QStringList arrivalRecords = arrivals.split(QStringLiteral("\r\n"));
    // Exactly 15 parts also means that no line break follows the last record.
    QCOMPARE(dispatchRecords.size(), 15);
    QCOMPARE(arrivalRecords.size(), 15);
    for (int j = 0; j < 15; ++j) {
        // Running numbers padded to six digits, from 001001 to 001015.
        const QString number = QStringLiteral("%1").arg(1001 + j, 6, 10, QLatin1Char('0'));
        const QString& d = dispatchRecords[j];
        const QString& a = arrivalRecords[j];
        QCOMPARE(d.size(), 128);
        QCOMPARE(a.size(), 128);
        // The 12 in both prefixes is the month of the builder's date. Dispatches have a blank
        // before it, which shifts their number by one position.
        QCOMPARE(at(d, 1, 13), QStringLiteral("22 1200") + number);
        QCOMPARE(at(a, 1, 12), QStringLiteral("111200") + number);
        QCOMPARE(at(d, 66, 70), QStringLiteral("10000"));
        QCOMPARE(at(a, 66, 70), QStringLiteral("43000"));
        QCOMPARE(at(d, 37, 39), QStringLiteral("113"));
        QCOMPARE(at(a, 39, 41), QStringLiteral("113"));
        // In arrivals the same three characters must appear in both places, so they may not be
        // drawn twice.
        QCOMPARE(at(a, 32, 34), at(a, 63, 65));
        // The arrivals' invoice amount is filled with blanks, the statistical value with zeros.
        QVERIFY(at(a, 95, 105).startsWith(QStringLiteral("     ")));
        // Stripping the blanks on one side and the leading zeros on the other leaves the bare
        // digits, so the two amounts can be compared despite their different filling.
        QCOMPARE(at(a, 95, 105).trimmed(), at(a, 106, 116).remove(QRegularExpression(QStringLiteral("^0+"))));
        // The highest value is 100000, six digits in a field of eleven, so at least five zeros
        // lead.
        QVERIFY(at(d, 95, 105).startsWith(QStringLiteral("00000")));
        QCOMPARE(at(d, 95, 105), at(d, 106, 116));
    }
}

// Feeds the two ends of the random range. The quantity is zero in the first row because the first
// catalogue entry needs none.
void TestTestFiles::drawsCoverTheirRanges_data()
{
    QTest::addColumn<double>("r");
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("mass");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("value");
    QTest::newRow("lowest") << 0.0 << " FR" << "87032319" << "00000001001" << "00000000000" << "00000001001";
    // Just below 1, since the source never delivers 1 itself. For the masses 1001 to 2000,
    // 0.9999999 * 1000 is 999.9999, still within the last of the 1000 steps.
    QTest::newRow("highest") << 0.9999999 << " SK" << "87032390" << "00000002000" << "00000000030"
                             << "00000100000";
}

void TestTestFiles::drawsCoverTheirRanges()
{
    QFETCH(double, r);
    QFETCH(QString, country);
    QFETCH(QString, number);
    QFETCH(QString, mass);
    QFETCH(QString, quantity);
    QFETCH(QString, value);
    // The source returns the same number for every draw, so looking at the first record is enough.
    // With two entries, the highest draw must pick 87032390.
    TestFileBuilder builder(kCatalogue.mid(0, 2), QStringLiteral("1"), QString(), QStringLiteral("09"),
                            QDate(2004, 1, 1), [r] { return r; });
    const QString record = builder.dispatches().left(128);
    QCOMPARE(at(record, 32, 34), country);
    QCOMPARE(at(record, 53, 60), number);
    QCOMPARE(at(record, 71, 81), mass);
    QCOMPARE(at(record, 82, 92), quantity);
    QCOMPARE(at(record, 95, 105), value);
    QCOMPARE(at(record, 106, 116), value);
}

void TestTestFiles::drawsOnlyNeededQuantities()
{
    FixedRandom random;
    TestFileBuilder builder({{QStringLiteral("87032319"), false}}, QStringLiteral("1"), QString(), QStringLiteral("09"),
                            QDate(2004, 1, 1), [&random] { return random.next(); });
    const QString dispatches = builder.dispatches();
    // Four draws per record and none for an unneeded quantity. A superfluous draw would shift all
    // later values of a sequence.
    QCOMPARE(random.draws, 15 * 4);
    for (const QString& record : dispatches.split(QStringLiteral("\r\n"))) {
        QCOMPARE(at(record, 53, 60), QStringLiteral("87032319"));
        QCOMPARE(at(record, 82, 92), QStringLiteral("00000000000"));
    }
    TestFileBuilder needing({{QStringLiteral("87032390"), true}}, QStringLiteral("1"), QString(), QStringLiteral("09"),
                            QDate(2004, 1, 1), [&random] { return random.next(); });
    // The text itself does not matter here, only the number of draws it causes.
    needing.arrivals();
    // The counter carries on from the first builder: 60 draws, then five for each of 15 records,
    // 135 in total.
    QCOMPARE(random.draws, 15 * 4 + 15 * 5);
}

void TestTestFiles::longCatalogueKeyLengthensRecord()
{
    TestFileBuilder builder({{QStringLiteral("870323190"), false}}, QStringLiteral("1"), QString(),
                            QStringLiteral("09"), QDate(2004, 1, 1), [] { return 0.5; });
    // A key of nine digits is written in full instead of being cut to eight, so the record grows
    // from 128 to 129 characters.
    QCOMPARE(builder.arrivals().split(QStringLiteral("\r\n")).first().size(), 129);
}

void TestTestFiles::engineBuildsFifteenRecordsOfToday()
{
    TestEnvironment env;
    auto engine = EngineFixture::newEngine();
    engine->colSovaNos()->Add(QStringLiteral("87032319"), QStringLiteral("Pkw"), QStringLiteral("87032319"), QString(),
                              QStringLiteral("00"), QStringLiteral("87032319"));
    // Old content shows that the texts are replaced, not extended.
    QString arrivals = QStringLiteral("alt");
    QString dispatches = QStringLiteral("alt");
    QVERIFY(engine->CreateTestFiles(arrivals, dispatches, QStringLiteral(" 1234567890 "), QStringLiteral("7"),
                                    QStringLiteral("9")));
    const QDate today = QDate::currentDate();
    const QString monthYear = today.toString(QStringLiteral("MMyy"));
    for (const QString& text : {arrivals, dispatches}) {
        QCOMPARE(text.count(QStringLiteral("\r\n")), 14);
        // 15 records of 128 characters and 14 separators of two: 1948.
        QCOMPARE(text.size(), 15 * 128 + 14 * 2);
    }
    QCOMPARE(at(arrivals, 3, 4), monthYear.left(2));
    // Two blanks, the region 9 padded to 09, then the tax number without its surrounding blanks.
    // Its ten digits are followed by 0007, so number and suffix together fill fourteen positions.
    QCOMPARE(at(arrivals, 13, 30), QStringLiteral("  0912345678900007"));
    QCOMPARE(at(arrivals, 117, 120), monthYear);
    // Dispatches carry month and year two positions later than arrivals.
    QCOMPARE(at(dispatches, 119, 122), monthYear);
    QVERIFY(env.messages.shown.isEmpty());
    QVERIFY(env.errors.reports.isEmpty());
}

void TestTestFiles::emptyCatalogueRefused()
{
    TestEnvironment env;
    auto engine = EngineFixture::newEngine();
    QString arrivals = QStringLiteral("alt E");
    QString dispatches = QStringLiteral("alt V");
    // A new engine starts with an empty catalogue, and the other arguments are valid, so only the
    // catalogue can cause the refusal.
    QVERIFY(!engine->CreateTestFiles(arrivals, dispatches, QStringLiteral("1"), QString(), QStringLiteral("09")));
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].text,
             QStringLiteral("Um Testdateien zu erstellen müssen Sie zunächst Sova-Warennummern importieren!"));
    QCOMPARE(env.messages.shown[0].style, MsgBox::Information);
    QCOMPARE(env.messages.shown[0].title, QStringLiteral("Nicht möglich!"));
    QCOMPARE(arrivals, QStringLiteral("alt E"));
    QCOMPARE(dispatches, QStringLiteral("alt V"));
}

// Each row has a single fault, so the expected message does not depend on the order of the checks.
// The empty suffix in some rows is allowed.
void TestTestFiles::reporterArgumentsChecked_data()
{
    QTest::addColumn<QString>("taxNumber");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("region");
    QTest::addColumn<QString>("message");
    // A tax number of blanks counts as missing.
    QTest::newRow("no tax number") << "  " << "" << "09" << "Ohne die Steuernummer kann kein Export durchgeführt werden!";
    QTest::newRow("tax number of 12") << "123456789012" << "" << "09"
                                      << "Die Steuernummer darf maximal 11 Zeichen lang sein!";
    // The eleven digits used here are the longest tax number accepted, so only the suffix is at
    // fault.
    QTest::newRow("suffix of 5 digits") << "12345678901" << "12345" << "09"
                                        << "Der Zusatz darf nur aus höchstens 3 Ziffern bestehen!";
    QTest::newRow("no region") << "12345678901" << "" << ""
                               << "Sie müssen zunächst das Bundesland Ihres Firmensitzes angeben!";
}

void TestTestFiles::reporterArgumentsChecked()
{
    QFETCH(QString, taxNumber);
    QFETCH(QString, suffix);
    QFETCH(QString, region);
    QFETCH(QString, message);
    TestEnvironment env;
    auto engine = EngineFixture::newEngine();
    // Without an entry the call would be refused for the empty catalogue, whatever the arguments.
    engine->colSovaNos()->Add(QStringLiteral("87032319"), QStringLiteral("Pkw"), QStringLiteral("87032319"), QString(),
                              QStringLiteral("00"), QStringLiteral("87032319"));
    QString arrivals = QStringLiteral("alt E");
    QString dispatches = QStringLiteral("alt V");
    QVERIFY(!engine->CreateTestFiles(arrivals, dispatches, taxNumber, suffix, region));
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].text, message);
    // Wrong arguments are shown as an exclamation, the empty catalogue only as information.
    QCOMPARE(env.messages.shown[0].style, MsgBox::Exclamation);
    QCOMPARE(env.messages.shown[0].title, QStringLiteral("Nicht möglich!"));
    QCOMPARE(arrivals, QStringLiteral("alt E"));
    QCOMPARE(dispatches, QStringLiteral("alt V"));
}

QTEST_GUILESS_MAIN(TestTestFiles)
#include "tst_TestFiles.moc"
