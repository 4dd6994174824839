/*
 * Opens a target through the desktop's handler; the verb has no effect.
 */
#include "DesktopShell.h"

#include <QDesktopServices>
#include <QUrl>

void DesktopShell::open(const QString& verb, const QString& target)
{
    Q_UNUSED(verb);
    QDesktopServices::openUrl(QUrl::fromUserInput(target));
}
