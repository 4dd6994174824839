#pragma once

#include "HostFormat.h"
#include "host/IHostMainForm.h"

#include <QMainWindow>
#include <QStringList>

class HostImageList;
class QAction;
class QLabel;
class QMenu;

// The host's main window: a menu of the plug-ins' entries ("Module"), the
// company and user in the status bar, and the host's formats for the plug-ins.
class HostMainWindow : public QMainWindow, public IHostMainForm {
    Q_OBJECT
    Q_INTERFACES(IHostMainForm)
public:
    static constexpr auto Title = "ZUB Halvora";
    static constexpr auto ModuleMenuTitle = "&Module";

    // The window puts its own menu icons into the host's image list first.
    explicit HostMainWindow(HostImageList& images, QWidget* parent = nullptr);

    QWidget* window() override { return this; }
    IHostFormat* ZUB_Translate1() override { return &m_format; }

    void showSession(const QString& company, const QString& user, const QString& database);
    // A plug-in's menu entry with the image list's icon at iconIndex (none for
    // an index the list does not hold); choosing it asks for the plug-in by its id.
    QAction* addModuleEntry(const QString& caption, qint32 iconIndex, qint32 pluginId);
    // Name and version of a loaded plug-in, for the status bar and the about box.
    void addModuleInfo(const QString& name, const QString& version);
    QMenu* moduleMenu() const { return m_moduleMenu; }
    QString aboutText() const;

signals:
    void moduleChosen(qint32 pluginId);

private:
    void showAbout();

    QIcon ownIcon(int standardPixmap);

    HostImageList& m_images;
    HostFormat m_format;
    QMenu* m_moduleMenu = nullptr;
    QAction* m_noModules = nullptr;
    QLabel* m_company = nullptr;
    QLabel* m_user = nullptr;
    QLabel* m_modules = nullptr;
    QLabel* m_database = nullptr;
    QStringList m_moduleInfos;
};
