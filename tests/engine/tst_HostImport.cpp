/*
 * Runs the engine's import of purchases and sales from the host tables and checks the
 * IntrastatDetail lines it stores. Before each test, init builds a new environment, fills the
 * mapping and a set of labelled deals, and creates the engine; cleanup takes both down again.
 * Tests start the import through runImport and find the stored lines through lineOfDeal, by the
 * deal's record number and its type, 1 for a purchase and 2 for a sale. Because the expected
 * counts rest on the deals in init, a deal added there changes the numbers in several tests. The
 * last two tests call helpers of the engine directly through EngineTestAccess.
 */
#include "EngineFixture.h"
#include "EngineTestAccess.h"
#include "Global.h"
#include "HostDatabase.h"
#include "TestEnvironment.h"
#include "ToolsLibrary.h"
#include "cIntraStat.h"
#include "colMldg.h"

#include <QtTest>

using namespace EngineFixture;

namespace {
// The period spans 1 May 2004, the day Poland and Slovakia joined the union, so deals before and
// after that day both lie inside it.
const QDate kFrom(2004, 4, 1);
const QDate kTo(2004, 6, 30);

// Prepares the lookup from vehicle to product number and the texts for the two numbers. The
// mapping is a global that outlives the environment, so it is assigned afresh for each test rather
// than added to.
void fillMappingAndCatalogue(TestEnvironment& env)
{
    insertSova(env, QStringLiteral("87032319"), QStringLiteral("Pkw, neu"));
    insertSova(env, QStringLiteral("87032390"), QStringLiteral("Pkw, gebraucht"));
    tMappingRow row;
    row.VehType = 10;
    row.Fueltype = 20;
    row.KeyNew = QStringLiteral("87032319");
    row.KeyUsed = QStringLiteral("87032390");
    // The row stands at index 1, behind a blank element at index 0.
    Global::gMappingTable = {tMappingRow{}, row};
}

// The values come in pairs, purchase first and sale second: types 11 and 12, transports 3 and 4,
// procedures 40000 and 10000. They differ within each pair so that writesEveryColumn would notice
// a swap. The region 09 serves both.
qint32 runImport(cIntraStat& engine, qint32& problems)
{
    return engine.ImportDS4Mldg(kFrom, kTo, problems, 11, 12, 3, 4, QStringLiteral("40000"), QStringLiteral("10000"),
                                QStringLiteral("09"));
}

// Counts the lines of every company, type and export state, so it also notices a deal stored
// twice, which lineOfDeal would not show.
int detailCount(TestEnvironment& env)
{
    return env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatDetail")).toInt();
}

// A stored line by column name, whatever case the database reports the names in.
struct LineRow {
    QVariantMap values;
    // The name is put in lower case here just as lineOfDeal does when it fills the map. A name
    // that is not in the row gives an invalid QVariant, which reads as 0, as empty text and as
    // null, so check the spelling of a column first when such a value surprises.
    QVariant value(const char* column) const { return values.value(QString::fromLatin1(column).toLower()); }
    bool isEmpty() const { return values.isEmpty(); }
};

// Both conditions matter: purchases and sales come from the same host table, and
// importsPartnersOfOtherMemberStates uses the type to see on which side a deal was stored. The
// first row found is returned.
LineRow lineOfDeal(TestEnvironment& env, qint32 deal, qint32 type)
{
    auto rs = env.db().OpenRecordset(QStringLiteral("SELECT * FROM IntrastatDetail WHERE InSDLink=? AND InSDType=?"),
                                     4, {deal, type});
    LineRow row;
    // A deal without a line gives an empty row rather than a failure, and tests use isEmpty to
    // prove that a deal was left out.
    if (rs->IsEOF())
        return row;
    for (int i = 0; i < rs->FieldCount(); ++i)
        row.values.insert(rs->Fields(i).Name().toLower(), rs->Fields(i).Value());
    return row;
}
}

