/*
 * Runs the Intrastat engine against a test database: a test inserts rows, creates an engine,
 * mostly calls Init, and compares the engine's collections with record numbers and direct SQL
 * queries. Export number -1 marks open lines and a company's placeholder row, while positive
 * numbers belong to submitted exports. Lines of type 2 land in the VK collections, default ones in
 * the EK collections. UndoMeldung turns the lines of an export back into open ones and reloads, so
 * the undo tests look at both the tables and the collections.
 */
#include "EngineFixture.h"
#include "Global.h"
#include "HostDatabase.h"
#include "TestDatabase.h"
#include "TestEnvironment.h"
#include "cExportedMldg.h"
#include "cIntraStat.h"
#include "colExpMldgen.h"
#include "colMldg.h"
#include "colSovaNos.h"

#include <QtTest>

using namespace EngineFixture;

namespace {
const QString kPlaceholderNote = QStringLiteral("Automatisch erzeugt: Wird für offene Meldungen benötigt.");

// Sorted, so that a comparison does not depend on the order of loading. The sort is by text, which
// puts "10" before "9"; an expected list with several keys needs the same order.
QStringList keysOf(const colMldg& lines)
{
    QStringList keys;
    for (const auto& line : lines)
        keys << line->Key;
    keys.sort();
    return keys;
}

// Lines are keyed by their record number as decimal text. Item takes a text as a key but an
// integer as a position, so a record number has to be converted before a lookup.
QString key(qint32 recordId)
{
    return QString::number(recordId);
}
}

// The tests declare the environment before the engine, so the engine is destroyed first, while its
// database still exists.
class TestCIntraStat : public QObject {
    Q_OBJECT
private slots:
    void constructedEmpty();
    void initAddsPlaceholderOnce();
    void initKeepsExistingPlaceholder();
    void fullRefreshLoadsNewestExport();
    void fullRefreshWithoutExportsEmptiesSubmitted();
    void openRefreshTouchesOnlyOpenLines();
    void lineStatesSeeTheCatalogue();
    void undoRestoresOpenLines();
    void undoOfTheOnlyExport();
    void undoRefusesNumbersBelowOne_data();
    void undoRefusesNumbersBelowOne();
    void undoOfAnExportGoneElsewhere();
    void undoRollsBackOnError();
    void quitReleasesMembers();
    void settersStoreCollections();
    void destructionReleasesWithoutQuit();
};

// The constructor alone gives collections that exist but are empty, and it writes nothing: the
// placeholder row appears with Init.
void TestCIntraStat::constructedEmpty()
{
    TestEnvironment env;
    auto engine = newEngine();
    QVERIFY(engine->colMldgOpenEK() && engine->colMldgOpenVK() && engine->colMldgDoneEK() && engine->colMldgDoneVK());
    QVERIFY(engine->Exported());
    QCOMPARE(engine->colSovaNos()->Count(), 0);
    QCOMPARE(engine->colMldgOpenEK()->Count(), 0);
    QCOMPARE(engine->Exported()->Count(), 0);
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatExports")).toInt(), 0);
}

void TestCIntraStat::initAddsPlaceholderOnce()
{
    TestEnvironment env;
    auto engine = newEngine();
    QVERIFY(!engine->Init());
    engine->Init();
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatExports")).toInt(), 1);
    auto rs = env.db().OpenRecordset(QStringLiteral("SELECT * FROM IntrastatExports"), 4);
    QCOMPARE(rs->Fields(QStringLiteral("InSeExportID")).Value().toInt(), -1);
    QCOMPARE(rs->Fields(QStringLiteral("InSeCompanyID")).Value().toInt(), 1);
    QCOMPARE(rs->Fields(QStringLiteral("InSeNote")).Value().toString(), kPlaceholderNote);
    QCOMPARE(rs->Fields(QStringLiteral("CreateBy")).Value().toString(), QStringLiteral("Tester"));
    QVERIFY(rs->Fields(QStringLiteral("CreateDate")).Value().toDateTime().isValid());
    QVERIFY(rs->Fields(QStringLiteral("RecordID")).Value().toInt() > 0);
    QVERIFY(rs->Fields(QStringLiteral("InSeDate")).Value().isNull());
    QVERIFY(rs->Fields(QStringLiteral("InSeMonthYear")).Value().isNull());
    // The placeholder is no export.
    QCOMPARE(engine->Exported()->Count(), 0);
    QVERIFY(env.errors.reports.isEmpty());
}

