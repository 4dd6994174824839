/*
 * Marks controls with dynamic properties and later finds the marked one that holds a window's
 * focus. A control has to pass through setName first, because the lookup recognises the mark and
 * not the object name alone.
 */
#include "ActiveControl.h"

#include <QVariant>
#include <QWidget>

namespace {
constexpr char kNamed[] = "controlNamed";
constexpr char kIndex[] = "controlIndex";
}

void ActiveControl::setName(QWidget* control, const QString& name, int index)
{
    control->setObjectName(name);
    control->setProperty(kNamed, true);
    control->setProperty(kIndex, index);
}

int ActiveControl::index(const QWidget* control)
{
    const QVariant value = control ? control->property(kIndex) : QVariant();
    // A control that was never named has no such property and answers -1, as a null pointer does.
    return value.isValid() ? value.toInt() : -1;
}

QWidget* ActiveControl::of(const QWidget* window)
{
    if (!window)
        return nullptr;
    // Climbs from the focused inner widget to the first marked ancestor; window itself is still
    // tested before the climb ends.
    for (QWidget* widget = window->focusWidget(); widget; widget = widget->parentWidget()) {
        if (widget->property(kNamed).toBool())
            return widget;
        if (widget == window)
            break;
    }
    return nullptr;
}

QString ActiveControl::nameOf(const QWidget* window)
{
    const QWidget* control = of(window);
    return control ? control->objectName() : QString();
}

bool ActiveControl::is(const QWidget* window, const QString& name)
{
    const QWidget* control = of(window);
    return control && control->objectName() == name;
}
