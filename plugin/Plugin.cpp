/*
 * Connects the component to its host. The constructor fills the shared libraries and screen
 * services; message 1 then loads the host's values and objects into Global and announces the menu
 * entry, and message 2 opens the main window. Requests to the host pass through three wrappers
 * that need the plug-in server, so it must be set before message 1. Destroying the plugin releases
 * the two libraries again.
 */
#include "Plugin.h"
#include "Quietly.h"

#include "ComponentError.h"
#include "ComponentVersion.h"
#include "ErrorTrap.h"
#include "Global.h"
#include "Grafik.h"
#include "HostDatabase.h"
#include "LanguageLibrary.h"
#include "ToolsLibrary.h"
#include "ValueConversion.h"
#include "host/IHostErrorDisplay.h"
#include "host/IHostImageList.h"
#include "host/IHostMainForm.h"
#include "host/IHostSettingsStore.h"
#include "host/IPluginServer.h"

#include "Intrastat_Main.h"
#include "WidgetUiServices.h"

namespace {
qint32 numberOfText(const QString& text)
{
    return ValueConversion::toLong(ValueConversion::numberAtStart(text));
}
}

Plugin::Plugin()
{
    ErrorTrap trap(QStringLiteral("Plugin"), QStringLiteral("Class_Initialize"));
    trap.run([&] {
        Global::objTools = std::make_shared<ToolsLibrary>();
        Global::objLanguage = std::make_shared<LanguageLibrary>();
        // Services already in place are kept, so a set installed before construction is not
        // replaced; messageBox alone decides this.
        if (!Global::ui.messageBox)
            Global::ui = WidgetUiServices::instance();
    });
}

Plugin::~Plugin()
{
    try {
        ErrorTrap trap(QStringLiteral("Plugin"), QStringLiteral("Class_Terminate"));
        trap.run([&] {
            Global::objLanguage.reset();
            Global::objTools.reset();
        });
    } catch (...) {
        // A destructor cannot hand a failed report on; the host has nothing to catch it with.
    }
}

// Message 1 lets a failure such as an unset server through to the host, while message 2 drops it,
// so true there means that the message was handled, not that the window opened.
bool Plugin::Message(qint32 MessageID, QString& Parameter)
{
    Q_UNUSED(Parameter);
    switch (MessageID) {
    case 1:
        initialise();
        return true;
    case 2:
        quietly([&] { open(); });
        return true;
    default:
        return false;
    }
}

void Plugin::initialise()
{
    using namespace Global;
    QString answer;
    // Cleared before each query, so that one the host leaves unanswered is not read as the
    // previous value.
    answer.clear();
    HostGetInfo(100, answer);
    lngCompanyID = numberOfText(answer);
    answer.clear();
    HostGetInfo(102, answer);
    lngHostInfo102 = numberOfText(answer);
    answer.clear();
    HostGetInfo(104, answer);
    lngLanguageID = numberOfText(answer);
    if (objLanguage)
        objLanguage->SetLanguageID(lngLanguageID);
    if (objTools) {
        // A copy is passed so that the call cannot change the shared language id through its
        // argument.
        qint32 languageCopy = lngLanguageID;
        objTools->SetLanguageID(languageCopy);
    }
    answer.clear();
    HostGetInfo(107, answer);
    strUserName = answer;
    answer.clear();
    HostGetInfo(111, answer);
    lngHostInfo111 = numberOfText(answer);
    answer.clear();
    HostGetInfo(117, answer);
    blnLogErrors = numberOfText(answer) != 0;
    answer.clear();
    HostGetInfo(118, answer);
    lngHostInfo118 = numberOfText(answer);

    // qobject_cast gives null for a missing object or one of another type, so users of these
    // pointers must check them, as open and ReportError do.
    objHostMainForm = qobject_cast<IHostMainForm*>(HostGetObject(101));
    objDatabase = qobject_cast<HostDatabase*>(HostGetObject(109));
    objHostSettings = qobject_cast<IHostSettingsStore*>(HostGetObject(104));
    objHostError = qobject_cast<IHostErrorDisplay*>(HostGetObject(105));
    QObject* imageList = HostGetObject(100);

    announceMenuEntry(imageList);
}

// Sends the host the caption alone when there is no image list, otherwise the caption and the
// icon's index: with 4 images present the icon gets index 5 and the host receives "INTRASTAT
// Meldungen|5".
void Plugin::announceMenuEntry(QObject* imageListObject)
{
    auto* imageList = qobject_cast<IHostImageList*>(imageListObject);
    QString caption = Grafik::Bezeichnung();
    if (!imageList) {
        quietly([&] { HostPerformAction(100, caption); });
        return;
    }
    qint32 index = 0;
    // Each step is guarded on its own: if counting fails, index stays 0 and the entry is still
    // announced.
    quietly([&] { index = imageList->ListImagesCount() + 1; });
    quietly([&] { imageList->ListImagesAdd(index, Grafik::Image1()); });
    QString parameter = caption + QLatin1Char('|') + QString::number(index);
    quietly([&] { HostPerformAction(100, parameter); });
}

void Plugin::open()
{
    // Without a main form the window opens with no owner. It lives on the stack, so it is gone
    // once exec returns.
    QWidget* owner = Global::objHostMainForm ? Global::objHostMainForm->window() : nullptr;
    Intrastat_Main mainWindow(owner);
    mainWindow.exec();
}

// Throws rather than returning false when no server is set, which stops initialise at its first
// query.
bool Plugin::HostGetInfo(qint32 infoNumber, QString& answer)
{
    if (!m_pluginServer)
        throw ComponentError::of(ErrorNumber::ObjectNotSet);
    return m_pluginServer->GetInfo(infoNumber, answer, m_pluginId);
}

QObject* Plugin::HostGetObject(qint32 objectNumber)
{
    if (!m_pluginServer)
        throw ComponentError::of(ErrorNumber::ObjectNotSet);
    return m_pluginServer->GetObject(objectNumber);
}

bool Plugin::HostPerformAction(qint32 actionNumber, QString& parameter)
{
    if (!m_pluginServer)
        throw ComponentError::of(ErrorNumber::ObjectNotSet);
    return m_pluginServer->PerformAction(actionNumber, parameter, m_pluginId);
}

QString Plugin::Info_Copyright() const
{
    return ComponentVersion::Copyright;
}

QString Plugin::Info_Description() const
{
    return ComponentVersion::FileDescription;
}

QString Plugin::Info_Name() const
{
    return ComponentVersion::ProductName;
}

QString Plugin::Info_Version() const
{
    // Gives "1.00.010" from 1, 0 and 10; Build is not part of the text.
    return ComponentVersion::versionText(ComponentVersion::Major, ComponentVersion::Minor,
                                         ComponentVersion::Revision);
}

QString Plugin::Info_Manufacture() const
{
    return ComponentVersion::CompanyName;
}
