/*
 * Checks colMldg, which keeps a collection of lines in step with rows of the table
 * IntrastatDetail. Lines enter through Add in memory or through LoadExport from the table;
 * SaveMember checks a line and writes its row, and Remove deletes row and item, while
 * ClearCollection and Quit empty the collection alone. Saving and deleting are refused when
 * another connection has changed the row's data since this collection read or wrote it. The tests
 * prepare rows either through the collection or directly by SQL, and read errors back with
 * reportsOf.
 */
#include "ComponentError.h"
#include "DatabaseEngine.h"
#include "Global.h"
#include "HostDatabase.h"
#include "IMessageBox.h"
#include "IMouseCursor.h"
#include "ReportList.h"
#include "TestEnvironment.h"
#include "cIntraStat.h"
#include "colMldg.h"
#include "colSovaNos.h"

#include <QtTest>

namespace {
const QString kNumber = QStringLiteral("87032319");

// With the engine whose catalogue holds the lines' commodity number, which the line check looks up.
struct LineEnvironment : TestEnvironment {
    // The base constructor has run by now, so the engine is created in an environment that is
    // already set up.
    LineEnvironment()
    {
        // Replaces any engine left by an earlier test, so each environment starts with a fresh
        // catalogue.
        Global::gIntraStat = std::make_shared<cIntraStat>();
        Global::gIntraStat->colSovaNos()->Add(kNumber, QStringLiteral("Pkw"), kNumber, QString(), QStringLiteral("00"),
                                              kNumber);
    }
};

// A complete open purchase line, so that the line check has nothing to object to;
// imported from host deal 4710 + its record number.
std::shared_ptr<cMld> addLine(colMldg& col, qint32 recordId, qint32 exportId = -1, qint32 type = 1)
{
    // The record number as text is also the key, so tests can go from one to the other. The line
    // exists in memory alone until SaveMember is called. If the key is taken, the result is null.
    const QString key = QString::number(recordId);
    return col.Add(key, exportId, recordId, type, QStringLiteral("Personenkraftwagen"), QStringLiteral("Golf GTI"),
                   QStringLiteral("Garage Dupont"), QStringLiteral("FR"), QStringLiteral("09"), 11,
                   QStringLiteral("87032319"), 1250, QStringLiteral("1"), 18000, 18500, 4710 + recordId, 1,
                   QDate(2004, 3, 15), 3, QStringLiteral("10000"), key);
}

// Writes a row past the collection, so that a test can choose export, company and type freely. The
// weight is a QVariant so that a null one can be stored as NULL. The date is NULL in each of these
// rows.
void insertDetailRow(TestEnvironment& env, qint32 recordId, qint32 exportId, qint32 company, qint32 type,
                     const QVariant& weight = 900)
{
    env.db().Execute(QStringLiteral("INSERT INTO IntrastatDetail (RecordID, InSDExportID, InSDCompanyID, InSDType, "
                                    "InSDProductDesc, InSDProdDescIntern, InSDContractPartner, InSDCountry, "
                                    "InSDRegion, InSDTypeofTrans, InSDProductNumber, InSDWeight, InSDAmount, "
                                    "InSDInvoiceValue, InSDStatisticValue, InSDLink, InSDLinkType, InSDDate, "
                                    "InSDTransportCode, InSDTransCode) "
                                    "VALUES (?, ?, ?, ?, 'Pkw', '', '', 'AT', '25', 11, '87032319', ?, '1', 1000, "
                                    "1000, 0, 0, NULL, 3, '')"),
                     {recordId, exportId, company, type, weight});
}

// Stops the program if a line cannot be stored. QVERIFY would merely leave this helper, and the
// test would go on without its rows.
void saveLines(colMldg& col, const QList<qint32>& recordIds)
{
    for (qint32 id : recordIds) {
        addLine(col, id);
        if (!col.SaveMember(QString::number(id)))
            qFatal("line not stored");
    }
}

// Lists the keys in the order of the collection, so a comparison checks contents and order
// together.
QStringList keysOf(const colMldg& col)
{
    QStringList keys;
    for (const auto& line : col)
        keys << line->Key;
    return keys;
}
}

