/*
 * Builds a wheel event by hand and sends it through QApplication::notify(), so that it takes the
 * route of a real one. turnOver() works out the middle of a widget in window coordinates and
 * leaves the rest to turn(). The result is the event's accepted flag after delivery.
 */
#include "MouseWheel.h"

#include <QApplication>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>
#include <QWidget>

namespace {
// Qt counts wheel angles in eighths of a degree: a notch of 15 degrees is 120, so -2 notches give
// -240.
constexpr int kNotch = 120;
}

bool MouseWheel::turn(QWidget& window, const QPoint& position, int notches)
{
    QWidget* under = window.childAt(position);
    QWidget& target = under ? *under : window;
    const QPointF local = target.mapFrom(&window, position);
    QWheelEvent event(local, target.mapToGlobal(local), QPoint(), QPoint(0, notches * kNotch), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Only an event from the window system moves the focus and goes on to the parents.
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(&target, &event);
    return event.isAccepted();
}

bool MouseWheel::turnOver(QWidget& widget, int notches)
{
    QWidget& window = *widget.window();
    return turn(window, widget.mapTo(&window, widget.rect().center()), notches);
}
