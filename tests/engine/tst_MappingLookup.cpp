/*
 * Checks how the engine picks a goods number for a vehicle from the rows of Global::gMappingTable.
 * The range comparison is tested on its own first; the full lookup then runs against a small table
 * and catalogue, with the number and description coming back through reference arguments. The
 * table is global state, so each lookup test sets it before calling FindSovaValues. The last two
 * tests separate a table that merely has no rows, which is a normal miss, from one without any
 * element, which is reported as an error.
 */
#include "EngineFixture.h"
#include "EngineTestAccess.h"
#include "Global.h"
#include "TestEnvironment.h"
#include "colSovaNos.h"

#include <QtTest>

namespace {
// Takes only the fields in which the test rows differ. The weight and power bounds keep whatever
// tMappingRow sets by default.
tMappingRow mapping(qint32 vehType, qint32 fuel, qint32 ccmLow, qint32 ccmHigh, const QString& keyNew,
                    const QString& keyUsed)
{
    tMappingRow row;
    row.VehType = vehType;
    row.Fueltype = fuel;
    row.CCMLow = ccmLow;
    row.CCMHigh = ccmHigh;
    // The bounds are reversed in every row, so each successful lookup also relies on 9 and 2 being
    // read as 2 to 9.
    row.SeatsLow = 9;
    row.SeatsHigh = 2;
    row.KeyNew = keyNew;
    row.KeyUsed = keyUsed;
    return row;
}
}

// QtTest runs the private slots in declaration order. A slot ending in _data is not a test itself:
// it supplies the rows for the slot of the same name, which then runs once per row.
class TestMappingLookup : public QObject {
    Q_OBJECT
private slots:
    void valueInRange_data();
    void valueInRange();
    void findSovaValues_data();
    void findSovaValues();
    void tableWithoutRowsFindsNothing();
    void tableWithoutAnyElementIsReported();
};

void TestMappingLookup::valueInRange_data()
{
    QTest::addColumn<qint32>("value");
    QTest::addColumn<qint32>("low");
    QTest::addColumn<qint32>("high");
    QTest::addColumn<bool>("inRange");
    // Two zero bounds mean no limit at all, so even negative values pass.
    QTest::newRow("open, negative") << -1000 << 0 << 0 << true;
    QTest::newRow("open, large") << 2147483647 << 0 << 0 << true;
    // A zero upper bound after a non-zero lower one leaves the range open upwards: 1000000 passes,
    // but 4 is still below 5.
    QTest::newRow("from 5: 5") << 5 << 5 << 0 << true;
    QTest::newRow("from 5: 4") << 4 << 5 << 0 << false;
    QTest::newRow("from 5: large") << 1000000 << 5 << 0 << true;
    // A zero lower bound with a non-zero upper one is a real limit: 0 passes and -1 does not. Both
    // ends belong to the range.
    QTest::newRow("0 to 5: 0") << 0 << 0 << 5 << true;
    QTest::newRow("0 to 5: 5") << 5 << 0 << 5 << true;
    QTest::newRow("0 to 5: -1") << -1 << 0 << 5 << false;
    QTest::newRow("0 to 5: 6") << 6 << 0 << 5 << false;
    // Reversed bounds are put in order: 9 and 2 accept 2 and 9 themselves and reject 1 and 10.
    QTest::newRow("9 and 2: 2") << 2 << 9 << 2 << true;
    QTest::newRow("9 and 2: 9") << 9 << 9 << 2 << true;
    QTest::newRow("9 and 2: 1") << 1 << 9 << 2 << false;
    QTest::newRow("9 and 2: 10") << 10 << 9 << 2 << false;
    QTest::newRow("2 and 9: 5") << 5 << 2 << 9 << true;
    QTest::newRow("negative bounds") << -3 << -5 << -1 << true;
}

void TestMappingLookup::valueInRange()
{
    QFETCH(qint32, value);
    QFETCH(qint32, low);
    QFETCH(qint32, high);
    QFETCH(bool, inRange);
    QCOMPARE(EngineTestAccess::LngValueInRange(value, low, high), inRange);
}

