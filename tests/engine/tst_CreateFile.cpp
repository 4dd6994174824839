/*
 * Drives cIntraStat::CreateFile against a test database and checks what it returns, writes, shows
 * and leaves behind. Each test starts with a new TestEnvironment and engine from init, inserts
 * rows through EngineFixture and passes -1 for a new export or an existing number to write that
 * export again. The tests then compare the two output texts, the export numbers on the lines, the
 * messages and the error reports. For failures they also compare a dump of the tables from before
 * and after the call, which shows that nothing was kept.
 */
#include "ComponentError.h"
#include "EngineFixture.h"
#include "GoldenFile.h"
#include "Global.h"
#include "HostDatabase.h"
#include "IMessageBox.h"
#include "IMouseCursor.h"
#include "SingleByteText.h"
#include "TestDatabase.h"
#include "TestEnvironment.h"
#include "cIntraStat.h"
#include "colMldg.h"

#include <QtTest>

using namespace EngineFixture;

namespace {
// The period that create uses by default. The fixture's standard line is dated 15 June 2004 and so
// falls inside it.
const QDate kJune1(2004, 6, 1);
const QDate kJune30(2004, 6, 30);
// init enters this number in the catalogue with a unit, so a line using it needs a usable
// quantity. The standard number 87032319 has the unit code 00 and needs none.
const QString kNumberNeedingQuantity = QStringLiteral("87032390");

// Everything the export reads, as comparable text.
QString tablesDump(TestEnvironment& env)
{
    // Taken before and after a call, two equal dumps show that neither the lines nor the export
    // rows were changed.
    return env.dump({QStringLiteral("IntrastatDetail"), QStringLiteral("IntrastatExports")});
}

// The result is -1 while the line is open, otherwise the number of the export that holds it.
qint32 exportOf(TestEnvironment& env, qint32 line)
{
    return env.scalar(QStringLiteral("SELECT InSDExportID FROM IntrastatDetail WHERE RecordID=?"), {line}).toInt();
}

// Rows numbered 0 or below are left out, so a table without a real export counts as 0.
int exportRows(TestEnvironment& env)
{
    return env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatExports WHERE InSeExportID>0")).toInt();
}

// Another program sets a column of the line in the moment the export takes it.
void changeWhenExported(TestEnvironment& env, qint32 line, const QString& column, const QString& value)
{
    // SQLite triggers cannot assign to NEW, so here a second UPDATE follows the first. It sets
    // another column than InSDExportID and therefore does not fire the trigger again. The value is
    // an SQL expression and goes into the statement unquoted.
    if (!TestDatabase::onServer()) {
        env.db().Execute(QStringLiteral("CREATE TRIGGER changeWhenExported AFTER UPDATE OF InSDExportID ON "
                                        "IntrastatDetail WHEN NEW.RecordID=%1 BEGIN UPDATE IntrastatDetail SET "
                                        "%2=%3 WHERE RecordID=NEW.RecordID; END")
                             .arg(line)
                             .arg(column, value));
        return;
    }
    // In PostgreSQL a BEFORE trigger can alter the row on its way into the table, so no second
    // UPDATE is needed.
    QString body = QStringLiteral("BEGIN NEW.%1 := %2; RETURN NEW; END").arg(column, value);
    // The function body stands inside a quoted SQL string, so each quote in it is doubled: 'F'
    // becomes ''F''. The function has to exist before the trigger that names it.
    env.db().Execute(QStringLiteral("CREATE FUNCTION changeWhenExported() RETURNS trigger LANGUAGE plpgsql AS '%1'")
                         .arg(body.replace(QLatin1Char('\''), QStringLiteral("''"))));
    env.db().Execute(QStringLiteral("CREATE TRIGGER changeWhenExported BEFORE UPDATE OF InSDExportID ON "
                                    "IntrastatDetail FOR EACH ROW WHEN (NEW.RecordID=%1) EXECUTE FUNCTION "
                                    "changeWhenExported()")
                         .arg(line));
}
}

// Qt Test runs init before and cleanup after every test function and every data row, so no rows,
// messages or reports carry over from one case to the next.
class TestCreateFile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void exportsEligibleLinesOfThePeriod();
    void eligibility_data();
    void eligibility();
    void periodBoundsIncluded();
    void allLinesFailing();
    void reExportWritesNothing();
    void reExportOfAnExportGoneElsewhere();
    void reExportKeepsItsBytesWhereverRowsAreStored();
    void errorWhileStoringLeavesNothing_data();
    void errorWhileStoringLeavesNothing();
    void argumentsChecked_data();
    void argumentsChecked();
    void overflowingSumIsReported();
    void lineThatCannotBeLoadedMakesNoFile_data();
    void lineThatCannotBeLoadedMakesNoFile();
    void lineThatCannotBeReadIsReportedAfterTheLock();
    void linesWithUnwritableTextsStayOpen();
    void lineThatCannotBeWrittenMakesNoFile_data();
    void lineThatCannotBeWrittenMakesNoFile();

private:
    qint32 create(QString& arrivals, QString& dispatches, const QDate& from = kJune1, const QDate& to = kJune30);

    // Declared before the engine, so that it is destroyed after it if cleanup has not already
    // released both.
    std::unique_ptr<TestEnvironment> m_env;
    std::shared_ptr<cIntraStat> m_engine;
};

