// Determining the lines of 10,000 deals of one month.
#include "BenchEnvironment.h"
#include "HostDataGenerator.h"
#include "Global.h"
#include "cIntraStat.h"
#include "colMldg.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int deals = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;
    BenchEnvironment env;
    const QDate month(2004, 6, 1);
    HostDataGenerator::addMappingAndCatalogue(env.db());
    HostDataGenerator::addDeals(env.db(), deals, month);

    auto engine = std::make_shared<cIntraStat>();
    Global::gIntraStat = engine;
    engine->Init();

    QElapsedTimer timer;
    timer.start();
    qint32 problems = 0;
    const qint32 lines = engine->ImportDS4Mldg(month, month.addMonths(1).addDays(-1), problems, 11, 11, 3, 3,
                                               QStringLiteral("10000"), QStringLiteral("10000"), QStringLiteral("09"));
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("deals %d, lines %d, without number %d, open purchases %d, open sales %d, error reports %d\n", deals,
                lines, problems, engine->colMldgOpenEK()->Count(), engine->colMldgOpenVK()->Count(),
                env.errorReports());
    BenchFigures::print("determining the lines of the deals", seconds, "s", "under 1 s for 10,000");
    Global::gIntraStat.reset();
    return 0;
}
