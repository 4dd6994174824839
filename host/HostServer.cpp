/*
 * Answers plug-ins' numbered requests: values from the configuration, objects from the map given
 * at construction, and one action that adds a menu entry. Configuration and window are held by
 * reference and the objects by plain pointer, so they must outlive the server.
 */
#include "HostServer.h"

#include "HostConfiguration.h"
#include "HostMainWindow.h"

HostServer::HostServer(const HostConfiguration& configuration, HostMainWindow& mainWindow,
                       QMap<qint32, QObject*> objects)
    : m_configuration(configuration), m_mainWindow(mainWindow), m_objects(std::move(objects))
{
}

bool HostServer::GetInfo(qint32& infoNumber, QString& answer, qint32& pluginId)
{
    Q_UNUSED(pluginId);
    answer = m_configuration.info(infoNumber);
    return m_configuration.hasInfo(infoNumber);
}

QObject* HostServer::GetObject(qint32& objectNumber)
{
    return m_objects.value(objectNumber, nullptr);
}

bool HostServer::PerformAction(qint32& actionNumber, QString& parameter, qint32& pluginId)
{
    if (actionNumber != ActionMenuEntry)
        return false;
    QString caption = parameter;
    qint32 iconIndex = 0;
    // The last bar counts, so a caption may contain bars: "A|B|3" gives "A|B" with icon 3, while
    // "A|B" stays whole with index 0, which means no icon.
    const qsizetype bar = parameter.lastIndexOf(QLatin1Char('|'));
    if (bar >= 0) {
        bool numeric = false;
        const qint32 index = parameter.mid(bar + 1).toInt(&numeric);
        if (numeric) {
            caption = parameter.left(bar);
            iconIndex = index;
        }
    }
    m_mainWindow.addModuleEntry(caption, iconIndex, pluginId);
    return true;
}
