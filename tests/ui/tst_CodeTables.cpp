/*
 * Tests the code lists that fill the detail combos, and the tooltips worked out from the key a
 * combo holds. A test that needs combos builds its own Fixture, so it starts with unfilled combos
 * and no error reports. It calls a fill method with a combo index and reads the rows back as text.
 * Expected key lists come from the same static tables that CodeTables offers, so these comparisons
 * check order, leading row and added rows, while the literal sizes and texts pin the content.
 * Tooltip tests fill first, then set a value, and only then ask for the tooltip.
 */
#include "CodeTables.h"
#include "DataCombo.h"
#include "DetailCombos.h"
#include "Global.h"
#include "TestEnvironment.h"

#include <QtTest>

namespace {
// The order of the members matters: combos needs the address of window and tables needs combos,
// and members are built in the order they are declared. They are destroyed in reverse, so tables
// goes before the combos it refers to.
struct Fixture {
    TestEnvironment env;
    QWidget window;
    DetailCombos combos{&window};
    CodeTables tables{combos};

    DataCombo& combo(int index) { return *combos.at(index); }
    // Collects column 0 from top to bottom, leading row included, so the result can be compared
    // directly with keysOf().
    QStringList keys(int index)
    {
        QStringList result;
        for (int row = 0; row < combo(index).Rows(); ++row)
            result << combo(index).cellText(row, 0);
        return result;
    }
};

// Puts first ahead of the table's keys, because a filled combo has one leading row that the static
// table lacks. Pass {} where that row is blank and "0" where it carries the key 0. A null string
// compares equal to an empty cell.
QStringList keysOf(const QList<CodeTables::Row>& rows, const QString& first)
{
    QStringList result{first};
    for (const CodeTables::Row& row : rows)
        result << row.Key;
    return result;
}
}

class TestCodeTables : public QObject {
    Q_OBJECT
private slots:
    void tablesHoldTheirRows();
    void countriesWithNumericKey();
    void regionFlagDecidesTheForeignRow_data();
    void regionFlagDecidesTheForeignRow();
    void vorgabenByDispatchFlag_data();
    void vorgabenByDispatchFlag();
    void fillTwiceLeavesOneList();
    void startUpAssignment();
    void regionTooltip_data();
    void regionTooltip();
    void countryTooltip_data();
    void countryTooltip();
    void tooltipOfOneComboLeavesTheOther();
    void indexOutsideTheArrayIsReported();
};

void TestCodeTables::tablesHoldTheirRows()
{
    // These sizes leave out the leading row: 25 countries become 26 combo rows.
    QCOMPARE(CodeTables::countries().size(), 25);
    QCOMPARE(CodeTables::regions().size(), 16);
    QCOMPARE(CodeTables::naturesOfTransaction().size(), 24);
    QCOMPARE(CodeTables::modesOfTransport().size(), 8);
    QCOMPARE(CodeTables::dispatchProcedures().size(), 7);
    QCOMPARE(CodeTables::arrivalProcedures().size(), 10);
    // vorgabenByDispatchFlag() relies on this gap when it sets the value "6" and expects no row
    // for it.
    QVERIFY(!keysOf(CodeTables::modesOfTransport(), {}).contains(QStringLiteral("6")));
    // The two last dispatch rows must be told apart when chosen or shown.
    QStringList dispatchKeys = keysOf(CodeTables::dispatchProcedures(), {}).mid(1);
    // A set drops duplicates, so equal sizes mean that no key occurs twice. mid(1) has already
    // removed the empty string that keysOf() put in front.
    QCOMPARE(dispatchKeys.size(), QSet<QString>(dispatchKeys.begin(), dispatchKeys.end()).size());
    const QString last = dispatchKeys.last();
    QCOMPARE(last.size(), 5);
    // toInt() gives 0 for text that is not a number, so this rejects letters as well as "00000".
    QVERIFY(last.toInt() > 0);
    QVERIFY(last != QStringLiteral("31513"));
}

void TestCodeTables::countriesWithNumericKey()
{
    Fixture f;
    f.tables.FillCountries(3);
    DataCombo& combo = f.combo(3);
    // The blank row takes position 0, so the first country is row 1 and the 25th is row 25. The
    // third column is a code of its own and not the row number: row 6 happens to hold 006, but row
    // 25 holds 063.
    QCOMPARE(combo.Rows(), 26);
    QCOMPARE(combo.cellText(0, 0), QString());
    QCOMPARE(combo.cellText(0, 1), QString());
    QCOMPARE(combo.cellText(0, 2), QString());
    QCOMPARE(combo.cellText(6, 0), QStringLiteral("GB"));
    QCOMPARE(combo.cellText(6, 1), QStringLiteral("Vereinigtes Königreich"));
    QCOMPARE(combo.cellText(6, 2), QStringLiteral("006"));
    QCOMPARE(combo.cellText(25, 2), QStringLiteral("063"));
    QVERIFY(f.env.errors.reports.isEmpty());
}

