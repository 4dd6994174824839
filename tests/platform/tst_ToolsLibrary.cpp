/*
 * Tests the helpers that turn loosely typed values into text, numbers and SQL dates, and those
 * that hand out record numbers and keep settings. The conversion tests run without a database. The
 * others build their own TestEnvironment first and pass its database to ToolsLibrary by pointer,
 * so they start from known rows or read back what they have just written. A number, date, table
 * name or condition that cannot be used is expected to end in a ComponentError.
 */
#include "ComponentError.h"
#include "HostDatabase.h"
#include "TestEnvironment.h"
#include "ToolsLibrary.h"
#include "ValueConversion.h"

#include <QtTest>

#include <set>

class TestToolsLibrary : public QObject {
    Q_OBJECT
private slots:
    void textOf_data();
    void textOf();
    void longOf();
    void isNumeric_data();
    void isNumeric();
    void padText_data();
    void padText();
    void recordNumbersAreDistinct();
    void recordNumbersAcrossWorkstations();
    void exportNumbersPerCompany();
    void settingsAndRegistry();
    void settingTextsComeBackAsWritten_data();
    void settingTextsComeBackAsWritten();
    void sqlDateOf();
};

void TestToolsLibrary::textOf_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("null") << QVariant() << QString();
    QTest::newRow("typed null") << QVariant(QMetaType::fromType<QString>()) << QString();
    QTest::newRow("blanks trimmed") << QVariant(QStringLiteral("  ab c  ")) << QStringLiteral("ab c");
    QTest::newRow("number") << QVariant(42) << QStringLiteral("42");
    QTest::newRow("date") << QVariant(QDate(2004, 5, 1)) << QStringLiteral("01.05.2004");
}

void TestToolsLibrary::textOf()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QCOMPARE(ToolsLibrary().TextOf(value), text);
}

void TestToolsLibrary::longOf()
{
    ToolsLibrary tools;
    QCOMPARE(tools.LongOf(QVariant()), 0);
    // Halves go to the even neighbour: 12.5 becomes 12, while 13.5 becomes 14.
    QCOMPARE(tools.LongOf(QVariant(12.5)), 12);
    QCOMPARE(tools.LongOf(QVariant(13.5)), 14);
    QCOMPARE(tools.LongOf(QVariant(QStringLiteral("1500"))), 1500);
    QCOMPARE(tools.LongOf(QVariant(qlonglong(-7))), -7);
    QVERIFY_THROWS_EXCEPTION(ComponentError, tools.LongOf(QVariant(qlonglong(1) << 40)));
}

void TestToolsLibrary::isNumeric_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("numeric");
    QTest::newRow("null") << QVariant() << false;
    QTest::newRow("empty") << QVariant(QString()) << false;
    QTest::newRow("blanks") << QVariant(QStringLiteral("  ")) << false;
    QTest::newRow("digits with blanks") << QVariant(QStringLiteral(" 12 ")) << true;
    QTest::newRow("plain decimal") << QVariant(QStringLiteral("1.5")) << true;
    QTest::newRow("German decimal") << QVariant(QStringLiteral("1,5")) << true;
    QTest::newRow("exponent") << QVariant(QStringLiteral("1e5")) << true;
    QTest::newRow("negative") << QVariant(QStringLiteral("-1")) << true;
    QTest::newRow("word") << QVariant(QStringLiteral("viele")) << false;
    for (const char* word : {"inf", "-inf", "+INF", "nan", "NaN", "Infinity", "\u221E"})
        QTest::addRow("text %s", word) << QVariant(QString::fromUtf8(word)) << false;
    QTest::newRow("whole number") << QVariant(7) << true;
    QTest::newRow("infinite double") << QVariant(std::numeric_limits<double>::infinity()) << false;
    QTest::newRow("not a number double") << QVariant(std::numeric_limits<double>::quiet_NaN()) << false;
}

// Only a finite number is numeric, in plain or the user's notation.
void TestToolsLibrary::isNumeric()
{
    QFETCH(QVariant, value);
    QFETCH(bool, numeric);
    // The comma of "1,5" is a decimal sign under the German locale. The default goes back to C
    // after the comparison because the whole process shares it.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(ValueConversion::isNumeric(value), numeric);
    QLocale::setDefault(QLocale::c());
}

