/*
 * Drives two workstation processes, A and B, against one shared database and checks that neither
 * loses, doubles or overwrites the other's work. Tests prepare rows directly through
 * TestEnvironment and then send text commands: ask() where a step has to finish before the next,
 * send() to both followed by answer() where the steps are meant to overlap. Overlapping runs can
 * end in more than one legitimate way, so they are repeated through wrongTries, and each try
 * compares the answers with the rows stored. A workstation shows what it last loaded, so tests
 * send "init" or "refresh" after changing rows that it must see.
 */
#include "DatabaseEngine.h"
#include "EngineFixture.h"
#include "HostDatabase.h"
#include "TestEnvironment.h"
#include "WorkstationProcess.h"

#include <QElapsedTimer>
#include <QSet>
#include <QtTest>

#include <functional>

using namespace EngineFixture;

namespace {
constexpr int kLines = 100;
// First and last day, as the export and import commands take them. The dates inserted by these
// tests all lie within June 2004, so no line is left out because of its date.
const QString kPeriod = QStringLiteral("2004-06-01 2004-06-30");
const QString kNothingToExport =
    QStringLiteral("Es wurden keine exportierbaren Meldedaten im angegebenen Zeitraum gefunden!");

QString engineName(TestEnvironment& env)
{
    return env.db().engine().kind() == DatabaseEngine::Kind::Sqlite ? QStringLiteral("SQLite")
                                                                    : QStringLiteral("PostgreSQL");
}

// Reads single column values as well as counts. A null value converts to 0, which can't be
// mistaken for the -1 of an open line.
int count(TestEnvironment& env, const QString& sql, const QVariantList& params = {})
{
    return env.scalar(sql, params).toInt();
}

// "12,15,12" gives {12, 15}. SkipEmptyParts matters for an empty list: without it the one empty
// part would become line number 0.
QSet<int> numbers(const QString& list)
{
    QSet<int> result;
    for (const QString& item : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
        result.insert(item.toInt());
    return result;
}

// Reads the assignment from the table and not from a workstation's answer, so it can serve as the
// independent side of a comparison. An export number without lines gives an empty set.
QSet<int> linesOfExport(TestEnvironment& env, int exportNumber)
{
    QSet<int> result;
    for (auto rs = env.db().OpenRecordset(QStringLiteral("SELECT RecordID FROM IntrastatDetail WHERE InSDExportID=?"),
                                          RecordsetType::ReadOnly, {exportNumber});
         !rs->IsEOF(); rs->MoveNext())
        result.insert(rs->Fields(0).Value().toInt());
    return result;
}

// Every line open again and no export, as before each try.
void reopenAll(TestEnvironment& env)
{
    // The placeholder row with number -1 stays, since only numbers above 0 are deleted; the -1 set
    // on the lines below is what marks them as open.
    env.db().Execute(QStringLiteral("DELETE FROM IntrastatExports WHERE InSeExportID > 0"));
    env.db().Execute(QStringLiteral("UPDATE IntrastatDetail SET InSDExportID = -1"));
}

// Runs the tries of a race; each returns what went wrong, or nothing.
int wrongTries(TestEnvironment& env, const char* race, int tries, const std::function<QString(int)>& attempt)
{
    int wrong = 0;
    for (int i = 0; i < tries; ++i) {
        const QString problem = attempt(i);
        // The counter rises only for a failed try, and only the first failure is printed. If tries
        // 3 and 8 fail, the log explains try 3 and the result is 2. The loop goes on after a
        // failure, so each attempt has to restore its own starting state.
        if (!problem.isEmpty() && wrong++ == 0)
            qWarning("%s, try %d: %s", race, i + 1, qPrintable(problem));
    }
    qInfo("%s on %s: %d tries, %d went wrong", race, qPrintable(engineName(env)), tries, wrong);
    return wrong;
}

// An export's answer: its number and the lines its texts were built from.
struct ExportAnswer {
    // 0 means that no export was made, which is a valid outcome as long as problem stays empty.
    int number = 0;
    QSet<int> lines;
    QString problem;
};

ExportAnswer exportOf(const WorkstationProcess::Answer& answer)
{
    ExportAnswer result;
    const QStringList parts = answer.result.split(QLatin1Char(' '));
    result.number = parts.value(0).toInt();
    result.lines = numbers(parts.value(1));
    if (answer.errorReports != 0)
        result.problem = QStringLiteral("error reports: ") + answer.result;
    else if (result.number == 0 && answer.messages != kNothingToExport)
        result.problem = QStringLiteral("no export and no message: ") + answer.result;
    return result;
}
}

// Qt Test calls init and cleanup around each test function, and around each row of a _data
// function, so no run sees the database or the processes of another.
class TestWorkstations : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void oneExportTakesEachLine();
    void eachDealIsImportedOnce();
    void onePlaceholderRowPerCompany();
    void startDoesNotWaitForAnotherWriter();
    void lineExportedElsewhereIsNeitherSavedNorDeleted_data();
    void lineExportedElsewhereIsNeitherSavedNorDeleted();
    void saveDuringAnotherExportKeepsTheLineInIt();
    void lineChangedElsewhereIsNotOverwritten_data();
    void lineChangedElsewhereIsNotOverwritten();
    void simultaneousSavesOfOneLineStoreOne();
    void exportUndoneElsewhereIsNeitherWrittenNorUndone_data();
    void exportUndoneElsewhereIsNeitherWrittenNorUndone();
    void exportAgainDuringAnUndoWritesAllOrNothing();

private:
    void addOpenLines();
    // Keys of the lines inserted by addOpenLines only; a line that a test adds itself is not in
    // here.
    QSet<int> m_lines;
    // Declared before the two processes, so that it is also destroyed after them if cleanup has
    // not run.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<WorkstationProcess> m_a;
    std::unique_ptr<WorkstationProcess> m_b;
};