void TestCreateFile::init()
{
    // The environment comes first because the catalogue rows need its database. Both rows are in
    // place before the engine is initialised, so whatever Init loads can already include them.
    m_env = std::make_unique<TestEnvironment>();
    insertSova(*m_env, QStringLiteral("87032319"), QStringLiteral("Pkw, neu"));
    // The unit text is the 2-digit code 10 followed by the unit's name, which makes a quantity
    // necessary for this number.
    insertSova(*m_env, kNumberNeedingQuantity, QStringLiteral("Pkw, gebraucht"), QStringLiteral("10Stück"));
    // newEngine hands back an engine that is not initialised, so Init has to follow before a test
    // uses it.
    m_engine = newEngine();
    m_engine->Init();
}

void TestCreateFile::cleanup()
{
    // The engine is released while the environment it worked with still exists.
    m_engine.reset();
    m_env.reset();
}

// Asks for a new export with fixed sender details that pass the argument checks, so a result of 0
// comes from the lines or the database and not from the arguments.
qint32 TestCreateFile::create(QString& arrivals, QString& dispatches, const QDate& from, const QDate& to)
{
    return m_engine->CreateFile(-1, arrivals, dispatches, QStringLiteral("1234567890"), QStringLiteral("7"),
                                QStringLiteral("9"), from, to);
}

void TestCreateFile::exportsEligibleLinesOfThePeriod()
{
    TestEnvironment& env = *m_env;
    // Dated on the first day of the period passed below, 10 June, so this line also tests the
    // lower bound. The lines b and d have no means of transport and must stay open.
    const qint32 a = insertLine(env, {.date = QDate(2004, 6, 10)});
    const qint32 b = insertLine(env, {.date = QDate(2004, 6, 11), .transport = 0});
    const qint32 c = insertLine(env, {.type = 2, .country = QStringLiteral("IT")});
    const qint32 d = insertLine(env, {.type = 2, .transport = 0});
    const qint32 e = insertLine(env, {.type = 2, .region = QStringLiteral("10")});
    const qint32 otherCompany = insertLine(env, {.company = 2});

    QString arrivals;
    QString dispatches;
    // Emptied so that the first change recorded afterwards is the one CreateFile makes.
    env.cursor.changes.clear();
    QCOMPARE(m_engine->CreateFile(-1, arrivals, dispatches, QStringLiteral("1234567890"), QStringLiteral("7"),
                                  QStringLiteral("9"), QDate(2004, 6, 10), kJune30),
             1);
    QVERIFY(env.errors.reports.isEmpty());
    QVERIFY(env.messages.shown.isEmpty());
    QCOMPARE(exportOf(env, a), 1);
    QCOMPARE(exportOf(env, b), -1);
    QCOMPARE(exportOf(env, c), 1);
    QCOMPARE(exportOf(env, d), -1);
    QCOMPARE(exportOf(env, e), 1);
    QCOMPARE(exportOf(env, otherCompany), -1);
    // The count has no filter on the number, unlike exportRows, so it also takes in a row that
    // does not come from this export.
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatExports")).toInt(), 2);

    auto rs = env.db().OpenRecordset(QStringLiteral("SELECT * FROM IntrastatExports WHERE InSeExportID=1"), 4);
    QCOMPARE(rs->Fields(QStringLiteral("InSeCompanyID")).Value().toInt(), 1);
    QCOMPARE(rs->Fields(QStringLiteral("InSeDate")).Value().toDate(), QDate::currentDate());
    // The export row holds the first day of the month, although the period asked for starts on 10
    // June.
    QCOMPARE(rs->Fields(QStringLiteral("InSeMonthYear")).Value().toDate(), kJune1);
    QCOMPARE(rs->Fields(QStringLiteral("CreateBy")).Value().toString(), QStringLiteral("Tester"));
    QVERIFY(rs->Fields(QStringLiteral("InSeNote")).Value().isNull());
    // Setting the export number leaves the audit columns alone.
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatDetail WHERE ChangeBy IS NULL AND "
                                       "CreateDate='2004-06-01 08:00:00'"))
                 .toInt(),
             6);

    // The engine's collections are already up to date after the call: a is done, c and e are done,
    // b and d are open. The line of company 2 appears in none of them.
    QCOMPARE(m_engine->colMldgDoneEK()->Count(), 1);
    QCOMPARE(m_engine->colMldgDoneVK()->Count(), 2);
    QCOMPARE(m_engine->colMldgOpenEK()->Count(), 1);
    QCOMPARE(m_engine->colMldgOpenVK()->Count(), 1);
    // One record has 128 characters and no line break at its end. Two records take 128 + 2 + 128 =
    // 258 characters, with CR LF between them.
    QCOMPARE(arrivals.size(), 128);
    QCOMPARE(dispatches.size(), 2 * 128 + 2);
    QCOMPARE(dispatches.mid(3, 10), QStringLiteral("0600001001"));
    // The second record starts at 128 + 2 = 130. The sales c and e differ in country and region,
    // so they are not merged, and the last digits compared go from 001 to 002.
    QCOMPARE(dispatches.mid(130 + 3, 10), QStringLiteral("0600001002"));
    QCOMPARE(env.cursor.changes.first(), MousePointer::Hourglass);
    QCOMPARE(env.cursor.pointer(), MousePointer::Default);

    // The next export of the company gets the next number.
    insertLine(env, {});
    QCOMPARE(create(arrivals, dispatches), 2);
}

