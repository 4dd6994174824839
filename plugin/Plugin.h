/*
 * Declares the object that the host drives through its plug-in interface. The host stores its
 * server and an id here first; Message then starts the work, and the private Host methods reach
 * back through that server. The information getters return fixed values and need no
 * initialisation.
 */
#pragma once

#include "host/IPlugin.h"

#include <QString>

class QObject;

// The class the host talks to: product and version information,
// initialisation (message 1) and opening the main window (message 2).
class Plugin : public IPlugin {
public:
    Plugin();
    ~Plugin() override;

    IPluginServer* PluginServer() const override { return m_pluginServer; }
    void setPluginServer(IPluginServer* server) override { m_pluginServer = server; }
    qint32 PluginID() const override { return m_pluginId; }
    void setPluginID(qint32 id) override { m_pluginId = id; }

    bool Message(qint32 MessageID, QString& Parameter) override;
    double Supported_DatabaseVersion() const override { return 1.0; }
    double Supported_ProductVersion() const override { return 1.0; }
    QString Supported_Product() const override { return QStringLiteral("ZUB Halvora"); }
    qint32 Function_Type() const override { return 1; }
    QString Info_Copyright() const override;
    QString Info_Description() const override;
    QString Info_Name() const override;
    QString Info_Version() const override;
    QString Info_Manufacture() const override;

private:
    bool HostGetInfo(qint32 infoNumber, QString& answer);
    QObject* HostGetObject(qint32 objectNumber);
    bool HostPerformAction(qint32 actionNumber, QString& parameter);
    void initialise();
    void announceMenuEntry(QObject* imageList);
    void open();

    // Not owned, and null until the host sets it; the Host methods throw while it is null.
    IPluginServer* m_pluginServer = nullptr;
    // Sent along with information queries and actions, but not with object requests.
    qint32 m_pluginId = 0;
};
