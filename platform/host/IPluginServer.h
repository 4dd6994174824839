#pragma once

#include <QObject>
#include <QString>

// The host's server object as the plug-in sees it. Arguments pass by reference
// as the host defines them; GetObject answers nullptr when the host has none.
class IPluginServer {
public:
    virtual ~IPluginServer() = default;
    virtual bool GetInfo(qint32& infoNumber, QString& answer, qint32& pluginId) = 0;
    virtual QObject* GetObject(qint32& objectNumber) = 0;
    virtual bool PerformAction(qint32& actionNumber, QString& parameter, qint32& pluginId) = 0;
};