class TestHostImport : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void importsPartnersOfOtherMemberStates();
    void writesEveryColumn();
    void placeholdersForMissingHostData();
    void importsEachDealOnce();
    void neitherNullLinksNorTimesOfDayHideDeals();
    void recordNumbersReservedEndWithTheImport();
    void errorShowsStepAndKeepsStoredLines_data();
    void errorShowsStepAndKeepsStoredLines();
    void vatIdTest_data();
    void vatIdTest();
    void descriptions_data();
    void descriptions();

private:
    // The environment is declared before the engine, so if cleanup did not run, the engine would
    // still be destroyed first.
    std::unique_ptr<TestEnvironment> m_env;
    std::shared_ptr<cIntraStat> m_engine;
    // Maps the labels given in init to the record numbers of the deals, which tests need for their
    // lookups and updates.
    QHash<QString, qint32> m_deals;
};

// Creates eight purchases and five sales. Four of each give a line; the others are left out for
// their partner, company or date. The environment has to come first, as the deals are written to
// its database, and the engine last, so that Init finds the finished data.
void TestHostImport::init()
{
    m_env = std::make_unique<TestEnvironment>();
    TestEnvironment& env = *m_env;
    fillMappingAndCatalogue(env);
    m_deals.clear();
    m_deals["FR"] = addDeal(env, {});
    // The lower-case prefix must still be stored as FR. The label differs from the one above by
    // case alone, which works because QHash keys are case-sensitive.
    m_deals["fr"] = addDeal(env, {.vatId = QStringLiteral("fr98765432101"), .state = 3});
    m_deals["DE"] = addDeal(env, {.vatId = QStringLiteral("DE123456789")});
    // A prefix without a number behind it is not accepted as a VAT number, so this deal gives no
    // line.
    m_deals["short"] = addDeal(env, {.vatId = QStringLiteral("AT")});
    // No mapping row has vehicle type 99. The deal is still stored, but without a product number,
    // and it accounts for the one problem the import reports.
    m_deals["no mapping"] = addDeal(env, {.vatId = QStringLiteral("BE0123456789"), .vehicleType = 99});
    // Empty braces give null for these fields. The deal keeps a valid partner number, so it is
    // imported and shows what is written in place of missing data.
    m_deals["nulls"] = addDeal(env, {.vatId = QStringLiteral("NL123456789B01"),
                                     .manufacturer = {},
                                     .type = {},
                                     .model = {},
                                     .chassis = {},
                                     .firstName = {},
                                     .name = {},
                                     .postcode = {},
                                     .town = {},
                                     .mass = {},
                                     .price = {}});
    m_deals["other company"] = addDeal(env, {.company = 2});
    m_deals["after period"] = addDeal(env, {.date = QDate(2004, 7, 1)});
    m_deals["sale IT"] = addDeal(env, {.kind = 2, .vatId = QStringLiteral("IT01234567890"), .state = 3});
    // The same partner country one day apart: on 30 April the sale is left out, on 1 May it is
    // imported.
    m_deals["sale PL April"] = addDeal(env, {.kind = 2, .date = QDate(2004, 4, 30), .vatId = QStringLiteral("PL1234567890")});
    m_deals["sale PL May"] = addDeal(env, {.kind = 2, .date = QDate(2004, 5, 1), .vatId = QStringLiteral("PL1234567890")});
    // This deal and the next lie exactly on the ends of the period, and both count as inside.
    m_deals["sale first day"] = addDeal(env, {.kind = 2, .date = kFrom, .vatId = QStringLiteral("ES12345678Z")});
    m_deals["sale last day"] = addDeal(env, {.kind = 2, .date = kTo, .vatId = QStringLiteral("SE123456789701")});
    m_engine = newEngine();
    m_engine->Init();
}

// Reverses the order of init, so the engine is released while the environment it was created in
// still exists.
void TestHostImport::cleanup()
{
    m_engine.reset();
    m_env.reset();
}