void TestCodeTables::regionFlagDecidesTheForeignRow_data()
{
    QTest::addColumn<int>("flag");
    QTest::addColumn<QString>("foreignKey");
    // Just -1 and 0 add a foreign row, with different keys. The values 1 and 7 add none, so the
    // flag must not be reduced to zero or non-zero.
    QTest::newRow("True") << -1 << QStringLiteral("99");
    QTest::newRow("False") << 0 << QStringLiteral("25");
    QTest::newRow("settings page") << 1 << QString();
    QTest::newRow("other") << 7 << QString();
}

void TestCodeTables::regionFlagDecidesTheForeignRow()
{
    QFETCH(int, flag);
    QFETCH(QString, foreignKey);
    Fixture f;
    f.tables.FillRegion(1, flag);
    QStringList expected = keysOf(CodeTables::regions(), {});
    if (!foreignKey.isEmpty())
        expected << foreignKey;
    QCOMPARE(f.keys(1), expected);
    // One blank row and 16 regions fill rows 0 to 16, which puts the added row at 17.
    if (!foreignKey.isEmpty())
        QCOMPARE(f.combo(1).cellText(17, 1), QStringLiteral("Ausland"));
    QCOMPARE(f.combo(1).cellText(8, 1), QStringLiteral("Baden-Württemberg"));
}

void TestCodeTables::vorgabenByDispatchFlag_data()
{
    QTest::addColumn<int>("flag");
    QTest::addColumn<bool>("dispatch");
    // Here -1 and 1 mean the same, unlike in FillRegion(), where 1 leaves out the foreign row that
    // -1 adds.
    QTest::newRow("True") << -1 << true;
    QTest::newRow("1") << 1 << true;
    QTest::newRow("False") << 0 << false;
}

void TestCodeTables::vorgabenByDispatchFlag()
{
    QFETCH(int, flag);
    QFETCH(bool, dispatch);
    Fixture f;
    // The first index receives the transport modes and the second the procedures; the flag affects
    // only the second list.
    f.tables.FillVorgaben(19, 20, flag);
    QCOMPARE(f.keys(19), keysOf(CodeTables::modesOfTransport(), QStringLiteral("0")));
    QCOMPARE(f.keys(20), keysOf(dispatch ? CodeTables::dispatchProcedures() : CodeTables::arrivalProcedures(),
                                QStringLiteral("0")));
    QCOMPARE(f.combo(20).cellText(0, 1), QString());
    // A stored mode "6" matches no row.
    f.combo(19).setValue(QStringLiteral("6"));
    QCOMPARE(f.combo(19).currentIndex(), -1);
}

void TestCodeTables::fillTwiceLeavesOneList()
{
    // A second fill must replace the rows. If it appended, the country combo would end with 52
    // rows instead of 26.
    Fixture f;
    f.tables.FillTypeOfTransaction(2);
    f.tables.FillTypeOfTransaction(2);
    QCOMPARE(f.keys(2), keysOf(CodeTables::naturesOfTransaction(), QStringLiteral("0")));
    f.tables.FillCountries(0);
    f.tables.FillCountries(0);
    QCOMPARE(f.combo(0).Rows(), 26);
}

void TestCodeTables::startUpAssignment()
{
    Fixture f;
    f.tables.assignAtStartUp();
    // Flag 1 gives combo 12 the regions without a foreign row, which is what the expected list
    // holds at position 12.
    f.tables.FillRegion(12, 1);
    const QStringList countries = keysOf(CodeTables::countries(), {});
    const QStringList regions = keysOf(CodeTables::regions(), {});
    const QStringList natures = keysOf(CodeTables::naturesOfTransaction(), QStringLiteral("0"));
    const QStringList transport = keysOf(CodeTables::modesOfTransport(), QStringLiteral("0"));
    const QStringList dispatch = keysOf(CodeTables::dispatchProcedures(), QStringLiteral("0"));
    const QStringList arrival = keysOf(CodeTables::arrivalProcedures(), QStringLiteral("0"));
    // The position in this list is the combo index, six to a line. Regions at 1 and 7 end with 99,
    // those at 4 and 10 with 25.
    const QList<QStringList> expected = {
        countries, regions + QStringList{"99"}, natures,   countries, regions + QStringList{"25"}, natures,
        countries, regions + QStringList{"99"}, natures,   countries, regions + QStringList{"25"}, natures,
        regions,   transport,                   arrival,   transport, dispatch,                    natures,
        natures,   transport,                   dispatch,  transport, arrival,                     transport,
        dispatch,  transport,                   arrival,
    };
    // Must come before the loop: a failed QCOMPARE leaves the test, so expected[index] is not read
    // past its end.
    QCOMPARE(expected.size(), DetailCombos::Count);
    for (int index = 0; index < DetailCombos::Count; ++index)
        QVERIFY2(f.keys(index) == expected[index], qPrintable(QString::number(index)));
    QVERIFY(f.env.errors.reports.isEmpty());
}

