/*
 * Records the box, runs whenShown, then answers with the next scripted value or the default button
 * worked out from style.
 */
#include "ScriptedMessageBox.h"

int ScriptedMessageBox::show(const QString& text, int style, const QString& title)
{
    shown.append({text, style, title});
    if (whenShown)
        whenShown();
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    // Bits 8 and 9 hold the zero-based default button: 0x200 gives 2, the third one.
    const int defaultIndex = (style & 0x300) >> 8;
    switch (style & 0x7) {
    case MsgBox::OKCancel: return defaultIndex == 0 ? MsgBox::OK : MsgBox::Cancel;
    case MsgBox::YesNoCancel: return defaultIndex == 0 ? MsgBox::Yes : defaultIndex == 1 ? MsgBox::No : MsgBox::Cancel;
    case MsgBox::YesNo: return defaultIndex == 0 ? MsgBox::Yes : MsgBox::No;
    default: return MsgBox::OK;
    }
}
