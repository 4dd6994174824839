#pragma once

#include <QString>

class IClipboard {
public:
    virtual ~IClipboard() = default;
    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;
    // The text selected last in any program, which a middle click pastes; empty where the desktop has none.
    virtual QString selectionText() const = 0;
};