class TestColMldg : public QObject {
    Q_OBJECT
private slots:
    void addSetsEveryProperty();
    void addWithPresentKeyAddsNothing();
    void itemByTextAndByPosition();
    void saveInsertsThenUpdatesRow();
    void saveAndLoadRoundTrip();
    void saveFollowsTheCheck();
    void rowChangedElsewhereIsLeftAlone_data();
    void rowChangedElsewhereIsLeftAlone();
    void loadReplacesItemsAndFilters();
    void loadOfExportZeroTouchesNothing();
    void loadFollowsRecordNumbers();
    void nullColumnStopsLoad();
    void removeDeletesRowAndItem();
    void removeOfLineWithoutRow();
    void removeOfMissingKeyKeepsItems();
    void clearAndQuitLeaveTable();
    void newRecordNumbersWriteNoRow();
    void dateAsTextIsStoredAsDate();
};

void TestColMldg::addSetsEveryProperty()
{
    LineEnvironment env;
    colMldg col;
    const auto line = addLine(col, 42);
    QVERIFY(line);
    QCOMPARE(col.Count(), 1);
    // Compares the pointers: Item must hand out the very object that Add returned, not a copy.
    QCOMPARE(col.Item(QStringLiteral("42")).get(), line.get());
    QCOMPARE(line->Key, QStringLiteral("42"));
    // ID is the export number and RecID the record number. Neighbouring values of one type differ,
    // such as 18000 and 18500, so swapped arguments would be noticed.
    QCOMPARE(line->ID(), -1);
    QCOMPARE(line->RecID(), 42);
    QCOMPARE(line->PSType(), 1);
    QCOMPARE(line->SovaArticle(), QStringLiteral("Personenkraftwagen"));
    QCOMPARE(line->DescrIntern(), QStringLiteral("Golf GTI"));
    QCOMPARE(line->ClientDesc(), QStringLiteral("Garage Dupont"));
    QCOMPARE(line->Country(), QStringLiteral("FR"));
    QCOMPARE(line->Region(), QStringLiteral("09"));
    QCOMPARE(line->TransType(), 11);
    QCOMPARE(line->SovaNumber(), QStringLiteral("87032319"));
    QCOMPARE(line->Weight(), 1250);
    QCOMPARE(line->Amount(), QStringLiteral("1"));
    QCOMPARE(line->Invoice(), 18000);
    QCOMPARE(line->Statistic(), 18500);
    QCOMPARE(line->Link(), 4752);
    QCOMPARE(line->LinkType(), 1);
    QCOMPARE(line->DateOfDeal().toDate(), QDate(2004, 3, 15));
    QCOMPARE(line->TransportType(), 3);
    QCOMPARE(line->TransactType(), QStringLiteral("10000"));
    QCOMPARE(reportsOf(env), QStringList());
}

void TestColMldg::addWithPresentKeyAddsNothing()
{
    LineEnvironment env;
    colMldg col;
    const auto first = addLine(col, 5);
    // Uses type 2 under the key already taken. The first line must keep its type 1, which shows
    // that it was neither replaced nor altered. Add traps the error, reports it and returns null,
    // while Item throws.
    const auto second = col.Add(QStringLiteral("5"), -1, 5, 2, {}, {}, {}, {}, {}, 0, {}, 0, {}, 0, 0, 0, 0, {}, 0,
                                {}, QStringLiteral("5"));
    QVERIFY(!second);
    QCOMPARE(col.Count(), 1);
    QCOMPARE(col.Item(1).get(), first.get());
    QCOMPARE(first->PSType(), 1);
    QCOMPARE(reportsOf(env), QStringList({"457 colMldg.Add"}));
}

void TestColMldg::itemByTextAndByPosition()
{
    LineEnvironment env;
    colMldg col;
    for (qint32 id : {3, 9, 7, 1, 2, 4, 8})
        addLine(col, id);
    // Position 7 holds the line added last, record 8, while the key "7" finds the third one added.
    QCOMPARE(col.Item(7)->RecID(), 8);
    QCOMPARE(col.Item(QStringLiteral("7"))->RecID(), 7);
    QVERIFY_THROWS_EXCEPTION(ComponentError, col.Item(QStringLiteral("6")));
    QVERIFY_THROWS_EXCEPTION(ComponentError, col.Item(0));
    // Position 8 is one past the end, although a line with the key "8" exists. These errors go to
    // the caller, so no report is written.
    QVERIFY_THROWS_EXCEPTION(ComponentError, col.Item(8));
    QCOMPARE(reportsOf(env), QStringList());
}

