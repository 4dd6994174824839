#pragma once

#include <QWidget>

// The window designs give sizes in hundredths of a millimetre (grid columns)
// and in twips (window layout, and the placement kept in the host's settings
// store); the widgets take pixels.
namespace ScreenUnits {
inline int fromHundredthsOfMillimetre(const QWidget& w, int value) { return qRound(value / 2540.0 * w.logicalDpiX()); }
inline int fromTwips(const QWidget& w, int value) { return qRound(value / 1440.0 * w.logicalDpiX()); }
inline int toTwips(const QWidget& w, int pixels) { return qRound(pixels * 1440.0 / w.logicalDpiX()); }
}
