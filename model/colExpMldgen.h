#pragma once

#include "ComObject.h"
#include "KeyedCollection.h"
#include "cExportedMldg.h"

#include <QDate>
#include <QString>

#include <memory>

// The current company's export history from IntrastatExports, newest first,
// keyed by the record number as text. Read-only: the engine writes the rows.
class colExpMldgen : public ComObject {
public:
    bool Init();
    // By 1-based position, or by key; a missing one raises an error to the caller.
    std::shared_ptr<cExportedMldg> Item(qsizetype position) const { return m_col.item(position); }
    std::shared_ptr<cExportedMldg> Item(const QString& key) const { return m_col.item(key); }
    qint32 Count() const { return m_col.count(); }
    void Quit();
    void Remove(qsizetype position) { m_col.remove(position); }
    void Remove(const QString& key) { m_col.remove(key); }
    const KeyedCollection<cExportedMldg>& NewEnum() const { return m_col; }
    KeyedCollection<cExportedMldg>::const_iterator begin() const { return m_col.begin(); }
    KeyedCollection<cExportedMldg>::const_iterator end() const { return m_col.end(); }

private:
    std::shared_ptr<cExportedMldg> Add(const QString& Key, qint32 ExportID, const QDate& ExportDate,
                                       qint16 ExportMonth, qint16 ExportYear, const QString& Note, qint32 RecordID,
                                       const QString& SKey = {});

    KeyedCollection<cExportedMldg> m_col;
};