void TestColMldg::saveInsertsThenUpdatesRow()
{
    LineEnvironment env;
    colMldg col;
    // Draws a record number without writing a row, so the first save below has to insert one.
    const qint32 id = col.AddNew2RS();
    QVERIFY(id > 0);
    const auto line = addLine(col, id);
    const QString key = QString::number(id);
    QVERIFY(col.SaveMember(key));

    // The placeholder %1 takes the column name, which SQL does not allow as a bound parameter; the
    // record number is bound.
    const QString audit = QStringLiteral("SELECT %1 FROM IntrastatDetail WHERE RecordID=?");
    QCOMPARE(env.scalar(audit.arg(QStringLiteral("CreateBy")), {id}).toString(), QStringLiteral("Tester"));
    QCOMPARE(env.scalar(audit.arg(QStringLiteral("ChangeBy")), {id}).toString(), QStringLiteral("Tester"));
    const QDateTime created = env.scalar(audit.arg(QStringLiteral("CreateDate")), {id}).toDateTime();
    QVERIFY(qAbs(created.secsTo(QDateTime::currentDateTime())) < 60);
    // The insert writes the same moment as creation and change date.
    QCOMPARE(env.scalar(audit.arg(QStringLiteral("ChangeDate")), {id}).toDateTime(), created);

    // Make the second save visibly later and by someone else.
    env.db().Execute(QStringLiteral("UPDATE IntrastatDetail SET CreateDate='2001-02-03 04:05:06', "
                                    "ChangeDate='2001-02-03 04:05:06' WHERE RecordID=?"),
                     {id});
    // The update above changed audit columns alone, which does not count as a change made
    // elsewhere, so the next save goes through. User and company are read from these globals when
    // the line is saved.
    Global::strUserName = QStringLiteral("Zweite");
    Global::lngCompanyID = 2;
    line->setWeight(1300);
    QVERIFY(col.SaveMember(key));

    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatDetail")).toInt(), 1);
    QCOMPARE(env.scalar(audit.arg(QStringLiteral("InSDWeight")), {id}).toInt(), 1300);
    // The company follows the current setting on every save, while creator and creation date below
    // keep their first values.
    QCOMPARE(env.scalar(audit.arg(QStringLiteral("InSDCompanyID")), {id}).toInt(), 2);
    QCOMPARE(env.scalar(audit.arg(QStringLiteral("CreateBy")), {id}).toString(), QStringLiteral("Tester"));
    QCOMPARE(env.scalar(audit.arg(QStringLiteral("CreateDate")), {id}).toDateTime(),
             QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
    QCOMPARE(env.scalar(audit.arg(QStringLiteral("ChangeBy")), {id}).toString(), QStringLiteral("Zweite"));
    QVERIFY(env.scalar(audit.arg(QStringLiteral("ChangeDate")), {id}).toDateTime().date().year() > 2001);
    QCOMPARE(reportsOf(env), QStringList());
}

void TestColMldg::saveAndLoadRoundTrip()
{
    LineEnvironment env;
    colMldg saved;
    // Export 7 and type 2 differ from the helper's defaults, so LoadExport must have saved and
    // compared these very values to find the rows.
    addLine(saved, 12, 7, 2);
    // Texts left empty are stored as empty texts, which load again.
    const auto sparse = addLine(saved, 13, 7, 2);
    sparse->setDescrIntern(QString());
    sparse->setClientDesc(QString());
    sparse->setTransactType(QString());
    QVERIFY(saved.SaveMember(QStringLiteral("12")));
    QVERIFY(saved.SaveMember(QStringLiteral("13")));

    // A second collection makes sure that the values compared come from the table and not from
    // memory.
    colMldg loaded;
    QVERIFY(loaded.LoadExport(7, 2));
    QCOMPARE(loaded.Count(), 2);
    for (const QString& key : {QStringLiteral("12"), QStringLiteral("13")}) {
        const auto a = saved.Item(key);
        const auto b = loaded.Item(key);
        // A loaded line gets its record number as key, the same key that addLine uses.
        QCOMPARE(b->Key, key);
        QCOMPARE(b->ID(), a->ID());
        QCOMPARE(b->RecID(), a->RecID());
        QCOMPARE(b->PSType(), a->PSType());
        QCOMPARE(b->SovaArticle(), a->SovaArticle());
        QCOMPARE(b->DescrIntern(), a->DescrIntern());
        QCOMPARE(b->ClientDesc(), a->ClientDesc());
        QCOMPARE(b->Country(), a->Country());
        QCOMPARE(b->Region(), a->Region());
        QCOMPARE(b->TransType(), a->TransType());
        QCOMPARE(b->SovaNumber(), a->SovaNumber());
        QCOMPARE(b->Weight(), a->Weight());
        QCOMPARE(b->Amount(), a->Amount());
        QCOMPARE(b->Invoice(), a->Invoice());
        QCOMPARE(b->Statistic(), a->Statistic());
        QCOMPARE(b->Link(), a->Link());
        QCOMPARE(b->LinkType(), a->LinkType());
        QCOMPARE(b->DateOfDeal().toDate(), a->DateOfDeal().toDate());
        QCOMPARE(b->TransportType(), a->TransportType());
        QCOMPARE(b->TransactType(), a->TransactType());
    }
    QCOMPARE(reportsOf(env), QStringList());
}

void TestColMldg::saveFollowsTheCheck()
{
    LineEnvironment env;
    colMldg col;
    // A missing date cannot be waved through: the check shows one message and the line is not
    // stored.
    addLine(col, 1)->setDateOfDeal(QVariant());
    QVERIFY(!col.SaveMember(QStringLiteral("1")));
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].title, QStringLiteral("Ungültig!"));

    const auto line = addLine(col, 2);
    // A statistic value of 0 leads to a question instead. The answer has to be set before the
    // call, because the message appears inside SaveMember.
    line->setStatistic(0);
    env.messages.answerNext(MsgBox::Cancel);
    QVERIFY(!col.SaveMember(QStringLiteral("2")));
    // After Cancel the state stays 0, and the table has no row from either refused save.
    QCOMPARE(line->State(), qint16(0));
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatDetail")).toInt(), 0);

    // Stored anyway at the user's word, with the real state.
    env.messages.answerNext(MsgBox::OK);
    QVERIFY(col.SaveMember(QStringLiteral("2")));
    QCOMPARE(line->State(), qint16(2));
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatDetail WHERE RecordID=2")).toInt(), 1);
    QCOMPARE(reportsOf(env), QStringList());

    // For a missing key the check fails first and reports, and SaveMember then adds a report of
    // its own, in this order.
    QVERIFY(!col.SaveMember(QStringLiteral("404")));
    QCOMPARE(reportsOf(env), QStringList({"5 colMldg.CheckElements", "5 colMldg.SaveMember"}));
}

