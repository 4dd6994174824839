#pragma once

#include "IClipboard.h"

class MemoryClipboard : public IClipboard {
public:
    QString text() const override { return m_text; }
    void setText(const QString& text) override { m_text = text; }

private:
    QString m_text;
};