// The placeholder is looked up by company. Init for company 1 finds its row and leaves the count
// at 2; once the global company is 3, neither row counts and a new one is added.
void TestCIntraStat::initKeepsExistingPlaceholder()
{
    TestEnvironment env;
    insertExport(env, -1, QDate(), 1);
    insertExport(env, -1, QDate(), 2);
    auto engine = newEngine();
    engine->Init();
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatExports")).toInt(), 2);
    Global::lngCompanyID = 3;
    engine->Init();
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatExports WHERE InSeCompanyID=3")).toInt(), 1);
}

// Six lines go in and four are loaded: the two open ones and the two of export 2. The line of
// export 1 stays out because the submitted collections hold the newest export, the last one
// because it belongs to company 2.
void TestCIntraStat::fullRefreshLoadsNewestExport()
{
    TestEnvironment env;
    insertSova(env, QStringLiteral("87032319"), QStringLiteral("Pkw"));
    insertExport(env, 1, QDate(2004, 5, 1));
    insertExport(env, 2, QDate(2004, 6, 1));
    const qint32 open = insertLine(env, {});
    const qint32 openSale = insertLine(env, {.type = 2});
    insertLine(env, {.exportId = 1});
    const qint32 newestPurchase = insertLine(env, {.exportId = 2});
    const qint32 newestSale = insertLine(env, {.exportId = 2, .type = 2});
    insertLine(env, {.company = 2});

    auto engine = newEngine();
    engine->Init();
    QCOMPARE(keysOf(*engine->colMldgOpenEK()), QStringList{key(open)});
    QCOMPARE(keysOf(*engine->colMldgOpenVK()), QStringList{key(openSale)});
    QCOMPARE(engine->Exported()->Count(), 2);
    QCOMPARE(engine->Exported()->Item(1)->ExportID(), 2);
    QCOMPARE(keysOf(*engine->colMldgDoneEK()), QStringList{key(newestPurchase)});
    QCOMPARE(keysOf(*engine->colMldgDoneVK()), QStringList{key(newestSale)});
    QCOMPARE(engine->colSovaNos()->Count(), 1);
    QVERIFY(env.errors.reports.isEmpty());
}

void TestCIntraStat::fullRefreshWithoutExportsEmptiesSubmitted()
{
    TestEnvironment env;
    insertSova(env, QStringLiteral("87032319"), QStringLiteral("Pkw"));
    insertExport(env, 1, QDate(2004, 5, 1));
    insertLine(env, {.exportId = 1});
    const qint32 open = insertLine(env, {});
    auto engine = newEngine();
    engine->Init();
    QCOMPARE(engine->colMldgDoneEK()->Count(), 1);

    // The export row goes, but its line keeps export number 1. It then belongs to no collection:
    // its export is gone, and its number is not the -1 of an open line.
    env.db().Execute(QStringLiteral("DELETE FROM IntrastatExports WHERE InSeExportID=1"));
    engine->Refresh();
    QCOMPARE(engine->colMldgDoneEK()->Count(), 0);
    QCOMPARE(engine->colMldgDoneVK()->Count(), 0);
    QCOMPARE(keysOf(*engine->colMldgOpenEK()), QStringList{key(open)});
    QCOMPARE(engine->colSovaNos()->Count(), 1);
}

// Rows are added after Init for everything the engine loads. Refresh(true) must pick up the open
// lines, while exports, submitted lines and catalogue keep a count of 1 although the database now
// holds two of each.
void TestCIntraStat::openRefreshTouchesOnlyOpenLines()
{
    TestEnvironment env;
    insertSova(env, QStringLiteral("87032319"), QStringLiteral("Pkw"));
    insertExport(env, 1, QDate(2004, 5, 1));
    insertLine(env, {.exportId = 1});
    auto engine = newEngine();
    engine->Init();

    insertSova(env, QStringLiteral("87032390"), QStringLiteral("Pkw, gebraucht"));
    insertExport(env, 2, QDate(2004, 6, 1));
    insertLine(env, {.exportId = 2});
    const qint32 open = insertLine(env, {});
    const qint32 openSale = insertLine(env, {.type = 2});
    engine->Refresh(true);
    QCOMPARE(keysOf(*engine->colMldgOpenEK()), QStringList{key(open)});
    QCOMPARE(keysOf(*engine->colMldgOpenVK()), QStringList{key(openSale)});
    QCOMPARE(engine->Exported()->Count(), 1);
    QCOMPARE(engine->colMldgDoneEK()->Count(), 1);
    QCOMPARE(engine->colMldgDoneEK()->Item(1)->ID(), 1);
    QCOMPARE(engine->colSovaNos()->Count(), 1);
}