void TestColMldg::rowChangedElsewhereIsLeftAlone_data()
{
    // With loaded set, the line is read back from the table before the other change, so the
    // comparison rests on the loaded values; otherwise it rests on what the collection's own save
    // wrote.
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("elsewhere");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("refused");
    const QString invoice = QStringLiteral("UPDATE IntrastatDetail SET InSDInvoiceValue=21000");
    QTest::newRow("loaded, saved") << true << QString() << "save" << false;
    QTest::newRow("stored, saved again") << false << QString() << "save" << false;
    // Audit columns are left out of the comparison, so a row with a new ChangeBy and ChangeDate
    // alone may still be saved.
    QTest::newRow("only audited elsewhere") << true
                                            << "UPDATE IntrastatDetail SET ChangeBy='Buchhaltung', "
                                               "ChangeDate='2001-02-03 04:05:06'"
                                            << "save" << false;
    QTest::newRow("invoice value, saved") << true << invoice << "save" << true;
    QTest::newRow("invoice value, deleted") << true << invoice << "delete" << true;
    // Needs the collection to remember the values it stored itself, since this line was not loaded
    // again.
    QTest::newRow("after own save, saved") << false << invoice << "save" << true;
    QTest::newRow("country") << true << "UPDATE IntrastatDetail SET InSDCountry='AT'" << "save" << true;
    QTest::newRow("date") << true << "UPDATE IntrastatDetail SET InSDDate=InSDDate+1" << "save" << true;
    QTest::newRow("date emptied") << true << "UPDATE IntrastatDetail SET InSDDate=NULL" << "save" << true;
    // A save must not bring back a row that was deleted elsewhere. For a delete, in the next row,
    // the aim is already reached, so it is not refused.
    QTest::newRow("deleted, saved") << true << "DELETE FROM IntrastatDetail" << "save" << true;
    QTest::newRow("deleted, deleted") << true << "DELETE FROM IntrastatDetail" << "delete" << false;
    QTest::newRow("stored elsewhere under the new line's number")
        << false << "INSERT INTO IntrastatDetail (RecordID, InSDExportID) VALUES (2, -1)" << "save" << true;
}

