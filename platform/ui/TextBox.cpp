#include "TextBox.h"

#include "IClipboard.h"
#include "LineStart.h"
#include "WidgetUiServices.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScopedValueRollback>

#include <limits>

namespace {
constexpr int kCtrlV = 22;
constexpr int kReturn = 13;
constexpr int kEscape = 27;
constexpr int kCtrlBack = 127;

// A single line holds no line break, whatever a paste or an input method brings.
QString withoutLineBreaks(const QString& text)
{
    static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n\\x{0B}\\x{0C}\\x{85}\\x{2028}\\x{2029}]"));
    return QString(text).remove(lineBreaks);
}
}

TextBox::TextBox(QWidget* parent) : QLineEdit(parent)
{
    setMaxLength(std::numeric_limits<int>::max());
    // Code that writes the text moves the cursor to its end; a box the user is not in keeps it at the
    // start, unless code selected a part on purpose.
    connect(this, &QLineEdit::cursorPositionChanged, this, [this](int, int position) {
        if (position != 0 && !hasSelectedText() && !m_dropping && window()->focusWidget() != this)
            setCursorPosition(0);
    });
}

void TextBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    LineStart::showAfterFocusOut(this, *event);
}

IClipboard& TextBox::clipboard() const
{
    return m_clipboard ? *m_clipboard : *WidgetUiServices::instance().clipboard;
}

QString TextBox::PasteText() const
{
    return m_pasting ? *m_pasting : withoutLineBreaks(clipboard().text());
}

int TextBox::shiftOf(Qt::KeyboardModifiers modifiers)
{
    int shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= KeyCodes::ShiftMask;
    if (modifiers & Qt::ControlModifier)
        shift |= KeyCodes::CtrlMask;
    if (modifiers & Qt::AltModifier)
        shift |= KeyCodes::AltMask;
    return shift;
}

int TextBox::keyCodeOf(const QKeyEvent& event)
{
    const int key = event.key();
    // Letters and digits carry the same codes on both sides.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;
    switch (key) {
    case Qt::Key_Backspace: return KeyCodes::Back;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kReturn;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return kEscape;
    case Qt::Key_Space: return 32;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

int TextBox::characterOf(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const int key = event.key();
    if (modifiers & Qt::AltModifier)
        return 0;
    if (key == Qt::Key_Backspace)
        return (modifiers & Qt::ControlModifier) ? kCtrlBack : KeyCodes::Back;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return kReturn;
    if (key == Qt::Key_Escape)
        return kEscape;
    if (modifiers & Qt::ControlModifier)
        return (key >= Qt::Key_A && key <= Qt::Key_Z) ? key - Qt::Key_A + 1 : 0;
    const QString text = event.text();
    if (text.isEmpty() || text.at(0).unicode() < 32 || text.at(0).unicode() == kCtrlBack)
        return 0;
    return text.at(0).unicode();
}

bool TextBox::pasteIn(const QString& text, int keyCode, int shift)
{
    m_pasting = withoutLineBreaks(text);
    emit KeyDown(keyCode, shift);
    int character = kCtrlV;
    emit KeyPress(character);
    const QString pasted = *m_pasting;
    m_pasting.reset();
    if (character != kCtrlV)
        return false;
    // As a paste does: an empty text still replaces the selection.
    if (!pasted.isEmpty() || hasSelectedText())
        insert(pasted);
    return true;
}

void TextBox::typeIn(const QString& text)
{
    for (const QChar c : withoutLineBreaks(text)) {
        int character = c.unicode();
        emit KeyPress(character);
        if (character == c.unicode())
            insert(QString(c));
        else if (character >= 32)
            insert(QString(QChar(character)));
    }
}

void TextBox::keyPressEvent(QKeyEvent* event)
{
    // Every paste key (Shift+Insert as well) reaches the handlers as Ctrl+V, as the other ways of pasting do.
    if (event->matches(QKeySequence::Paste)) {
        if (!isReadOnly())
            pasteIn(clipboard().text(), KeyCodes::V, KeyCodes::CtrlMask);
        event->accept();
        return;
    }
    emit KeyDown(keyCodeOf(*event), shiftOf(event->modifiers()));
    const int typed = characterOf(*event);
    if (typed == 0) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    int character = typed;
    emit KeyPress(character);
    if (character == typed)
        QLineEdit::keyPressEvent(event);
    else if (character >= 32)
        insert(QString(QChar(character)));
    event->accept();
}

void TextBox::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions) {
        // The menu's paste is found by its connection, whichever way the menu made it.
        const bool isPaste = disconnect(action, &QAction::triggered, this, &QLineEdit::paste)
                             || disconnect(action, SIGNAL(triggered()), this, SLOT(paste()));
        if (!isPaste)
            continue;
        connect(action, &QAction::triggered, this,
                [this] { pasteIn(clipboard().text(), KeyCodes::V, KeyCodes::CtrlMask); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TextBox::mouseReleaseEvent(QMouseEvent* event)
{
    // The desktop's middle-click paste of the selection, taken over so that it meets the handlers.
    if (event->button() != Qt::MiddleButton) {
        QLineEdit::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    const QString selection = clipboard().selectionText();
    if (isReadOnly() || selection.isEmpty())
        return;
    deselect();
    pasteIn(selection, KeyCodes::V, KeyCodes::CtrlMask);
}

void TextBox::dropEvent(QDropEvent* event)
{
    if (isReadOnly() || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    // The text goes where it is let go, also into a box the user is not in.
    const QScopedValueRollback dropping(m_dropping, true);
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    // Refused text stays where it came from; taken text is copied, never moved away from its source.
    if (pasteIn(event->mimeData()->text(), KeyCodes::V, KeyCodes::CtrlMask)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TextBox::inputMethodEvent(QInputMethodEvent* event)
{
    const QString committed = event->commitString();
    if (isReadOnly() || committed.isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // The input method's own replacement first, then the committed text as typed, then what it still composes.
    QInputMethodEvent replacement;
    replacement.setCommitString(QString(), event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&replacement);
    typeIn(committed);
    QInputMethodEvent composing(event->preeditString(), event->attributes());
    QLineEdit::inputMethodEvent(&composing);
    event->accept();
}
