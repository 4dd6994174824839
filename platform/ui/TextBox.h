#pragma once

#include <QLineEdit>

#include <optional>

class IClipboard;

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
// way of pasting (keys, the context menu, a middle click on the selection, a
// drop) comes as Ctrl+V through both events, with PasteText naming what it
// brings in; text committed by an input method comes as typed, character by
// character. So a filter cannot be passed by. No way of entering text brings
// in a line break, and the box has no length limit of its own. Away from the
// user's typing a long text shows its beginning.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    // The length of the selected text (the part that typing replaces).
    int SelLength() const { return selectedText().size(); }

    // Where pastes come from; the desktop's clipboard when unset.
    void setClipboard(IClipboard* clipboard) { m_clipboard = clipboard; }
    // The text that the paste being asked about brings in; outside a paste,
    // the clipboard's text, which Ctrl+V would bring in.
    QString PasteText() const;

signals:
    void KeyDown(int KeyCode, int Shift);
    void KeyPress(int& KeyAscii);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // The character code the key types, 0 for a key that types none.
    static int characterOf(const QKeyEvent& event);
    static int keyCodeOf(const QKeyEvent& event);
    static int shiftOf(Qt::KeyboardModifiers modifiers);
    IClipboard& clipboard() const;
    // Asks the handlers about pasting text, as Ctrl+V does, and inserts it
    // when they let it pass; true when it passed.
    bool pasteIn(const QString& text, int keyCode, int shift);
    // Each character as if typed: through KeyPress, then inserted.
    void typeIn(const QString& text);

    IClipboard* m_clipboard = nullptr;
    std::optional<QString> m_pasting;
    bool m_dropping = false;
};
