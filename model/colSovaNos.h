#pragma once

#include "ComObject.h"
#include "KeyedCollection.h"
#include "cSovaNo.h"

#include <QString>

#include <memory>

// The commodity catalogue, keyed by the 8-digit number, loaded from IntrastatSova.
class colSovaNos : public ComObject {
public:
    bool Init();
    void Quit();
    bool ReadFromFile(QString SourceFile, QString SovaNrStart, QString SovaNrEnd);
    std::shared_ptr<cSovaNo> Add(const QString& Key, const QString& Description, const QString& Number,
                                 const QString& SpecAmount, const QString& SpecAmNum, const QString& SKey = {});
    // By 1-based position, or by key; a missing one raises an error to the caller.
    std::shared_ptr<cSovaNo> Item(qsizetype position) const { return m_col.item(position); }
    std::shared_ptr<cSovaNo> Item(const QString& key) const { return m_col.item(key); }
    // The item of a number, nothing when the catalogue does not hold it.
    std::shared_ptr<cSovaNo> find(const QString& number) const { return m_col.find(number); }
    qint32 Count() const { return m_col.count(); }
    void Remove(qsizetype position) { m_col.remove(position); }
    void Remove(const QString& key) { m_col.remove(key); }
    const KeyedCollection<cSovaNo>& NewEnum() const { return m_col; }
    KeyedCollection<cSovaNo>::const_iterator begin() const { return m_col.begin(); }
    KeyedCollection<cSovaNo>::const_iterator end() const { return m_col.end(); }

private:
    void ClearCollection();
    QString makeBorder(const QString& bound, bool isStart);
    bool ReadElementsOfRS();

    KeyedCollection<cSovaNo> m_col;
};
