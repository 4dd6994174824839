#pragma once

#include <QString>

// Message box styles and answers as the host platform numbers them; a style
// is buttons + icon + default button.
namespace MsgBox {
constexpr int OKOnly = 0;
constexpr int OKCancel = 1;
constexpr int YesNoCancel = 3;
constexpr int YesNo = 4;
constexpr int Critical = 16;
constexpr int Question = 32;
constexpr int Exclamation = 48;
constexpr int Information = 64;
constexpr int DefaultButton1 = 0;
constexpr int DefaultButton2 = 256;
constexpr int DefaultButton3 = 512;

constexpr int OK = 1;
constexpr int Cancel = 2;
constexpr int Yes = 6;
constexpr int No = 7;
}

class IMessageBox {
public:
    virtual ~IMessageBox() = default;
    // Shows the text and returns the answer (MsgBox::OK, Cancel, Yes, No).
    virtual int show(const QString& text, int style, const QString& title) = 0;
};
