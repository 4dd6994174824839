#include "BenchEnvironment.h"

#include "Global.h"
#include "HostDatabase.h"
#include "HostSchema.h"
#include "IMessageBox.h"
#include "IMouseCursor.h"
#include "ToolsLibrary.h"
#include "cIntraStat.h"
#include "host/IHostErrorDisplay.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>

// Sends errors and messages to stderr, and show answers OK at once, so no run waits for input.
// Text, module and procedure have to be set before ShowErrorBox, which prints and counts the
// error.
struct BenchEnvironment::Services : QObject, IHostErrorDisplay, IMessageBox, IMouseCursor {
    void setErrorNr(qint32) override {}
    void setErrorText(const QString& text) override { m_text = text; }
    void setAppName(const QString&) override {}
    void setMODULNAME(const QString& name) override { m_module = name; }
    void setProcedurName(const QString& name) override { m_proc = name; }
    void ShowErrorBox() override
    {
        ++reports;
        std::fprintf(stderr, "error: %s (%s.%s)\n", qPrintable(m_text), qPrintable(m_module), qPrintable(m_proc));
    }
    int show(const QString& text, int, const QString&) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return MsgBox::OK;
    }
    void setPointer(int pointer) override { m_pointer = pointer; }
    int pointer() const override { return m_pointer; }

    int reports = 0;
    QString m_text;
    QString m_module;
    QString m_proc;
    int m_pointer = MousePointer::Default;
};

namespace {
// "--db-url ADDRESS" after the program's own arguments: an empty PostgreSQL
// database to run on instead of a temporary SQLite file.
QString serverAddress()
{
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype option = arguments.indexOf(QStringLiteral("--db-url"));
    // Index 0 is the program's name and -1 means not found. A missing address gives an empty
    // string, which selects the SQLite file.
    return option > 0 ? arguments.value(option + 1) : QString();
}
}

BenchEnvironment::BenchEnvironment() : m_services(std::make_unique<Services>())
{
    Global::reset();
    const QString server = serverAddress();
    m_db = std::make_unique<HostDatabase>(server.isEmpty() ? m_dir.filePath(QStringLiteral("host.db")) : server);
    // Has to be asked before the schema is created, since that adds tables of its own.
    if (!server.isEmpty() && !m_db->tables().isEmpty()) {
        std::fprintf(stderr, "The database %s is not empty.\n", qPrintable(DatabaseEngine::displayName(server)));
        std::exit(2);
    }
    std::printf("host database: %s\n", server.isEmpty() ? "SQLite" : qPrintable(DatabaseEngine::displayName(server)));
    HostSchema::create(*m_db);
    Global::objDatabase = m_db.get();
    Global::objTools = std::make_shared<ToolsLibrary>();
    Global::objHostError = m_services.get();
    Global::lngCompanyID = 1;
    Global::strUserName = QStringLiteral("Bench");
    Global::ui.messageBox = m_services.get();
    Global::ui.cursor = m_services.get();
}

BenchEnvironment::~BenchEnvironment()
{
    // Runs while the database and the services still exist, as members are destroyed after this
    // body.
    Global::reset();
}

int BenchEnvironment::errorReports() const
{
    return m_services->reports;
}

bool BenchEnvironment::baseline(const BenchOptions& options) const
{
    return options.baseline && m_db->engine().kind() == DatabaseEngine::Kind::Sqlite;
}

// The new engine also replaces the one in Global; an earlier engine lives on while a caller still
// holds it.
std::shared_ptr<cIntraStat> BenchEnvironment::newEngine()
{
    auto engine = std::make_shared<cIntraStat>();
    Global::gIntraStat = engine;
    return engine;
}

// Returns an empty path when there is no baseline to run. The file name is fixed, so a later copy
// takes the place of an earlier one.
std::string BenchEnvironment::baselineCopy(const BenchOptions& options)
{
    if (!baseline(options))
        return {};
    const std::string copy = m_dir.filePath(QStringLiteral("baseline.db")).toStdString();
    BareSqlite::copy(m_db->Location().toStdString(), copy);
    return copy;
}

BarePragmas BenchEnvironment::pragmas() const
{
    QSqlQuery query(m_db->connection());
    const auto value = [&query](const char* pragma) {
        query.exec(QStringLiteral("PRAGMA ") + QLatin1String(pragma));
        return query.next() ? query.value(0) : QVariant();
    };
    BarePragmas pragmas;
    pragmas.journalMode = value("journal_mode").toString().toStdString();
    pragmas.synchronous = value("synchronous").toInt();
    pragmas.cacheSize = value("cache_size").toInt();
    pragmas.foreignKeys = value("foreign_keys").toInt();
    return pragmas;
}