void TestCodeTables::regionTooltip_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("tooltip");
    QTest::newRow("08") << QStringLiteral("08") << QStringLiteral("Baden-Würtemberg");
    QTest::newRow("16") << QStringLiteral("16") << QStringLiteral("Thüringen");
    QTest::newRow("25") << QStringLiteral("25") << QStringLiteral("Ausland");
    QTest::newRow("99") << QStringLiteral("99") << QStringLiteral("Ausland");
    QTest::newRow("empty") << QString() << QString();
    // Keys are compared as text, so the leading zero counts.
    QTest::newRow("1 is not 01") << QStringLiteral("1") << QString();
}

void TestCodeTables::regionTooltip()
{
    QFETCH(QString, value);
    QFETCH(QString, tooltip);
    Fixture f;
    // Flag 0 adds the row 25 but not 99, yet both values are expected to give "Ausland". The
    // tooltip therefore follows the value even where no row matches it.
    f.tables.FillRegion(4, 0);
    // The old text makes the empty cases meaningful: they pass only if the call clears a tooltip
    // that was there before.
    f.combo(4).setToolTip(QStringLiteral("alt"));
    f.combo(4).setValue(value);
    f.tables.setCountryRegionTooltip(std::nullopt, 4);
    QCOMPARE(f.combo(4).toolTip(), tooltip);
}

void TestCodeTables::countryTooltip_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("tooltip");
    QTest::newRow("FR") << QStringLiteral("FR") << QStringLiteral("Frankreich");
    QTest::newRow("LU") << QStringLiteral("LU") << QStringLiteral("Luxemburg");
    QTest::newRow("PL") << QStringLiteral("PL") << QString();
    QTest::newRow("CY") << QStringLiteral("CY") << QString();
    QTest::newRow("empty row") << QString() << QString();
    QTest::newRow("unknown") << QStringLiteral("US") << QString();
}

void TestCodeTables::countryTooltip()
{
    QFETCH(QString, value);
    QFETCH(QString, tooltip);
    Fixture f;
    f.tables.FillCountries(6);
    f.combo(6).setToolTip(QStringLiteral("alt"));
    f.combo(6).setValue(value);
    // std::nullopt stands for no region combo, so just the country tooltip is set.
    f.tables.setCountryRegionTooltip(6, std::nullopt);
    QCOMPARE(f.combo(6).toolTip(), tooltip);
}

void TestCodeTables::tooltipOfOneComboLeavesTheOther()
{
    Fixture f;
    f.tables.FillCountries(0);
    f.tables.FillRegion(1, -1);
    f.combo(0).setValue(QStringLiteral("FR"));
    f.combo(1).setValue(QStringLiteral("99"));
    f.combo(0).setToolTip(QStringLiteral("vorher"));
    // Combo 0 holds FR, which has a tooltip, but with no country index given its old text must
    // stay. The later call with both indexes replaces it.
    f.tables.setCountryRegionTooltip(std::nullopt, 1);
    QCOMPARE(f.combo(0).toolTip(), QStringLiteral("vorher"));
    QCOMPARE(f.combo(1).toolTip(), QStringLiteral("Ausland"));
    f.tables.setCountryRegionTooltip(0, 1);
    QCOMPARE(f.combo(0).toolTip(), QStringLiteral("Frankreich"));
}

void TestCodeTables::indexOutsideTheArrayIsReported()
{
    Fixture f;
    // There are 27 combos, so 26 is the last valid index and 27 the first one outside. The next
    // two calls try a negative index as second argument and one further out.
    f.tables.FillCountries(27);
    f.tables.FillVorgaben(13, -1, 0);
    f.tables.setCountryRegionTooltip(30, std::nullopt);
    QCOMPARE(f.env.errors.reports.size(), 3);
    const QStringList procedures = {QStringLiteral("FillCountries"), QStringLiteral("FillVorgaben"),
                                    QStringLiteral("setCountryRegionTooltip")};
    // Reports are expected in the order of the calls, each naming the method that was given the
    // bad index.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(f.env.errors.reports[i].MODULNAME, QStringLiteral("Intrastat_Main"));
        QCOMPARE(f.env.errors.reports[i].ProcedurName, procedures[i]);
        QCOMPARE(f.env.errors.reports[i].ErrorNr, 9);
    }
    // The transport combo filled before the error keeps its rows.
    QCOMPARE(f.combo(13).Rows(), 9);
}

// QTEST_MAIN supplies main(), so this source builds into its own test program. The moc include has
// to stay, because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestCodeTables)
#include "tst_CodeTables.moc"