// The line was loaded (or stored by this collection); another connection then
// changes its row, and the collection saves or deletes the line.
void TestColMldg::rowChangedElsewhereIsLeftAlone()
{
    QFETCH(bool, loaded);
    QFETCH(QString, elsewhere);
    QFETCH(QString, command);
    QFETCH(bool, refused);
    LineEnvironment env;
    colMldg col;
    saveLines(col, {1});
    if (loaded)
        QVERIFY(col.LoadExport(-1, 1));
    // A line never stored, whose number another program has used meanwhile.
    addLine(col, 2);
    const QString key = elsewhere.startsWith(QLatin1String("INSERT")) ? QStringLiteral("2") : QStringLiteral("1");
    if (!elsewhere.isEmpty()) {
        // SQLite has no date type, so adding 1 to a stored date would give a plain number. Its
        // date function gives the next day as a date. The text changed here is the test's own
        // copy.
        if (elsewhere.contains(QLatin1String("InSDDate+1")) && env.db().engine().kind() == DatabaseEngine::Kind::Sqlite)
            elsewhere.replace(QLatin1String("InSDDate+1"), QLatin1String("date(InSDDate, '+1 day')"));
        // The temporary object is destroyed at the end of the statement, so this connection is
        // gone before the collection acts.
        HostDatabase(env.location()).Execute(elsewhere);
    }
    // Taken after the foreign change, so a refused command must preserve that change and not
    // merely the original row.
    const QString before = env.dump({QStringLiteral("IntrastatDetail")});

    // Gives the save something to write, so that an overwritten row would show up in the dump.
    col.Item(key)->setWeight(1300);
    bool done = false;
    if (command == QLatin1String("save")) {
        done = col.SaveMember(key);
    } else {
        col.Remove(key);
        // What counts for Remove is whether the row is gone, which also holds if it had been
        // deleted elsewhere before.
        done = env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatDetail WHERE RecordID=?"), {key}).toInt() == 0;
    }
    QCOMPARE(done, !refused);
    // ChangedElsewhere tells the caller that the command was refused for this reason. The refusal
    // is a message to the user and not an error report.
    QCOMPARE(col.ChangedElsewhere(), refused);
    QCOMPARE(reportsOf(env), QStringList());
    if (!refused) {
        QVERIFY(env.messages.shown.isEmpty());
        if (command == QLatin1String("save"))
            QCOMPARE(
                env.scalar(QStringLiteral("SELECT InSDWeight FROM IntrastatDetail WHERE RecordID=?"), {key}).toInt(),
                1300);
        return;
    }
    QCOMPARE(env.dump({QStringLiteral("IntrastatDetail")}), before);
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].text,
             QStringLiteral("Der Datensatz wurde inzwischen an einem anderen Arbeitsplatz geändert und kann nicht %1 "
                            "werden. Die Daten werden neu geladen.")
                 .arg(command == QLatin1String("save") ? QStringLiteral("gespeichert") : QStringLiteral("gelöscht")));
    QVERIFY(!env.db().InTransaction());
}