// The environment has to exist first because both processes are given its location. They are only
// started here; the "init" command is left to the tests, which first insert the rows they need.
void TestWorkstations::init()
{
    m_env = std::make_unique<TestEnvironment>();
    insertSova(*m_env, QStringLiteral("87032319"), QStringLiteral("Pkw"));
    m_a = std::make_unique<WorkstationProcess>(m_env->location(), QStringLiteral("Arbeitsplatz A"));
    m_b = std::make_unique<WorkstationProcess>(m_env->location(), QStringLiteral("Arbeitsplatz B"));
}

// The processes end before the environment they work on. The keys are cleared because one test
// object serves all tests, and keys of an earlier database would spoil the comparisons with
// m_lines.
void TestWorkstations::cleanup()
{
    m_a.reset();
    m_b.reset();
    m_env.reset();
    m_lines.clear();
}

void TestWorkstations::addOpenLines()
{
    // Types alternate between 1 and 2 while the days run from 1 to 30 and start again: i = 31
    // gives type 2 on 2 June, i = 99 type 2 on 10 June. The first ten days thus hold four lines
    // each, the others three.
    for (int i = 0; i < kLines; ++i)
        m_lines.insert(insertLine(*m_env, {.type = 1 + i % 2, .date = QDate(2004, 6, 1 + i % 30)}));
    // Sent after the inserts, so both workstations start with these lines. Tests that add another
    // line later send "refresh" to the workstation that has to show it.
    QCOMPARE(m_a->ask(QStringLiteral("init")).result, QStringLiteral("ok"));
    QCOMPARE(m_b->ask(QStringLiteral("init")).result, QStringLiteral("ok"));
}

