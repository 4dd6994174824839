#pragma once

#include <QTemporaryDir>

#include <memory>

class HostDatabase;

// A host database with the full schema in a temporary folder and the shared
// state a procedure of the component expects, with silent screen services.
// Error reports are printed and counted.
class BenchEnvironment {
public:
    BenchEnvironment();
    ~BenchEnvironment();

    HostDatabase& db() { return *m_db; }
    int errorReports() const;

private:
    struct Services;
    QTemporaryDir m_dir;
    std::unique_ptr<HostDatabase> m_db;
    std::unique_ptr<Services> m_services;
};

// Figures of the running process.
namespace BenchFigures {
// Bytes of heap in use.
qint64 heapInUse();
// Peak resident memory in bytes.
qint64 peakResident();
void print(const char* name, double value, const char* unit, const char* goal);
}