void TestCreateFile::eligibility_data()
{
    using Edit = void (*)(Line&);
    // The edit function travels through the test table as void*, a type Qt's meta-type system
    // already knows. Lambdas without captures convert to the plain function pointer this needs.
    QTest::addColumn<void*>("edit");
    QTest::addColumn<bool>("exported");
    // Each row changes the complete standard line in one respect, so a different outcome can be
    // put down to that change.
    auto row = [](const char* name, Edit edit, bool exported) {
        QTest::newRow(name) << reinterpret_cast<void*>(edit) << exported;
    };
    row("complete", [](Line&) {}, true);
    row("no country", [](Line& l) { l.country = QString(); }, false);
    row("no number", [](Line& l) { l.sova = QString(); }, false);
    row("number not in catalogue", [](Line& l) { l.sova = QStringLiteral("99999999"); }, false);
    row("no region", [](Line& l) { l.region = QString(); }, false);
    row("no nature of transaction", [](Line& l) { l.transType = 0; }, false);
    row("no procedure code", [](Line& l) { l.procedure = QString(); }, false);
    row("quantity needed, empty", [](Line& l) {
        l.sova = kNumberNeedingQuantity;
        l.amount = QString();
    }, false);
    row("quantity needed, not a number", [](Line& l) {
        l.sova = kNumberNeedingQuantity;
        l.amount = QStringLiteral("viele");
    }, false);
    // Words the number reading knows that stand for no quantity.
    row("quantity needed, inf", [](Line& l) {
        l.sova = kNumberNeedingQuantity;
        l.amount = QStringLiteral("inf");
    }, false);
    row("quantity needed, -inf", [](Line& l) {
        l.sova = kNumberNeedingQuantity;
        l.amount = QStringLiteral("-inf");
    }, false);
    row("quantity needed, NaN", [](Line& l) {
        l.sova = kNumberNeedingQuantity;
        l.amount = QStringLiteral("NaN");
    }, false);
    row("quantity needed, Infinity", [](Line& l) {
        l.sova = kNumberNeedingQuantity;
        l.amount = QStringLiteral("Infinity");
    }, false);
    row("quantity needed, given", [](Line& l) {
        l.sova = kNumberNeedingQuantity;
        l.amount = QStringLiteral("2");
    }, true);
    // The standard number has the unit code 00, so an empty quantity does not hold the line back.
    row("quantity not needed, empty", [](Line& l) { l.amount = QString(); }, true);
    row("no statistical value", [](Line& l) { l.statistic = 0; }, false);
    // Texts another program stored that a record would take as they stand.
    row("CR LF in the country", [](Line& l) { l.country = QStringLiteral("F\r\nR"); }, false);
    row("tab in the region", [](Line& l) { l.region = QStringLiteral("0\t9"); }, false);
    // The NUL is appended as a QChar, because inside a literal it would be easy to lose or
    // misread.
    row("NUL in the region", [](Line& l) { l.region = QStringLiteral("09") + QChar(0); }, false);
    row("line feed in the procedure code", [](Line& l) { l.procedure = QStringLiteral("10\n000"); }, false);
    row("C1 control in the quantity", [](Line& l) { l.amount = QStringLiteral("1\u0085"); }, false);
    // U+0142 has no place in Windows-1252, the code page of the files, while U+00E9 in the
    // procedure code below has one and is accepted.
    row("quantity outside the code page", [](Line& l) { l.amount = QStringLiteral("1\u0142"); }, false);
    row("country outside the code page", [](Line& l) { l.country = QStringLiteral("P\u0141"); }, false);
    row("procedure code beyond ASCII", [](Line& l) { l.procedure = QStringLiteral("1000\u00E9"); }, true);
    // Neither file takes a line that is neither a purchase nor a sale.
    row("type 3", [](Line& l) { l.type = 3; }, false);
    row("type 0", [](Line& l) { l.type = 0; }, false);
    // Both values are 0 at once, and the line must still be exported.
    row("mass and invoice not tested", [](Line& l) {
        l.weight = 0;
        l.invoice = 0;
    }, true);
}

void TestCreateFile::eligibility()
{
    QFETCH(void*, edit);
    QFETCH(bool, exported);
    Line line;
    // Cast back to exactly the type it was stored from, which is what makes calling through the
    // pointer valid.
    reinterpret_cast<void (*)(Line&)>(edit)(line);
    if (line.region.contains(QChar(0)) && TestDatabase::onServer())
        QSKIP("the server's text columns hold no NUL");
    const qint32 candidate = insertLine(*m_env, line);
    // A complete second line gives the export something to hold in every case. CreateFile
    // therefore returns 1 even when the candidate is refused, and the candidate's own export
    // number decides the test.
    insertLine(*m_env, {});
    QString arrivals;
    QString dispatches;
    QCOMPARE(create(arrivals, dispatches), 1);
    QCOMPARE(exportOf(*m_env, candidate), exported ? 1 : -1);
    // Lines that agree in their key fields share one record. An accepted candidate with number
    // 87032390 or another procedure code makes a second record and so one CR LF. One with only an
    // empty quantity, or with mass and invoice of 0, joins the standard line's record and adds no
    // break.
    const bool ownRecord = exported && (line.sova != QStringLiteral("87032319") || line.procedure != Line{}.procedure);
    QCOMPARE(arrivals.count(QStringLiteral("\r\n")), ownRecord ? 1 : 0);
    for (const QString& record : arrivals.split(QStringLiteral("\r\n"))) {
        // A line break that slipped in from a field would split a record here and show up as a
        // wrong length.
        QCOMPARE(record.size(), 128);
        QVERIFY(SingleByteText::isPrintable(record));
    }
}