// Either workstation may take all lines, or both may share them. What counts is that the exports
// don't overlap, together cover all lines, and agree with the stored rows.
void TestWorkstations::oneExportTakesEachLine()
{
    addOpenLines();
    TestEnvironment& env = *m_env;
    const int wrong = wrongTries(env, "export on two workstations", 40, [&](int) -> QString {
        reopenAll(env);
        // Both commands are sent before either answer is read; ask() would finish one export
        // before the other began.
        m_a->send(QStringLiteral("export ") + kPeriod);
        m_b->send(QStringLiteral("export ") + kPeriod);
        const ExportAnswer answers[] = {exportOf(m_a->answer()), exportOf(m_b->answer())};
        QSet<int> declared;
        int made = 0;
        for (const ExportAnswer& answer : answers) {
            if (!answer.problem.isEmpty())
                return answer.problem;
            // The other workstation was faster and nothing was left to export; exportOf has
            // already checked the message.
            if (answer.number == 0)
                continue;
            ++made;
            if (answer.lines.isEmpty())
                return QStringLiteral("export %1 without a line").arg(answer.number);
            // The texts and the rows must agree: a line written into A's texts but assigned to B's
            // export would be declared under the wrong number.
            if (answer.lines != linesOfExport(env, answer.number))
                return QStringLiteral("texts of export %1 hold other lines than it").arg(answer.number);
            if (declared.intersects(answer.lines))
                return QStringLiteral("a line in both exports");
            declared += answer.lines;
        }
        // Finds an export row that no workstation reported, or a reported one that was not stored.
        // If A takes all 100 lines and B none, made is 1 and one row is expected.
        if (count(env, QStringLiteral("SELECT COUNT(*) FROM IntrastatExports WHERE InSeExportID > 0")) != made)
            return QStringLiteral("%1 exports, %2 export rows")
                .arg(made)
                .arg(count(env, QStringLiteral("SELECT COUNT(*) FROM IntrastatExports WHERE InSeExportID > 0")));
        // The sets are compared, not just their sizes, so a missing line can't be hidden by a
        // foreign one.
        if (declared != m_lines)
            return QStringLiteral("%1 of %2 lines declared").arg(declared.size()).arg(m_lines.size());
        return {};
    });
    QCOMPARE(wrong, 0);
}

void TestWorkstations::eachDealIsImportedOnce()
{
    TestEnvironment& env = *m_env;
    // One deal per day of June, so more than 30 would give invalid dates.
    constexpr int kDeals = 30;
    for (int i = 0; i < kDeals; ++i)
        addDeal(env, {.kind = 1 + i % 2, .date = QDate(2004, 6, 1 + i)});
    QCOMPARE(m_a->ask(QStringLiteral("init")).result, QStringLiteral("ok"));
    QCOMPARE(m_b->ask(QStringLiteral("init")).result, QStringLiteral("ok"));
    const int wrong = wrongTries(env, "import on two workstations", 20, [&](int) -> QString {
        // Only the imported lines are removed. The deals stay, so each try has the same 30 to
        // import.
        env.db().Execute(QStringLiteral("DELETE FROM IntrastatDetail"));
        m_a->send(QStringLiteral("import ") + kPeriod);
        m_b->send(QStringLiteral("import ") + kPeriod);
        const auto a = m_a->answer();
        const auto b = m_b->answer();
        if (a.errorReports != 0 || b.errorReports != 0)
            return QStringLiteral("error reports");
        const int lines = count(env, QStringLiteral("SELECT COUNT(*) FROM IntrastatDetail"));
        // A deal is identified by its type and link together. 31 lines with 30 pairs mean that one
        // deal was imported twice; 29 of both mean that one was missed.
        const int deals = count(env, QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT InSDType, InSDLink FROM "
                                                    "IntrastatDetail) AS Deals"));
        if (lines != kDeals || deals != kDeals)
            return QStringLiteral("%1 lines for %2 of %3 deals").arg(lines).arg(deals).arg(kDeals);
        // The workstations may share the work, as in 18 + 12 or 30 + 0. 30 + 30 would mean that
        // both claim the same deals although the table looks right.
        if (a.result.toInt() + b.result.toInt() != kDeals)
            return QStringLiteral("counted %1 + %2").arg(a.result, b.result);
        return {};
    });
    QCOMPARE(wrong, 0);
}

