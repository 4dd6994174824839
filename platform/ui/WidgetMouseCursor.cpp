/*
 * Maps pointer changes onto Qt's stack of override cursors, keeping at most one entry of its own
 * there.
 */
#include "WidgetMouseCursor.h"

#include <QApplication>
#include <QGuiApplication>

void WidgetMouseCursor::setPointer(int pointer)
{
    if (pointer == m_pointer)
        return;
    if (m_pointer != MousePointer::Default)
        QGuiApplication::restoreOverrideCursor();
    if (pointer != MousePointer::Default)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_pointer = pointer;
}
