#pragma once

#include "HostConfiguration.h"
#include "HostErrorDisplay.h"
#include "HostImageList.h"
#include "HostMainWindow.h"
#include "HostServer.h"
#include "HostSettingsStore.h"
#include "HostTranslation.h"

#include <QObject>

#include <map>
#include <memory>

class HostDatabase;
class PluginModule;

// The host application as a whole: its database, settings store, error
// display, image list, main window and server object, and its plug-ins.
class HalvoraHost : public QObject {
    Q_OBJECT
public:
    static constexpr qint32 IntrastatPluginId = 1;
    static constexpr auto WebAddressDefault =
        "https://www.destatis.de/DE/Themen/Wirtschaft/Aussenhandel/intrahandel.html";

    // Opens the database (the demo database is created first when it does not
    // exist) and builds the window. Throws ComponentError when the database
    // cannot be opened.
    explicit HalvoraHost(const HostConfiguration& configuration, HostErrorDisplay::Presenter errorPresenter = {});
    ~HalvoraHost() override;

    // Loads the Intrastat plug-in from the folder; false with a German text.
    bool loadPlugin(const QString& folder, QString& errorText);

    HostMainWindow& mainWindow() { return m_window; }
    HostErrorDisplay& errorDisplay() { return m_errors; }
    HostSettingsStore& settingsStore() { return m_settings; }
    const HostTranslation& translation() const { return m_translation; }
    HostDatabase& database() { return *m_db; }
    IPluginServer& server() { return m_server; }

private:
    static std::unique_ptr<HostDatabase> openDatabase(const HostConfiguration& configuration);
    void writeInstallationDefaults();
    QString companyText();
    void openModule(qint32 pluginId);

    HostConfiguration m_configuration;
    HostTranslation m_translation;
    std::unique_ptr<HostDatabase> m_db;
    HostSettingsStore m_settings;
    HostErrorDisplay m_errors;
    HostImageList m_images;
    HostMainWindow m_window;
    HostServer m_server;
    // Last, so the plug-ins are released before the objects they were given.
    std::map<qint32, std::unique_ptr<PluginModule>> m_plugins;
};
