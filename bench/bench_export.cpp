// Creating an export of 100,000 open lines with 1,000 key combinations and
// building both declaration texts, against the same row work on the bare
// SQLite C API; and building the two texts alone.
#include "BareDeclarationText.h"
#include "BareModel.h"
#include "BareSqlite.h"
#include "BenchEnvironment.h"
#include "DeclarationRecordBuilder.h"
#include "Global.h"
#include "HostDataGenerator.h"
#include "HostDatabase.h"
#include "QtSqlAlone.h"
#include "cIntraStat.h"
#include "colMldg.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cmath>
#include <cstdlib>

namespace {
// Generated lines are dated in this month. BareExporter has the same month written out in its SQL,
// its bound dates and its text header, so a change here must be made there as well.
const QDate kMonth(2004, 6, 1);

// strtod needs a terminated string, which a string_view does not promise, hence the copy. The
// number must reach the end of the trimmed text: "12 kg" stops at the blank and fails.
bool isNumeric(std::string_view text)
{
    const std::string copy(bareTrimmed(text));
    if (copy.empty())
        return false;
    char* end = nullptr;
    std::strtod(copy.c_str(), &end);
    return *end == '\0';
}

// Null gives 0, which eligible() takes as missing; a value like 10500.4 becomes 10500.
std::int32_t longOf(const BareSqlite::Statement& row, int column)
{
    return row.isNull(column) ? 0 : static_cast<std::int32_t>(std::nearbyint(row.real(column)));
}

// The baseline's side of the measurement. main() fills it as an aggregate with eight initialisers,
// so the order of the fields matters. Database and catalogue are only referred to: they must
// outlive it, and run() reloads the caller's catalogue.
struct BareExporter {
    BareSqlite& db;
    BareCatalogue& catalogue;
    BareLines openEK, openVK, doneEK, doneVK;
    std::string arrivals, dispatches;

    // The same test as QtSqlAlone::eligible on the same column order, as all sides must choose the
    // same lines for the row checks in main() to hold.
    bool eligible(const BareSqlite::Statement& row) const
    {
        if (bareTrimmed(row.text(1)).empty() || bareTrimmed(row.text(2)).empty())
            return false;
        const BareSovaNo* item = catalogue.find(row.text(2));
        if (!item || bareTrimmed(row.text(3)).empty() || longOf(row, 4) == 0 || longOf(row, 5) == 0
            || bareTrimmed(row.text(6)).empty())
            return false;
        if (item->specAmNesc && (row.isNull(7) || !isNumeric(row.text(7))))
            return false;
        return longOf(row, 8) != 0;
    }

    // Does the export in one transaction, then reads catalogue and line lists again and builds
    // both texts, so that its time covers the same work as the component's CreateFile. Returns the
    // new export's number; 0 means that no line was eligible, and then lists and texts stay as
    // they were.
    std::int64_t run()
    {
        db.exec("BEGIN IMMEDIATE");
        std::vector<std::int64_t> rows;
        {
            // Lives in its own block, so the reading statement is gone before the same table is
            // updated. The record numbers are collected first for the same reason.
            BareSqlite::Statement open(db, "SELECT RecordID, InSDCountry, InSDProductNumber, InSDRegion, "
                                           "InSDTypeofTrans, InSDTransportCode, InSDTransCode, InSDAmount, "
                                           "InSDStatisticValue FROM IntrastatDetail WHERE InSDExportID=-1 AND "
                                           "InSDCompanyID=1 AND InSDDate BETWEEN ? AND ?");
            open.bind(1, "2004-06-01").bind(2, "2004-06-30");
            while (open.step())
                if (eligible(open))
                    rows.push_back(open.integer(0));
        }
        std::int64_t exportNumber = 0;
        if (!rows.empty()) {
            exportNumber = bareTakeNumbers(db, kBareExportNumberKey, kBareExportNumberHighest, 1);
            const std::int64_t recordId = bareTakeRecordIds(db, "IntrastatExports", 1);
            const std::string now = bareNow();
            BareSqlite::Statement row(db, "INSERT INTO IntrastatExports (InSeExportID, InSeCompanyID, InSeDate, "
                                          "InSeMonthYear, CreateBy, CreateDate, RecordID) "
                                          "VALUES (?, 1, ?, '2004-06-01', 'Bench', ?, ?)");
            // The first ten characters of the time serve as the export's date. That piece is a
            // temporary, which lives until the end of this whole chain and so through run().
            row.bind(1, exportNumber).bind(2, now.substr(0, 10)).bind(3, now).bind(4, recordId).run();
            // Taken only while still open, as the component takes a line.
            BareSqlite::Statement update(db, "UPDATE IntrastatDetail SET InSDExportID=? WHERE RecordID=? AND "
                                             "InSDExportID=-1");
            for (const std::int64_t rowId : rows)
                update.bind(1, exportNumber).bind(2, rowId).run();
        }
        db.exec("COMMIT");
        if (exportNumber == 0)
            return 0;

        // Read after the commit, so the list includes the export just written; its front entry is
        // the one whose lines are loaded as done.
        const std::vector<BareExport> exports = bareExports(db, 1);
        catalogue.load(db);
        openEK.load(db, -1, 1, 1, catalogue);
        openVK.load(db, -1, 1, 2, catalogue);
        doneEK.load(db, exports.front().exportId, 1, 1, catalogue);
        doneVK.load(db, exports.front().exportId, 1, 2, catalogue);

        arrivals = text(true, doneEK);
        dispatches = text(false, doneVK);
        return exportNumber;
    }