void TestColMldg::loadReplacesItemsAndFilters()
{
    LineEnvironment env;
    // Rows 1 and 5 match export -1, company 1 and type 1. Row 2 differs in type, row 3 in company
    // and row 4 in export, so each filter has a row to keep out.
    insertDetailRow(env, 1, -1, 1, 1);
    insertDetailRow(env, 2, -1, 1, 2);
    insertDetailRow(env, 3, -1, 2, 1);
    insertDetailRow(env, 4, 5, 1, 1);
    insertDetailRow(env, 5, -1, 1, 1);

    colMldg col;
    // Has no row in the table, so it must disappear when the load replaces the items.
    addLine(col, 99);
    QVERIFY(col.LoadExport(-1, 1));
    QCOMPARE(keysOf(col), QStringList({QStringLiteral("1"), QStringLiteral("5")}));
    QCOMPARE(col.Item(1)->ID(), -1);
    QCOMPARE(col.Item(1)->PSType(), 1);
    // A NULL date is allowed and stays null, whereas a NULL weight stops the load, as
    // nullColumnStopsLoad shows.
    QVERIFY(col.Item(1)->DateOfDeal().isNull());
    // Loading the same export again must replace the two items and not add to them.
    QVERIFY(col.LoadExport(-1, 1));
    QCOMPARE(col.Count(), 2);
    QCOMPARE(env.cursor.changes, QList<int>({MousePointer::Hourglass, MousePointer::Default,
                                             MousePointer::Hourglass, MousePointer::Default}));

    // Finding no rows is a success that leaves the collection empty.
    QVERIFY(col.LoadExport(5, 2));
    QCOMPARE(col.Count(), 0);
    QCOMPARE(reportsOf(env), QStringList());
}

void TestColMldg::loadOfExportZeroTouchesNothing()
{
    LineEnvironment env;
    // A row with export 0 does exist, so the load below is refused because of the number and not
    // for lack of rows. It returns before touching the items or the cursor.
    insertDetailRow(env, 1, 0, 1, 1);
    colMldg col;
    addLine(col, 99);
    QVERIFY(!col.LoadExport(0, 1));
    QCOMPARE(keysOf(col), QStringList({QStringLiteral("99")}));
    QVERIFY(env.cursor.changes.isEmpty());
    QCOMPARE(reportsOf(env), QStringList());
}

// Rows stored in another order (written by another program, or a table
// rewritten by the server) are read in the order of their record numbers.
void TestColMldg::loadFollowsRecordNumbers()
{
    LineEnvironment env;
    for (const qint32 recordId : {5, 2, 9, 1})
        insertDetailRow(env, recordId, -1, 1, 1);
    colMldg col;
    QVERIFY(col.LoadExport(-1, 1));
    QCOMPARE(keysOf(col), QStringList({"1", "2", "5", "9"}));
}

void TestColMldg::nullColumnStopsLoad()
{
    LineEnvironment env;
    // The load reads by record number, so it takes 1 and 2, stops at 3 with its NULL weight and
    // does not reach 4, although 4 was stored first.
    insertDetailRow(env, 4, -1, 1, 1);
    insertDetailRow(env, 3, -1, 1, 1, QVariant());
    insertDetailRow(env, 1, -1, 1, 1);
    insertDetailRow(env, 2, -1, 1, 1);
    // The error text quotes this description so that the user can tell which vehicle is meant.
    env.db().Execute(QStringLiteral("UPDATE IntrastatDetail SET InSDProdDescIntern=? WHERE RecordID=3"),
                     {QStringLiteral("VW Golf ( Fgst.-Nr: WVW123)")});

    colMldg col;
    QVERIFY(!col.LoadExport(-1, 1));
    // The lines read before the error stay in the collection, so a false result does not mean an
    // empty one.
    QCOMPARE(keysOf(col), QStringList({QStringLiteral("1"), QStringLiteral("2")}));
    QCOMPARE(reportsOf(env), QStringList({"94 colMldg.LoadExport"}));
    // The column as the schema spells it, and the line, so that it can be mended.
    QCOMPARE(env.errors.reports[0].ErrorText,
             QStringLiteral("Unzulässige Verwendung von Null: InSDWeight\nMeldeposition Nr. 3 (Einkauf), Fahrzeug: VW "
                            "Golf ( Fgst.-Nr: WVW123). Die Positionen nach ihr wurden nicht geladen."));
    QCOMPARE(env.cursor.pointer(), MousePointer::Default);
}

