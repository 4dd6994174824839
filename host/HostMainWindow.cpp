/*
 * Builds the main window with its menus, centre text and status bar, and lets the module part grow
 * as plug-ins load. The constructor sets everything up with placeholders; showSession,
 * addModuleEntry and addModuleInfo fill them in later. Menu icons come from the shared image list,
 * to which the window adds its own while it is being built. A chosen module entry only emits
 * moduleChosen with the plug-in's id.
 */
#include "HostMainWindow.h"

#include "HostImageList.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

HostMainWindow::HostMainWindow(HostImageList& images, QWidget* parent) : QMainWindow(parent), m_images(images)
{
    setWindowTitle(QString::fromLatin1(Title));
    resize(1000, 680);

    QMenu* file = menuBar()->addMenu(QStringLiteral("&Datei"));
    QAction* quit = file->addAction(ownIcon(QStyle::SP_DialogCloseButton), QStringLiteral("&Beenden"));
    quit->setShortcut(QKeySequence::Quit);
    connect(quit, &QAction::triggered, this, &QWidget::close);

    m_moduleMenu = menuBar()->addMenu(QString::fromLatin1(ModuleMenuTitle));
    m_noModules = m_moduleMenu->addAction(QStringLiteral("(keine Module geladen)"));
    // The placeholder cannot be chosen; the first addModuleEntry takes it away.
    m_noModules->setEnabled(false);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Hilfe"));
    QAction* about = help->addAction(ownIcon(QStyle::SP_MessageBoxInformation),
                                     QStringLiteral("Ü&ber ZUB Halvora ..."));
    connect(about, &QAction::triggered, this, &HostMainWindow::showAbout);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* heading = new QLabel(QStringLiteral("<h2>ZUB Halvora</h2><p>Händlerverwaltung für den Fahrzeughandel</p>"
                                              "<p>Die Module stehen im Menü \"Module\".</p>"),
                               central);
    heading->setAlignment(Qt::AlignCenter);
    layout->addStretch();
    layout->addWidget(heading);
    m_database = new QLabel(central);
    m_database->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_database);
    layout->addStretch();
    setCentralWidget(central);

    m_company = new QLabel(this);
    m_user = new QLabel(this);
    m_modules = new QLabel(QStringLiteral("Kein Modul geladen"), this);
    statusBar()->addWidget(m_company);
    statusBar()->addWidget(m_user);
    statusBar()->addPermanentWidget(m_modules);
}

void HostMainWindow::showSession(const QString& company, const QString& user, const QString& database)
{
    m_company->setText(QStringLiteral("Firma: ") + company);
    m_user->setText(QStringLiteral("Benutzer: ") + user);
    m_database->setText(QStringLiteral("Datenbank: ") + database);
}

QIcon HostMainWindow::ownIcon(int standardPixmap)
{
    const QImage picture =
        style()->standardIcon(static_cast<QStyle::StandardPixmap>(standardPixmap)).pixmap(32, 32).toImage();
    // A style may have no picture for this icon. ListImagesAdd throws on a null picture, so the
    // action simply goes without one.
    if (picture.isNull())
        return {};
    // One past the count appends: with two pictures held the new one gets index 3, and no index
    // already given out moves.
    const qint32 index = m_images.ListImagesCount() + 1;
    m_images.ListImagesAdd(index, picture);
    return m_images.icon(index);
}

QAction* HostMainWindow::addModuleEntry(const QString& caption, qint32 iconIndex, qint32 pluginId)
{
    // Runs for the first entry only; clearing the pointer keeps later calls from deleting the
    // action again.
    if (m_noModules) {
        m_moduleMenu->removeAction(m_noModules);
        delete m_noModules;
        m_noModules = nullptr;
    }
    // The icon is fetched now, so pictures inserted into the list later do not change an existing
    // entry.
    QAction* entry = m_moduleMenu->addAction(m_images.icon(iconIndex), caption);
    connect(entry, &QAction::triggered, this, [this, pluginId] { emit moduleChosen(pluginId); });
    return entry;
}

void HostMainWindow::addModuleInfo(const QString& name, const QString& version)
{
    // Two modules read "A 1.0, B 2.1" in the status bar and stand on separate lines in the about
    // box. The menu is not touched here.
    m_moduleInfos.append(name + QLatin1Char(' ') + version);
    m_modules->setText(m_moduleInfos.join(QStringLiteral(", ")));
}

QString HostMainWindow::aboutText() const
{
    QString text = QStringLiteral("ZUB Halvora\nHändlerverwaltung für den Fahrzeughandel\n\nGeladene Module:\n");
    text += m_moduleInfos.isEmpty() ? QStringLiteral("(keine)") : m_moduleInfos.join(QLatin1Char('\n'));
    return text;
}

void HostMainWindow::showAbout()
{
    QMessageBox::about(this, QStringLiteral("Über ZUB Halvora"), aboutText());
}
