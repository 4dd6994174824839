/*
 * Checks how CheckLine and UnwritableField judge a declaration line before it is exported. The
 * tests start from a line with no gaps, or build one through colMldg, then damage chosen fields
 * and compare the returned state. That state adds 1 for a missing mass and 2 for the other gaps,
 * so 0 means complete and 3 means both. With true as second argument CheckLine stays silent; with
 * false it shows a message, whose text, style and title are compared with what the test
 * environment recorded. The engine's catalogue decides whether a commodity number is known and
 * needs a quantity, so init builds it before each test.
 */
#include "EngineFixture.h"
#include "Global.h"
#include "IMessageBox.h"
#include "LineCheck.h"
#include "TestEnvironment.h"
#include "cIntraStat.h"
#include "cMld.h"
#include "colMldg.h"
#include "colSovaNos.h"

#include <QtTest>

namespace {
// The two numbers differ in the catalogue: this one is entered with the unit Stück and needs a
// quantity, while kPlainNumber is entered with an empty unit and needs none.
const QString kQuantityNumber = QStringLiteral("87032390");
const QString kPlainNumber = QStringLiteral("87032319");

// Everything a declaration needs.
cMld completeLine()
{
    cMld line;
    line.setCountry(QStringLiteral("FR"));
    line.setRegion(QStringLiteral("09"));
    line.setTransType(11);
    // This number makes the quantity mandatory, so emptying the amount alone is enough to open a
    // gap.
    line.setSovaNumber(kQuantityNumber);
    line.setWeight(1250);
    line.setAmount(QStringLiteral("1"));
    line.setStatistic(18000);
    line.setDateOfDeal(QDate(2004, 6, 15));
    line.setTransportType(3);
    return line;
}

// Adds both numbers to the catalogue of a new engine. init drops the returned pointer, so the
// tests rely on the engine being held elsewhere; withoutEngineIsReported takes it away by
// resetting Global::gIntraStat.
std::shared_ptr<cIntraStat> engineWithCatalogue()
{
    auto engine = EngineFixture::newEngine();
    engine->colSovaNos()->Add(kQuantityNumber, QStringLiteral("gebraucht"), kQuantityNumber, QStringLiteral("Stück"),
                              QStringLiteral("10"), kQuantityNumber);
    engine->colSovaNos()->Add(kPlainNumber, QStringLiteral("neu"), kPlainNumber, QString(), QStringLiteral("00"),
                              kPlainNumber);
    return engine;
}

const QString kHint = QStringLiteral("Hinweis!");
// Builds the full text of the gaps message around a list of field labels joined by a comma and a
// blank. The comparison is exact, so the CR LF pairs and the order of the labels count too.
QString gapsMessage(const QString& list)
{
    return QStringLiteral("Folgende Angaben fehlen oder nicht korrekt:\r\n") + list
           + QStringLiteral("\r\n\r\nDer Datensatz kann so nicht exportiert werden!");
}
}

using Edit = std::function<void(cMld&)>;
// QTest keeps the values of a data column as metatypes, so the function type has to be declared
// before addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(Edit)

class TestLineCheck : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void states_data();
    void states();
    void onlyMassMissingAsksTheUser_data();
    void onlyMassMissingAsksTheUser();
    void gapsListedInTestOrder();
    void unwritableTextsAreGaps_data();
    void unwritableTextsAreGaps();
    void missingDateOverridesTheList();
    void completeLineShowsNothing();
    void numberMissingFromCatalogueIsAGap();
    void withoutEngineIsReported();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

void TestLineCheck::init()
{
    // QTest calls init before each data row as well, so recorded messages, reports and queued
    // answers do not carry over from one row to the next.
    m_env = std::make_unique<TestEnvironment>();
    engineWithCatalogue();
}

void TestLineCheck::cleanup()
{
    m_env.reset();
}

