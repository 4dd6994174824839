/*
 * Assembles the host's objects, hands pointers to them to the plug-in server and connects the
 * window's module choice to the loaded plug-ins. The constructor opens the database, creating the
 * demo one if needed, then writes missing defaults and shows the session. A choice in the window
 * has an effect only after loadPlugin has succeeded for that module.
 */
#include "HalvoraHost.h"

#include "ComponentError.h"
#include "DatabaseEngine.h"
#include "DemoDatabase.h"
#include "HostDatabase.h"
#include "HostSchema.h"
#include "PluginModule.h"

#include <QMessageBox>

// Members are initialised in the order the class declares them, whatever order stands here.
// m_window takes m_images and m_server takes m_db.get(), so moving those declarations could hand
// over objects that are not yet built.
HalvoraHost::HalvoraHost(const HostConfiguration& configuration, HostErrorDisplay::Presenter errorPresenter)
    : m_configuration(configuration),
      m_translation(configuration.info(104).trimmed().toInt()),
      m_db(openDatabase(configuration)),
      m_settings(configuration.settingsPath()),
      m_errors(std::move(errorPresenter)),
      m_window(m_images),
      m_server(m_configuration, m_window,
               {{HostServer::ObjectImageList, &m_images},
                {HostServer::ObjectMainWindow, &m_window},
                {HostServer::ObjectSettingsStore, &m_settings},
                {HostServer::ObjectErrorDisplay, &m_errors},
                {HostServer::ObjectDatabase, m_db.get()}})
{
    writeInstallationDefaults();
    m_window.showSession(companyText(), m_configuration.info(107),
                         DatabaseEngine::displayName(m_configuration.databaseLocation()));
    connect(&m_window, &HostMainWindow::moduleChosen, this, &HalvoraHost::openModule);
}

HalvoraHost::~HalvoraHost()
{
    m_plugins.clear();
}

std::unique_ptr<HostDatabase> HalvoraHost::openDatabase(const HostConfiguration& configuration)
{
    // The result is not needed: a demo that already exists is opened as it is.
    if (configuration.demo())
        DemoDatabase::ensure(configuration.databaseLocation());
    auto db = std::make_unique<HostDatabase>(configuration.databaseLocation());
    HostSchema::create(*db);
    return db;
}

void HalvoraHost::writeInstallationDefaults()
{
    // A settings file that cannot be written still lets the host start; the
    // values then keep their defaults.
    m_configuration.writeMissingDefaults();
    const QString app = QStringLiteral("IntraStat");
    const QString section = QStringLiteral("Einstellungen");
    const QString key = QStringLiteral("Webadresse");
    try {
        if (!m_settings.contains(app, section, key))
            m_settings.SaveSettingVB(app, section, key, QString::fromLatin1(WebAddressDefault));
    } catch (const ComponentError&) {
    }
}

QString HalvoraHost::companyText()
{
    const QString id = m_configuration.info(100);
    auto company = m_db->OpenRecordset(QStringLiteral("SELECT CompName FROM Company WHERE CompCompId = ?"),
                                       RecordsetType::ReadOnly, {id.trimmed().toInt()});
    if (company->IsEOF())
        return QStringLiteral("%1 (nicht in der Datenbank)").arg(id);
    return QStringLiteral("%1 (%2)").arg(company->Fields(QStringLiteral("CompName")).Value().toString(), id);
}

bool HalvoraHost::loadPlugin(const QString& folder, QString& errorText)
{
    auto module = std::make_unique<PluginModule>(IntrastatPluginId);
    if (!module->load(folder, m_server, errorText))
        return false;
    m_window.addModuleInfo(module->name(), module->version());
    // std::move is only a cast, so id() is still read from the module before the assignment takes
    // it over. A second load with the same id replaces the earlier module.
    m_plugins[module->id()] = std::move(module);
    return true;
}

void HalvoraHost::openModule(qint32 pluginId)
{
    const auto found = m_plugins.find(pluginId);
    if (found == m_plugins.end())
        return;
    // This runs as a slot, and Qt does not support exceptions leaving one, so everything is caught
    // and turned into a message.
    try {
        found->second->open();
    } catch (...) {
        QMessageBox::warning(&m_window, QString::fromLatin1(HostMainWindow::Title),
                             QStringLiteral("Das Modul \"%1\" konnte nicht geöffnet werden.")
                                 .arg(found->second->name()));
    }
}