void TestCreateFile::periodBoundsIncluded()
{
    TestEnvironment& env = *m_env;
    // The four dates lie one day before, on, on and one day after the bounds, so an exclusive
    // comparison at either end would fail the test.
    const qint32 before = insertLine(env, {.date = QDate(2004, 5, 31)});
    const qint32 first = insertLine(env, {.date = kJune1});
    const qint32 last = insertLine(env, {.date = kJune30});
    const qint32 after = insertLine(env, {.date = QDate(2004, 7, 1)});
    QString arrivals;
    QString dispatches;
    QCOMPARE(create(arrivals, dispatches), 1);
    QCOMPARE(exportOf(env, before), -1);
    QCOMPARE(exportOf(env, first), 1);
    QCOMPARE(exportOf(env, last), 1);
    QCOMPARE(exportOf(env, after), -1);
    // All four lines are purchases, so the text for sales must come back empty.
    QCOMPARE(dispatches, QString());
}

void TestCreateFile::allLinesFailing()
{
    TestEnvironment& env = *m_env;
    // Each of the three lines fails for another reason: no means of transport, a number missing
    // from the catalogue, and a type that is neither purchase nor sale.
    insertLine(env, {.transport = 0});
    insertLine(env, {.type = 2, .sova = QStringLiteral("99999999")});
    insertLine(env, {.type = 3});
    const QString before = tablesDump(env);
    QString arrivals = QStringLiteral("alt");
    QString dispatches = QStringLiteral("alt");
    QCOMPARE(create(arrivals, dispatches), 0);
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].text,
             QStringLiteral("Es wurden keine exportierbaren Meldedaten im angegebenen Zeitraum gefunden!"));
    QCOMPARE(env.messages.shown[0].style, MsgBox::Information);
    QCOMPARE(env.messages.shown[0].title, QStringLiteral("Nicht möglich!"));
    // No export row may remain from the attempt, and no line may have been marked.
    QCOMPARE(tablesDump(env), before);
    QCOMPARE(env.cursor.pointer(), MousePointer::Default);
    QVERIFY(!env.db().InTransaction());
    QVERIFY(env.errors.reports.isEmpty());
}

void TestCreateFile::reExportWritesNothing()
{
    TestEnvironment& env = *m_env;
    // Export 1 belongs to May while its lines are dated June, so the period in the files has to
    // come from the export row and not from the lines.
    insertExport(env, 1, QDate(2004, 5, 1));
    insertExport(env, 2, QDate(2004, 6, 1));
    // The first and third line are alike and can share a record, while region 10 needs its own.
    // The two sales to AT below differ only in mass, 900 and 1100.
    for (const auto& region : {"09", "10", "09"})
        insertLine(env, {.exportId = 1, .region = QString::fromLatin1(region)});
    insertLine(env, {.exportId = 1, .procedure = QStringLiteral("40000")});
    insertLine(env, {.exportId = 1, .type = 2, .country = QStringLiteral("AT"), .weight = 900});
    insertLine(env, {.exportId = 1, .type = 2, .country = QStringLiteral("AT"), .weight = 1100});
    insertLine(env, {.exportId = 1, .type = 2, .country = QStringLiteral("NL")});
    // This line of export 2 and the open one after it must not find their way into the files of
    // export 1.
    insertLine(env, {.exportId = 2});
    insertLine(env, {});
    // The rows were added after Init, so the engine has to load them before the call.
    m_engine->Refresh();
    const QString before = tablesDump(env);

    QString arrivals;
    QString dispatches;
    QCOMPARE(m_engine->CreateFile(1, arrivals, dispatches, QStringLiteral("1234567890"), QStringLiteral("7"),
                                  QStringLiteral("9")),
             1);
    QCOMPARE(tablesDump(env), before);
    QCOMPARE(m_engine->colMldgDoneEK()->Count(), 4);
    QCOMPARE(m_engine->colMldgDoneVK()->Count(), 3);
    // The done collections now show export 1, the one written again, although export 2 is newer.
    QCOMPARE(m_engine->colMldgDoneEK()->Item(1)->ID(), 1);
    QString difference;
    QVERIFY2(GoldenFile::matches(QStringLiteral("export_arrivals.asc"), arrivals, &difference),
             qPrintable(difference));
    QVERIFY2(GoldenFile::matches(QStringLiteral("export_dispatches.asc"), dispatches, &difference),
             qPrintable(difference));

    // Without its own row the export takes the period from the start date.
    env.db().Execute(QStringLiteral("DELETE FROM IntrastatExports WHERE InSeExportID=1"));
    // With the export row gone, 20 March 2004 supplies the period: "03" at position 2 and "0304",
    // month and year, at position 116.
    QCOMPARE(m_engine->CreateFile(1, arrivals, dispatches, QStringLiteral("1234567890"), QStringLiteral("7"),
                                  QStringLiteral("9"), QDate(2004, 3, 20)),
             1);
    QCOMPARE(arrivals.mid(2, 2), QStringLiteral("03"));
    QCOMPARE(arrivals.mid(116, 4), QStringLiteral("0304"));
    QVERIFY(env.errors.reports.isEmpty());
}

