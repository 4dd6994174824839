#pragma once

#include "BareSqlite.h"

#include <QTemporaryDir>

#include <map>
#include <memory>
#include <string>
#include <vector>

class HostDatabase;
class cIntraStat;
struct BenchOptions;

// A host database with the full schema in a temporary folder and the shared
// state a procedure of the component expects, with silent screen services.
// Error reports are printed and counted. One for each run of a benchmark.
class BenchEnvironment {
public:
    BenchEnvironment();
    ~BenchEnvironment();

    HostDatabase& db() { return *m_db; }
    QString path(const QString& fileName) const { return m_dir.filePath(fileName); }
    int errorReports() const;

    // The engine, shared as the main window shares it; not started.
    std::shared_ptr<cIntraStat> newEngine();

    // Whether the baseline runs: when asked for and the host database is an
    // SQLite file, which the baseline needs.
    bool baseline(const BenchOptions& options) const;
    // A copy of the host database as it is now for the baseline, empty when
    // there is to be none; and the settings of the component's connection.
    std::string baselineCopy(const BenchOptions& options);
    BarePragmas pragmas() const;

private:
    struct Services;
    QTemporaryDir m_dir;
    std::unique_ptr<HostDatabase> m_db;
    std::unique_ptr<Services> m_services;
};

// What a benchmark is told on its command line: "--runs N" (5 unless given),
// "--no-baseline", and sizes in order.
struct BenchOptions {
    BenchOptions(int argc, char** argv, std::vector<int> defaultSizes);
    int runs = 5;
    bool baseline = true;
    std::vector<int> sizes;
};

// Figures of the running process.
namespace BenchFigures {
// Bytes of heap in use.
qint64 heapInUse();
// Peak resident memory in bytes since the last resetPeak.
qint64 peakResident();
qint64 residentNow();
// Returns the resident memory of now, from which the peak starts again.
qint64 resetPeak();
}

// The figures of all runs, printed as they come and as medians at the end.
// A paired work has the component's and the baseline's time of the same run;
// its ratio is the median of the runs' ratios.
class BenchReport {
public:
    explicit BenchReport(const char* title);
    void pair(const std::string& work, double project, double baseline, const char* goal);
    void value(const std::string& name, double value, const char* unit, const char* goal);
    // A check that the component and the baseline did the same work; a
    // failed one is printed and marks the medians.
    void check(const std::string& what, bool ok);
    void endRun();
    void print() const;

private:
    struct Series {
        std::vector<double> project;
        std::vector<double> baseline;
        std::vector<double> ratio;
        const char* unit = "";
        const char* goal = "";
        bool paired = false;
    };
    std::string m_title;
    std::vector<std::string> m_order;
    std::map<std::string, Series> m_series;
    int m_run = 1;
    int m_failedChecks = 0;
};