void TestHostImport::importsPartnersOfOtherMemberStates()
{
    // A start value that differs from every expected count shows that the import sets the number
    // itself and does not add to what it finds.
    qint32 problems = 42;
    QCOMPARE(runImport(*m_engine, problems), 8);
    QCOMPARE(problems, 1);
    QVERIFY(m_env->errors.reports.isEmpty());

    QStringList purchases;
    QStringList sales;
    // Each deal is looked up under both types, so a purchase stored as a sale, or a deal that
    // should be left out, would turn up in one of the lists. They are sorted because a QHash has
    // no fixed order.
    for (auto it = m_deals.cbegin(); it != m_deals.cend(); ++it) {
        if (!lineOfDeal(*m_env, it.value(), 1).isEmpty())
            purchases << it.key();
        if (!lineOfDeal(*m_env, it.value(), 2).isEmpty())
            sales << it.key();
    }
    purchases.sort();
    sales.sort();
    QCOMPARE(purchases, (QStringList{"FR", "fr", "no mapping", "nulls"}));
    QCOMPARE(sales, (QStringList{"sale IT", "sale PL May", "sale first day", "sale last day"}));
    QCOMPARE(lineOfDeal(*m_env, m_deals["fr"], 1).value("InSDCountry").toString(), QStringLiteral("FR"));
    QCOMPARE(lineOfDeal(*m_env, m_deals["sale PL May"], 2).value("InSDCountry").toString(), QStringLiteral("PL"));

    const LineRow unmapped = lineOfDeal(*m_env, m_deals["no mapping"], 1);
    QCOMPARE(unmapped.value("InSDProductNumber").toString(), QString());
    QCOMPARE(unmapped.value("InSDProductDesc").toString(), QString());

    // Purchases are stored first.
    QVERIFY(lineOfDeal(*m_env, m_deals["nulls"], 1).value("RecordID").toInt()
            < lineOfDeal(*m_env, m_deals["sale IT"], 2).value("RecordID").toInt());
    // Only the open collections were reloaded.
    QCOMPARE(m_engine->colMldgOpenEK()->Count(), 4);
    QCOMPARE(m_engine->colMldgOpenVK()->Count(), 4);
}

