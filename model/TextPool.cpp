/*
 * Gives back the pooled equal of a text, trying the last one first; the next call may overwrite
 * the text returned.
 */
#include "TextPool.h"

const QString& TextPool::shared(const QString& text)
{
    if (text.isEmpty())
        return text;
    if (text != m_last) {
        auto held = m_texts.constFind(text);
        if (held == m_texts.constEnd())
            held = m_texts.insert(text);
        m_last = *held;
    }
    return m_last;
}

void TextPool::clear()
{
    m_texts.clear();
    m_last.clear();
}
