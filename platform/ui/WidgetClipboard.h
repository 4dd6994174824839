/*
 * Implements the clipboard interface on top of Qt's application clipboard.
 */
#pragma once

#include "IClipboard.h"

class WidgetClipboard : public IClipboard {
public:
    QString text() const override;
    void setText(const QString& text) override;
    QString selectionText() const override;
};
