// Determining the lines of 10,000 deals of one month (one autocommit insert
// per line), against the same row work on the bare SQLite C API.
#include "BareModel.h"
#include "BareSqlite.h"
#include "BenchEnvironment.h"
#include "Global.h"
#include "HostDataGenerator.h"
#include "HostDatabase.h"
#include "cIntraStat.h"
#include "colMldg.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <array>
#include <cmath>

namespace {
// The component gets this month as 1 June to 30 June, while the baseline binds the same month as
// fixed texts in BareDeterminer::read. A change here has to be made there too, or the two sides
// work on different deals.
const QDate kMonth(2004, 6, 1);

// The Low and High pairs are read through inRange, where 0 has a meaning of its own. A matching
// row yields one of the two keys, depending on whether the vehicle is new or used.
struct BareMappingRow {
    int vehType, ccmLow, ccmHigh, fuel, seatsLow, seatsHigh, weightLow, weightHigh, kwLow, kwHigh;
    std::string keyNew, keyUsed;
};

// 0/0 sets no limit, and a high of 0 leaves the range open upwards: 1500/0 accepts 1500 and more.
// Otherwise both ends are included and may be given in either order, so 2500/1500 accepts 2000.
bool inRange(int value, int low, int high)
{
    if (low == 0 && high == 0)
        return true;
    if (high == 0)
        return value >= low;
    return std::min(low, high) <= value && value <= std::max(low, high);
}

// NULL reads as 0. Fractions go to the nearest whole number, and in the default rounding mode
// halves go to the even one: 2.5 gives 2, 3.5 gives 4.
std::int32_t longOf(const BareSqlite::Statement& row, int column)
{
    return row.isNull(column) ? 0 : static_cast<std::int32_t>(std::nearbyint(row.real(column)));
}

// The non-empty texts joined by the separator.
std::string joined(std::initializer_list<std::string_view> parts, std::string_view separator = " ")
{
    std::string text;
    for (const std::string_view part : parts) {
        if (part.empty())
            continue;
        // Testing the text so far, not the position of the part, avoids a leading separator when
        // the first parts are empty.
        if (!text.empty())
            text += separator;
        text += part;
    }
    return text;
}

std::string orPlaceholder(const std::string& text, const char* placeholder)
{
    return text.empty() ? std::string(placeholder) : bareLeft(text, 100);
}

// The answer depends on the two-letter prefix and, for the second list, on the date. The country
// is written even when the result is false, so callers may use it only after true.
bool partnerCountry(std::string_view vatId, std::int32_t date, std::string& country)
{
    static const std::array<const char*, 14> states = {"FR", "BE", "NL", "IT", "GB", "IE", "DK",
                                                       "GR", "PT", "ES", "SE", "FI", "AT", "LU"};
    static const std::array<const char*, 10> from2004 = {"CY", "CZ", "EE", "HU", "LT", "LV", "MT", "PL", "SI", "SK"};
    vatId = bareTrimmed(vatId);
    if (vatId.size() < 3)
        return false;
    country = {static_cast<char>(std::toupper(vatId[0])), static_cast<char>(std::toupper(vatId[1]))};
    for (const char* state : states)
        if (country == state)
            return true;
    // These ten joined the EU on 1 May 2004. Dates compare as year-month-day numbers, so PL is
    // refused for 20040430 and accepted from 20040501.
    for (const char* state : from2004)
        if (country == state)
            return date >= 20040501;
    return false;
}

// The members are references, so the database, catalogue and mapping must outlive the object. The
// control runs through run(), which calls read() once for purchases and once for sales before it
// writes anything.
struct BareDeterminer {
    BareSqlite& db;
    const BareCatalogue& catalogue;
    const std::vector<BareMappingRow>& mapping;

    // Holds a finished line between reading and inserting. The link is the RecordID of the deal,
    // which together with the type keeps a deal from getting a second line.
    struct NewLine {
        int type;
        std::string number, description, article, client, country, date;
        std::int32_t weight, price;
        std::int64_t link;
    };