void TestToolsLibrary::padText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("side");
    QTest::addColumn<QString>("result");
    // The side names where the fill goes: "L" with width 8 puts 8 - 3 = 5 zeros in front of "123",
    // "R" with width 5 puts two behind it.
    QTest::newRow("left") << "123" << 8 << "L" << "00000123";
    QTest::newRow("right") << "123" << 5 << "R" << "12300";
    QTest::newRow("exact") << "12345678" << 8 << "L" << "12345678";
    QTest::newRow("longer unchanged") << "123456789" << 8 << "L" << "123456789";
    QTest::newRow("empty") << "" << 2 << "L" << "00";
}

void TestToolsLibrary::padText()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, side);
    QFETCH(QString, result);
    QCOMPARE(ToolsLibrary().PadText(text, static_cast<qint16>(width), QStringLiteral("0"), side), result);
}

void TestToolsLibrary::recordNumbersAreDistinct()
{
    TestEnvironment env;
    ToolsLibrary tools;
    HostDatabase* db = &env.db();
    env.db().Execute(QStringLiteral("INSERT INTO IntrastatDetail (RecordID) VALUES (41)"));
    std::set<qint32> seen;
    // Nothing is inserted under the numbers returned, so taking the highest RecordID plus one
    // would give 42 fifty times. The calls must remember what has been handed out.
    for (int i = 0; i < 50; ++i) {
        const qint32 id = tools.NewRecordID(db, QStringLiteral("IntrastatDetail"), QString(), QString(), 0);
        QVERIFY(id > 41);
        QVERIFY(seen.insert(id).second);
    }
    QCOMPARE(db, &env.db());
    // Inside a caller's transaction the number is taken within it.
    env.db().BeginTrans();
    const qint32 inner = tools.NewRecordID(db, QStringLiteral("IntrastatDetail"), QString(), QString(), 0);
    // Rolled back before the check, since a failing QVERIFY returns at once and would leave the
    // transaction open.
    env.db().Rollback();
    QVERIFY(!seen.count(inner));
    QVERIFY_THROWS_EXCEPTION(ComponentError, tools.NewRecordID(db, QStringLiteral("x; DROP TABLE y"), {}, {}, 0));
}

void TestToolsLibrary::recordNumbersAcrossWorkstations()
{
    TestEnvironment env;
    // A second connection to the same file stands for another workstation.
    HostDatabase other(env.db().Location());
    HostDatabase* first = &env.db();
    HostDatabase* second = &other;
    ToolsLibrary tools;
    std::set<qint32> seen;
    // The connections take turns and share one set, so the 40 numbers must differ from each other.
    // A count kept separately for either connection would repeat itself in the first round.
    for (int i = 0; i < 20; ++i) {
        QVERIFY(seen.insert(tools.NewRecordID(first, QStringLiteral("IntrastatSova"), {}, {}, 0)).second);
        QVERIFY(seen.insert(tools.NewRecordID(second, QStringLiteral("IntrastatSova"), {}, {}, 0)).second);
    }
}

void TestToolsLibrary::exportNumbersPerCompany()
{
    TestEnvironment env;
    ToolsLibrary tools;
    HostDatabase* db = &env.db();
    // Company 1 has the numbers -1 and 3, company 2 has 9, and company 3 has none.
    env.db().Execute(QStringLiteral("INSERT INTO IntrastatExports (RecordID, InSeExportID, InSeCompanyID) VALUES "
                                    "(1, -1, 1), (2, 3, 1), (3, 9, 2)"));
    // The condition limits the count to company 1: its highest number 3 leads to 4, and the 9 of
    // company 2 plays no part.
    QCOMPARE(tools.NewRecordID(db, QStringLiteral("IntrastatExports"), QStringLiteral("InSeExportID"),
                               QStringLiteral("InSeCompanyID=1"), 0),
             4);
    // No row was added for 4, yet the next call gives 5, so a number counts as taken once handed
    // out.
    QCOMPARE(tools.NewRecordID(db, QStringLiteral("IntrastatExports"), QStringLiteral("InSeExportID"),
                               QStringLiteral("InSeCompanyID=1"), 0),
             5);
    // A company without exports starts at 1.
    QCOMPARE(tools.NewRecordID(db, QStringLiteral("IntrastatExports"), QStringLiteral("InSeExportID"),
                               QStringLiteral("InSeCompanyID=3"), 0),
             1);
    QVERIFY_THROWS_EXCEPTION(ComponentError,
                             tools.NewRecordID(db, QStringLiteral("IntrastatExports"), QStringLiteral("InSeExportID"),
                                               QStringLiteral("1=1 OR x"), 0));
}