// Undone on another workstation (its lines exported again as export 2) while
// this one still showed it, without a period date to fall back on.
void TestCreateFile::reExportOfAnExportGoneElsewhere()
{
    TestEnvironment& env = *m_env;
    insertExport(env, 1, kJune1);
    const qint32 line = insertLine(env, {.exportId = 1});
    // Loads export 1 into the engine before the other connection removes it, which creates the
    // outdated view this test needs.
    m_engine->Refresh();
    {
        // A second connection to the same database plays the other workstation. The block closes
        // it before the engine is called.
        HostDatabase other(env.location());
        other.Execute(QStringLiteral("DELETE FROM IntrastatExports WHERE InSeExportID=1"));
        other.Execute(QStringLiteral("UPDATE IntrastatDetail SET InSDExportID=2"));
    }
    insertExport(env, 2, kJune1);
    const QString before = tablesDump(env);
    QList<bool> lockHeld;
    // Notes for each message whether a transaction was open. The single false expected below also
    // shows that just one message appeared.
    env.messages.whenShown = [&] { lockHeld << env.db().InTransaction(); };
    QString arrivals = QStringLiteral("alt");
    QString dispatches = QStringLiteral("alt");

    QCOMPARE(m_engine->CreateFile(1, arrivals, dispatches, QStringLiteral("1234567890"), QStringLiteral("7"),
                                  QStringLiteral("9")),
             0);
    QVERIFY(m_engine->ChangedElsewhere());
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].text,
             QStringLiteral("Der Datensatz wurde inzwischen an einem anderen Arbeitsplatz geändert und kann nicht "
                            "erneut exportiert werden. Die Daten werden neu geladen."));
    QCOMPARE(env.messages.shown[0].style, MsgBox::Exclamation | MsgBox::OKOnly);
    QCOMPARE(lockHeld, QList<bool>{false});
    QVERIFY(env.errors.reports.isEmpty());
    // The caller's texts keep their old content when the export is refused.
    QCOMPARE(arrivals, QStringLiteral("alt"));
    QCOMPARE(tablesDump(env), before);
    QVERIFY(!env.db().InTransaction());
    QCOMPARE(env.cursor.pointer(), MousePointer::Default);
    // Reloaded: the newest export is the one that holds the line now.
    QCOMPARE(m_engine->colMldgDoneEK()->Count(), 1);
    QCOMPARE(m_engine->colMldgDoneEK()->Item(1)->RecID(), line);
    QCOMPARE(m_engine->colMldgDoneEK()->Item(1)->ID(), 2);

    QCOMPARE(m_engine->CreateFile(2, arrivals, dispatches, QStringLiteral("1234567890"), QStringLiteral("7"),
                                  QStringLiteral("9")),
             2);
    // The flag from the refused call is cleared again by a call that succeeds.
    QVERIFY(!m_engine->ChangedElsewhere());
    QCOMPARE(env.messages.shown.size(), 1);
}

// The file follows the record numbers of the lines, not where the database keeps their rows.
void TestCreateFile::reExportKeepsItsBytesWhereverRowsAreStored()
{
    TestEnvironment& env = *m_env;
    insertExport(env, 1, QDate(2004, 6, 1));
    // The three lines differ only in mass, so any dependence on reading order could show where
    // their values are combined.
    for (const qint32 weight : {900, 1100, 1300})
        insertLine(env, {.exportId = 1, .weight = weight});
    insertLine(env, {.exportId = 1, .country = QStringLiteral("AT")});
    insertLine(env, {.exportId = 1, .type = 2, .country = QStringLiteral("AT"), .weight = 700});
    insertLine(env, {.exportId = 1, .type = 2, .country = QStringLiteral("NL")});
    QString arrivals;
    QString dispatches;
    QCOMPARE(m_engine->CreateFile(1, arrivals, dispatches, QStringLiteral("1234567890"), QStringLiteral("7"),
                                  QStringLiteral("9")),
             1);

    // The rows written anew in the opposite order, as a server may keep them after rewriting the table.
    HostDatabase& db = env.db();
    db.Execute(QStringLiteral("CREATE TABLE DetailCopy AS SELECT * FROM IntrastatDetail"));
    db.Execute(QStringLiteral("DELETE FROM IntrastatDetail"));
    // The record numbers stay as they were and only the order of insertion is reversed. The second
    // call must still give identical texts.
    db.Execute(QStringLiteral("INSERT INTO IntrastatDetail SELECT * FROM DetailCopy ORDER BY RecordID DESC"));
    QString arrivalsAgain;
    QString dispatchesAgain;
    QCOMPARE(m_engine->CreateFile(1, arrivalsAgain, dispatchesAgain, QStringLiteral("1234567890"),
                                  QStringLiteral("7"), QStringLiteral("9")),
             1);
    QCOMPARE(arrivalsAgain, arrivals);
    QCOMPARE(dispatchesAgain, dispatches);
    QVERIFY(env.errors.reports.isEmpty());
}

void TestCreateFile::errorWhileStoringLeavesNothing_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("condition");
    QTest::newRow("export row") << "INSERT" << "IntrastatExports" << "NEW.InSeExportID > 0";
    // The sale stands between two purchases, so the refusal can strike after another line has been
    // marked. The marks and the new export row then have to be rolled back together.
    QTest::newRow("second line") << "UPDATE OF InSDExportID" << "IntrastatDetail" << "NEW.InSDType = 2";
}

