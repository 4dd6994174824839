// The engine's start (Init) with 10,000 open lines and 10,000 catalogue
// entries, against the same loads on the bare SQLite C API.
#include "BareModel.h"
#include "BareSqlite.h"
#include "BenchEnvironment.h"
#include "Global.h"
#include "HostDataGenerator.h"
#include "HostDatabase.h"
#include "QtSqlAlone.h"
#include "cIntraStat.h"
#include "colExpMldgen.h"
#include "colMldg.h"
#include "colSovaNos.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {
// The baseline's side of the comparison: run makes the same kinds of load with plain SQLite
// statements and leaves the results in these members, where main compares them with the engine's
// collections.
struct BareStart {
    BareCatalogue catalogue;
    BareLines openEK, openVK, doneEK, doneVK;
    std::vector<BareExport> exports;

    void run(BareSqlite& db)
    {
        // Looks for the placeholder row first and inserts it only when the select yields no row,
        // so a database that already has it gets no second one.
        BareSqlite::Statement placeholder(db, "SELECT RecordID FROM IntrastatExports WHERE InSeExportID=-1 AND "
                                              "InSeCompanyID=1");
        if (!placeholder.step())
            db.exec("INSERT INTO IntrastatExports (InSeExportID, InSeCompanyID) VALUES (-1, 1)");
        // The exports are read before the lines because the first of them decides which finished
        // lines are loaded. The catalogue comes before the lines too, since each load is handed
        // it.
        exports = bareExports(db, 1);
        catalogue.load(db);
        openEK.load(db, -1, 1, 1, catalogue);
        openVK.load(db, -1, 1, 2, catalogue);
        // Calling front() on an empty vector is undefined, so without exports the two finished
        // collections are emptied instead of loaded.
        if (exports.empty()) {
            doneEK.clear();
            doneVK.clear();
        } else {
            doneEK.load(db, exports.front().exportId, 1, 1, catalogue);
            doneVK.load(db, exports.front().exportId, 1, 2, catalogue);
        }
    }
};

// The check states of a collection, to compare with the baseline's.
std::vector<int> statesOf(const colMldg& lines)
{
    std::vector<int> states;
    for (const auto& line : lines)
        states.push_back(line->State());
    return states;
}

template <class Lines>
std::vector<int> statesOf(const Lines& lines)
{
    // The counterpart for the baselines' collections, whose lines are objects with a state member.
    // Comparing two such vectors with == also compares the number of lines and their order.
    std::vector<int> states;
    for (const auto& line : lines.lines())
        states.push_back(line.state);
    return states;
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const BenchOptions options(argc, argv, {10000, 10000});
    // The sizes stand in the order of the list above: open lines first, then catalogue entries.
    const int lines = options.sizes[0];
    const int catalogueSize = options.sizes[1];
    BenchReport report("Start-up of the engine");
    for (int run = 0; run < options.runs; ++run) {
        BenchEnvironment env;
        // All data is written before the engine is made and the timer started, so generating it
        // does not count in the figures.
        HostDataGenerator::addMappingAndCatalogue(env.db(), catalogueSize);
        HostDataGenerator::addOpenLines(env.db(), lines, 1000, QDate(2004, 6, 1));
        HostDataGenerator::addPlaceholderExport(env.db());
        const bool baseline = env.baseline(options);

        const auto engine = env.newEngine();
        // Taken just before the timer starts; the peak read after Init minus this value is the
        // memory that Init added.
        const qint64 projectStart = BenchFigures::resetPeak();
        QElapsedTimer timer;
        timer.start();
        engine->Init();
        const double project = timer.nsecsElapsed() / 1e9;
        const qint64 projectPeak = BenchFigures::peakResident() - projectStart;
        report.check("no error reports", env.errorReports() == 0);

        double bare = 0;
        double alone = 0;
        if (baseline) {
            {
                // The enclosing block destroys this object before the bare connection opens, so
                // its memory is released before the bare figures start. Opening it is outside the
                // timed part.
                QtSqlAlone qt(env.db().Location().toStdString(), env.pragmas());
                timer.restart();
                qt.start();
                alone = timer.nsecsElapsed() / 1e9;
                report.check("QtSql alone: same catalogue and lines",
                             qt.catalogueSize() == std::size_t(engine->colSovaNos()->Count())
                                 && statesOf(qt.openEK()) == statesOf(*engine->colMldgOpenEK())
                                 && statesOf(qt.openVK()) == statesOf(*engine->colMldgOpenVK())
                                 && qt.exportCount() == std::size_t(engine->Exported()->Count()));
            }
            BareSqlite db(env.db().Location().toStdString(), env.pragmas());
            // Runs before the memory mark and the timer, so this pass counts in neither bare
            // figure.
            db.readAllPages();
            BareStart start;
            const qint64 bareStart = BenchFigures::resetPeak();
            timer.restart();
            start.run(db);
            bare = timer.nsecsElapsed() / 1e9;
            // Bytes divided by 1048576, which is 1024 * 1024, give MB.
            report.value("peak resident added, baseline", (BenchFigures::peakResident() - bareStart) / 1048576.0, "MB",
                         "none");
            report.check("same catalogue and lines as the baseline",
                         start.catalogue.size() == std::size_t(engine->colSovaNos()->Count())
                             && statesOf(start.openEK) == statesOf(*engine->colMldgOpenEK())
                             && statesOf(start.openVK) == statesOf(*engine->colMldgOpenVK())
                             && start.exports.size() == std::size_t(engine->Exported()->Count()));
        }
        // Without a baseline, bare and alone are still 0 here.
        report.pair("start-up (Init)", project, bare, "ratio <= 2");
        // The same reads by a program on QtSql alone, against the baseline.
        report.pair("start-up, QtSql alone", alone, bare, "none");
        report.value("peak resident added, component", projectPeak / 1048576.0, "MB", "none");
        // The global object would otherwise outlive this pass of the loop, so it is released while
        // this run's environment still exists and before the next one is set up.
        Global::gIntraStat.reset();
        report.endRun();
    }
    report.print();
    return 0;
}
