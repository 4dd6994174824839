#pragma once

#include <QObject>
#include <QPointer>

class QAbstractButton;
class QDialog;
class QKeyEvent;

// Return and Escape in one of the component's windows. A Qt dialog makes
// every push button a default button, so that Return in an input presses
// whichever button Qt chose, and it closes on Escape. Here Return presses the
// button that has the focus; from anywhere else it presses the window's
// default button, and nothing in a window that has none. Escape closes only a
// window whose cancel key it is; elsewhere it is left to the control with an
// edit to cancel (a cell, a new row, an open list) and otherwise does nothing.
class WindowKeys : public QObject {
public:
    enum class Escape { Stays, Cancels };

    // Once for each window, when its buttons are made; defaultButton may be null.
    static void install(QDialog& window, QAbstractButton* defaultButton, Escape escape);
    // Return or Enter as a dialog takes them: alone, or Enter on the keypad.
    static bool isReturn(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowKeys(QDialog& window, QAbstractButton* defaultButton, Escape escape);
    // No push button of the window becomes a default button of its own accord.
    void keepDefaultsToTheWindow();
    void pressReturn();

    QDialog& m_window;
    QPointer<QAbstractButton> m_default;
    Escape m_escape;
};
