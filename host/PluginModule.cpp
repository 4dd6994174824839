/*
 * Loads the plug-in library from a folder, gets the plug-in object from the library's component
 * server and starts it with the host's server and id. A missing file, a foreign library, an absent
 * class or an exception during the start ends load() with false and a text for the user. open()
 * depends on the plug-in object that load() keeps.
 */
#include "PluginModule.h"

#include "ComponentError.h"
#include "host/IComponentServer.h"
#include "host/IPlugin.h"

#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

namespace {
enum class Message { Initialise = 1, Open = 2 };

// What went wrong inside the plug-in, for the user's message.
QString describe(std::exception_ptr error)
{
    // Only rethrowing reveals the type behind the pointer. ComponentError carries a number as
    // well, which goes into the text, as in "text (Fehler 13)".
    try {
        std::rethrow_exception(error);
    } catch (const ComponentError& e) {
        return QStringLiteral("%1 (Fehler %2)").arg(e.description()).arg(e.number());
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("unbekannter Fehler");
    }
}
}

PluginModule::PluginModule(qint32 pluginId) : m_id(pluginId) {}

PluginModule::~PluginModule()
{
    // The plug-in goes before its library's loader.
    m_plugin.reset();
}

bool PluginModule::load(const QString& folder, IPluginServer& server, QString& errorText)
{
    const QString library = QString::fromLatin1(LibraryFileName);
    const QString path = QDir(folder).absoluteFilePath(library);
    if (!QFileInfo::exists(path)) {
        errorText = QStringLiteral("Das Modul \"%1\" wurde nicht gefunden (%2). ZUB Halvora arbeitet ohne dieses "
                                   "Modul weiter.")
                        .arg(library, path);
        return false;
    }
    m_loader = std::make_unique<QPluginLoader>(path);
    // instance() loads the library on demand and gives null on failure. The cast passes null
    // through, so one test covers both a failed load and a library without the interface;
    // isLoaded() then tells the two apart.
    auto* componentServer = qobject_cast<IComponentServer*>(m_loader->instance());
    if (!componentServer) {
        errorText = m_loader->isLoaded()
                        ? QStringLiteral("Die Datei \"%1\" ist kein Modul für ZUB Halvora.").arg(path)
                        : QStringLiteral("Das Modul \"%1\" konnte nicht geladen werden: %2")
                              .arg(library, m_loader->errorString());
        return false;
    }
    // The cast gives null both for no object and for an object that is no IPlugin.
    m_plugin = std::dynamic_pointer_cast<IPlugin>(componentServer->CreateObject(QString::fromLatin1(PluginProgId)));
    if (!m_plugin) {
        errorText = QStringLiteral("Das Modul \"%1\" bietet die Klasse \"%2\" nicht an.")
                        .arg(library, QString::fromLatin1(PluginProgId));
        return false;
    }
    try {
        // Server and id are set first, so the plug-in has both when the Initialise message
        // arrives.
        m_plugin->setPluginServer(&server);
        m_plugin->setPluginID(m_id);
        m_name = m_plugin->Info_Name();
        m_version = m_plugin->Info_Version();
        QString parameter;
        m_plugin->Message(static_cast<qint32>(Message::Initialise), parameter);
    } catch (...) {
        errorText = QStringLiteral("Das Modul \"%1\" konnte nicht gestartet werden: %2")
                        .arg(library, describe(std::current_exception()));
        // Without this, open() would send its message to a plug-in that failed to start.
        m_plugin.reset();
        return false;
    }
    return true;
}

bool PluginModule::open()
{
    if (!m_plugin)
        return false;
    QString parameter;
    return m_plugin->Message(static_cast<qint32>(Message::Open), parameter);
}
