#pragma once

#include "host/IPluginServer.h"

#include <QMap>

class HostConfiguration;
class HostMainWindow;

// The host's server object that every plug-in talks to: the host's values
// (information numbers), its objects and its actions.
class HostServer : public IPluginServer {
public:
    static constexpr qint32 ObjectImageList = 100;
    static constexpr qint32 ObjectMainWindow = 101;
    static constexpr qint32 ObjectSettingsStore = 104;
    static constexpr qint32 ObjectErrorDisplay = 105;
    static constexpr qint32 ObjectDatabase = 109;
    static constexpr qint32 ActionMenuEntry = 100;

    HostServer(const HostConfiguration& configuration, HostMainWindow& mainWindow, QMap<qint32, QObject*> objects);

    // An information number the host does not know answers the empty text and false.
    bool GetInfo(qint32& infoNumber, QString& answer, qint32& pluginId) override;
    QObject* GetObject(qint32& objectNumber) override;
    // Action 100, "caption|icon index" or the caption alone: the plug-in's menu entry.
    bool PerformAction(qint32& actionNumber, QString& parameter, qint32& pluginId) override;

private:
    const HostConfiguration& m_configuration;
    HostMainWindow& m_mainWindow;
    QMap<qint32, QObject*> m_objects;
};