// Checks the columns of one purchase, then of one sale those that depend on the side. The purchase
// takes the first value of each pair passed by runImport, the sale the second.
void TestHostImport::writesEveryColumn()
{
    qint32 problems = 0;
    runImport(*m_engine, problems);
    const LineRow purchase = lineOfDeal(*m_env, m_deals["FR"], 1);
    // A new line carries -1 until it is exported; importsEachDealOnce puts another number here to
    // take a line out of the open ones.
    QCOMPARE(purchase.value("InSDExportID").toInt(), -1);
    QCOMPARE(purchase.value("InSDCompanyID").toInt(), 1);
    QCOMPARE(purchase.value("InSDType").toInt(), 1);
    QCOMPARE(purchase.value("InSDProductDesc").toString(), QStringLiteral("Pkw, neu"));
    QCOMPARE(purchase.value("InSDProductNumber").toString(), QStringLiteral("87032319"));
    QCOMPARE(purchase.value("InSDProdDescIntern").toString(), QStringLiteral("VW Golf GTI ( Fgst.-Nr: WVW123)"));
    QCOMPARE(purchase.value("InSDContractPartner").toString(), QStringLiteral("Jean Dupont, 75001 Paris"));
    QCOMPARE(purchase.value("InSDCountry").toString(), QStringLiteral("FR"));
    QCOMPARE(purchase.value("InSDRegion").toString(), QStringLiteral("09"));
    QCOMPARE(purchase.value("InSDTypeofTrans").toInt(), 11);
    QCOMPARE(purchase.value("InSDWeight").toInt(), 1250);
    QCOMPARE(purchase.value("InSDAmount").toString(), QStringLiteral("1"));
    QCOMPARE(purchase.value("InSDInvoiceValue").toInt(), 18000);
    // The deal has a single price, so both value columns show the same 18000.
    QCOMPARE(purchase.value("InSDStatisticValue").toInt(), 18000);
    QCOMPARE(purchase.value("InSDLinkType").toInt(), 1);
    QCOMPARE(purchase.value("InSDDate").toDate(), QDate(2004, 6, 15));
    QCOMPARE(purchase.value("InSDTransportCode").toInt(), 3);
    QCOMPARE(purchase.value("InSDTransCode").toString(), QStringLiteral("40000"));
    QCOMPARE(purchase.value("CreateBy").toString(), QStringLiteral("Tester"));
    QVERIFY(purchase.value("CreateDate").toDateTime().isValid());
    // Creation is recorded with user and time, while the change columns stay null because the line
    // has not been edited yet.
    QVERIFY(purchase.value("ChangeBy").isNull());
    QVERIFY(purchase.value("ChangeDate").isNull());
    QVERIFY(purchase.value("RecordID").toInt() > 0);

    const LineRow sale = lineOfDeal(*m_env, m_deals["sale IT"], 2);
    QCOMPARE(sale.value("InSDType").toInt(), 2);
    QCOMPARE(sale.value("InSDProductNumber").toString(), QStringLiteral("87032390"));
    QCOMPARE(sale.value("InSDProductDesc").toString(), QStringLiteral("Pkw, gebraucht"));
    QCOMPARE(sale.value("InSDCountry").toString(), QStringLiteral("IT"));
    QCOMPARE(sale.value("InSDTypeofTrans").toInt(), 12);
    QCOMPARE(sale.value("InSDTransportCode").toInt(), 4);
    QCOMPARE(sale.value("InSDTransCode").toString(), QStringLiteral("10000"));
    QCOMPARE(sale.value("InSDRegion").toString(), QStringLiteral("09"));
}

// Missing numbers become 0 and missing texts become a visible note in angle brackets, so the line
// is stored and a user can see what to fill in.
void TestHostImport::placeholdersForMissingHostData()
{
    qint32 problems = 0;
    runImport(*m_engine, problems);
    const LineRow line = lineOfDeal(*m_env, m_deals["nulls"], 1);
    QCOMPARE(line.value("InSDWeight").toInt(), 0);
    QCOMPARE(line.value("InSDInvoiceValue").toInt(), 0);
    QCOMPARE(line.value("InSDStatisticValue").toInt(), 0);
    QCOMPARE(line.value("InSDProdDescIntern").toString(), QStringLiteral("<Keine Fahrzeugdaten gefunden!>"));
    QCOMPARE(line.value("InSDContractPartner").toString(), QStringLiteral("<Keine Angaben zur Adresse gefunden!>"));
}

void TestHostImport::importsEachDealOnce()
{
    qint32 problems = 0;
    QCOMPARE(runImport(*m_engine, problems), 8);
    // The count is set to 42 again, so the 0 below has to come from the second run. The line
    // without a product number is not reported again, because its deal is no longer read.
    problems = 42;
    QCOMPARE(runImport(*m_engine, problems), 0);
    QCOMPARE(problems, 0);
    QCOMPARE(detailCount(*m_env), 8);

    // An exported line keeps its deal from being read again; a deleted one frees it.
    const qint32 exported = lineOfDeal(*m_env, m_deals["FR"], 1).value("RecordID").toInt();
    const qint32 deleted = lineOfDeal(*m_env, m_deals["sale IT"], 2).value("RecordID").toInt();
    // Any number other than -1 stands for an export here. The line stays in the table, so its deal
    // must not come back.
    m_env->db().Execute(QStringLiteral("UPDATE IntrastatDetail SET InSDExportID=5 WHERE RecordID=?"), {exported});
    m_env->db().Execute(QStringLiteral("DELETE FROM IntrastatDetail WHERE RecordID=?"), {deleted});
    // Only the sale whose line was deleted is read again. Seven lines were left, so the total
    // returns to eight, and the open purchases fall from four to three because one now counts as
    // exported.
    QCOMPARE(runImport(*m_engine, problems), 1);
    QCOMPARE(lineOfDeal(*m_env, m_deals["sale IT"], 2).value("InSDExportID").toInt(), -1);
    QCOMPARE(detailCount(*m_env), 8);
    QCOMPARE(m_engine->colMldgOpenEK()->Count(), 3);
}

