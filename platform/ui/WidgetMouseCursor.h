/*
 * Remembers the pointer last set, so that repeats are skipped and overrides stay balanced.
 */
#pragma once

#include "IMouseCursor.h"

class WidgetMouseCursor : public IMouseCursor {
public:
    void setPointer(int pointer) override;
    int pointer() const override { return m_pointer; }

private:
    int m_pointer = MousePointer::Default;
};
