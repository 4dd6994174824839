/*
 * Keeps clipboard and selection text in two separate strings, so setting one leaves the other as
 * it was.
 */
#pragma once

#include "IClipboard.h"

class MemoryClipboard : public IClipboard {
public:
    QString text() const override { return m_text; }
    void setText(const QString& text) override { m_text = text; }
    QString selectionText() const override { return m_selection; }
    void setSelectionText(const QString& text) { m_selection = text; }

private:
    QString m_text;
    QString m_selection;
};
