#include "BenchEnvironment.h"

#include "Global.h"
#include "HostDatabase.h"
#include "HostSchema.h"
#include "IMessageBox.h"
#include "IMouseCursor.h"
#include "ToolsLibrary.h"
#include "host/IHostErrorDisplay.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>
#include <malloc.h>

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
    return option > 0 ? arguments.value(option + 1) : QString();
}
}

BenchEnvironment::BenchEnvironment() : m_services(std::make_unique<Services>())
{
    Global::reset();
    const QString server = serverAddress();
    m_db = std::make_unique<HostDatabase>(server.isEmpty() ? m_dir.filePath(QStringLiteral("host.db")) : server);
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
    Global::reset();
}

int BenchEnvironment::errorReports() const
{
    return m_services->reports;
}

qint64 BenchFigures::heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<qint64>(info.uordblks + info.hblkhd);
}

qint64 BenchFigures::peakResident()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    static const QRegularExpression peak(QStringLiteral("VmHWM:\\s+(\\d+) kB"));
    const auto match = peak.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() * 1024 : 0;
}

void BenchFigures::print(const char* name, double value, const char* unit, const char* goal)
{
    std::printf("%-58s %12.3f %-6s (goal: %s)\n", name, value, unit, goal);
    std::fflush(stdout);
}