void TestCIntraStat::lineStatesSeeTheCatalogue()
{
    // Lines that lack a supplementary quantity: only the catalogue knows whether they need one.
    TestEnvironment env;
    // The last argument is the unit that makes a quantity necessary. Number 87032390 without an
    // amount gives state 2 and with the default amount 0; 87032319 has no unit and gives 0 even
    // without an amount.
    insertSova(env, QStringLiteral("87032390"), QStringLiteral("Pkw, gebraucht"), QStringLiteral("10Stück"));
    insertSova(env, QStringLiteral("87032319"), QStringLiteral("Pkw"));
    const qint32 needsQuantity = insertLine(env, {.sova = QStringLiteral("87032390"), .amount = QString()});
    const qint32 needsNone = insertLine(env, {.sova = QStringLiteral("87032319"), .amount = QString()});
    const qint32 complete = insertLine(env, {.sova = QStringLiteral("87032390")});
    auto engine = newEngine();
    engine->Init();
    QVERIFY(env.errors.reports.isEmpty());
    QCOMPARE(engine->colMldgOpenEK()->Item(key(needsQuantity))->State(), qint16(2));
    QCOMPARE(engine->colMldgOpenEK()->Item(key(needsNone))->State(), qint16(0));
    QCOMPARE(engine->colMldgOpenEK()->Item(key(complete))->State(), qint16(0));
}

// Company 2 has an export with the same number 2, so an undo going by number alone would hit its
// rows too. Of the four lines, just the two of company 1 in export 2 may become open.
void TestCIntraStat::undoRestoresOpenLines()
{
    TestEnvironment env;
    insertSova(env, QStringLiteral("87032319"), QStringLiteral("Pkw"));
    insertExport(env, 1, QDate(2004, 5, 1));
    insertExport(env, 2, QDate(2004, 6, 1));
    insertExport(env, 2, QDate(2004, 6, 1), 2);
    const qint32 older = insertLine(env, {.exportId = 1});
    const qint32 purchase = insertLine(env, {.exportId = 2});
    const qint32 sale = insertLine(env, {.exportId = 2, .type = 2});
    const qint32 otherCompany = insertLine(env, {.exportId = 2, .company = 2});
    auto engine = newEngine();
    engine->Init();

    QVERIFY(engine->UndoMeldung(2));
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatDetail WHERE InSDExportID=-1")).toInt(), 2);
    QCOMPARE(env.scalar(QStringLiteral("SELECT InSDExportID FROM IntrastatDetail WHERE RecordID=?"), {otherCompany})
                 .toInt(),
             2);
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatExports WHERE InSeExportID=2")).toInt(), 1);
    // The audit columns stay as they were.
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatDetail WHERE CreateBy='Anlage' AND "
                                       "CreateDate='2004-06-01 08:00:00' AND ChangeBy IS NULL AND ChangeDate IS NULL"))
                 .toInt(),
             4);
    // No Refresh is called here, as UndoMeldung reloads by itself. With export 2 gone, export 1 is
    // the newest and its line becomes the submitted one.
    QCOMPARE(keysOf(*engine->colMldgOpenEK()), QStringList{key(purchase)});
    QCOMPARE(keysOf(*engine->colMldgOpenVK()), QStringList{key(sale)});
    QCOMPARE(engine->Exported()->Count(), 1);
    QCOMPARE(keysOf(*engine->colMldgDoneEK()), QStringList{key(older)});
    QCOMPARE(engine->colMldgDoneVK()->Count(), 0);
    QVERIFY(env.errors.reports.isEmpty());
}

