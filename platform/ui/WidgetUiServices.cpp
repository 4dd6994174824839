/*
 * Hands out pointers to function-local statics, built on the first call and shared by later ones,
 * so callers must not delete them.
 */
#include "WidgetUiServices.h"

#include "DesktopShell.h"
#include "WidgetClipboard.h"
#include "WidgetFileDialog.h"
#include "WidgetMessageBox.h"
#include "WidgetMouseCursor.h"

UiServices WidgetUiServices::instance()
{
    static WidgetMessageBox messageBox;
    static WidgetMouseCursor cursor;
    static WidgetFileDialog fileDialog;
    static WidgetClipboard clipboard;
    static DesktopShell shell;
    return UiServices{&messageBox, &cursor, &fileDialog, &clipboard, &shell};
}