    // Appends to the lines and adds to the problem count without resetting either, so the purchase
    // and sale passes share both.
    void read(int type, std::vector<NewLine>& lines, int& problems)
    {
        const bool purchase = type == 1;
        // Both queries list their columns in the same order, because the code below reads them by
        // index; only the date and price columns differ in name. NOT EXISTS leaves out deals that
        // already have a line of this type.
        BareSqlite::Statement deals(
            db, purchase ? "SELECT RecordID, PuSaPurchaseDate, AdreEgustIdNr, FahrArt, PuSaVehicleState, "
                           "FahrTreibstoff, FahrSeats, Fahrccm, FahrMaxWeight, FahrKW, FahrHersteller, FahrTyp, "
                           "FahrModell, FahrFahrgestellNummer, AnspVorname, AnspName, AdrePlz, AdreOrt, "
                           "FahrVehWeight, PuSaPurchPriceEuro FROM QVemo_IntraStat_Purch AS q WHERE "
                           "q.PuSaCompanyId=? AND q.PuSaPurchaseDate >= ? AND q.PuSaPurchaseDate < ? AND NOT EXISTS "
                           "(SELECT 1 FROM IntrastatDetail AS d WHERE d.InSDLinkType=1 AND d.InSDType=1 AND "
                           "d.InSDLink=q.RecordID)"
                         : "SELECT RecordID, PuSaSaleDate, AdreEgustIdNr, FahrArt, PuSaVehicleState, "
                           "FahrTreibstoff, FahrSeats, Fahrccm, FahrMaxWeight, FahrKW, FahrHersteller, FahrTyp, "
                           "FahrModell, FahrFahrgestellNummer, AnspVorname, AnspName, AdrePlz, AdreOrt, "
                           "FahrVehWeight, PuSaSalePriceEuro FROM QVemo_IntraStat_Sale AS q WHERE "
                           "q.PuSaCompanyId=? AND q.PuSaSaleDate >= ? AND q.PuSaSaleDate < ? AND NOT EXISTS "
                           "(SELECT 1 FROM IntrastatDetail AS d WHERE d.InSDLinkType=1 AND d.InSDType=2 AND "
                           "d.InSDLink=q.RecordID)");
        // The end is exclusive and the dates compare as text, so a deal at 2004-06-30 17:30 still
        // belongs to the month.
        deals.bind(1, 1).bind(2, "2004-06-01").bind(3, "2004-07-01");
        while (deals.step()) {
            NewLine line;
            line.type = type;
            // The day of the deal; a time of day is no part of the line.
            line.date = deals.text(1).substr(0, 10);
            // A deal without an accepted partner country gives no line and is not counted as a
            // problem either.
            if (!partnerCountry(deals.text(2), bareDate(line.date), line.country))
                continue;
            const int vehType = longOf(deals, 3);
            // Just -151 counts as new; any other state, and NULL read as 0, takes the key for used
            // vehicles.
            const bool isNew = longOf(deals, 4) == -151;
            const int fuel = longOf(deals, 5);
            const int seats = longOf(deals, 6);
            const int ccm = longOf(deals, 7);
            const int maxWeight = longOf(deals, 8);
            const int kW = longOf(deals, 9);
            // The search begins at index 1, so entry 0 is never tried. The first matching row
            // wins, which makes the order of the table significant.
            for (std::size_t i = 1; i < mapping.size(); ++i) {
                const BareMappingRow& row = mapping[i];
                if (row.vehType != vehType || row.fuel != fuel || !inRange(seats, row.seatsLow, row.seatsHigh)
                    || !inRange(ccm, row.ccmLow, row.ccmHigh) || !inRange(maxWeight, row.weightLow, row.weightHigh)
                    || !inRange(kW, row.kwLow, row.kwHigh))
                    continue;
                // When the catalogue lacks the key, the number stays empty and the search still
                // ends; later rows are not tried. The line is kept and counted as a problem below.
                if (const BareSovaNo* item = catalogue.find(isNew ? row.keyNew : row.keyUsed)) {
                    line.number = item->number;
                    line.description = item->description;
                }
                break;
            }
            if (line.number.empty())
                ++problems;
            std::string article = joined({bareTrimmed(deals.text(10)), bareTrimmed(deals.text(11)),
                                          bareTrimmed(deals.text(12))});
            const std::string_view chassis = bareTrimmed(deals.text(13));
            // Parts "A" and "B" with chassis "123" give "A B ( Fgst.-Nr: 123)". With a chassis
            // alone the bracket stands by itself, so the placeholder appears only when all four
            // texts are empty.
            if (!chassis.empty())
                article = joined({article, "( Fgst.-Nr: " + std::string(chassis) + ")"});
            line.article = orPlaceholder(article, "<Keine Fahrzeugdaten gefunden!>");
            // Name and address are joined separately first, so the comma appears only when both
            // have text: "Ann Lee, 12345 Town", but "12345 Town" without a name.
            line.client = orPlaceholder(
                joined({joined({bareTrimmed(deals.text(14)), bareTrimmed(deals.text(15))}),
                        joined({bareTrimmed(deals.text(16)), bareTrimmed(deals.text(17))})},
                       ", "),
                "<Keine Angaben zur Adresse gefunden!>");
            line.weight = longOf(deals, 18);
            line.price = longOf(deals, 19);
            line.link = deals.integer(0);
            lines.push_back(std::move(line));
        }
    }

