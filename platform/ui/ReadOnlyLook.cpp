/*
 * Colours text inputs by their read-only state. follow styles the inputs a window has at that
 * moment and installs one shared event filter on them, which calls apply again at each read-only
 * change.
 */
#include "ReadOnlyLook.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {
bool isTextInput(const QObject* object)
{
    return qobject_cast<const QLineEdit*>(object) || qobject_cast<const QPlainTextEdit*>(object)
           || qobject_cast<const QTextEdit*>(object);
}

// The box that draws the input's background: a combo or spin box for its edit field.
QWidget* boxOf(QWidget* input)
{
    QWidget* parent = input->parentWidget();
    if (qobject_cast<QLineEdit*>(input) && (qobject_cast<QComboBox*>(parent) || qobject_cast<QAbstractSpinBox*>(parent)))
        return parent;
    return input;
}

void apply(QWidget* input)
{
    QWidget* box = boxOf(input);
    QPalette palette = box->palette();
    // Take the editable colour from the parent: after an earlier call the box's own Base may be
    // the button colour, and reading it back would keep the box grey.
    const QPalette inherited = box->parentWidget() ? box->parentWidget()->palette() : QApplication::palette(box);
    // Read as a property because the three input classes share no base class with a read-only
    // getter.
    const QColor background = input->property("readOnly").toBool() ? palette.color(QPalette::Active, QPalette::Button)
                                                                   : inherited.color(QPalette::Active, QPalette::Base);
    if (palette.color(QPalette::Active, QPalette::Base) == background)
        return;
    palette.setColor(QPalette::Base, background);
    box->setPalette(palette);
}

class Follower : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ReadOnlyChange && watched->isWidgetType())
            apply(static_cast<QWidget*>(watched));
        // The event goes on to the input; the filter just watches.
        return false;
    }
};
}

namespace ReadOnlyLook {
void follow(QWidget* window)
{
    // The window owns the follower, so it lives as long as the inputs it watches.
    auto* follower = new Follower(window);
    for (QWidget* input : window->findChildren<QWidget*>()) {
        if (!isTextInput(input))
            continue;
        input->installEventFilter(follower);
        apply(input);
    }
}
}