    // Static and fed with loaded lines only, so main() can time the texts without touching the
    // database. Header values must equal those given to CreateFile and projectText, or the
    // comparison of the texts fails.
    static std::string text(bool arrivals, const BareLines& lines)
    {
        BareDeclarationText builder(arrivals, "1234567890", "1", "09", 6, 2004);
        for (const BareLine& line : lines.lines())
            builder.add(line);
        return builder.text();
    }
};

// Line ends stand between records and not after the last one, so two records contain one and the
// count is one higher. An empty text has no records.
qsizetype recordsOf(const QString& text)
{
    return text.isEmpty() ? 0 : text.count(QStringLiteral("\r\n")) + 1;
}

// Builds a text outside the engine from the lines it holds, with the same header values as the
// export, so the result must equal what CreateFile returned.
QString projectText(DeclarationRecordLayout::Kind kind, const colMldg& lines)
{
    DeclarationRecordBuilder builder(kind, QStringLiteral("1234567890"), QStringLiteral("1"), QStringLiteral("09"),
                                     kMonth);
    for (const auto& line : lines)
        builder.addLine(*line);
    return builder.text();
}

// The left join keeps lines without an export row, so a missing one shows up as a difference. The
// export's date and creation time are not selected, since they depend on when each side ran. The
// order by record number makes the results comparable row by row.
const char* const kExportWritten =
    "SELECT d.RecordID, d.InSDExportID, e.InSeExportID, e.InSeCompanyID, e.InSeMonthYear, e.CreateBy, e.RecordID "
    "FROM IntrastatDetail d LEFT JOIN IntrastatExports e ON e.InSeExportID = d.InSDExportID "
    "AND e.InSeCompanyID = d.InSDCompanyID ORDER BY d.RecordID";
const char* const kNumbersWritten = "SELECT * FROM ToolsRecordNumbers ORDER BY NumberKey";
}