void TestWorkstations::onePlaceholderRowPerCompany()
{
    TestEnvironment& env = *m_env;
    const int wrong = wrongTries(env, "first opening on two workstations", 40, [&](int) -> QString {
        // Unlike reopenAll this removes the placeholder too, so both workstations find none and
        // may each want to create it.
        env.db().Execute(QStringLiteral("DELETE FROM IntrastatExports"));
        m_a->send(QStringLiteral("init"));
        m_b->send(QStringLiteral("init"));
        if (m_a->answer().errorReports != 0 || m_b->answer().errorReports != 0)
            return QStringLiteral("error reports");
        const int rows =
            count(env, QStringLiteral("SELECT COUNT(*) FROM IntrastatExports WHERE InSeExportID=-1 AND InSeCompanyID=1"));
        return rows == 1 ? QString() : QStringLiteral("%1 placeholder rows").arg(rows);
    });
    QCOMPARE(wrong, 0);
}

void TestWorkstations::startDoesNotWaitForAnotherWriter()
{
    // The placeholder row is there; another workstation is in the middle of a write.
    QCOMPARE(m_a->ask(QStringLiteral("init")).result, QStringLiteral("ok"));
    HostDatabase& other = m_env->db();
    other.BeginTrans();
    QElapsedTimer waited;
    waited.start();
    const WorkstationProcess::Answer answer = m_b->ask(QStringLiteral("init"));
    // The time is taken and the transaction rolled back before anything is compared, because a
    // failing QCOMPARE leaves the function at once and would leave the transaction open.
    const qint64 milliseconds = waited.elapsed();
    other.Rollback();
    QCOMPARE(answer.result, QStringLiteral("ok"));
    QCOMPARE(answer.errorReports, 0);
    // Well below the 5 s a writer would wait for the lock.
    QVERIFY2(milliseconds < 4000, qPrintable(QString::number(milliseconds)));
}

void TestWorkstations::lineExportedElsewhereIsNeitherSavedNorDeleted_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("message");
    QTest::newRow("save") << "save"
                          << "Der Datensatz wurde inzwischen an einem anderen Arbeitsplatz geändert und kann nicht "
                             "gespeichert werden. Die Daten werden neu geladen.";
    QTest::newRow("delete") << "delete"
                            << "Der Datensatz wurde inzwischen an einem anderen Arbeitsplatz geändert und kann nicht "
                               "gelöscht werden. Die Daten werden neu geladen.";
}

void TestWorkstations::lineExportedElsewhereIsNeitherSavedNorDeleted()
{
    QFETCH(QString, command);
    QFETCH(QString, message);
    addOpenLines();
    TestEnvironment& env = *m_env;
    const int key = insertLine(env, {.date = QDate(2004, 6, 20)});
    // A shows the open line, B exports it, then A saves or deletes it.
    const int wrong = wrongTries(env, qPrintable(command + QStringLiteral(" of a line exported elsewhere")), 20,
                                 [&](int) -> QString {
        reopenAll(env);
        // Needed in each try: the previous one ended with A no longer holding the line as open,
        // and A can only attempt to change a line it shows.
        m_a->ask(QStringLiteral("refresh"));
        const ExportAnswer exported = exportOf(m_b->ask(QStringLiteral("export ") + kPeriod));
        if (!exported.problem.isEmpty() || !exported.lines.contains(key))
            return QStringLiteral("B did not export the line: ") + exported.problem;
        // ask() keeps the order fixed: B's export is complete before A acts on its outdated copy.
        const auto a = m_a->ask(QStringLiteral("%1 %2").arg(command).arg(key));
        if (a.result != QLatin1String("0 changed") || a.messages != message || a.errorReports != 0)
            return QStringLiteral("A answered \"%1\" with \"%2\"").arg(a.result, a.messages);
        // The number must still be B's. A save that wrote back A's old state would give -1, and a
        // deleted row reads as 0, so this covers both commands.
        if (count(env, QStringLiteral("SELECT InSDExportID FROM IntrastatDetail WHERE RecordID=?"), {key})
            != exported.number)
            return QStringLiteral("the line left its export");
        // A's collections were reloaded: the line is no longer among its open lines.
        if (numbers(m_a->ask(QStringLiteral("open")).result).contains(key))
            return QStringLiteral("A still holds the line as open");
        return {};
    });
    QCOMPARE(wrong, 0);
}