void TestCreateFile::errorWhileStoringLeavesNothing()
{
    QFETCH(QString, event);
    QFETCH(QString, table);
    QFETCH(QString, condition);
    TestEnvironment& env = *m_env;
    insertLine(env, {});
    insertLine(env, {.type = 2});
    insertLine(env, {});
    // The database itself refuses the statement, so the error arises inside CreateFile's own
    // storing steps. The dump is taken afterwards, as the state to return to.
    TestDatabase::refuse(env.db(), event, table, condition);
    const QString before = tablesDump(env);
    QString arrivals;
    QString dispatches;
    QCOMPARE(create(arrivals, dispatches), 0);
    // The database error is reported once, under the engine's name, and the call returns 0 instead
    // of throwing.
    QCOMPARE(env.errors.reports.size(), 1);
    QCOMPARE(env.errors.reports[0].MODULNAME, QStringLiteral("cIntraStat"));
    QCOMPARE(env.errors.reports[0].ProcedurName, QStringLiteral("CreateFile"));
    QCOMPARE(tablesDump(env), before);
    QCOMPARE(exportRows(env), 0);
    QVERIFY(!env.db().InTransaction());
    QCOMPARE(env.cursor.pointer(), MousePointer::Default);
}

void TestCreateFile::argumentsChecked_data()
{
    QTest::addColumn<QString>("taxNumber");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("region");
    QTest::addColumn<QString>("message");
    const QString badSuffix = QStringLiteral("Der Zusatz darf nur aus höchstens 3 Ziffern bestehen!");
    QTest::newRow("no tax number") << "" << "" << "09" << "Ohne die Steuernummer kann kein Export durchgeführt werden!";
    // Twelve characters are one more than the limit of 11, and the accepted rows below use exactly
    // 11.
    QTest::newRow("tax number of 12") << "123456789012" << "" << "09"
                                      << "Die Steuernummer darf maximal 11 Zeichen lang sein!";
    QTest::newRow("suffix of 4 digits") << "12345678901" << "1234" << "09" << badSuffix;
    QTest::newRow("suffix with a letter") << "12345678901" << "12a" << "09" << badSuffix;
    QTest::newRow("suffix with a line break") << "12345678901" << "1\r\n2" << "09" << badSuffix;
    // A region made of a blank counts as missing.
    QTest::newRow("no region") << "12345678901" << "" << " "
                               << "Sie müssen zunächst das Bundesland Ihres Firmensitzes angeben!";
    // An empty message marks the rows that must succeed.
    QTest::newRow("tax number of 11, no suffix") << "12345678901" << "" << "09" << "";
    QTest::newRow("suffix of 3 digits") << "12345678901" << "123" << "09" << "";
}

void TestCreateFile::argumentsChecked()
{
    QFETCH(QString, taxNumber);
    QFETCH(QString, suffix);
    QFETCH(QString, region);
    QFETCH(QString, message);
    TestEnvironment& env = *m_env;
    insertLine(env, {});
    // Emptied so that the check at the end can show that a refused argument is found before the
    // cursor is touched.
    env.cursor.changes.clear();
    QString arrivals = QStringLiteral("alt");
    QString dispatches = QStringLiteral("alt");
    const qint32 result = m_engine->CreateFile(-1, arrivals, dispatches, taxNumber, suffix, region, kJune1, kJune30);
    if (message.isEmpty()) {
        QCOMPARE(result, 1);
        // The 18 characters from position 12 are two blanks, the region 09, the 11 digits of the
        // tax number and the suffix filled with zeros to three digits. No suffix gives 000, and
        // 123 stays as it is.
        QCOMPARE(arrivals.mid(12, 18), QStringLiteral("  0912345678901") + suffix.rightJustified(3, u'0'));
        QCOMPARE(arrivals.size(), 128);
        return;
    }
    QCOMPARE(result, 0);
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].text, message);
    QCOMPARE(env.messages.shown[0].style, MsgBox::Exclamation);
    QCOMPARE(env.messages.shown[0].title, QStringLiteral("Nicht möglich!"));
    QCOMPARE(exportRows(env), 0);
    QCOMPARE(arrivals, QStringLiteral("alt"));
    QVERIFY(env.cursor.changes.isEmpty());
}

void TestCreateFile::lineThatCannotBeReadIsReportedAfterTheLock()
{
    // Another program stored a statistical value the line's 32-bit field cannot take.
    if (TestDatabase::onServer())
        QSKIP("the server's INTEGER column holds no such value");
    TestEnvironment& env = *m_env;
    const qint32 good = insertLine(env, {});
    const qint32 bad = insertLine(env, {});
    // 1e12 is far above 2147483647, the largest value of a 32-bit integer.
    env.db().Execute(QStringLiteral("UPDATE IntrastatDetail SET InSDStatisticValue = 1e12 WHERE RecordID=?"), {bad});
    QList<bool> lockHeld;
    env.errors.whenShown = [&] { lockHeld << env.db().InTransaction(); };
    QString arrivals;
    QString dispatches;
    const qint32 number = create(arrivals, dispatches);
    // One unreadable line does not stop the export: the good line is taken and the other stays
    // open.
    QVERIFY(number > 0);
    // Reported once the export is stored (the reload after it meets the line again).
    QVERIFY(!lockHeld.isEmpty());
    QVERIFY(!lockHeld.contains(true));
    // The first report is the one examined, since the later reload can add more for the same line.
    QCOMPARE(env.errors.reports[0].ProcedurName, QStringLiteral("CheckRecord"));
    QCOMPARE(env.errors.reports[0].ErrorNr, ErrorNumber::Overflow);
    QCOMPARE(env.scalar(QStringLiteral("SELECT InSDExportID FROM IntrastatDetail WHERE RecordID=?"), {good}).toInt(),
             number);
    QCOMPARE(env.scalar(QStringLiteral("SELECT InSDExportID FROM IntrastatDetail WHERE RecordID=?"), {bad}).toInt(),
             -1);
}