// The inputs are QVariant columns because the lookup has to cope with nulls and texts as well as
// numbers.
void TestMappingLookup::findSovaValues_data()
{
    QTest::addColumn<QVariant>("vehicleType");
    QTest::addColumn<QVariant>("state");
    QTest::addColumn<QVariant>("fuel");
    QTest::addColumn<QVariant>("seats");
    QTest::addColumn<QVariant>("ccm");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("description");

    const QVariant null;
    // Expected wherever the lookup must leave an output argument alone. It has to equal the
    // initial values set in findSovaValues().
    const QString before = QStringLiteral("vorher");
    // 1400 lies in the first row's 0 to 1500, and state -151 selects KeyNew, hence 87032210.
    QTest::newRow("new, small engine") << QVariant(10) << QVariant(-151) << QVariant(20) << QVariant(5)
                                       << QVariant(1400) << true << "87032210" << "Pkw bis 1500 ccm";
    // Same row as before, but state 3 selects KeyUsed.
    QTest::newRow("used, small engine") << QVariant(10) << QVariant(3) << QVariant(20) << QVariant(5)
                                        << QVariant(1400) << true << "87032290" << "Pkw bis 1500 ccm, gebraucht";
    QTest::newRow("state null counts as used") << QVariant(10) << null << QVariant(20) << QVariant(5)
                                               << QVariant(1400) << true << "87032290"
                                               << "Pkw bis 1500 ccm, gebraucht";
    QTest::newRow("values as texts") << QVariant("10") << QVariant("-151") << QVariant("20") << QVariant("5")
                                     << QVariant("1400") << true << "87032210" << "Pkw bis 1500 ccm";
    // 1500 fits both 0 to 1500 and 1500 upwards; the order of the table decides.
    QTest::newRow("overlap: first row wins") << QVariant(10) << QVariant(-151) << QVariant(20) << QVariant(5)
                                             << QVariant(1500) << true << "87032210" << "Pkw bis 1500 ccm";
    // 2500 is above the first row's 1500, so the second row with its open upper bound matches. Two
    // seats is the lowest count the rows allow.
    QTest::newRow("open upwards") << QVariant(10) << QVariant(-151) << QVariant(20) << QVariant(2)
                                  << QVariant(2500) << true << "87032319" << "Pkw ab 1500 ccm";
    QTest::newRow("seats outside 2 to 9") << QVariant(10) << QVariant(-151) << QVariant(20) << QVariant(10)
                                          << QVariant(1400) << false << before << before;
    // The first row for type 11 matches but its number is not in the catalogue. The search ends
    // there, although the next row would lead to a known number. By then the number has been
    // handed out, the description has not.
    QTest::newRow("first match not in catalogue") << QVariant(11) << QVariant(-151) << QVariant(20) << QVariant(5)
                                                  << QVariant(1400) << false << "12345678" << before;
    // The same row with its empty KeyUsed: the number is overwritten with an empty text, and again
    // the next row is not tried.
    QTest::newRow("first match without number") << QVariant(11) << QVariant(3) << QVariant(20) << QVariant(5)
                                                 << QVariant(1400) << false << "" << before;
    // A null fuel counts as 0 and so finds the row whose Fueltype is 0.
    QTest::newRow("null fuel matches fuel 0") << QVariant(12) << QVariant(3) << null << QVariant(5) << QVariant(1400)
                                              << true << "87039010" << "Sonstige";
    QTest::newRow("null type and fuel") << null << QVariant(3) << null << null << null << false << before << before;
}

void TestMappingLookup::findSovaValues()
{
    QFETCH(QVariant, vehicleType);
    QFETCH(QVariant, state);
    QFETCH(QVariant, fuel);
    QFETCH(QVariant, seats);
    QFETCH(QVariant, ccm);
    QFETCH(bool, found);
    QFETCH(QString, number);
    QFETCH(QString, description);

    TestEnvironment env;
    auto engine = EngineFixture::newEngine();
    auto& catalogue = *engine->colSovaNos();
    // Holds the numbers used in the table except 12345678, which the case of a number missing from
    // the catalogue depends on.
    for (const auto& [key, text] : {std::pair{"87032210", "Pkw bis 1500 ccm"},
                                    {"87032290", "Pkw bis 1500 ccm, gebraucht"},
                                    {"87032319", "Pkw ab 1500 ccm"},
                                    {"87032390", "Pkw ab 1500 ccm, gebraucht"},
                                    {"87039010", "Sonstige"}})
        catalogue.Add(key, text, key, QString(), QStringLiteral("00"), key);

    // Rows count from element one, so a blank element zero comes first. Assigning a new vector
    // also drops the rows left by the previous data row; appending alone would let the table grow.
    Global::gMappingTable = QVector<tMappingRow>(1);
    // The order matters: the first two rows overlap at 1500, and the two rows for type 11 have
    // identical conditions.
    Global::gMappingTable << mapping(10, 20, 0, 1500, "87032210", "87032290")
                          << mapping(10, 20, 1500, 0, "87032319", "87032390")
                          << mapping(11, 20, 0, 0, "12345678", "")
                          << mapping(11, 20, 0, 0, "87032319", "87032390")
                          << mapping(12, 0, 0, 0, "87039010", "87039010");

    QString foundNumber = QStringLiteral("vorher");
    QString foundDescription = QStringLiteral("vorher");
    // The last two arguments are the same for all data rows, so no case here depends on them.
    const bool result = EngineTestAccess::FindSovaValues(*engine, foundNumber, foundDescription, vehicleType, state,
                                                         fuel, seats, ccm, 1800, 85);
    QCOMPARE(result, found);
    QCOMPARE(foundNumber, number);
    QCOMPARE(foundDescription, description);
    // A miss is an ordinary result and must not be reported, even when the function returns false.
    QVERIFY(env.errors.reports.isEmpty());
}

// Only the blank element zero exists, and the lookup with zeros throughout must not take it for a
// hit.
void TestMappingLookup::tableWithoutRowsFindsNothing()
{
    TestEnvironment env;
    auto engine = EngineFixture::newEngine();
    Global::gMappingTable = QVector<tMappingRow>(1);
    QString number;
    QString description;
    QVERIFY(!EngineTestAccess::FindSovaValues(*engine, number, description, 0, 0, 0, 0, 0, 0, 0));
    QVERIFY(env.errors.reports.isEmpty());
}

void TestMappingLookup::tableWithoutAnyElementIsReported()
{
    TestEnvironment env;
    auto engine = EngineFixture::newEngine();
    // Removes element zero too, unlike the table in the previous test.
    Global::gMappingTable.clear();
    QString number;
    QString description;
    QVERIFY(!EngineTestAccess::FindSovaValues(*engine, number, description, 0, 0, 0, 0, 0, 0, 0));
    // The failure is reported exactly once and reaches the caller as false, not as an exception.
    QCOMPARE(env.errors.reports.size(), 1);
    QCOMPARE(env.errors.reports[0].MODULNAME, QStringLiteral("cIntraStat"));
    QCOMPARE(env.errors.reports[0].ProcedurName, QStringLiteral("FindSovaValues"));
}

// No test needs a GUI, so a QCoreApplication is enough. The moc output is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestMappingLookup)
#include "tst_MappingLookup.moc"
