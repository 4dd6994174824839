#pragma once

#include <QFocusEvent>
#include <QLineEdit>

// Away from the user's typing a long text shows its beginning, which tells most about it.
namespace LineStart {
// Once the focus has left the box, unless only the window was left for a while or a popup opened.
inline void showAfterFocusOut(QLineEdit* box, const QFocusEvent& event)
{
    if (event.reason() != Qt::ActiveWindowFocusReason && event.reason() != Qt::PopupFocusReason)
        box->setCursorPosition(0);
}
}