void TestColMldg::removeDeletesRowAndItem()
{
    LineEnvironment env;
    colMldg col;
    saveLines(col, {1, 2});
    // Shares ownership of the line, so the object must still be readable after its row and its
    // place in the collection are gone.
    const auto held = col.Item(QStringLiteral("1"));

    col.Remove(QStringLiteral("1"));
    col.Remove(1);
    QCOMPARE(col.Count(), 0);
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatDetail")).toInt(), 0);
    QCOMPARE(held->RecID(), 1);
}

void TestColMldg::removeOfLineWithoutRow()
{
    LineEnvironment env;
    colMldg col;
    saveLines(col, {1, 2});
    env.db().Execute(QStringLiteral("DELETE FROM IntrastatDetail WHERE RecordID=1"));

    col.Remove(QStringLiteral("1"));
    QCOMPARE(keysOf(col), QStringList({QStringLiteral("2")}));
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatDetail")).toInt(), 1);
    QCOMPARE(reportsOf(env), QStringList());
}

void TestColMldg::removeOfMissingKeyKeepsItems()
{
    LineEnvironment env;
    colMldg col;
    addLine(col, 1);
    // Remove traps the error: DeleteFRomRS reports it and the collection stays as it was.
    col.Remove(QStringLiteral("8"));
    QCOMPARE(col.Count(), 1);
    QCOMPARE(reportsOf(env), QStringList({"5 colMldg.DeleteFRomRS"}));
    // Removing the item alone does not trap: the error reaches the caller.
    QVERIFY_THROWS_EXCEPTION(ComponentError, col.RemoveColElement(QStringLiteral("8")));
}

void TestColMldg::clearAndQuitLeaveTable()
{
    LineEnvironment env;
    colMldg col;
    for (qint32 id = 1; id <= 3; ++id)
        addLine(col, id);
    // Of the three lines this is the one with a row, so the count of 1 at the end shows that
    // neither emptying the collection nor Quit deletes from the table.
    QVERIFY(col.SaveMember(QStringLiteral("2")));
    col.ClearCollection();
    QCOMPARE(col.Count(), 0);
    addLine(col, 1);
    col.Quit();
    QCOMPARE(col.Count(), 0);
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatDetail")).toInt(), 1);
}

void TestColMldg::newRecordNumbersWriteNoRow()
{
    LineEnvironment env;
    colMldg col;
    const qint32 first = col.AddNew2RS();
    // The second number must be higher even though no row holds the first, so unsaved new lines do
    // not share a number.
    const qint32 second = col.AddNew2RS();
    QVERIFY(first > 0);
    QVERIFY(second > first);
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatDetail")).toInt(), 0);

    // Without a database the result is 0, which is no valid record number, and the error is
    // reported instead of thrown. Callers have to test for 0.
    Global::objDatabase = nullptr;
    QCOMPARE(col.AddNew2RS(), 0);
    QCOMPARE(reportsOf(env), QStringList({"91 colMldg.AddNew2RS"}));
}

void TestColMldg::dateAsTextIsStoredAsDate()
{
    LineEnvironment env;
    colMldg col;
    // A text in the order day, month, year, which must reach the table as 15 March 2004. Left as
    // text, it would sort before "2004-03-01" and fall outside the period queried below.
    addLine(col, 1)->setDateOfDeal(QStringLiteral("15.03.2004"));
    QVERIFY(col.SaveMember(QStringLiteral("1")));
    // Stored as a date, so that the period queries of the export find the line.
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatDetail WHERE InSDDate BETWEEN ? AND ?"),
                        {QDate(2004, 3, 1), QDate(2004, 3, 31)})
                 .toInt(),
             1);
}

QTEST_GUILESS_MAIN(TestColMldg)
#include "tst_colMldg.moc"