// Save and export overlap here, and either may come first. The line may end up in the export or
// stay open, but its stored number and the export's texts must tell the same story.
void TestWorkstations::saveDuringAnotherExportKeepsTheLineInIt()
{
    addOpenLines();
    TestEnvironment& env = *m_env;
    const int key = insertLine(env, {.date = QDate(2004, 6, 20)});
    const int wrong = wrongTries(env, "save during an export on another workstation", 40, [&](int) -> QString {
        reopenAll(env);
        m_a->ask(QStringLiteral("refresh"));
        m_a->send(QStringLiteral("save %1").arg(key));
        m_b->send(QStringLiteral("export ") + kPeriod);
        const auto a = m_a->answer();
        const ExportAnswer b = exportOf(m_b->answer());
        if (a.errorReports != 0 || !b.problem.isEmpty())
            return QStringLiteral("error reports: ") + b.problem;
        const int held = count(env, QStringLiteral("SELECT InSDExportID FROM IntrastatDetail WHERE RecordID=?"), {key});
        // If B's export 5 contains the line, 5 must be stored; if it lacks the line, -1. A stored
        // -1 for a line in the texts would mean that the save had reopened it, and the next export
        // would declare it again.
        if (held != (b.lines.contains(key) ? b.number : -1))
            return QStringLiteral("the line holds export number %1, the export's texts %2 it")
                .arg(held)
                .arg(b.lines.contains(key) ? QStringLiteral("contain") : QStringLiteral("lack"));
        // "1" is a stored save, "0 changed" a refused one. Both are right, depending on which
        // workstation came first.
        if (a.result != QLatin1String("1") && a.result != QLatin1String("0 changed"))
            return QStringLiteral("A answered ") + a.result;
        return {};
    });
    QCOMPARE(wrong, 0);
}

void TestWorkstations::lineChangedElsewhereIsNotOverwritten_data()
{
    QTest::addColumn<QString>("elsewhere");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("message");
    const QString saved = QStringLiteral("Der Datensatz wurde inzwischen an einem anderen Arbeitsplatz geändert und "
                                         "kann nicht gespeichert werden. Die Daten werden neu geladen.");
    const QString deleted = QStringLiteral("Der Datensatz wurde inzwischen an einem anderen Arbeitsplatz geändert und "
                                           "kann nicht gelöscht werden. Die Daten werden neu geladen.");
    // The test puts the line's key in place of %1. The 21000 differs from the 19800 the line
    // starts with, so B's correction can be told from the old value.
    QTest::newRow("corrected, then saved") << "invoice %1 21000" << "save" << saved;
    QTest::newRow("corrected, then deleted") << "invoice %1 21000" << "delete" << deleted;
    QTest::newRow("deleted, then saved") << "delete %1" << "save" << saved;
}

// A and B show the same open line; B corrects or deletes it, then A, still
// showing the old values, saves or deletes it.
void TestWorkstations::lineChangedElsewhereIsNotOverwritten()
{
    QFETCH(QString, elsewhere);
    QFETCH(QString, command);
    QFETCH(QString, message);
    addOpenLines();
    TestEnvironment& env = *m_env;
    const int key = insertLine(env, {.invoice = 19800, .date = QDate(2004, 6, 20)});
    // The line was inserted after "init", so both have to load it before B changes it.
    QCOMPARE(m_a->ask(QStringLiteral("refresh")).result, QStringLiteral("ok"));
    QCOMPARE(m_b->ask(QStringLiteral("refresh")).result, QStringLiteral("ok"));
    const auto b = m_b->ask(elsewhere.arg(key));
    QCOMPARE(b.result, QStringLiteral("1"));
    // Taken after B's change and before A's command. Comparing it again afterwards shows that the
    // refused command touched no row of the table.
    const QString afterB = env.dump({QStringLiteral("IntrastatDetail")});

    const auto a = m_a->ask(QStringLiteral("%1 %2").arg(command).arg(key));
    QCOMPARE(a.result, QStringLiteral("0 changed"));
    QCOMPARE(a.messages, message);
    QCOMPARE(a.errorReports, 0);
    QCOMPARE(env.dump({QStringLiteral("IntrastatDetail")}), afterB);
    // A now holds what is stored, and its next save of the line goes through.
    const bool rowLeft = !env.scalar(QStringLiteral("SELECT RecordID FROM IntrastatDetail WHERE RecordID=?"), {key})
                              .isNull();
    // Holds for both cases: a corrected line must still be among A's open lines, a deleted one
    // must be gone from them.
    QCOMPARE(numbers(m_a->ask(QStringLiteral("open")).result).contains(key), rowLeft);
    if (rowLeft) {
        QCOMPARE(m_a->ask(QStringLiteral("save %1").arg(key)).result, QStringLiteral("1"));
        QCOMPARE(count(env, QStringLiteral("SELECT InSDInvoiceValue FROM IntrastatDetail WHERE RecordID=?"), {key}),
                 21000);
        // A's "save" stores a mass raised by one, from 1250 to 1251. Together with the invoice
        // value of 21000 this shows that A built its new save on B's correction.
        QCOMPARE(count(env, QStringLiteral("SELECT InSDWeight FROM IntrastatDetail WHERE RecordID=?"), {key}), 1251);
    }
}

