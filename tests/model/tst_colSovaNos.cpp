/*
 * Exercises colSovaNos, which reads the IntrastatSova table into a collection keyed by product
 * number and splits the stored unit into a code, a text and a flag. Rows are inserted by SQL, Init
 * loads them in ascending number order, and items are then looked up by number or position. Faults
 * differ in effect: a duplicate number is skipped with a report, a NULL description ends the load,
 * and a failed lookup throws to the caller.
 */
#include "ComponentError.h"
#include "HostDatabase.h"
#include "ReportList.h"
#include "TestEnvironment.h"
#include "colSovaNos.h"

#include <QtTest>

namespace {
// The column values are QVariant so that a test can store NULL. The default "00" is the code of a
// number without a unit.
void insertSova(TestEnvironment& env, qint32 recordId, const QVariant& number, const QVariant& description,
                const QVariant& unit = QStringLiteral("00"))
{
    env.db().Execute(QStringLiteral("INSERT INTO IntrastatSova (RecordID, InSoProductNumber, "
                                    "InSoProductDescription, InSoSpecAmount) VALUES (?, ?, ?, ?)"),
                     {recordId, number, description, unit});
}

QStringList numbersOf(const colSovaNos& col)
{
    QStringList numbers;
    for (const auto& item : col)
        numbers << item->Number();
    return numbers;
}
}

class TestColSovaNos : public QObject {
    Q_OBJECT
private slots:
    void unitSplit_data();
    void unitSplit();
    void loadIsAscendingAndReplaces();
    void emptyTableLoads();
    void duplicateNumberIsReportedAndSkipped();
    void nullDescriptionStopsLoad();
    void itemOfMissingNumberRaises();
    void addWithoutKeyIsReachedByPosition();
};

// Supplies the rows for unitSplit, which Qt Test runs once per row because of the _data suffix.
// The stored value is trimmed, then its first two characters become the code and the rest the
// text: " 12l Alkohol " gives "12" and "l Alkohol".
void TestColSovaNos::unitSplit_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("required");

    QTest::newRow("code and text") << QVariant(QStringLiteral("05Stück")) << "05" << "Stück" << true;
    QTest::newRow("no unit with text") << QVariant(QStringLiteral("00Paar")) << "00" << "Paar" << false;
    // Without a text after it the code falls back to "00" and the flag is false; NULL and an empty
    // text end up the same way.
    QTest::newRow("code without text") << QVariant(QStringLiteral("05")) << "00" << "" << false;
    QTest::newRow("no unit") << QVariant(QStringLiteral("00")) << "00" << "" << false;
    QTest::newRow("null") << QVariant() << "00" << "" << false;
    QTest::newRow("empty") << QVariant(QString("")) << "00" << "" << false;
    QTest::newRow("outer blanks") << QVariant(QStringLiteral(" 12l Alkohol ")) << "12" << "l Alkohol" << true;
    // The code is kept as it stands, but the flag stays false because "AB" does not read as a
    // number.
    QTest::newRow("code not a number") << QVariant(QStringLiteral("ABkg")) << "AB" << "kg" << false;
}

void TestColSovaNos::unitSplit()
{
    QFETCH(QVariant, stored);
    TestEnvironment env;
    insertSova(env, 1, QStringLiteral("87032319"), QStringLiteral("Pkw"), stored);
    colSovaNos col;
    QVERIFY(col.Init());
    const auto item = col.Item(QStringLiteral("87032319"));
    QTEST(item->SpecAmKey(), "key");
    QTEST(item->SpecAmount(), "text");
    QTEST(item->SpecAmNesc(), "required");
    QCOMPARE(item->Key, QStringLiteral("87032319"));
    QCOMPARE(item->Description(), QStringLiteral("Pkw"));
}

