#pragma once

#include "TextBox.h"

#include <QString>

#include <algorithm>

namespace DigitText {
// True for a text of one or more of the digits "0" to "9" and nothing else.
inline bool isDigits(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Key filter of a digits box: while its text (less the selection typing
// replaces) is shorter than limit, only digits and Backspace pass; at the
// limit only Backspace. A refused key becomes 0.
inline void allowDigitsBelow(int limit, int length, int& KeyAscii)
{
    const bool digit = KeyAscii >= '0' && KeyAscii <= '9';
    if (KeyAscii != KeyCodes::Back && !(digit && length < limit))
        KeyAscii = 0;
}
}