// Both workstations save their own correction of the same line at once: one
// is stored, the other is refused; never both, which would lose one of them.
void TestWorkstations::simultaneousSavesOfOneLineStoreOne()
{
    addOpenLines();
    TestEnvironment& env = *m_env;
    const int key = insertLine(env, {.invoice = 19800, .date = QDate(2004, 6, 20)});
    const int wrong = wrongTries(env, "two saves of one line", 20, [&](int) -> QString {
        // The previous try changed one of the two values. Both are reset, and then loaded by both
        // workstations, so that each save starts from the same outdated copy.
        env.db().Execute(QStringLiteral("UPDATE IntrastatDetail SET InSDWeight=1250, InSDInvoiceValue=19800 "
                                        "WHERE RecordID=?"),
                         {key});
        m_a->ask(QStringLiteral("refresh"));
        m_b->ask(QStringLiteral("refresh"));
        m_a->send(QStringLiteral("save %1").arg(key));
        m_b->send(QStringLiteral("invoice %1 21000").arg(key));
        const auto a = m_a->answer();
        const auto b = m_b->answer();
        if (a.errorReports != 0 || b.errorReports != 0)
            return QStringLiteral("error reports");
        // A set ignores who won, yet still needs both answers: two times "1" shrinks to {"1"} and
        // fails, as do two refusals.
        const QSet<QString> answers{a.result, b.result};
        if (answers != QSet<QString>{QStringLiteral("1"), QStringLiteral("0 changed")})
            return QStringLiteral("A answered %1, B %2").arg(a.result, b.result);
        const int weight = count(env, QStringLiteral("SELECT InSDWeight FROM IntrastatDetail WHERE RecordID=?"), {key});
        const int invoice =
            count(env, QStringLiteral("SELECT InSDInvoiceValue FROM IntrastatDetail WHERE RecordID=?"), {key});
        const bool aStored = a.result == QLatin1String("1");
        // A's save changes only the mass, B's only the invoice value. The row must be 1251 and
        // 19800 if A won, or 1250 and 21000 if B did; any mixture means that both wrote.
        if (weight != (aStored ? 1251 : 1250) || invoice != (aStored ? 19800 : 21000))
            return QStringLiteral("the row holds mass %1 and invoice value %2").arg(weight).arg(invoice);
        return {};
    });
    QCOMPARE(wrong, 0);
}

void TestWorkstations::exportUndoneElsewhereIsNeitherWrittenNorUndone_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("message");
    QTest::newRow("written again") << "reexport" << "0 changed"
                                   << "Der Datensatz wurde inzwischen an einem anderen Arbeitsplatz geändert und kann "
                                      "nicht erneut exportiert werden. Die Daten werden neu geladen.";
    QTest::newRow("undone") << "undo" << "0 changed"
                            << "Der Datensatz wurde inzwischen an einem anderen Arbeitsplatz geändert und kann nicht "
                               "rückgängig gemacht werden. Die Daten werden neu geladen.";
}

