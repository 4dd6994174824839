#pragma once

#include <QString>

class IClipboard {
public:
    virtual ~IClipboard() = default;
    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;
};