void TestCreateFile::overflowingSumIsReported()
{
    TestEnvironment& env = *m_env;
    // Each quantity fits a double, whose largest value is about 1.8e308. The two lines are alike
    // and share a record, so their sum of 3.4e308 overflows when the file is built.
    insertLine(env, {.amount = QStringLiteral("1.7e308")});
    insertLine(env, {.amount = QStringLiteral("1.7e308")});
    // Loads both lines as open, which gives the count of 2 at the end something to be compared
    // with.
    m_engine->Refresh();
    const QString before = tablesDump(env);
    QString arrivals;
    QString dispatches;
    QCOMPARE(create(arrivals, dispatches), 0);
    QCOMPARE(env.errors.reports.size(), 1);
    QCOMPARE(env.errors.reports[0].ErrorNr, ErrorNumber::Overflow);
    QCOMPARE(env.errors.reports[0].MODULNAME, QStringLiteral("cIntraStat"));
    QCOMPARE(env.errors.reports[0].ProcedurName, QStringLiteral("CreateFile"));
    QCOMPARE(env.cursor.pointer(), MousePointer::Default);
    // The export whose file cannot be written is not stored, and the lines are open as before.
    QCOMPARE(tablesDump(env), before);
    QVERIFY(!env.db().InTransaction());
    QCOMPARE(m_engine->colMldgOpenEK()->Count(), 2);
    QCOMPARE(m_engine->colMldgDoneEK()->Count(), 0);
}

void TestCreateFile::lineThatCannotBeLoadedMakesNoFile_data()
{
    QTest::addColumn<bool>("again");
    QTest::newRow("new export") << false;
    QTest::newRow("export again") << true;
}

void TestCreateFile::lineThatCannotBeLoadedMakesNoFile()
{
    // Another program left a line of the export without its mass, which no line can hold.
    QFETCH(bool, again);
    TestEnvironment& env = *m_env;
    insertLine(env, {});
    const qint32 damaged = insertLine(env, {});
    insertLine(env, {});
    // Loaded while all three lines are intact. The counts at the end can then show that the failed
    // call left this view alone.
    m_engine->Refresh();
    QString arrivals;
    QString dispatches;
    // The export to be written again has to be made before the line is damaged, since it could not
    // be made afterwards.
    if (again) {
        QCOMPARE(create(arrivals, dispatches), 1);
        QCOMPARE(m_engine->colMldgDoneEK()->Count(), 3);
    }
    env.db().Execute(QStringLiteral("UPDATE IntrastatDetail SET InSDWeight = NULL WHERE RecordID=?"), {damaged});
    const QString before = tablesDump(env);
    QList<bool> lockHeld;
    env.errors.whenShown = [&] { lockHeld << env.db().InTransaction(); };
    arrivals = QStringLiteral("alt");
    dispatches = QStringLiteral("alt");
    // The damaged line passes the selection or already belongs to the export, so the failure comes
    // when the export's lines are loaded.
    QCOMPARE(m_engine->CreateFile(again ? 1 : -1, arrivals, dispatches, QStringLiteral("1234567890"),
                                  QStringLiteral("7"), QStringLiteral("9"), kJune1, kJune30),
             0);
    // The load names the line's fault once, after the export's transaction; no file from part of the export.
    QCOMPARE(env.errors.reports.size(), 1);
    QCOMPARE(env.errors.reports[0].ProcedurName, QStringLiteral("LoadExport"));
    QCOMPARE(env.errors.reports[0].ErrorNr, ErrorNumber::InvalidUseOfNull);
    QCOMPARE(lockHeld, QList<bool>{false});
    QCOMPARE(arrivals, QStringLiteral("alt"));
    QCOMPARE(dispatches, QStringLiteral("alt"));
    QCOMPARE(tablesDump(env), before);
    QVERIFY(!env.db().InTransaction());
    // What the workspace shows is left as it was.
    QCOMPARE(m_engine->colMldgOpenEK()->Count(), again ? 0 : 3);
    QCOMPARE(m_engine->colMldgDoneEK()->Count(), again ? 3 : 0);
    QCOMPARE(env.cursor.pointer(), MousePointer::Default);
}

