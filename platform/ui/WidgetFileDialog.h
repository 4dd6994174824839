/*
 * Implements the file dialog interface with Qt's own dialog.
 */
#pragma once

#include "IFileDialog.h"

class WidgetFileDialog : public IFileDialog {
public:
    FileDialogAnswer show(const FileDialogRequest& request) override;
};
