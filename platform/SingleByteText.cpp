/*
 * Converts between QString and single-byte text through one table, kHigh, indexed by the byte less
 * 0x80: decode looks a byte up directly, while encode and isPrintable search the table for the
 * character.
 */
#include "SingleByteText.h"

#include <algorithm>
#include <array>

namespace {
// 0x80..0x9F; 0 marks the five undefined positions, which are kept as the C1 control.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}

namespace SingleByteText {

QString decode(const QByteArray& bytes)
{
    // Latin-1 but for 0x80..0x9F, where the code page has characters of its own.
    QString text = QString::fromLatin1(bytes);
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x80 && u <= 0x9F && kHigh[u - 0x80] != 0)
            c = QChar(kHigh[u - 0x80]);
    }
    return text;
}

bool isPrintable(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar ch) {
        const char16_t u = ch.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            return false;
        // Above 0xFF the zeros of the table cannot match, so undefined positions need no check.
        return u <= 0xFF || std::find(kHigh.begin(), kHigh.end(), u) != kHigh.end();
    });
}

QByteArray encode(const QString& text)
{
    // Each QChar gives exactly one byte, so the size is known beforehand.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // An undefined position such as 0x81 goes out as the same byte, so what decode kept comes
        // back unchanged.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF) || (u >= 0x80 && u <= 0x9F && kHigh[u - 0x80] == 0)) {
            *out++ = static_cast<char>(u);
            continue;
        }
        // The index gives the byte: 0x20AC stands at index 0 and becomes 0x80.
        const auto* high = std::find(kHigh.begin(), kHigh.end(), u);
        *out++ = high == kHigh.end() ? '?' : static_cast<char>(0x80 + (high - kHigh.begin()));
    }
    return bytes;
}

}
