// Creating an export of 100,000 open lines with 1,000 key combinations and
// building both declaration texts.
#include "BenchEnvironment.h"
#include "DeclarationRecordBuilder.h"
#include "HostDataGenerator.h"
#include "Global.h"
#include "cIntraStat.h"
#include "colMldg.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {
qsizetype recordsOf(const QString& text)
{
    return text.isEmpty() ? 0 : text.count(QStringLiteral("\r\n")) + 1;
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int lines = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    const int keys = argc > 2 ? QByteArray(argv[2]).toInt() : 1000;
    BenchEnvironment env;
    const QDate month(2004, 6, 1);
    HostDataGenerator::addMappingAndCatalogue(env.db());
    HostDataGenerator::addOpenLines(env.db(), lines, keys, month);

    auto engine = std::make_shared<cIntraStat>();
    Global::gIntraStat = engine;
    QElapsedTimer timer;
    timer.start();
    engine->Init();
    BenchFigures::print("loading the open lines (start-up, not part of the goal)", timer.nsecsElapsed() / 1e9, "s",
                        "none");

    QString arrivals;
    QString dispatches;
    timer.restart();
    const qint32 exportNumber = engine->CreateFile(-1, arrivals, dispatches, QStringLiteral("1234567890"),
                                                   QStringLiteral("1"), QStringLiteral("09"), month,
                                                   month.addMonths(1).addDays(-1));
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("lines %d, keys %d per kind, export %d, arrival records %lld, dispatch records %lld, error reports %d\n",
                lines, keys, exportNumber, static_cast<long long>(recordsOf(arrivals)),
                static_cast<long long>(recordsOf(dispatches)), env.errorReports());
    BenchFigures::print("creating the export and building both texts", seconds, "s", "under 2 s");

    timer.restart();
    for (const auto& [kind, collection] : {std::pair{DeclarationRecordLayout::Kind::Arrivals, engine->colMldgDoneEK()},
                                           {DeclarationRecordLayout::Kind::Dispatches, engine->colMldgDoneVK()}}) {
        DeclarationRecordBuilder builder(kind, QStringLiteral("1234567890"), QStringLiteral("1"), QStringLiteral("09"),
                                         month);
        for (const auto& line : *collection)
            builder.addLine(*line);
        (void)builder.text();
    }
    BenchFigures::print("of which building both texts from the loaded lines", timer.nsecsElapsed() / 1e9, "s",
                        "part of the above");
    Global::gIntraStat.reset();
    return 0;
}
