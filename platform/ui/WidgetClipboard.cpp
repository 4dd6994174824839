/*
 * Passes text to and from Qt's application clipboard; selectionText() reads the mouse selection,
 * empty on platforms without one.
 */
#include "WidgetClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

QString WidgetClipboard::text() const
{
    return QGuiApplication::clipboard()->text();
}

void WidgetClipboard::setText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString WidgetClipboard::selectionText() const
{
    return QGuiApplication::clipboard()->text(QClipboard::Selection);
}
