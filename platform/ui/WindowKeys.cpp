/*
 * An event filter, owned by the dialog it watches, decides what Return and Escape do before the
 * dialog's own key handling sees them. Installing it strips the push buttons of their default
 * state, and each show of the window repeats that. A Return is consumed whether or not a button
 * gets clicked.
 */
#include "WindowKeys.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace {
// Check boxes and radio buttons yield null here, so Return on one of them goes to the default
// button.
QAbstractButton* pressable(QWidget* widget)
{
    if (qobject_cast<QPushButton*>(widget) || qobject_cast<QToolButton*>(widget))
        return static_cast<QAbstractButton*>(widget);
    return nullptr;
}
}

WindowKeys::WindowKeys(QDialog& window, QAbstractButton* defaultButton, Escape escape)
    : QObject(&window), m_window(window), m_default(defaultButton), m_escape(escape)
{
}

bool WindowKeys::isReturn(const QKeyEvent& event)
{
    const int key = event.key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // Keypad Enter arrives with KeypadModifier set and still counts; Shift+Return gives false and
    // goes on to the dialog.
    return !event.modifiers() || (event.modifiers() == Qt::KeypadModifier && key == Qt::Key_Enter);
}

void WindowKeys::install(QDialog& window, QAbstractButton* defaultButton, Escape escape)
{
    auto* keys = new WindowKeys(window, defaultButton, escape);
    keys->keepDefaultsToTheWindow();
    window.installEventFilter(keys);
}

void WindowKeys::keepDefaultsToTheWindow()
{
    const QList<QPushButton*> buttons = m_window.findChildren<QPushButton*>();
    for (QPushButton* button : buttons) {
        // The search also descends into child dialogs, whose buttons keep their own defaults.
        if (button->window() != &m_window)
            continue;
        button->setAutoDefault(false);
        // With a null m_default this is false for every button.
        button->setDefault(button == m_default);
    }
}

bool WindowKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_window)
        return false;
    // Buttons made after the window are held to the rule as well.
    if (event->type() == QEvent::Show)
        keepDefaultsToTheWindow();
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (isReturn(key)) {
        event->accept();
        pressReturn();
        return true;
    }
    // With Escape::Cancels the key falls through, and QDialog rejects itself.
    if (key.matches(QKeySequence::Cancel) && m_escape == Escape::Stays) {
        event->accept();
        return true;
    }
    return false;
}

// Reached only by a Return that the control with the focus did not use.
void WindowKeys::pressReturn()
{
    QWidget* focus = QApplication::focusWidget();
    QAbstractButton* button = focus && focus->window() == &m_window ? pressable(focus) : nullptr;
    if (!button && m_default && m_default->isVisible())
        button = m_default;
    // A disabled focused button does not fall back to the default one.
    if (button && button->isEnabled())
        button->click();
}