void TestToolsLibrary::settingsAndRegistry()
{
    TestEnvironment env;
    ToolsLibrary tools(env.registry);
    HostDatabase* db = &env.db();
    QString value = QStringLiteral("preset");
    // Without a stored setting the variable keeps what the caller put in, so the preset acts as
    // the default value.
    tools.ReadDbSetting(db, 1, 2, 3, 9138, 0, value);
    QCOMPARE(value, QStringLiteral("preset"));
    tools.WriteDbSetting(db, 1, QStringLiteral("Tester"), 2, 3, 9138, 0, QStringLiteral("a;b"));
    tools.WriteDbSetting(db, 1, QStringLiteral("Tester"), 2, 3, 9138, 0, QStringLiteral("a;c"));
    tools.ReadDbSetting(db, 1, 2, 3, 9138, 0, value);
    QCOMPARE(value, QStringLiteral("a;c"));
    // Filled again because it now holds "a;c"; the read below differs in its first number, finds
    // nothing and must leave it alone.
    value = QStringLiteral("preset");
    tools.ReadDbSetting(db, 2, 2, 3, 9138, 0, value);
    QCOMPARE(value, QStringLiteral("preset"));

    // Unlike a database setting, a missing registry entry empties the variable. The "x" is there
    // to show that the call really wrote to it.
    QString path = QStringLiteral("x");
    tools.RegReadString(1, QStringLiteral("Software\\ZUB\\Vemo\\Intrastat"), QStringLiteral("PathMldg"), path, 1);
    QCOMPARE(path, QString());
    tools.RegWriteString(1, QStringLiteral("Software\\ZUB\\Vemo\\Intrastat"), QStringLiteral("PathMldg"),
                         QStringLiteral("/tmp/out"), 1);
    tools.RegReadString(1, QStringLiteral("Software\\ZUB\\Vemo\\Intrastat"), QStringLiteral("PathMldg"), path, 1);
    QCOMPARE(path, QStringLiteral("/tmp/out"));
}

void TestToolsLibrary::settingTextsComeBackAsWritten_data()
{
    QTest::addColumn<QString>("text");
    // The settings page stores a ";" inside a box as the NUL character.
    QTest::newRow("NUL characters") << QStringLiteral("www") + QChar(0) + QStringLiteral("a") + QChar(0)
                                           + QStringLiteral(";;87032110");
    QTest::newRow("umlauts and line breaks") << QStringLiteral("Bundesländer\r\nÖl;ß");
    // An empty text is a stored value too: it must replace the "preset" of the reader, where a
    // missing setting would leave it.
    QTest::newRow("empty") << QStringLiteral("");
}

// What is written comes back character for character, on either engine, also after a second write.
void TestToolsLibrary::settingTextsComeBackAsWritten()
{
    QFETCH(QString, text);
    TestEnvironment env;
    ToolsLibrary tools(env.registry);
    HostDatabase* db = &env.db();
    // The first pass creates the setting, the second meets one that already exists; both ways must
    // keep the text.
    for (int write = 0; write < 2; ++write) {
        QVERIFY(tools.WriteDbSetting(db, 1, QStringLiteral("Tester"), 0, 0, 9138, 0, text));
        QString value = QStringLiteral("preset");
        QVERIFY(tools.ReadDbSetting(db, 1, 0, 0, 9138, 0, value));
        QCOMPARE(value, text);
    }
}

void TestToolsLibrary::sqlDateOf()
{
    ToolsLibrary tools;
    // Read day first, so this is 1 May, and returned with its quotes, ready to stand in an SQL
    // statement.
    QCOMPARE(tools.SqlDateOf(QStringLiteral("01.05.2004")), QStringLiteral("'2004-05-01'"));
    QVERIFY_THROWS_EXCEPTION(ComponentError, tools.SqlDateOf(QStringLiteral("gestern")));
}

QTEST_GUILESS_MAIN(TestToolsLibrary)
#include "tst_ToolsLibrary.moc"