    // Both reads finish before the first insert, so no query is open on the deals while lines are
    // written. Returns the number of lines left without a commodity number.
    int run(BareLines& openEK, BareLines& openVK)
    {
        int problems = 0;
        std::vector<NewLine> lines;
        read(1, lines, problems);
        read(2, lines, problems);

        // Record numbers may have gaps: one block for the whole run.
        const auto count = static_cast<std::int64_t>(lines.size());
        // The returned value is taken as the last number of the block. For three lines and a
        // result of 500 this starts at 497, and the increment before each use gives 498, 499 and
        // 500.
        std::int64_t recordId = bareTakeRecordIds(db, "IntrastatDetail", count) - count;

        // The conflict target needs a matching partial unique index on the table, otherwise SQLite
        // refuses the statement. A second line for the same deal is dropped silently and its
        // record number stays unused.
        BareSqlite::Statement insert(
            db, "INSERT INTO IntrastatDetail (InSDExportID, InSDCompanyID, InSDType, InSDProductDesc, "
                "InSDProductNumber, InSDProdDescIntern, InSDContractPartner, InSDCountry, InSDRegion, "
                "InSDTypeofTrans, InSDWeight, InSDAmount, InSDInvoiceValue, InSDStatisticValue, InSDLinkType, "
                "InSDLink, InSDDate, InSDTransportCode, InSDTransCode, CreateBy, CreateDate, RecordID) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (InSDLinkType, "
                "InSDType, InSDLink) WHERE InSDLinkType = 1 DO NOTHING");
        for (const NewLine& line : lines) {
            // The fixed values bound here and below must agree with the arguments main passes to
            // ImportDS4Mldg ("09", 11, 3 and "10000"), since the written rows are compared field
            // by field.
            insert.bind(1, -1).bind(2, 1).bind(3, line.type).bind(4, line.description).bind(5, line.number);
            insert.bind(6, line.article).bind(7, line.client).bind(8, line.country).bind(9, "09").bind(10, 11);
            // The price fills both the invoice value and the statistic value.
            insert.bind(11, line.weight).bind(12, "1").bind(13, line.price).bind(14, line.price).bind(15, 1);
            insert.bind(16, line.link).bind(17, line.date).bind(18, 3).bind(19, "10000").bind(20, "Bench");
            insert.bind(21, bareNow()).bind(22, ++recordId);
            insert.run();
        }
        // Loading after the inserts is part of the measured work. The arguments pick export -1,
        // the one the new lines were written to, with type 1 for purchases and 2 for sales.
        openEK.load(db, -1, 1, 1, catalogue);
        openVK.load(db, -1, 1, 2, catalogue);
        return problems;
    }
};

// Copies the table entry by entry, index 0 included, so positions stay the same. The conversion to
// std::string happens before the baseline timer starts.
std::vector<BareMappingRow> bareMapping()
{
    std::vector<BareMappingRow> rows;
    for (const tMappingRow& r : Global::gMappingTable)
        rows.push_back({r.VehType, r.CCMLow, r.CCMHigh, r.Fueltype, r.SeatsLow, r.SeatsHigh, r.MaxWeightLow,
                        r.MaxWeightHigh, r.KWLow, r.KWHigh, r.KeyNew.toStdString(), r.KeyUsed.toStdString()});
    return rows;
}

// CreateDate is left out because the two sides write at different moments. RecordID is compared,
// so both must hand out the same numbers in the same order.
const char* const kLinesWritten = "SELECT RecordID, InSDExportID, InSDCompanyID, InSDType, InSDProductDesc, "
                                  "InSDProdDescIntern, InSDContractPartner, InSDCountry, InSDRegion, InSDTypeofTrans, "
                                  "InSDProductNumber, InSDWeight, InSDAmount, InSDInvoiceValue, InSDStatisticValue, "
                                  "InSDLink, InSDLinkType, InSDDate, InSDTransportCode, InSDTransCode, CreateBy, "
                                  "ChangeBy, ChangeDate FROM IntrastatDetail ORDER BY RecordID";
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const BenchOptions options(argc, argv, {10000});
    const int deals = options.sizes[0];
    BenchReport report("Determining the lines of deals");
    for (int run = 0; run < options.runs; ++run) {
        BenchEnvironment env;
        HostDataGenerator::addMappingAndCatalogue(env.db());
        HostDataGenerator::addDeals(env.db(), deals, kMonth);
        HostDataGenerator::addPlaceholderExport(env.db());
        const auto engine = env.newEngine();
        engine->Init();
        // The copy is taken after the data is set up and before the import, so the baseline starts
        // from the state the component started from.
        const std::string copy = env.baselineCopy(options);
        const bool baseline = !copy.empty();

        const qint64 projectStart = BenchFigures::resetPeak();
        QElapsedTimer timer;
        timer.start();
        qint32 problems = 0;
        // The last day is inclusive here: 1 June plus a month less a day is 30 June, which matches
        // the baseline's exclusive 1 July.
        const qint32 lines = engine->ImportDS4Mldg(kMonth, kMonth.addMonths(1).addDays(-1), problems, 11, 11, 3, 3,
                                                   QStringLiteral("10000"), QStringLiteral("10000"),
                                                   QStringLiteral("09"));
        const double project = timer.nsecsElapsed() / 1e9;
        const qint64 projectPeak = BenchFigures::peakResident() - projectStart;
        if (run == 0)
            std::printf("deals %d, lines %d, without number %d, open purchases %d, open sales %d\n", deals, lines,
                        problems, engine->colMldgOpenEK()->Count(), engine->colMldgOpenVK()->Count());
        report.check("no error reports", env.errorReports() == 0);

        double bare = 0;
        if (baseline) {
            BareSqlite db(copy, env.pragmas());
            // The pages are read before the timer restarts, so first-time file reads do not count
            // against the baseline.
            db.readAllPages();
            BareCatalogue catalogue;
            catalogue.load(db);
            const std::vector<BareMappingRow> mapping = bareMapping();
            BareLines openEK;
            BareLines openVK;
            const qint64 bareStart = BenchFigures::resetPeak();
            timer.restart();
            const int bareProblems = BareDeterminer{db, catalogue, mapping}.run(openEK, openVK);
            bare = timer.nsecsElapsed() / 1e9;
            report.value("peak resident added, baseline", (BenchFigures::peakResident() - bareStart) / 1048576.0, "MB",
                         "none");
            // Opens the database the component wrote to, next to the copy the baseline wrote to,
            // and compares the two row by row.
            BareSqlite written(env.db().Location().toStdString(), env.pragmas());
            report.check("same rows as the baseline", written.rowsOf(kLinesWritten) == db.rowsOf(kLinesWritten));
            report.check("same counts as the baseline",
                         bareProblems == problems && openEK.size() == std::size_t(engine->colMldgOpenEK()->Count())
                             && openVK.size() == std::size_t(engine->colMldgOpenVK()->Count()));
        }
        report.pair("determining the lines of the deals", project, bare, "ratio <= 1.3");
        report.value("peak resident added, component", projectPeak / 1048576.0, "MB", "none");
        // The global is cleared while this run's environment still exists, before the next run
        // builds its own.
        Global::gIntraStat.reset();
        report.endRun();
    }
    report.print();
    return 0;
}
