// Memory held per loaded declaration line.
#include "BenchEnvironment.h"
#include "HostDataGenerator.h"
#include "Global.h"
#include "cIntraStat.h"
#include "colMldg.h"
#include "colSovaNos.h"

#include <QCoreApplication>

#include <cstdio>
#include <malloc.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int lines = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    BenchEnvironment env;
    HostDataGenerator::addMappingAndCatalogue(env.db());
    HostDataGenerator::addOpenLines(env.db(), lines, 1000, QDate(2004, 6, 1), true);
    auto engine = std::make_shared<cIntraStat>();
    Global::gIntraStat = engine;
    engine->colSovaNos()->Init();

    malloc_trim(0);
    const qint64 before = BenchFigures::heapInUse();
    colMldg& open = *engine->colMldgOpenEK();
    open.LoadExport(-1, 1);
    malloc_trim(0);
    const qint64 held = BenchFigures::heapInUse() - before;
    std::printf("lines loaded %d, error reports %d\n", open.Count(), env.errorReports());
    BenchFigures::print("memory held per loaded line", double(held) / open.Count(), "bytes", "under 2,000");
    BenchFigures::print("memory held by all loaded lines", held / 1048576.0, "MB", "under 200 MB for 100,000");
    BenchFigures::print("peak resident memory of the process", BenchFigures::peakResident() / 1048576.0, "MB",
                        "none");
    Global::gIntraStat.reset();
    return 0;
}
