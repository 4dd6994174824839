#pragma once

class QPoint;
class QWidget;

// The mouse wheel as the window system delivers it: to the widget under the
// mouse, passed on to its parents while they ignore it, after the focus has
// moved as the widgets' focus policies ask.
namespace MouseWheel {
// Turns the wheel by notches (positive: away from the user) with the mouse at
// position of window. True when a widget took the turn.
bool turn(QWidget& window, const QPoint& position, int notches);
// With the mouse over the middle of widget.
bool turnOver(QWidget& widget, int notches);
}
