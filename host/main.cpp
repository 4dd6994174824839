/*
 * Starts the host: reads the configuration, builds the host, shows its window, loads the plug-in
 * and runs the event loop. The exit code is 0 after help, 2 for arguments that do not parse, 1
 * when building the host raises a ComponentError, and otherwise that of the event loop.
 */
#include "ComponentError.h"
#include "DemoDatabase.h"
#include "HalvoraHost.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Help needs no screen, so it comes before the application object.
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "-h") == 0 || qstrcmp(argv[i], "--help") == 0) {
            std::fputs(qPrintable(HostConfiguration::usage()), stdout);
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZUB Halvora"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString title = QString::fromLatin1(HostMainWindow::Title);

    HostConfiguration configuration;
    QString errorText;
    if (!configuration.parse(QApplication::arguments(), DemoDatabase::defaultFolder(), errorText)) {
        std::fprintf(stderr, "%s\n\n%s", qPrintable(errorText), qPrintable(HostConfiguration::usage()));
        QMessageBox::critical(nullptr, title, errorText);
        return 2;
    }

    // Declared after the application object and so destroyed before it, since widgets must not
    // outlive QApplication.
    std::unique_ptr<HalvoraHost> host;
    try {
        host = std::make_unique<HalvoraHost>(configuration);
    } catch (const ComponentError& e) {
        QMessageBox::critical(nullptr, title,
                              QStringLiteral("ZUB Halvora kann nicht starten: ") + e.description());
        return 1;
    }
    host->mainWindow().show();
    // The window is already shown, so the warning has a visible parent; the host runs on without
    // the plug-in.
    if (!host->loadPlugin(QCoreApplication::applicationDirPath(), errorText))
        QMessageBox::warning(&host->mainWindow(), title, errorText);
    return app.exec();
}