void TestLineCheck::states_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<int>("state");
    QTest::newRow("complete") << Edit([](cMld&) {}) << 0;
    QTest::newRow("mass missing") << Edit([](cMld& l) { l.setWeight(0); }) << 1;
    // The two kinds of gap add up: 2 for the country and 1 for the mass give 3.
    QTest::newRow("country and mass missing") << Edit([](cMld& l) {
        l.setCountry({});
        l.setWeight(0);
    }) << 3;
    QTest::newRow("quantity needed") << Edit([](cMld& l) { l.setAmount({}); }) << 2;
    // The export takes only a quantity that is a number.
    for (const char* amount : {"viele", "inf", "-inf", "NaN"})
        QTest::addRow("quantity needed, %s", amount) << Edit([amount](cMld& l) { l.setAmount(QString::fromLatin1(amount)); })
                                                     << 2;
    // A fraction written with a point counts as a number, unlike the texts above, which include
    // the infinities and NaN that a plain conversion to double might let through.
    QTest::newRow("quantity needed, 2.5") << Edit([](cMld& l) { l.setAmount(QStringLiteral("2.5")); }) << 0;
    // The same empty quantity that gives 2 for kQuantityNumber gives 0 here, because the catalogue
    // entry of kPlainNumber has no unit.
    QTest::newRow("quantity not needed") << Edit([](cMld& l) {
        l.setAmount({});
        l.setSovaNumber(kPlainNumber);
    }) << 0;
    QTest::newRow("no date") << Edit([](cMld& l) { l.setDateOfDeal({}); }) << 2;
    QTest::newRow("date as German text") << Edit([](cMld& l) { l.setDateOfDeal(QStringLiteral("15.03.2004")); }) << 0;
    // The text has the same form as the accepted 15.03.2004, but February has no 31st day, so it
    // counts as a missing date.
    QTest::newRow("impossible date text") << Edit([](cMld& l) { l.setDateOfDeal(QStringLiteral("31.02.2004")); })
                                          << 2;
    QTest::newRow("no statistical value") << Edit([](cMld& l) { l.setStatistic(0); }) << 2;
    QTest::newRow("no region") << Edit([](cMld& l) { l.setRegion({}); }) << 2;
    QTest::newRow("no number") << Edit([](cMld& l) { l.setSovaNumber({}); }) << 2;
    QTest::newRow("no nature of transaction") << Edit([](cMld& l) { l.setTransType(0); }) << 2;
    QTest::newRow("no mode of transport") << Edit([](cMld& l) { l.setTransportType(0); }) << 2;
    QTest::newRow("number not in the catalogue") << Edit([](cMld& l) { l.setSovaNumber(QStringLiteral("99999999")); })
                                                 << 2;
    // Several gaps of the same kind do not add up: the unknown number gives 2 once, and the
    // missing mass adds 1.
    QTest::newRow("number not in the catalogue, no quantity, no mass") << Edit([](cMld& l) {
        l.setSovaNumber(QStringLiteral("99999999"));
        l.setAmount({});
        l.setWeight(0);
    }) << 3;
    // A single blank is not trimmed away, so the field counts as filled.
    QTest::newRow("blank country is present") << Edit([](cMld& l) { l.setCountry(QStringLiteral(" ")); }) << 0;
}

void TestLineCheck::states()
{
    QFETCH(Edit, edit);
    QFETCH(int, state);
    cMld line = completeLine();
    edit(line);
    // The silent call returns the bare state, without a user's answer that could change it.
    QCOMPARE(CheckLine(line, true), qint16(state));
    QVERIFY(m_env->messages.shown.isEmpty());
}

void TestLineCheck::onlyMassMissingAsksTheUser_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("result");
    QTest::newRow("OK stores anyway") << int(MsgBox::OK) << 0;
    QTest::newRow("Cancel") << int(MsgBox::Cancel) << 1;
}

// A missing mass is the one gap the user may accept: OK turns state 1 into 0, while Cancel leaves
// it at 1. The answer is queued before the call because CheckLine asks for it while it runs.
void TestLineCheck::onlyMassMissingAsksTheUser()
{
    QFETCH(int, answer);
    QFETCH(int, result);
    cMld line = completeLine();
    line.setWeight(0);
    m_env->messages.answerNext(answer);
    QCOMPARE(CheckLine(line, false), qint16(result));
    QCOMPARE(m_env->messages.shown.size(), 1);
    QCOMPARE(m_env->messages.shown[0].text, gapsMessage(QStringLiteral("Gewicht")));
    QCOMPARE(m_env->messages.shown[0].style, MsgBox::Exclamation | MsgBox::OKCancel | MsgBox::DefaultButton1);
    QCOMPARE(m_env->messages.shown[0].title, kHint);
}