// In SQL, a NOT IN over a list that contains NULL is true for no row, so one line without a link
// could hide every deal. Likewise a plain comparison with the last day as a date would lose a deal
// dated 14:00 on that day.
void TestHostImport::neitherNullLinksNorTimesOfDayHideDeals()
{
    // Another program's imported line without a link, and deals with a time of day.
    m_env->db().Execute(QStringLiteral("INSERT INTO IntrastatDetail (RecordID, InSDExportID, InSDCompanyID, InSDType, "
                                       "InSDLinkType, InSDLink) VALUES (900, 7, 2, 1, 1, NULL)"));
    const qint32 lastDay = addDeal(*m_env, {.date = QDateTime(kTo, QTime(14, 0))});
    const qint32 firstDay = addDeal(*m_env, {.kind = 2, .date = QDateTime(kFrom, QTime(0, 0, 1))});
    // Midnight of the following day is the first moment outside the period, so it guards against
    // an upper limit that includes one instant too many.
    const qint32 nextDay = addDeal(*m_env, {.date = QDateTime(kTo.addDays(1), QTime(0, 0))});
    qint32 problems = 0;
    // The eight deals from init plus the one on the last day and the one on the first.
    QCOMPARE(runImport(*m_engine, problems), 10);
    QVERIFY(m_env->errors.reports.isEmpty());
    // The line carries the day of the deal.
    QCOMPARE(lineOfDeal(*m_env, lastDay, 1).value("InSDDate"), QVariant(kTo));
    QCOMPARE(lineOfDeal(*m_env, firstDay, 2).value("InSDDate"), QVariant(kFrom));
    QVERIFY(lineOfDeal(*m_env, nextDay, 1).isEmpty());
}

void TestHostImport::recordNumbersReservedEndWithTheImport()
{
    // Deals that give no line (domestic, outside the union) leave reserved numbers unused.
    qint32 problems = 0;
    QCOMPARE(runImport(*m_engine, problems), 8);
    // Another program then writes a row with the next number.
    const qint32 others = m_env->scalar(QStringLiteral("SELECT MAX(RecordID) FROM IntrastatDetail")).toInt() + 1;
    m_env->db().Execute(QStringLiteral("INSERT INTO IntrastatDetail (RecordID, InSDExportID, InSDCompanyID, InSDType, "
                                       "InSDLinkType, InSDLink) VALUES (?, -1, 2, 1, 0, 0)"),
                        {others});
    // The next number must lie above the foreign row. If the engine went on handing out numbers
    // from the block reserved during the import, it could give out one that the other program has
    // already used.
    HostDatabase* db = &m_env->db();
    QVERIFY(Global::objTools->NewRecordID(db, QStringLiteral("IntrastatDetail"), QString(), QString(), 0) > others);
}

void TestHostImport::errorShowsStepAndKeepsStoredLines_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("storedBefore");
    // 1099511627776 is 2 to the power of 40. Its low 32 bits are zero, so a bare cut to 32 bits
    // would store a harmless-looking 0 instead of raising the overflow. One purchase is stored
    // before the run reaches this deal.
    QTest::newRow("purchase mass") << 1 << "FahrVehWeight" << "1099511627776" << "Überlauf" << 10450 << 1;
    QTest::newRow("purchase price") << 1 << "PuSaPurchPriceEuro" << "3000000000" << "Überlauf" << 10470 << 1;
    // Dated before the others, it is read first.
    QTest::newRow("purchase date") << 1 << "PuSaPurchaseDate" << "'2004-05-1x'" << "Typen unverträglich: 2004-05-1x"
                                   << 10510 << 0;
    // 3000000000 is above 2147483647, the limit of a signed 32-bit number. The five lines stored
    // before are the four purchases and one sale that is read earlier.
    QTest::newRow("sale price") << 2 << "PuSaSalePriceEuro" << "3000000000" << "Überlauf" << 10850 << 5;
}

