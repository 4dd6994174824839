#pragma once

#include <QSet>
#include <QString>

// Equal texts of many lines held once: a collection passes the values of a
// column that lines repeat (country, commodity number and description,
// partner, ...) through a pool and keeps the pool's equal text, which shares
// its characters.
class TextPool {
public:
    const QString& shared(const QString& text);
    void clear();

private:
    QSet<QString> m_texts;
    // Lines in a row often repeat a value (determined lines carry the
    // settings' defaults), found again without hashing.
    QString m_last;
};