// Another program stored control characters in lines' texts: those lines stay
// open and show as not complete; the others make records of 128 characters.
void TestCreateFile::linesWithUnwritableTextsStayOpen()
{
    TestEnvironment& env = *m_env;
    const qint32 good = insertLine(env, {});
    // The three broken lines cover both types and three different fields, with a good line of each
    // type beside them.
    const qint32 country = insertLine(env, {.country = QStringLiteral("F\r\nR")});
    const qint32 procedure = insertLine(env, {.type = 2, .procedure = QStringLiteral("10\r\n000")});
    const qint32 region = insertLine(env, {.type = 2, .region = QStringLiteral("0\t9")});
    const qint32 goodSale = insertLine(env, {.type = 2});
    QString arrivals;
    QString dispatches;
    QCOMPARE(create(arrivals, dispatches), 1);
    QVERIFY(env.messages.shown.isEmpty());
    QVERIFY(env.errors.reports.isEmpty());
    QCOMPARE(exportOf(env, good), 1);
    QCOMPARE(exportOf(env, goodSale), 1);
    for (const qint32 line : {country, procedure, region})
        QCOMPARE(exportOf(env, line), -1);
    for (const QString& text : {arrivals, dispatches}) {
        // Exactly 128 characters means one record per text, so the refused lines added nothing to
        // either.
        QCOMPARE(text.size(), 128);
        QVERIFY(SingleByteText::isPrintable(text));
    }
    // The collections are addressed by the line's record number as text. A number passed as an
    // integer, as in Item(1) elsewhere, is a position instead.
    QCOMPARE(m_engine->colMldgOpenEK()->Item(QString::number(country))->State(), 2);
    QCOMPARE(m_engine->colMldgOpenVK()->Item(QString::number(procedure))->State(), 2);
    QCOMPARE(m_engine->colMldgOpenVK()->Item(QString::number(region))->State(), 2);
}

void TestCreateFile::lineThatCannotBeWrittenMakesNoFile_data()
{
    QTest::addColumn<bool>("again");
    QTest::addColumn<QString>("message");
    // The %1 stays open here, because the record number is known only once the test has inserted
    // the line.
    const QString found = QStringLiteral("Das Feld 'Land' des Datensatzes %1 enthält ein Steuerzeichen oder ein "
                                         "Zeichen, das in der Meldedatei nicht stehen kann.\r\n\r\nFahrzeug: VW Golf "
                                         "GTI\r\n\r\n");
    QTest::newRow("export again")
        << true
        << QStringLiteral("Die Meldung kann nicht erneut exportiert werden: ") + found
               + QStringLiteral("Machen Sie die Meldung rückgängig und korrigieren Sie den Datensatz.");
    QTest::newRow("changed while exported")
        << false
        << QStringLiteral("Die Meldung kann nicht erstellt werden: ") + found
               + QStringLiteral("Bitte korrigieren Sie den Datensatz.");
}

// An exported line that another program changed since, or one it changes
// while the export takes it: no file holds it as it stands, nor any part of
// the export without it.
void TestCreateFile::lineThatCannotBeWrittenMakesNoFile()
{
    QFETCH(bool, again);
    QFETCH(QString, message);
    TestEnvironment& env = *m_env;
    if (again)
        insertExport(env, 1, kJune1);
    insertLine(env, {.exportId = again ? 1 : -1});
    // The other line remains intact, so the test also shows that no file is made from the rest of
    // the export.
    const qint32 changed = insertLine(env, {.exportId = again ? 1 : -1});
    // Gives the lines the vehicle text that the expected message quotes.
    env.db().Execute(QStringLiteral("UPDATE IntrastatDetail SET InSDProductDesc='VW Golf GTI'"));
    // The database joins F, CR, LF and R itself. The function that turns a code into a character
    // is chr in PostgreSQL and char in SQLite.
    const QString broken = QStringLiteral("'F' || %1(13) || %1(10) || 'R'")
                               .arg(TestDatabase::onServer() ? QStringLiteral("chr") : QStringLiteral("char"));
    if (again)
        env.db().Execute(QStringLiteral("UPDATE IntrastatDetail SET InSDCountry=%1 WHERE RecordID=?").arg(broken),
                         {changed});
    else
        changeWhenExported(env, changed, QStringLiteral("InSDCountry"), broken);
    // Runs after the damage, so in the repeated case the engine has already loaded the broken
    // country. For a new export nothing has changed yet, as the trigger waits for the export
    // number.
    m_engine->Refresh();
    const QString before = tablesDump(env);
    QList<bool> lockHeld;
    env.messages.whenShown = [&] { lockHeld << env.db().InTransaction(); };
    QString arrivals = QStringLiteral("alt");
    QString dispatches = QStringLiteral("alt");

    QCOMPARE(m_engine->CreateFile(again ? 1 : -1, arrivals, dispatches, QStringLiteral("1234567890"),
                                  QStringLiteral("7"), QStringLiteral("9"), kJune1, kJune30),
             0);

    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].text, message.arg(changed));
    QCOMPARE(env.messages.shown[0].style, MsgBox::Exclamation);
    QCOMPARE(env.messages.shown[0].title, QStringLiteral("Nicht möglich!"));
    // The message waits until the transaction has ended, so no lock is held while the user reads
    // it.
    QCOMPARE(lockHeld, QList<bool>{false});
    QVERIFY(env.errors.reports.isEmpty());
    QCOMPARE(arrivals, QStringLiteral("alt"));
    QCOMPARE(dispatches, QStringLiteral("alt"));
    // For a new export the change made by the trigger belongs to the same transaction, so the
    // roll-back undoes it together with the export number.
    QCOMPARE(tablesDump(env), before);
    // The one row in the repeated case is the one this test inserted itself.
    QCOMPARE(exportRows(env), again ? 1 : 0);
    QCOMPARE(env.cursor.pointer(), MousePointer::Default);
}

// Supplies a main function with a QCoreApplication, so the tests run without a display. The moc
// file is included below because the Q_OBJECT class is declared in a source file and not in a
// header.
QTEST_GUILESS_MAIN(TestCreateFile)
#include "tst_CreateFile.moc"