// A value that does not fit ends the run at its deal; the report names the deal, so that it can be mended.
void TestHostImport::errorShowsStepAndKeepsStoredLines()
{
    QFETCH(int, kind);
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(QString, error);
    QFETCH(int, step);
    QFETCH(int, storedBefore);
    // The leading quote marks a text literal. SQLite keeps such text in a date column, so the row
    // can be tested there.
    if (value.startsWith(QLatin1Char('\'')) && m_env->db().engine().kind() != DatabaseEngine::Kind::Sqlite)
        QSKIP("a date column of the server holds nothing but dates");
    // The second deal of its kind.
    const qint32 deal = kind == 1 ? m_deals["fr"] : m_deals["sale PL May"];
    // The prefix of the column tells which table holds it. For a vehicle column the deal's number
    // leads to its vehicle through PuSaVehicleID, so the one bound parameter is the deal in both
    // cases.
    const QString table = column.startsWith("Fahr") ? QStringLiteral("Fahrzeuge") : QStringLiteral("PurchaseSale");
    const QString where = column.startsWith("Fahr")
                              ? QStringLiteral("RecordID=(SELECT PuSaVehicleID FROM PurchaseSale WHERE RecordID=?)")
                              : QStringLiteral("RecordID=?");
    // The value is pasted in as an SQL literal, which is why the date in the test data brings its
    // own quotes; the deal number is bound.
    m_env->db().Execute(QStringLiteral("UPDATE %1 SET %2=%3 WHERE %4").arg(table, column, value, where), {deal});

    qint32 problems = 42;
    // After an error the import returns 0 even if it has stored lines before it. How many remain
    // is seen in the table, so the count below is checked separately.
    QCOMPARE(runImport(*m_engine, problems), 0);
    QCOMPARE(m_env->errors.reports.size(), 1);
    QCOMPARE(m_env->errors.reports[0].ProcedurName, QStringLiteral("ImportDS4Mldg"));
    QCOMPARE(m_env->errors.reports[0].ErrorText,
             QStringLiteral("%1 %2\n%3 Nr. %4, Fahrzeug: VW Golf GTI ( Fgst.-Nr: WVW123). Die Ermittlung wurde bei "
                            "diesem Vorgang beendet.")
                 .arg(error)
                 .arg(step)
                 .arg(kind == 1 ? QStringLiteral("Einkauf") : QStringLiteral("Verkauf"))
                 .arg(deal));
    QCOMPARE(detailCount(*m_env), storedBefore);
    // The purchase without a mapping comes after the second purchase, so a run that ends at a
    // purchase has not met it yet, while a run that ends at a sale has already counted it.
    QCOMPARE(problems, kind == 1 ? 0 : 1);
    // The open collections were not reloaded.
    QCOMPARE(m_engine->colMldgOpenEK()->Count(), 0);
}

