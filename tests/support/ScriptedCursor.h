/*
 * Holds the last pointer set and lists each one set, repeats included; the starting default is not
 * listed.
 */
#pragma once

#include "IMouseCursor.h"

#include <QList>

// Records every pointer change.
class ScriptedCursor : public IMouseCursor {
public:
    void setPointer(int pointer) override
    {
        m_pointer = pointer;
        changes.append(pointer);
    }
    int pointer() const override { return m_pointer; }

    QList<int> changes;

private:
    int m_pointer = MousePointer::Default;
};
