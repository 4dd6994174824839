#pragma once

#include "ComponentError.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// The ordered collection that every collection class wraps: items by 1-based
// position or by key (case-insensitive, unique). A missing key or position
// raises an error to the caller. Items are shared: a caller that still holds
// one keeps it alive after removal.
template <class T>
class KeyedCollection {
public:
    using ItemPtr = std::shared_ptr<T>;

private:
    // Declared ahead of the iterator that names it; clang rejects a later declaration.
    struct Entry {
        ItemPtr item;
        QString key;
    };

public:
    // Raises "key already associated" when the key is present; the collection is then unchanged.
    void add(ItemPtr item, const QString& key = {})
    {
        const qsizetype index = static_cast<qsizetype>(m_items.size());
        if (!key.isEmpty()) {
            // One look-up: a key not yet present is added and then given its item's place.
            const std::optional<quint64> number = numberOf(key);
            const qsizetype before = m_byNumber.size() + m_byText.size();
            qsizetype& slot = number ? m_byNumber[*number] : m_byText[folded(key)];
            if (m_byNumber.size() + m_byText.size() == before)
                throw ComponentError::of(ErrorNumber::KeyAlreadyAssociated);
            slot = index;
            try {
                m_items.push_back(Entry{std::move(item), key});
            } catch (...) {
                unindex(key);
                throw;
            }
            return;
        }
        m_items.push_back(Entry{std::move(item), key});
    }

    const ItemPtr& item(qsizetype position) const { return m_items[checkedIndex(position)].item; }
    const ItemPtr& item(const QString& key) const
    {
        const ItemPtr* found = lookup(key);
        if (!found)
            throw ComponentError::of(ErrorNumber::InvalidCall);
        return *found;
    }
    bool contains(const QString& key) const { return lookup(key) != nullptr; }
    // For callers to whom a missing key is no error: nothing then.
    ItemPtr find(const QString& key) const
    {
        const ItemPtr* found = lookup(key);
        return found ? *found : ItemPtr();
    }
    qint32 count() const { return static_cast<qint32>(m_items.size()); }

    void remove(qsizetype position) { eraseAt(checkedIndex(position)); }
    void remove(const QString& key) { eraseAt(indexOfKey(key)); }
    void clear()
    {
        // The items go in the order they were added, which their memory follows.
        m_byNumber.clear();
        m_byText.clear();
        m_items.clear();
    }

    // Iteration in order of adding (the enumerator).
    class const_iterator {
    public:
        using Inner = typename std::vector<Entry>::const_iterator;
        explicit const_iterator(Inner it) : m_it(it) {}
        const ItemPtr& operator*() const { return m_it->item; }
        const_iterator& operator++()
        {
            ++m_it;
            return *this;
        }
        bool operator!=(const const_iterator& other) const { return m_it != other.m_it; }
        bool operator==(const const_iterator& other) const { return m_it == other.m_it; }

    private:
        Inner m_it;
    };
    const_iterator begin() const { return const_iterator(m_items.cbegin()); }
    const_iterator end() const { return const_iterator(m_items.cend()); }

private:
    // Keys compare without regard to case. Most keys are numbers, which
    // folding leaves as they are; only a key with a letter is folded.
    static QString folded(const QString& key)
    {
        for (const QChar c : key) {
            if (c.unicode() >= u'A' && (c.unicode() <= u'Z' || c.unicode() >= 0x80))
                return key.toCaseFolded();
        }
        return key;
    }

    // A key written as a plain number ("4711": digits only, no leading zero)
    // is indexed by its value, which hashes and compares far cheaper than its
    // text. Each such text stands for one value only, so the two indexes
    // never hold the same key.
    static std::optional<quint64> numberOf(const QString& key)
    {
        const qsizetype length = key.size();
        if (length == 0 || length > 18 || (key.front() == u'0' && length > 1))
            return std::nullopt;
        quint64 value = 0;
        for (const QChar c : key) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
            value = value * 10 + (c.unicode() - u'0');
        }
        return value;
    }

    // The place of the key's item, or -1.
    qsizetype indexOf(const QString& key) const
    {
        if (const std::optional<quint64> number = numberOf(key))
            return m_byNumber.value(*number, -1);
        return m_byText.value(folded(key), -1);
    }

    const ItemPtr* lookup(const QString& key) const
    {
        const qsizetype index = indexOf(key);
        return index < 0 ? nullptr : &m_items[static_cast<std::size_t>(index)].item;
    }

    void unindex(const QString& key)
    {
        if (const std::optional<quint64> number = numberOf(key))
            m_byNumber.remove(*number);
        else
            m_byText.remove(folded(key));
    }

    std::size_t checkedIndex(qsizetype position) const
    {
        if (position < 1 || position > static_cast<qsizetype>(m_items.size()))
            throw ComponentError::of(ErrorNumber::SubscriptOutOfRange);
        return static_cast<std::size_t>(position - 1);
    }

    std::size_t indexOfKey(const QString& key) const
    {
        const qsizetype index = indexOf(key);
        if (index < 0)
            throw ComponentError::of(ErrorNumber::InvalidCall);
        return static_cast<std::size_t>(index);
    }

    void eraseAt(std::size_t index)
    {
        if (!m_items[index].key.isEmpty())
            unindex(m_items[index].key);
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
        // The items after it have moved up by one.
        const auto moveUp = [index](auto& places) {
            for (auto it = places.begin(); it != places.end(); ++it)
                if (*it > static_cast<qsizetype>(index))
                    --*it;
        };
        moveUp(m_byNumber);
        moveUp(m_byText);
    }

    std::vector<Entry> m_items;
    // Look-up by key is frequent (the line check, the mapping look-up), so it
    // needs no scan. The indexes give an item's place: small entries that
    // need no reference counting when they are added, grown or cleared.
    QHash<quint64, qsizetype> m_byNumber;
    QHash<QString, qsizetype> m_byText;
};
