#pragma once

#include <QSet>
#include <QString>

// Equal texts of many lines held once: a collection passes each repeated
// value (country, commodity number and description, partner, ...) through
// the pool and keeps the pool's equal text, which shares its characters.
class TextPool {
public:
    const QString& shared(const QString& text);
    void clear() { m_texts.clear(); }

private:
    QSet<QString> m_texts;
};
