/*
 * Drives one child process over its standard streams: a command goes out as one line and its
 * answer comes back as one tab-separated line, so each send needs one answer read.
 */
#include "WorkstationProcess.h"

#include <QStringList>

WorkstationProcess::WorkstationProcess(const QString& location, const QString& user)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(WORKSTATION_PROGRAM), {location, user});
}

WorkstationProcess::~WorkstationProcess()
{
    // End of input ends the child's read loop, so it normally exits by itself before the kill.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(10000))
        m_process.kill();
    m_process.waitForFinished();
}

void WorkstationProcess::send(const QString& command)
{
    m_process.write(command.toUtf8() + '\n');
    m_process.waitForBytesWritten();
}

WorkstationProcess::Answer WorkstationProcess::answer()
{
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(60000))
            return {QStringLiteral("keine Antwort"), -1, m_process.errorString()};
    }
    // chopped(1) drops the newline that canReadLine guarantees.
    const QStringList parts = QString::fromUtf8(m_process.readLine()).chopped(1).split(QLatin1Char('\t'));
    return {parts.value(0), parts.value(1).toInt(), parts.value(2)};
}