// The fields are damaged in exactly the reverse order of the expected list, which shows that the
// order comes from the checks and not from the edits.
void TestLineCheck::gapsListedInTestOrder()
{
    cMld line = completeLine();
    line.setTransportType(0);
    line.setWeight(0);
    line.setTransType(0);
    line.setRegion({});
    line.setStatistic(0);
    line.setAmount({});
    line.setCountry({});
    m_env->messages.answerNext(MsgBox::Cancel);
    QCOMPARE(CheckLine(line, false), qint16(3));
    QCOMPARE(m_env->messages.shown[0].text,
             gapsMessage(QStringLiteral("Land, besonderes Mass, Statistischer Wert, Region, Geschäftsart, Gewicht, "
                                        "Verkehrszweig")));

    // Emptied so that shown[0] is the message of the next call. Without a commodity number no
    // catalogue entry can ask for a quantity, so "besonderes Mass" leaves the list and
    // "Sova-Warennummer" enters it between Region and Geschäftsart.
    m_env->messages.shown.clear();
    line.setSovaNumber({});
    CheckLine(line, false);
    QCOMPARE(m_env->messages.shown[0].text,
             gapsMessage(QStringLiteral("Land, Statistischer Wert, Region, Sova-Warennummer, Geschäftsart, Gewicht, "
                                        "Verkehrszweig")));
}

using Setter = void (cMld::*)(const QString&);
// A pointer to one of the text setters lets a row name the field it damages; the setters used must
// all take a const QString&.
Q_DECLARE_METATYPE(Setter)

// Texts another program stored, which the record would take as they stand.
void TestLineCheck::unwritableTextsAreGaps_data()
{
    QTest::addColumn<Setter>("set");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("label"); // empty: the line stays complete
    QTest::newRow("CR LF in the country") << &cMld::setCountry << QStringLiteral("F\r\nR") << "Land";
    QTest::newRow("country outside the code page") << &cMld::setCountry << QStringLiteral("P\u0141") << "Land";
    QTest::newRow("tab in the region") << &cMld::setRegion << QStringLiteral("0\t9") << "Region";
    QTest::newRow("NUL in the region") << &cMld::setRegion << QStringLiteral("09") + QChar(0) << "Region";
    QTest::newRow("C1 control in the quantity") << &cMld::setAmount << QStringLiteral("1\u0085") << "besonderes Mass";
    // The line feed also makes the number unknown to the catalogue, yet the message must list the
    // label just once.
    QTest::newRow("line feed in the commodity number") << &cMld::setSovaNumber << QStringLiteral("8703\n2390")
                                                       << "Sova-Warennummer";
    // completeLine leaves the procedure code unset and still counts as complete, so this row fails
    // for the line break and not for a missing value.
    QTest::newRow("CR LF in the procedure code") << &cMld::setTransactType << QStringLiteral("10\r\n000")
                                                 << "Verfahrenscode";
    // A character beyond ASCII is not a gap in itself; compare the country row with U+0141, which
    // is refused.
    QTest::newRow("procedure code beyond ASCII") << &cMld::setTransactType << QStringLiteral("1000\u00E9") << "";
    QTest::newRow("CR LF in the description") << &cMld::setDescrIntern << QStringLiteral("Golf\r\nGTI") << "";
}

void TestLineCheck::unwritableTextsAreGaps()
{
    QFETCH(Setter, set);
    QFETCH(QString, text);
    QFETCH(QString, label);
    cMld line = completeLine();
    (line.*set)(text);
    // UnwritableField returns the label of the offending field, or an empty text if there is none,
    // and CheckLine must agree with it: 2 with a label, 0 without.
    QCOMPARE(UnwritableField(line), label);
    QCOMPARE(CheckLine(line, true), qint16(label.isEmpty() ? 0 : 2));
    if (label.isEmpty())
        return;
    m_env->messages.answerNext(MsgBox::Cancel);
    QCOMPARE(CheckLine(line, false), qint16(2));
    QCOMPARE(m_env->messages.shown.size(), 1);
    QCOMPARE(m_env->messages.shown[0].text, gapsMessage(label));
}

