/*
 * Implements the message box interface with a Qt dialog.
 */
#pragma once

#include "IMessageBox.h"

class WidgetMessageBox : public IMessageBox {
public:
    int show(const QString& text, int style, const QString& title) override;
};
