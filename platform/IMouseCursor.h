/*
 * Lets callers set and read the mouse pointer's shape as a plain number.
 */
#pragma once

namespace MousePointer {
constexpr int Default = 0;
constexpr int Hourglass = 11;
}

// The screen's mouse pointer.
class IMouseCursor {
public:
    virtual ~IMouseCursor() = default;
    virtual void setPointer(int pointer) = 0;
    virtual int pointer() const = 0;
};