// The country column holds what the caller's variable contains afterwards. A refused prefix such
// as DE or XX is still written to it, while a null or a number of two characters leaves the
// earlier text in place.
void TestHostImport::vatIdTest_data()
{
    QTest::addColumn<QVariant>("vatId");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("country");
    const QDate june(2004, 6, 15);
    QTest::newRow("France") << QVariant("FR123") << june << true << "FR";
    QTest::newRow("lower case") << QVariant("fr1") << june << true << "FR";
    QTest::newRow("blanks around") << QVariant("  lu123 ") << june << true << "LU";
    QTest::newRow("Germany") << QVariant("DE123456789") << june << false << "DE";
    QTest::newRow("unknown prefix") << QVariant("XX123") << june << false << "XX";
    QTest::newRow("two characters") << QVariant("FR") << june << false << "vorher";
    QTest::newRow("null") << QVariant() << june << false << "vorher";
    // The same number is refused on the day before accession and accepted on the day itself, so
    // the date of the deal decides, not the date of the import.
    QTest::newRow("Poland 30 April 2004") << QVariant("PL123") << QDate(2004, 4, 30) << false << "PL";
    QTest::newRow("Poland 1 May 2004") << QVariant("PL123") << QDate(2004, 5, 1) << true << "PL";
    QTest::newRow("Slovakia later") << QVariant("sk123") << QDate(2010, 1, 1) << true << "SK";
}

void TestHostImport::vatIdTest()
{
    QFETCH(QVariant, vatId);
    QFETCH(QDate, date);
    QFETCH(bool, ok);
    QFETCH(QString, country);
    // This start text makes an untouched variable distinguishable from one that was set to an
    // empty string.
    QString result = QStringLiteral("vorher");
    QCOMPARE(EngineTestAccess::UStIDOk(*m_engine, vatId, result, date), ok);
    QCOMPARE(result, country);
}

// Null and empty parts are treated alike: they are left out together with their separator. That is
// why the rows expect no double blank, no comma before a lone Bonn and no blank before a lone
// chassis number.
void TestHostImport::descriptions_data()
{
    QTest::addColumn<QVariantList>("vehicle");
    QTest::addColumn<QString>("article");
    QTest::addColumn<QVariantList>("partner");
    QTest::addColumn<QString>("client");
    const QVariant null;
    QTest::newRow("all given") << QVariantList{"VW", "Golf", "GTI", "X1"} << "VW Golf GTI ( Fgst.-Nr: X1)"
                               << QVariantList{"Hans", "Meier", "53111", "Bonn"} << "Hans Meier, 53111 Bonn";
    QTest::newRow("gaps") << QVariantList{"VW", "Golf", "", "WVW123"} << "VW Golf ( Fgst.-Nr: WVW123)"
                          << QVariantList{"Hans", "Meier", "", "Bonn"} << "Hans Meier, Bonn";
    QTest::newRow("chassis only, place only") << QVariantList{"", null, "", "X1"} << "( Fgst.-Nr: X1)"
                                              << QVariantList{"", null, "", "Bonn"} << "Bonn";
    QTest::newRow("person only") << QVariantList{null, "Golf", null, null} << "Golf"
                                 << QVariantList{null, "Meier", null, null} << "Meier";
    QTest::newRow("nothing") << QVariantList{null, null, null, null} << "<Keine Fahrzeugdaten gefunden!>"
                             << QVariantList{"", "", "", ""} << "<Keine Angaben zur Adresse gefunden!>";
    // The vehicle text is 60 + 1 + 39 = 100 characters. For the partner the limit falls right
    // after the blank, so the D is lost and the blank stays: the text is not trimmed after the
    // cut.
    QTest::newRow("cut to 100") << QVariantList{QString(60, 'A'), QString(60, 'B'), null, null}
                                << QString(60, 'A') + ' ' + QString(39, 'B')
                                << QVariantList{QString(99, 'C'), "D", null, null} << QString(99, 'C') + ' ';
}

void TestHostImport::descriptions()
{
    QFETCH(QVariantList, vehicle);
    QFETCH(QString, article);
    QFETCH(QVariantList, partner);
    QFETCH(QString, client);
    QCOMPARE(EngineTestAccess::MakeArticleDescr(*m_engine, vehicle[0], vehicle[1], vehicle[2], vehicle[3]), article);
    QCOMPARE(EngineTestAccess::MakeClientInfo(*m_engine, partner[0], partner[1], partner[2], partner[3]), client);
}

QTEST_GUILESS_MAIN(TestHostImport)
#include "tst_HostImport.moc"
