#include "ComponentError.h"
#include "DatabaseEngine.h"
#include "HostDatabase.h"
#include "TestEnvironment.h"

#include <QElapsedTimer>
#include <QtTest>

class TestHostDatabase : public QObject {
    Q_OBJECT
private slots:
    void updatableInsertEditDelete();
    void readOnlyRefusesChanges();
    void editOfARowDeletedMeanwhileFails();
    void rowsReadForUpdateStayAsRead();
    void nullsDatesAndParameters();
    void rollbackLeavesNothing();
    void nestedTransactionRollsBackInner();
    void failingStatementRaisesDatabaseError();
    void writerWaitsForAnotherWriterOnlySeconds();
    void viewsDeliverDates();
    void serverAddresses();
};

void TestHostDatabase::updatableInsertEditDelete()
{
    TestEnvironment env;
    auto rs = env.db().OpenRecordset(QStringLiteral("IntrastatSova"), RecordsetType::Updatable);
    QVERIFY(rs->IsEOF());
    QCOMPARE(rs->RecordCount(), 0);
    rs->AddNew();
    rs->Fields(QStringLiteral("RecordID")).setValue(7);
    rs->Fields(QStringLiteral("InSoProductNumber")).setValue(QStringLiteral("87032110"));
    rs->Fields(QStringLiteral("CreateDate")).setValue(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    rs->Update();
    rs->Close();

    auto edit = env.db().OpenRecordset(QStringLiteral("SELECT * FROM IntrastatSova WHERE RecordID=?"),
                                       RecordsetType::Updatable, {7});
    QCOMPARE(edit->RecordCount(), 1);
    QCOMPARE(edit->Fields(QStringLiteral("insoproductnumber")).Value().toString(), QStringLiteral("87032110"));
    QCOMPARE(edit->Fields(QStringLiteral("CreateDate")).Value().toDateTime(),
             QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    QVERIFY(edit->Fields(QStringLiteral("InSoSpecAmount")).Value().isNull());
    edit->Edit();
    edit->Fields(QStringLiteral("InSoSpecAmount")).setValue(QStringLiteral("11p/st"));
    edit->Update();
    QCOMPARE(env.scalar(QStringLiteral("SELECT InSoSpecAmount FROM IntrastatSova")).toString(),
             QStringLiteral("11p/st"));
    // Columns not written keep their values.
    QCOMPARE(env.scalar(QStringLiteral("SELECT InSoProductNumber FROM IntrastatSova")).toString(),
             QStringLiteral("87032110"));

    edit->Delete();
    QVERIFY(edit->IsEOF());
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatSova")).toInt(), 0);
}

void TestHostDatabase::editOfARowDeletedMeanwhileFails()
{
    TestEnvironment env;
    env.db().Execute(QStringLiteral("INSERT INTO IntrastatSova (RecordID, InSoProductNumber) VALUES (1, '87032110')"));
    auto rs = env.db().OpenRecordset(QStringLiteral("SELECT * FROM IntrastatSova WHERE RecordID=1"),
                                     RecordsetType::Updatable);
    HostDatabase(env.location()).Execute(QStringLiteral("DELETE FROM IntrastatSova"));
    rs->Edit();
    rs->Fields(QStringLiteral("InSoProductNumber")).setValue(QStringLiteral("87032190"));
    try {
        rs->Update();
        QFAIL("an update that changed no row counted as stored");
    } catch (const ComponentError& e) {
        QCOMPARE(e.number(), ErrorNumber::RecordDeleted);
        QCOMPARE(e.description(), QStringLiteral("Datensatz ist gelöscht."));
    }
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatSova")).toInt(), 0);
}

// Another program of the host, which takes no write lock of ours, cannot
// change a row between our reading it and writing over it.
void TestHostDatabase::rowsReadForUpdateStayAsRead()
{
    TestEnvironment env;
    env.db().Execute(QStringLiteral("INSERT INTO IntrastatSova (RecordID, InSoProductNumber) VALUES (1, '87032110')"));
    HostDatabase other(env.location());
    other.Execute(env.db().engine().kind() == DatabaseEngine::Kind::Sqlite ? QStringLiteral("PRAGMA busy_timeout=200")
                                                                           : QStringLiteral("SET lock_timeout = 200"));
    const QString change = QStringLiteral("UPDATE IntrastatSova SET InSoProductNumber='87032190'");
    env.db().BeginTrans();
    auto rs = env.db().OpenRecordset(
        env.db().engine().lockingRows(QStringLiteral("SELECT * FROM IntrastatSova WHERE RecordID=?")),
        RecordsetType::Updatable, {1});
    QCOMPARE(rs->RecordCount(), 1);
    QVERIFY_THROWS_EXCEPTION(ComponentError, other.Execute(change));
    rs->Close();
    env.db().Rollback();
    QCOMPARE(other.Execute(change), 1);
}

void TestHostDatabase::readOnlyRefusesChanges()
{
    TestEnvironment env;
    env.db().Execute(QStringLiteral("INSERT INTO IntrastatSova (RecordID) VALUES (1)"));
    auto rs = env.db().OpenRecordset(QStringLiteral("SELECT * FROM IntrastatSova"), RecordsetType::ReadOnly);
    for (auto change : {&Recordset::AddNew, &Recordset::Edit, &Recordset::Delete}) {
        try {
            ((*rs).*change)();
            QFAIL("a read-only record set accepted a change");
        } catch (const ComponentError& e) {
            QCOMPARE(e.number(), ErrorNumber::ReadOnly);
        }
    }
    // A join cannot be updated either.
    QVERIFY_THROWS_EXCEPTION(ComponentError,
                             env.db().OpenRecordset(QStringLiteral("SELECT RecordID FROM IntrastatSova"),
                                                    RecordsetType::Updatable));
    QVERIFY_THROWS_EXCEPTION(ComponentError, rs->Fields(QStringLiteral("NoSuchField")));
}

void TestHostDatabase::nullsDatesAndParameters()
{
    TestEnvironment env;
    env.db().Execute(QStringLiteral("INSERT INTO IntrastatDetail (RecordID, InSDDate, InSDCountry) VALUES (?, ?, ?)"),
                     {1, QDate(2004, 5, 1), QVariant()});
    // A parameter holding SQL stays a value.
    env.db().Execute(QStringLiteral("INSERT INTO IntrastatDetail (RecordID, InSDCountry) VALUES (?, ?)"),
                     {2, QStringLiteral("FR'); DELETE FROM IntrastatDetail; --")});
    auto rs = env.db().OpenRecordset(
        QStringLiteral("SELECT * FROM IntrastatDetail WHERE InSDDate BETWEEN ? AND ? ORDER BY RecordID"),
        RecordsetType::ReadOnly, {QDate(2004, 5, 1), QDate(2004, 5, 31)});
    QCOMPARE(rs->RecordCount(), 1);
    QCOMPARE(rs->Fields(QStringLiteral("InSDDate")).Value(), QVariant(QDate(2004, 5, 1)));
    QVERIFY(rs->Fields(QStringLiteral("InSDCountry")).Value().isNull());
    rs->MoveNext();
    QVERIFY(rs->IsEOF());
    QVERIFY_THROWS_EXCEPTION(ComponentError, rs->MoveNext());
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatDetail")).toInt(), 2);
}

void TestHostDatabase::rollbackLeavesNothing()
{
    TestEnvironment env;
    env.db().BeginTrans();
    QVERIFY(env.db().InTransaction());
    env.db().Execute(QStringLiteral("INSERT INTO IntrastatSova (RecordID) VALUES (1)"));
    auto rs = env.db().OpenRecordset(QStringLiteral("IntrastatSova"), RecordsetType::Updatable);
    rs->AddNew();
    rs->Fields(QStringLiteral("RecordID")).setValue(2);
    rs->Update();
    env.db().Rollback();
    QVERIFY(!env.db().InTransaction());
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatSova")).toInt(), 0);
    QVERIFY_THROWS_EXCEPTION(ComponentError, env.db().CommitTrans());
}

void TestHostDatabase::nestedTransactionRollsBackInner()
{
    TestEnvironment env;
    env.db().BeginTrans();
    env.db().Execute(QStringLiteral("INSERT INTO IntrastatSova (RecordID) VALUES (1)"));
    env.db().BeginTrans();
    env.db().Execute(QStringLiteral("INSERT INTO IntrastatSova (RecordID) VALUES (2)"));
    env.db().Rollback();
    env.db().CommitTrans();
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatSova")).toInt(), 1);
    QCOMPARE(env.scalar(QStringLiteral("SELECT MAX(RecordID) FROM IntrastatSova")).toInt(), 1);
}

void TestHostDatabase::failingStatementRaisesDatabaseError()
{
    TestEnvironment env;
    env.db().Execute(QStringLiteral("INSERT INTO IntrastatSova (RecordID) VALUES (1)"));
    try {
        env.db().Execute(QStringLiteral("INSERT INTO IntrastatSova (RecordID) VALUES (1)"));
        QFAIL("duplicate record number accepted");
    } catch (const ComponentError& e) {
        QCOMPARE(e.number(), ErrorNumber::DatabaseCallFailed);
        QVERIFY(e.description().startsWith(QStringLiteral("Datenbankfehler: ")));
    }
    QVERIFY_THROWS_EXCEPTION(ComponentError, env.db().OpenRecordset(QStringLiteral("SELECT * FROM Nowhere"), 4));
}

void TestHostDatabase::writerWaitsForAnotherWriterOnlySeconds()
{
    TestEnvironment env;
    env.db().BeginTrans();
    HostDatabase second(env.location());
    QElapsedTimer waited;
    waited.start();
    QVERIFY_THROWS_EXCEPTION(ComponentError, second.BeginTrans());
    const qint64 milliseconds = waited.elapsed();
    QVERIFY2(milliseconds >= 4000 && milliseconds < 15000, qPrintable(QString::number(milliseconds)));
    QVERIFY(!second.InTransaction());
    env.db().Rollback();
    // Free again, the second takes its turn.
    second.BeginTrans();
    second.Rollback();
}

void TestHostDatabase::viewsDeliverDates()
{
    TestEnvironment env;
    env.db().Execute(QStringLiteral("INSERT INTO Fahrzeuge (RecordID, FahrArt) VALUES (1, 5)"));
    env.db().Execute(QStringLiteral("INSERT INTO PurchaseSale (RecordID, PuSaCompanyId, PuSaKind, PuSaVehicleID, "
                                    "PuSaPurchaseDate) VALUES (10, 1, 1, 1, ?)"),
                     {QDateTime(QDate(2004, 4, 30), QTime(14, 0))});
    auto rs = env.db().OpenRecordset(QStringLiteral("SELECT * FROM QVemo_IntraStat_Purch"), RecordsetType::ReadOnly);
    QCOMPARE(rs->RecordCount(), 1);
    // The host keeps the time of day of a deal.
    QCOMPARE(rs->Fields(QStringLiteral("PuSaPurchaseDate")).Value(),
             QVariant(QDateTime(QDate(2004, 4, 30), QTime(14, 0))));
    QVERIFY(rs->Fields(QStringLiteral("AdreEgustIdNr")).Value().isNull());
}

void TestHostDatabase::serverAddresses()
{
    QVERIFY(DatabaseEngine::isServerAddress(QStringLiteral("postgresql://halvora@db.local:5433/autohaus")));
    QVERIFY(!DatabaseEngine::isServerAddress(QStringLiteral("/daten/halvora.db")));
    QCOMPARE(DatabaseEngine::displayName(QStringLiteral("postgresql://halvora:geheim@db.local/autohaus")),
             QStringLiteral("postgresql://halvora@db.local/autohaus"));
    // Refused before any connection is tried.
    for (const char* address : {"postgresql://halvora@db.local/", "postgresql://halvora@db.local/a/b",
                                "postgresql://halvora@db.local/autohaus?sslmode=require"}) {
        try {
            HostDatabase db(QString::fromLatin1(address));
            QFAIL(address);
        } catch (const ComponentError& e) {
            QVERIFY2(e.description().contains(QStringLiteral("Ungültige Datenbankadresse")), qPrintable(e.description()));
        }
    }
    // A password would stand in the clear in settings files and process lists.
    try {
        HostDatabase db(QStringLiteral("postgresql://halvora:geheim@db.local/autohaus"));
        QFAIL("password accepted");
    } catch (const ComponentError& e) {
        QVERIFY2(e.description().contains(QStringLiteral("darf kein Kennwort enthalten")), qPrintable(e.description()));
        QVERIFY(!e.description().contains(QStringLiteral("geheim")));
    }
}

QTEST_GUILESS_MAIN(TestHostDatabase)
#include "tst_HostDatabase.moc"
