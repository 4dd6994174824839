#pragma once

#include <QString>

#include <algorithm>

namespace DigitText {
// True for a text of one or more of the digits "0" to "9" and nothing else.
inline bool isDigits(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}
}
