#pragma once

#include <QString>

#include <memory>

class IPlugin;
class IPluginServer;
class QPluginLoader;

// One plug-in library of the host: loaded from a folder, its plug-in class
// created, given the host's server object and its id, and initialised.
class PluginModule {
public:
    static constexpr auto LibraryFileName = "ZUB_IntraStat_PlugIn.so";
    static constexpr auto PluginProgId = "ZUB_IntraStat_PlugIn.Plugin";

    explicit PluginModule(qint32 pluginId);
    ~PluginModule();
    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;

    // False with a German text for the user when the library is missing, is
    // no plug-in of this host or refuses to start; the host goes on without it.
    bool load(const QString& folder, IPluginServer& server, QString& errorText);
    // Opens the plug-in's window; returns when the user has closed it.
    bool open();

    qint32 id() const { return m_id; }
    const QString& name() const { return m_name; }
    const QString& version() const { return m_version; }

private:
    qint32 m_id;
    std::unique_ptr<QPluginLoader> m_loader;
    std::shared_ptr<IPlugin> m_plugin;
    QString m_name;
    QString m_version;
};
