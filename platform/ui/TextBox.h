#pragma once

#include <QLineEdit>

// Key codes and shift states of the key events, numbered as the host platform does.
namespace KeyCodes {
constexpr int Back = 8;
constexpr int V = 86;
constexpr int ShiftMask = 1;
constexpr int CtrlMask = 2;
constexpr int AltMask = 4;
}

// A single-line text box that reports every key before it acts: KeyDown with
// the key code and shift state, then, for a key that types a character
// (control characters such as Backspace 8 or Ctrl+V 22 included), KeyPress
// with the character code, which a handler sets to 0 to refuse the key. Every
// way of pasting (keys or the context menu) comes as Ctrl+V through both
// events, so a filter cannot be passed by; dropping text is not accepted.
// Away from the user's typing a long text shows its beginning.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    // The length of the selected text (the part that typing replaces).
    int SelLength() const { return selectedText().size(); }

signals:
    void KeyDown(int KeyCode, int Shift);
    void KeyPress(int& KeyAscii);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The character code the key types, 0 for a key that types none.
    static int characterOf(const QKeyEvent& event);
    static int keyCodeOf(const QKeyEvent& event);
    static int shiftOf(Qt::KeyboardModifiers modifiers);
    // True when the handlers let the paste through.
    bool pasteAllowed(int keyCode, int shift);
};