void TestCIntraStat::undoOfTheOnlyExport()
{
    TestEnvironment env;
    insertExport(env, 1, QDate(2004, 5, 1));
    insertLine(env, {.exportId = 1});
    insertLine(env, {.exportId = 1, .type = 2});
    auto engine = newEngine();
    engine->Init();
    QVERIFY(engine->UndoMeldung(1));
    QCOMPARE(engine->Exported()->Count(), 0);
    QCOMPARE(engine->colMldgDoneEK()->Count(), 0);
    QCOMPARE(engine->colMldgDoneVK()->Count(), 0);
    QCOMPARE(engine->colMldgOpenEK()->Count(), 1);
    QCOMPARE(engine->colMldgOpenVK()->Count(), 1);
}

// Open lines and the placeholder carry -1 as their export number, so an undo that accepted this
// value would match them.
void TestCIntraStat::undoRefusesNumbersBelowOne_data()
{
    QTest::addColumn<qint32>("number");
    QTest::newRow("0") << 0;
    QTest::newRow("-1") << -1;
}

void TestCIntraStat::undoRefusesNumbersBelowOne()
{
    QFETCH(qint32, number);
    TestEnvironment env;
    auto engine = newEngine();
    engine->Init();
    // Inserted after Init, so the engine does not know this line yet. A reload by the refused undo
    // would raise the open count from 0 to 1.
    insertLine(env, {});
    QVERIFY(!engine->UndoMeldung(number));
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatExports")).toInt(), 1);
    // Nothing was reloaded either.
    QCOMPARE(engine->colMldgOpenEK()->Count(), 0);
    QVERIFY(env.messages.shown.isEmpty());
    QVERIFY(env.errors.reports.isEmpty());
}

// The export shown was undone on another workstation: nothing to undo here.
void TestCIntraStat::undoOfAnExportGoneElsewhere()
{
    TestEnvironment env;
    insertExport(env, 1, QDate(2004, 5, 1));
    insertExport(env, 2, QDate(2004, 6, 1));
    insertLine(env, {.exportId = 1});
    const qint32 june = insertLine(env, {.exportId = 2});
    auto engine = newEngine();
    engine->Init();
    QCOMPARE(keysOf(*engine->colMldgDoneEK()), QStringList{key(june)});
    {
        // A second connection plays the other workstation. The block closes it before the undo
        // starts, so it holds no lock by then.
        HostDatabase other(env.location());
        other.Execute(QStringLiteral("UPDATE IntrastatDetail SET InSDExportID=-1 WHERE InSDExportID=2"));
        other.Execute(QStringLiteral("DELETE FROM IntrastatExports WHERE InSeExportID=2"));
    }
    // Taken after the other workstation's changes, so an equal dump later shows that the refused
    // undo wrote nothing itself.
    const QString before = env.dump({QStringLiteral("IntrastatDetail"), QStringLiteral("IntrastatExports")});
    QList<bool> lockHeld;
    // Records whether a transaction is open while the message is shown. None may be: the user can
    // leave a message standing for long, and the lock would block other workstations.
    env.messages.whenShown = [&] { lockHeld << env.db().InTransaction(); };

    QVERIFY(!engine->UndoMeldung(2));
    QVERIFY(engine->ChangedElsewhere());
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].text,
             QStringLiteral("Der Datensatz wurde inzwischen an einem anderen Arbeitsplatz geändert und kann nicht "
                            "rückgängig gemacht werden. Die Daten werden neu geladen."));
    QCOMPARE(env.messages.shown[0].title, QStringLiteral("Nicht möglich!"));
    QCOMPARE(lockHeld, QList<bool>{false});
    QCOMPARE(env.dump({QStringLiteral("IntrastatDetail"), QStringLiteral("IntrastatExports")}), before);
    // Reloaded: the line is open, and export 1 is the newest.
    QCOMPARE(keysOf(*engine->colMldgOpenEK()), QStringList{key(june)});
    QCOMPARE(engine->Exported()->Count(), 1);
    QCOMPARE(engine->colMldgDoneEK()->Count(), 1);
    QVERIFY(env.errors.reports.isEmpty());

    // The next undo of an export that is there goes through, and says nothing.
    QVERIFY(engine->UndoMeldung(1));
    // The flag describes the latest undo, so a success clears it. The message count is still the 1
    // from before.
    QVERIFY(!engine->ChangedElsewhere());
    QCOMPARE(env.messages.shown.size(), 1);
}