// Plain numbers replace the default sizes in order: with defaults 100 and 1000, the single
// argument 500 gives 500 and 1000. Numbers beyond the count of defaults are ignored.
BenchOptions::BenchOptions(int argc, char** argv, std::vector<int> defaultSizes) : sizes(std::move(defaultSizes))
{
    std::size_t size = 0;
    bool server = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--no-baseline") == 0)
            baseline = false;
        else if (std::strcmp(argv[i], "--db-url") == 0 && i + 1 < argc)
            server = (++i, true);
        else if (size < sizes.size())
            sizes[size++] = std::atoi(argv[i]);
    }
    // A server database must be empty at the start, so it serves one run.
    if (server)
        runs = 1;
}

qint64 BenchFigures::heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    // Large blocks that malloc maps separately are counted in hblkhd and not in uordblks, so both
    // are needed.
    return static_cast<qint64>(info.uordblks + info.hblkhd);
}

namespace {
qint64 statusFigure(const char* name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // A line "VmRSS: 2048 kB" gives 2097152 bytes; an unreadable file or a missing name gives 0.
    const QRegularExpression figure(QLatin1String(name) + QStringLiteral(":\\s+(\\d+) kB"));
    const auto match = figure.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() * 1024 : 0;
}
}

qint64 BenchFigures::peakResident()
{
    return statusFigure("VmHWM");
}

qint64 BenchFigures::residentNow()
{
    return statusFigure("VmRSS");
}

qint64 BenchFigures::resetPeak()
{
    // Freed heap goes back to the system first, so that the peak shows what the work adds.
    malloc_trim(0);
    // Writing 5 sets the peak back to the resident memory of now.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // QFile may buffer the byte until it closes at the end of this method, so the peak is set back
    // by the time the caller goes on. If the file cannot be opened, the old peak stays.
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    return residentNow();
}

BenchReport::BenchReport(const char* title) : m_title(title)
{
    std::printf("%s\n", title);
}

// A baseline of 0 stands for none: no ratio is stored and print then shows the project's time
// alone. The goal is kept as a pointer, so it must outlive the report, as a literal does.
void BenchReport::pair(const std::string& work, double project, double baseline, const char* goal)
{
    Series& series = m_series[work];
    // The first value under a name fixes its place in the summary.
    if (series.project.empty())
        m_order.push_back(work);
    series.paired = true;
    series.unit = "s";
    series.goal = goal;
    series.project.push_back(project);
    series.baseline.push_back(baseline);
    if (baseline > 0)
        series.ratio.push_back(project / baseline);
    if (baseline > 0)
        std::printf("run %d  %-50s %9.4f s  baseline %9.4f s  ratio %6.2f\n", m_run, work.c_str(), project, baseline,
                    project / baseline);
    else
        std::printf("run %d  %-50s %9.4f s\n", m_run, work.c_str(), project);
    std::fflush(stdout);
}

void BenchReport::value(const std::string& name, double value, const char* unit, const char* goal)
{
    Series& series = m_series[name];
    if (series.project.empty())
        m_order.push_back(name);
    series.unit = unit;
    series.goal = goal;
    series.project.push_back(value);
    std::printf("run %d  %-50s %12.3f %s\n", m_run, name.c_str(), value, unit);
    std::fflush(stdout);
}

void BenchReport::check(const std::string& what, bool ok)
{
    if (ok)
        return;
    ++m_failedChecks;
    std::printf("run %d  CHECK FAILED: %s\n", m_run, what.c_str());
    std::fflush(stdout);
}

void BenchReport::endRun()
{
    ++m_run;
}

namespace {
// Works on a copy, so sorting leaves the stored runs in order. An even count gives the mean of the
// middle two: 1, 2, 4 and 10 give 3.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
}

void BenchReport::print() const
{
    // endRun moves the number on after each run, so it has to be called for the last one too
    // before printing.
    std::printf("\n%s: medians of %d runs\n", m_title.c_str(), m_run - 1);
    if (m_failedChecks > 0)
        std::printf("%d CHECKS FAILED: the component and the baseline did not do the same work\n", m_failedChecks);
    for (const std::string& name : m_order) {
        const Series& s = m_series.at(name);
        // The ratio shown is the median of the ratios per run, not the ratio of the medians: 2, 4,
        // 9 against 1, 4, 3 gives 2.00, not 1.33.
        if (s.paired && !s.ratio.empty())
            std::printf("%-52s %9.4f s  baseline %9.4f s  ratio %6.2f  (goal: %s)\n", name.c_str(), median(s.project),
                        median(s.baseline), median(s.ratio), s.goal);
        else
            std::printf("%-52s %12.3f %-6s (goal: %s)\n", name.c_str(), median(s.project), s.unit, s.goal);
    }
    std::fflush(stdout);
}
