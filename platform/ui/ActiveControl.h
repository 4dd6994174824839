#pragma once

#include <QString>

class QWidget;

// The control of a window that has the focus, known by its control name. All
// members of a control array share one name and differ by their index, so a
// change handler can tell a user's edit (the focus is on a member of its own
// array) from a value that code writes while the focus is elsewhere.
class ActiveControl {
public:
    // Gives the control its name and, for a member of a control array, its index.
    static void setName(QWidget* control, const QString& name, int index = -1);
    // -1 for a control that is no member of an array.
    static int index(const QWidget* control);

    // The named control that has the focus in window (or would get it when the
    // window is activated again); nullptr when no named control has it. A
    // focused inner part of a control (the edit field of a combo) counts as
    // the control.
    static QWidget* of(const QWidget* window);
    // The name of that control; the empty text when there is none.
    static QString nameOf(const QWidget* window);
    static bool is(const QWidget* window, const QString& name);
};
