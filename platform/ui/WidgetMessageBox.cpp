/*
 * Shows a modal message box whose icon, buttons and default button are unpacked from separate bit
 * groups of one style number, and returns the MsgBox answer of the button pressed. The captions
 * are fixed German texts, independent of Qt's translations.
 */
#include "WidgetMessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

int WidgetMessageBox::show(const QString& text, int style, const QString& title)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title);
    box.setText(text);
    switch (style & 0x70) {
    case MsgBox::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgBox::Question: box.setIcon(QMessageBox::Question); break;
    case MsgBox::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgBox::Information: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon);
    }
    struct Choice { QString caption; int answer; QMessageBox::ButtonRole role; };
    std::vector<Choice> choices;
    // The lowest three bits choose the button set; a value not listed gives OK alone.
    switch (style & 0x7) {
    case MsgBox::OKCancel:
        choices = {{QStringLiteral("OK"), MsgBox::OK, QMessageBox::AcceptRole},
                   {QStringLiteral("Abbrechen"), MsgBox::Cancel, QMessageBox::RejectRole}};
        break;
    case MsgBox::YesNoCancel:
        choices = {{QStringLiteral("&Ja"), MsgBox::Yes, QMessageBox::YesRole},
                   {QStringLiteral("&Nein"), MsgBox::No, QMessageBox::NoRole},
                   {QStringLiteral("Abbrechen"), MsgBox::Cancel, QMessageBox::RejectRole}};
        break;
    case MsgBox::YesNo:
        choices = {{QStringLiteral("&Ja"), MsgBox::Yes, QMessageBox::YesRole},
                   {QStringLiteral("&Nein"), MsgBox::No, QMessageBox::NoRole}};
        break;
    default:
        choices = {{QStringLiteral("OK"), MsgBox::OK, QMessageBox::AcceptRole}};
    }
    // Kept in the same order as choices, so one index finds both a button and its answer.
    std::vector<QPushButton*> buttons;
    for (const Choice& c : choices)
        buttons.push_back(box.addButton(c.caption, c.role));
    // Bits 8 and 9 hold a 0-based index: 0x100 with YesNo gives 1, the No button. An index past
    // the last button sets no default.
    const std::size_t defaultIndex = static_cast<std::size_t>((style & 0x300) >> 8);
    if (defaultIndex < buttons.size())
        box.setDefaultButton(buttons[defaultIndex]);
    // Closing the box counts as the last button (Cancel or No), or OK alone.
    box.setEscapeButton(buttons.back());
    box.exec();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i])
            return choices[i].answer;
    // Without a matching button the answer is the same as for closing the box.
    return choices.back().answer;
}