// B shows export 1; A undoes it and exports the lines again as export 2; then
// B writes or undoes the export it shows.
void TestWorkstations::exportUndoneElsewhereIsNeitherWrittenNorUndone()
{
    QFETCH(QString, command);
    QFETCH(QString, result);
    QFETCH(QString, message);
    addOpenLines();
    TestEnvironment& env = *m_env;
    const ExportAnswer first = exportOf(m_a->ask(QStringLiteral("export ") + kPeriod));
    QCOMPARE(first.lines, m_lines);
    // B has to load export 1 before A undoes it; otherwise it would have no outdated export to act
    // on.
    QCOMPARE(m_b->ask(QStringLiteral("refresh")).result, QStringLiteral("ok"));
    QCOMPARE(m_b->ask(QStringLiteral("exports")).result, QString::number(first.number));
    QCOMPARE(m_a->ask(QStringLiteral("undo %1").arg(first.number)).result, QStringLiteral("1"));
    const ExportAnswer second = exportOf(m_a->ask(QStringLiteral("export ") + kPeriod));
    // The undone number must not be used again, or B's command for the first export would reach
    // the second one.
    QVERIFY(second.number > first.number);
    // Covers lines and exports, since a wrong undo could reopen the lines, remove the export row,
    // or both.
    const QString before = env.dump({QStringLiteral("IntrastatDetail"), QStringLiteral("IntrastatExports")});

    const auto b = m_b->ask(QStringLiteral("%1 %2").arg(command).arg(first.number));
    QCOMPARE(b.result, result);
    QCOMPARE(b.messages, message);
    QCOMPARE(b.errorReports, 0);
    QCOMPARE(env.dump({QStringLiteral("IntrastatDetail"), QStringLiteral("IntrastatExports")}), before);
    // B's history was reloaded: it shows A's export now.
    QCOMPARE(m_b->ask(QStringLiteral("exports")).result, QString::number(second.number));
    QCOMPARE(linesOfExport(env, second.number), m_lines);
}

// A undoes the export while B writes it again: B's texts hold the whole
// export, or B is told that it is gone; never part of it, never an error.
void TestWorkstations::exportAgainDuringAnUndoWritesAllOrNothing()
{
    addOpenLines();
    TestEnvironment& env = *m_env;
    const int wrong = wrongTries(env, "export again during an undo", 20, [&](int) -> QString {
        reopenAll(env);
        const ExportAnswer made = exportOf(m_a->ask(QStringLiteral("export ") + kPeriod));
        if (!made.problem.isEmpty() || made.lines != m_lines)
            return QStringLiteral("A's export: ") + made.problem;
        // Each try makes a new export, which B has to show before it can write it again.
        m_b->ask(QStringLiteral("refresh"));
        m_a->send(QStringLiteral("undo %1").arg(made.number));
        m_b->send(QStringLiteral("reexport %1").arg(made.number));
        const auto a = m_a->answer();
        const auto b = m_b->answer();
        // The undo has to succeed in either order; only B's answer may vary.
        if (a.result != QLatin1String("1") || a.errorReports != 0 || b.errorReports != 0)
            return QStringLiteral("A answered %1; error reports %2, %3").arg(a.result).arg(a.errorReports).arg(
                b.errorReports);
        // Must come before exportOf, which would read "0 changed" as export number 0 without the
        // expected message and call it a problem.
        if (b.result == QLatin1String("0 changed"))
            return {};
        const ExportAnswer again = exportOf(b);
        // Writing again keeps the export's number and needs all of its lines. With the undo
        // halfway through, B might otherwise have written, say, 40 of 100.
        if (again.number != made.number || again.lines != m_lines)
            return QStringLiteral("B wrote export %1 with %2 of %3 lines")
                .arg(again.number)
                .arg(again.lines.size())
                .arg(m_lines.size());
        return {};
    });
    QCOMPARE(wrong, 0);
}

// Supplies a main() without a GUI application. The .moc include after it is needed because the
// Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestWorkstations)
#include "tst_Workstations.moc"