// Each run fills a new database, lets the component export the month, repeats the work on copies
// with the bare API and with QtSql alone, and checks that numbers, texts and written rows agree
// before the times are reported. The fill, the engine's start and the copying lie outside the
// timed spans.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const BenchOptions options(argc, argv, {100000, 1000});
    const int lines = options.sizes[0];
    // Counted per kind: with the defaults 50,000 lines of each kind fall on 1,000 keys, 50 lines
    // for each.
    const int keys = options.sizes[1];
    BenchReport report("Creating an export");
    for (int run = 0; run < options.runs; ++run) {
        // An export uses up the open lines, so each run needs its own database.
        BenchEnvironment env;
        // Catalogue, lines and placeholder must be in place before Init(), since the engine reads
        // them at its start.
        HostDataGenerator::addMappingAndCatalogue(env.db());
        HostDataGenerator::addOpenLines(env.db(), lines, keys, kMonth);
        HostDataGenerator::addPlaceholderExport(env.db());
        const auto engine = env.newEngine();
        engine->Init();
        // Taken after the start and before the export, so the baselines begin from the very state
        // the component begins from. An empty path means that no baseline runs.
        const std::string copy = env.baselineCopy(options);
        const bool baseline = !copy.empty();

        QString arrivals;
        QString dispatches;
        // The peak starts again from the memory now in use; what it rises by during CreateFile is
        // the figure reported below.
        const qint64 projectStart = BenchFigures::resetPeak();
        QElapsedTimer timer;
        timer.start();
        const qint32 exportNumber = engine->CreateFile(-1, arrivals, dispatches, QStringLiteral("1234567890"),
                                                       QStringLiteral("1"), QStringLiteral("09"), kMonth,
                                                       kMonth.addMonths(1).addDays(-1));
        const double project = timer.nsecsElapsed() / 1e9;
        const qint64 projectPeak = BenchFigures::peakResident() - projectStart;
        if (run == 0)
            std::printf("lines %d, keys %d per kind, export %d, arrival records %lld, dispatch records %lld\n", lines,
                        keys, exportNumber, static_cast<long long>(recordsOf(arrivals)),
                        static_cast<long long>(recordsOf(dispatches)));
        report.check("no error reports", env.errorReports() == 0);

        timer.restart();
        // Uses the done lists left by the export. This time is later taken off the whole to
        // estimate the work on the rows alone.
        const QString arrivalsAgain = projectText(DeclarationRecordLayout::Kind::Arrivals, *engine->colMldgDoneEK());
        const QString dispatchesAgain =
            projectText(DeclarationRecordLayout::Kind::Dispatches, *engine->colMldgDoneVK());
        const double projectTexts = timer.nsecsElapsed() / 1e9;
        report.check("texts built alone equal the export's", arrivalsAgain == arrivals && dispatchesAgain == dispatches);

        double bare = 0;
        double bareTexts = 0;
        double alone = 0;
        if (baseline) {
            // Taken before the baseline changes its copy.
            const std::string aloneCopy = copy + "-qtsql";
            BareSqlite::copy(copy, aloneCopy);
            BareSqlite db(copy, env.pragmas());
            // Brings the pages into the cache first, so that reading from disk does not count in
            // the baseline's time.
            db.readAllPages();
            BareCatalogue catalogue;
            catalogue.load(db);
            BareExporter exporter{db, catalogue, {}, {}, {}, {}, {}, {}};
            // Holding the open lines, as the component holds them from its start.
            exporter.openEK.load(db, -1, 1, 1, catalogue);
            exporter.openVK.load(db, -1, 1, 2, catalogue);
            const qint64 bareStart = BenchFigures::resetPeak();
            timer.restart();
            const std::int64_t bareNumber = exporter.run();
            bare = timer.nsecsElapsed() / 1e9;
            // Built again from the loaded lines, as the component's texts above.
            timer.restart();
            const std::string arrivalsAgain = BareExporter::text(true, exporter.doneEK);
            const std::string dispatchesAgain = BareExporter::text(false, exporter.doneVK);
            bareTexts = timer.nsecsElapsed() / 1e9;
            report.check("baseline texts built alone equal its export's",
                         arrivalsAgain == exporter.arrivals && dispatchesAgain == exporter.dispatches);
            report.value("peak resident added, baseline", (BenchFigures::peakResident() - bareStart) / 1048576.0, "MB",
                         "none");
            report.check("same export number", bareNumber == exportNumber);
            report.check("same texts as the baseline", QString::fromLatin1(exporter.arrivals) == arrivals
                                                           && QString::fromLatin1(exporter.dispatches) == dispatches);
            // Opens the component's own database file through the bare API, so both sides are read
            // by the same code when their rows are compared.
            BareSqlite written(env.db().Location().toStdString(), env.pragmas());
            report.check("same rows as the baseline", written.rowsOf(kExportWritten) == db.rowsOf(kExportWritten)
                                                          && written.rowsOf(kNumbersWritten)
                                                                 == db.rowsOf(kNumbersWritten));
            {
                // The block ends this connection before the same file is opened again below for
                // the row check.
                QtSqlAlone qt(aloneCopy, env.pragmas());
                // Not timed, as the component's Init() is not; it loads the lists that the
                // component also holds before its export.
                qt.start();
                timer.restart();
                const std::int64_t aloneNumber = qt.exportMonth(kMonth);
                alone = timer.nsecsElapsed() / 1e9;
                report.check("QtSql alone: same export and lines",
                             aloneNumber == exportNumber
                                 && qt.doneEK().size() == std::size_t(engine->colMldgDoneEK()->Count())
                                 && qt.doneVK().size() == std::size_t(engine->colMldgDoneVK()->Count()));
            }
            BareSqlite aloneWritten(aloneCopy, env.pragmas());
            report.check("QtSql alone: same rows as the baseline",
                         aloneWritten.rowsOf(kExportWritten) == db.rowsOf(kExportWritten)
                             && aloneWritten.rowsOf(kNumbersWritten) == db.rowsOf(kNumbersWritten));
        }
        // Example: 1.0 s for the export and 0.2 s for the texts leave 0.8 s for the rows.
        // QtSqlAlone builds no texts, so its time goes in whole.
        report.pair("creating the export with both texts", project, bare, "ratio <= 1.3");
        // The rows alone, without building the texts: the component and a
        // program on QtSql alone, each against the baseline.
        report.pair("the export's rows alone", project - projectTexts, bare - bareTexts, "none");
        report.pair("the export's rows alone, QtSql alone", alone, bare - bareTexts, "none");
        report.pair("building the two texts alone", projectTexts, bareTexts, "ratio <= 2");
        report.value("peak resident added, component", projectPeak / 1048576.0, "MB", "none");
        // Lets go of the globally held engine while the environment still exists. The local
        // pointer was declared after env and is therefore released before it.
        Global::gIntraStat.reset();
        report.endRun();
    }
    report.print();
    return 0;
}