// A missing date replaces the gaps message altogether, so the missing region is not mentioned. The
// message offers no Cancel, and the queued OK does not turn the state into 0 as it does for a
// missing mass.
void TestLineCheck::missingDateOverridesTheList()
{
    cMld line = completeLine();
    line.setDateOfDeal({});
    line.setRegion({});
    m_env->messages.answerNext(MsgBox::OK);
    QCOMPARE(CheckLine(line, false), qint16(2));
    QCOMPARE(m_env->messages.shown.size(), 1);
    QCOMPARE(m_env->messages.shown[0].text,
             QStringLiteral("Das Feld 'Datum' ist ein Pflichtfeld und erfordert eine Eingabe!"));
    QCOMPARE(m_env->messages.shown[0].style, MsgBox::Exclamation);
    QCOMPARE(m_env->messages.shown[0].title, QStringLiteral("Ungültig!"));
}

void TestLineCheck::completeLineShowsNothing()
{
    QCOMPARE(CheckLine(completeLine(), false), qint16(0));
    QVERIFY(m_env->messages.shown.isEmpty());
}

void TestLineCheck::numberMissingFromCatalogueIsAGap()
{
    // Through the collection: the line is incomplete, nothing is reported.
    colMldg lines;
    // The line has an unknown number, no quantity and an empty date, and State gives 2 for all of
    // it.
    const auto line = lines.Add(QStringLiteral("5"), -1, 5, 1, {}, {}, {}, QStringLiteral("FR"), QStringLiteral("09"),
                                11, QStringLiteral("99999999"), 1250, QString(), 18000, 18000, 0, 0, QVariant(), 3, {},
                                QStringLiteral("5"));
    QVERIFY(line);
    QCOMPARE(line->State(), qint16(2));
    QVERIFY(m_env->errors.reports.isEmpty());

    // The checks after the catalogue's still run: without a date the line cannot be stored.
    m_env->messages.answerNext(MsgBox::OK);
    QCOMPARE(CheckLine(*line, false), qint16(2));
    QCOMPARE(m_env->messages.shown.size(), 1);
    QCOMPARE(m_env->messages.shown[0].text,
             QStringLiteral("Das Feld 'Datum' ist ein Pflichtfeld und erfordert eine Eingabe!"));

    m_env->messages.shown.clear();
    // With a date set, the list appears again. The quantity is still empty but not listed, since
    // an unknown number has no entry that asks for one.
    line->setDateOfDeal(QDate(2004, 6, 15));
    line->setRegion({});
    m_env->messages.answerNext(MsgBox::Cancel);
    QCOMPARE(CheckLine(*line, false), qint16(2));
    QCOMPARE(m_env->messages.shown[0].text, gapsMessage(QStringLiteral("Region, Sova-Warennummer")));
    QVERIFY(m_env->errors.reports.isEmpty());
}

void TestLineCheck::withoutEngineIsReported()
{
    // Takes away the engine that init built, so a catalogue lookup has nothing to ask.
    Global::gIntraStat.reset();
    cMld line = completeLine();
    line.setSovaNumber({});
    line.setAmount({});
    // Without a number the catalogue is not asked.
    QCOMPARE(CheckLine(line, true), qint16(2));

    colMldg lines;
    lines.Add(QStringLiteral("6"), -1, 6, 1, {}, {}, {}, QStringLiteral("FR"), QStringLiteral("09"), 11, kPlainNumber,
              1, QString(), 1, 1, 0, 0, QDate(2004, 6, 15), 3, {}, QStringLiteral("6"));
    // Adding a line that has a number already triggers the check, and the failed lookup is
    // reported once. State is then 0, the same value a complete line has, so the report is what
    // tells the two apart.
    QCOMPARE(m_env->errors.reports.size(), 1);
    QCOMPARE(m_env->errors.reports[0].ErrorNr, 91);
    QCOMPARE(lines.Item(1)->State(), qint16(0));
}

QTEST_GUILESS_MAIN(TestLineCheck)
#include "tst_LineCheck.moc"