void TestColSovaNos::loadIsAscendingAndReplaces()
{
    TestEnvironment env;
    insertSova(env, 1, QStringLiteral("87032319"), QStringLiteral("Pkw"));
    insertSova(env, 2, QStringLiteral("01012100"), QStringLiteral("Pferde"));
    insertSova(env, 3, QStringLiteral("87112000"), QStringLiteral("Krafträder"));
    colSovaNos col;
    QVERIFY(col.Init());
    // The second load has to empty the collection first; otherwise its numbers would meet keys
    // already present and be reported as error 457.
    QVERIFY(col.Init());
    QCOMPARE(numbersOf(col), QStringList({"01012100", "87032319", "87112000"}));
    col.Quit();
    QCOMPARE(col.Count(), 0);
    QCOMPARE(reportsOf(env), QStringList());
}

void TestColSovaNos::emptyTableLoads()
{
    TestEnvironment env;
    colSovaNos col;
    QVERIFY(col.Init());
    QCOMPARE(col.Count(), 0);
}

void TestColSovaNos::duplicateNumberIsReportedAndSkipped()
{
    TestEnvironment env;
    insertSova(env, 1, QStringLiteral("01012100"), QStringLiteral("erste"));
    // Add reports error 457 for this row. The load keeps the first description, goes on to
    // 87032319 and still returns true, so a true result does not prove that all rows were taken.
    insertSova(env, 2, QStringLiteral("01012100"), QStringLiteral("zweite"));
    insertSova(env, 3, QStringLiteral("87032319"), QStringLiteral("Pkw"));
    colSovaNos col;
    QVERIFY(col.Init());
    QCOMPARE(numbersOf(col), QStringList({"01012100", "87032319"}));
    QCOMPARE(col.Item(QStringLiteral("01012100"))->Description(), QStringLiteral("erste"));
    QCOMPARE(reportsOf(env), QStringList({"457 colSovaNos.Add"}));
}

void TestColSovaNos::nullDescriptionStopsLoad()
{
    TestEnvironment env;
    insertSova(env, 1, QStringLiteral("01012100"), QStringLiteral("Pferde"));
    // Rows are read in ascending number order, so the first is already in, this one raises error
    // 94 and 87032319 is not reached.
    insertSova(env, 2, QStringLiteral("02000000"), QVariant());
    insertSova(env, 3, QStringLiteral("87032319"), QStringLiteral("Pkw"));
    colSovaNos col;
    QVERIFY(!col.Init());
    QCOMPARE(numbersOf(col), QStringList({"01012100"}));
    QCOMPARE(reportsOf(env), QStringList({"94 colSovaNos.ReadElementsOfRS"}));
}

void TestColSovaNos::itemOfMissingNumberRaises()
{
    TestEnvironment env;
    insertSova(env, 1, QStringLiteral("01012100"), QStringLiteral("Pferde"));
    colSovaNos col;
    QVERIFY(col.Init());
    QVERIFY_THROWS_EXCEPTION(ComponentError, col.Item(QStringLiteral("87032319")));
    // With one item loaded, 1 is the sole valid position. Item and Remove let the error through
    // without a report, so callers have to catch it.
    QVERIFY_THROWS_EXCEPTION(ComponentError, col.Item(0));
    QVERIFY_THROWS_EXCEPTION(ComponentError, col.Item(2));
    QVERIFY_THROWS_EXCEPTION(ComponentError, col.Remove(QStringLiteral("87032319")));
    QCOMPARE(reportsOf(env), QStringList());
}

void TestColSovaNos::addWithoutKeyIsReachedByPosition()
{
    TestEnvironment env;
    colSovaNos col;
    // The sixth argument, the key, is left out, so neither the first argument nor the number finds
    // the item by text. Its position still does.
    const auto item = col.Add(QStringLiteral("x"), QStringLiteral("ohne Schlüssel"), QStringLiteral("12345678"),
                              QString(), QStringLiteral("00"));
    QVERIFY(item);
    QCOMPARE(col.Item(1).get(), item.get());
    QVERIFY_THROWS_EXCEPTION(ComponentError, col.Item(QStringLiteral("x")));
    QVERIFY_THROWS_EXCEPTION(ComponentError, col.Item(QStringLiteral("12345678")));
}

QTEST_GUILESS_MAIN(TestColSovaNos)
#include "tst_colSovaNos.moc"
