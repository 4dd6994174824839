// Memory held per loaded declaration line, and the peak resident memory the
// load adds, against the same lines loaded on the bare SQLite C API into
// plain structs.
#include "BareModel.h"
#include "BareSqlite.h"
#include "BenchEnvironment.h"
#include "Global.h"
#include "HostDataGenerator.h"
#include "HostDatabase.h"
#include "cIntraStat.h"
#include "colMldg.h"
#include "colSovaNos.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <malloc.h>

namespace {
// Both figures are differences against the state just before the load, in bytes.
struct Held {
    qint64 bytes = 0;
    qint64 peak = 0;
};

// What the load leaves on the heap and the peak of resident memory it adds.
template <class Load>
Held measure(Load&& load)
{
    // Returns free heap pages to the system first. Otherwise the load could reuse pages that are
    // already resident, and the peak would come out too low.
    malloc_trim(0);
    const qint64 before = BenchFigures::heapInUse();
    const qint64 start = BenchFigures::resetPeak();
    load();
    Held held;
    // The peak is read before the second trim, while the heap figure is taken after it, so it
    // covers what the load still holds.
    held.peak = BenchFigures::peakResident() - start;
    malloc_trim(0);
    held.bytes = BenchFigures::heapInUse() - before;
    return held;
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const BenchOptions options(argc, argv, {100000});
    const int lines = options.sizes[0];
    BenchReport report("Memory per loaded line");
    for (int run = 0; run < options.runs; ++run) {
        BenchEnvironment env;
        HostDataGenerator::addMappingAndCatalogue(env.db());
        HostDataGenerator::addOpenLines(env.db(), lines, 1000, QDate(2004, 6, 1), true);
        const auto engine = env.newEngine();
        // The catalogue is loaded before the measurement, as on the baseline side, so its memory
        // is not charged to the lines.
        engine->colSovaNos()->Init();
        const bool baseline = env.baseline(options);

        colMldg& open = *engine->colMldgOpenEK();
        QElapsedTimer timer;
        timer.start();
        // The timer spans all of measure(), including the trims; the baseline is timed the same
        // way.
        const Held project = measure([&] { open.LoadExport(-1, 1); });
        const double projectSeconds = timer.nsecsElapsed() / 1e9;
        report.check("all lines loaded", open.Count() == lines && env.errorReports() == 0);
        // The component's lines are released before the baseline is measured, so the two loads are
        // not held at the same time.
        open.ClearCollection();

        Held bare;
        double bareSeconds = 0;
        if (baseline) {
            // No copy is needed here, as the baseline only loads the lines and both sides can use
            // the same database.
            BareSqlite db(env.db().Location().toStdString(), env.pragmas());
            db.readAllPages();
            BareCatalogue catalogue;
            catalogue.load(db);
            BareLines bareLines;
            timer.restart();
            bare = measure([&] { bareLines.load(db, -1, 1, 1, catalogue); });
            bareSeconds = timer.nsecsElapsed() / 1e9;
            report.check("same lines as the baseline", bareLines.size() == std::size_t(lines));
        }
        report.pair("loading the lines", projectSeconds, bareSeconds, "none here");
        report.value("memory held per line, component", double(project.bytes) / lines, "bytes", "about 650");
        report.value("peak resident added by the load, component", project.peak / 1048576.0, "MB", "none");
        report.value("peak resident added / held, component", double(project.peak) / project.bytes, "",
                     "<= 1.3");
        // Without a baseline its figures stay 0, so the ratios that divide by them are formed only
        // here.
        if (baseline) {
            report.value("memory held per line, baseline", double(bare.bytes) / lines, "bytes", "none");
            report.value("held per line, component / baseline", double(project.bytes) / bare.bytes, "", "<= 1.3");
            report.value("peak resident added / held, baseline", double(bare.peak) / bare.bytes, "", "none");
        }
        Global::gIntraStat.reset();
        report.endRun();
    }
    report.print();
    return 0;
}
