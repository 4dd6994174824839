#include "TextPool.h"

const QString& TextPool::shared(const QString& text)
{
    if (text.isEmpty())
        return text;
    const auto held = m_texts.constFind(text);
    if (held != m_texts.constEnd())
        return *held;
    return *m_texts.insert(text);
}
