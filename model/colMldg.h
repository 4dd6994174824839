#pragma once

#include "ComObject.h"
#include "KeyedCollection.h"
#include "TextPool.h"
#include "cMld.h"

#include <QString>
#include <QVariant>

#include <array>
#include <memory>

class ErrorTrap;

// A keyed collection of declaration lines that also stores, updates and
// deletes their rows in IntrastatDetail. Lines are keyed by the decimal text
// of their record number.
class colMldg : public ComObject {
public:
    std::shared_ptr<cMld> Add(const QString& Key, qint32 ExportID, qint32 RecordID, qint32 PurchSale,
                              const QString& ArticleDescrSova, const QString& InternDescr, const QString& ClientDescr,
                              const QString& Country, const QString& Region, qint32 TypeOfBusiness,
                              const QString& ArtNrSova, qint32 Weight, const QString& Amount, qint32 Invoice,
                              qint32 StatisticVal, qint32 LinkID, qint32 LinkType, const QVariant& DateOfDeal,
                              qint32 TransportType, const QString& Verfahrenscode, const QString& SKey = {});
    qint32 AddNew2RS();
    void ClearCollection();
    bool LoadExport(qint32 ExportID, qint32 PurchSaleID);
    // By 1-based position, or by key; a missing one raises an error to the caller.
    std::shared_ptr<cMld> Item(qsizetype position) const { return m_col.item(position); }
    std::shared_ptr<cMld> Item(const QString& key) const { return m_col.item(key); }
    qint32 Count() const { return m_col.count(); }
    void Quit();
    void Remove(qsizetype position);
    void Remove(const QString& key);
    void RemoveColElement(qsizetype position) { m_col.remove(position); }
    void RemoveColElement(const QString& key) { m_col.remove(key); }
    const KeyedCollection<cMld>& NewEnum() const { return m_col; }
    KeyedCollection<cMld>::const_iterator begin() const { return m_col.begin(); }
    KeyedCollection<cMld>::const_iterator end() const { return m_col.end(); }
    bool SaveMember(const QString& Key);
    // True when the last SaveMember or Remove left the line alone because
    // another workstation had changed, exported or deleted its row since it
    // was loaded; the user was told, and the engine's collections are reloaded.
    bool ChangedElsewhere() const { return m_changedElsewhere; }

private:
    qint16 CheckElements(const QString& Key, bool Silent);
    qint16 CheckElements(const cMld& line, bool Silent);
    // By position or key, like Remove; defined where Remove uses it.
    template <class IndexKey>
    bool DeleteFRomRS(const IndexKey& vntIndexKey);
    // Ends the transaction of a save or delete that finds the line's row
    // changed elsewhere, tells the user and reloads.
    void leaveLineChangedElsewhere(ErrorTrap& trap, const QString& what);

    KeyedCollection<cMld> m_col;
    bool m_changedElsewhere = false;
    // The values that many lines repeat, held once: a pool for each such column.
    enum class Repeated { Article, Client, Country, Region, Number, Amount, Procedure, Count };
    TextPool& pool(Repeated column) { return m_texts[static_cast<std::size_t>(column)]; }
    void clearPools();
    std::array<TextPool, static_cast<std::size_t>(Repeated::Count)> m_texts;
};