// The deletion of the export row is made to fail. The line must still carry export number 1
// afterwards, because lines and export change together or not at all, and no transaction may stay
// open.
void TestCIntraStat::undoRollsBackOnError()
{
    TestEnvironment env;
    insertExport(env, 1, QDate(2004, 5, 1));
    insertLine(env, {.exportId = 1});
    auto engine = newEngine();
    engine->Init();
    TestDatabase::refuse(env.db(), QStringLiteral("DELETE"), QStringLiteral("IntrastatExports"));
    QVERIFY(!engine->UndoMeldung(1));
    QCOMPARE(env.errors.reports.size(), 1);
    QCOMPARE(env.errors.reports[0].MODULNAME, QStringLiteral("cIntraStat"));
    QCOMPARE(env.errors.reports[0].ProcedurName, QStringLiteral("UndoMeldung"));
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatDetail WHERE InSDExportID=1")).toInt(), 1);
    QVERIFY(!env.db().InTransaction());
    QCOMPARE(engine->colMldgDoneEK()->Count(), 1);
}

// Quit empties the collections and does not merely drop its pointers: the one the test still holds
// counts 0 afterwards.
void TestCIntraStat::quitReleasesMembers()
{
    TestEnvironment env;
    insertSova(env, QStringLiteral("87032319"), QStringLiteral("Pkw"));
    insertLine(env, {});
    auto engine = newEngine();
    engine->Init();
    const auto openLines = engine->colMldgOpenEK();
    engine->Quit();
    QCOMPARE(openLines->Count(), 0);
    QVERIFY(!engine->colMldgOpenEK());
    QVERIFY(!engine->colMldgOpenVK());
    QVERIFY(!engine->colMldgDoneEK());
    QVERIFY(!engine->colMldgDoneVK());
    QVERIFY(!engine->Exported());
    // The catalogue differs from the other members: after Quit its getter still yields an object,
    // empty and the same one on a second call, where the others yield null.
    const auto catalogue = engine->colSovaNos();
    QVERIFY(catalogue);
    QCOMPARE(catalogue->Count(), 0);
    QCOMPARE(engine->colSovaNos(), catalogue);
    QVERIFY(env.errors.reports.isEmpty());

    engine->Refresh();
    QCOMPARE(env.errors.reports.size(), 1);
    QCOMPARE(env.errors.reports[0].ProcedurName, QStringLiteral("Refresh"));
    QCOMPARE(env.errors.reports[0].ErrorNr, 91);
}

// Shared pointers are compared by address, so the engine has to keep the very object it is given
// and not a copy. One collection may fill two places, and null is accepted.
void TestCIntraStat::settersStoreCollections()
{
    TestEnvironment env;
    auto engine = newEngine();
    const auto lines = std::make_shared<colMldg>();
    const auto catalogue = std::make_shared<colSovaNos>();
    const auto history = std::make_shared<colExpMldgen>();
    engine->setcolMldgOpenEK(lines);
    engine->setcolMldgDoneVK(lines);
    engine->setcolSovaNos(catalogue);
    engine->setExported(history);
    QCOMPARE(engine->colMldgOpenEK(), lines);
    QCOMPARE(engine->colMldgDoneVK(), lines);
    QCOMPARE(engine->colSovaNos(), catalogue);
    QCOMPARE(engine->Exported(), history);
    engine->setcolMldgOpenVK(nullptr);
    QVERIFY(!engine->colMldgOpenVK());
}

void TestCIntraStat::destructionReleasesWithoutQuit()
{
    TestEnvironment env;
    insertLine(env, {});
    auto engine = newEngine();
    engine->Init();
    // Weak pointers watch the objects without keeping them alive. They expire after both engine
    // pointers are cleared, provided that nothing else, such as a line pointing back, still holds
    // a reference.
    const std::weak_ptr<colSovaNos> catalogue = engine->colSovaNos();
    const std::weak_ptr<colExpMldgen> history = engine->Exported();
    const auto openLines = engine->colMldgOpenEK();
    Global::gIntraStat.reset();
    engine.reset();
    QVERIFY(catalogue.expired());
    QVERIFY(history.expired());
    // Not emptied: whoever still holds a collection keeps its items.
    QCOMPARE(openLines->Count(), 1);
}

// The moc output is included below because the Q_OBJECT class is defined in a source file and not
// in a header.
QTEST_GUILESS_MAIN(TestCIntraStat)
#include "tst_cIntraStat.moc"
