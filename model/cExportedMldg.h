#pragma once

#include "ComObject.h"

#include <QDate>
#include <QString>

// One export of the history: a plain data object.
class cExportedMldg : public ComObject {
public:
    // The key under which the export was added (its record number as text).
    QString Key;

    qint32 RecordID() const { return m_RecordID; }
    void setRecordID(qint32 value) { m_RecordID = value; }
    const QString& Note() const { return m_Note; }
    void setNote(const QString& value) { m_Note = value; }
    qint16 ExportYear() const { return m_ExportYear; }
    void setExportYear(qint16 value) { m_ExportYear = value; }
    qint16 ExportMonth() const { return m_ExportMonth; }
    void setExportMonth(qint16 value) { m_ExportMonth = value; }
    const QDate& ExportDate() const { return m_ExportDate; }
    void setExportDate(const QDate& value) { m_ExportDate = value; }
    qint32 ExportID() const { return m_ExportID; }
    void setExportID(qint32 value) { m_ExportID = value; }

private:
    qint32 m_RecordID = 0;
    QString m_Note;
    qint16 m_ExportYear = 0;
    qint16 m_ExportMonth = 0;
    QDate m_ExportDate;
    qint32 m_ExportID = 0;
};
