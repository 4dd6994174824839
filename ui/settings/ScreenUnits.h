#pragma once

#include <QWidget>

// The window designs give sizes in hundredths of a millimetre (grid columns)
// and in twips (window layout); the widgets take pixels.
namespace ScreenUnits {
inline int fromHundredthsOfMillimetre(const QWidget& w, int value) { return qRound(value / 2540.0 * w.logicalDpiX()); }
inline int fromTwips(const QWidget& w, int value) { return qRound(value / 1440.0 * w.logicalDpiX()); }
}
