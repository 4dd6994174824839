#pragma once

#include "ComObject.h"

#include <QString>
#include <QVariant>

// One declaration line: a plain data object, every property a stored value.
class cMld : public ComObject {
public:
    // The key under which the line was added to its collection (decimal text of RecID).
    QString Key;

    qint32 ID() const { return m_ID; }
    void setID(qint32 value) { m_ID = value; }
    qint32 RecID() const { return m_RecID; }
    // Does not touch Key, which has to be kept in step by the caller.
    void setRecID(qint32 value) { m_RecID = value; }
    qint32 PSType() const { return m_PSType; }
    void setPSType(qint32 value) { m_PSType = value; }
    const QString& SovaArticle() const { return m_SovaArticle; }
    void setSovaArticle(const QString& value) { m_SovaArticle = value; }
    const QString& DescrIntern() const { return m_DescrIntern; }
    void setDescrIntern(const QString& value) { m_DescrIntern = value; }
    const QString& ClientDesc() const { return m_ClientDesc; }
    void setClientDesc(const QString& value) { m_ClientDesc = value; }
    const QString& Country() const { return m_Country; }
    void setCountry(const QString& value) { m_Country = value; }
    const QString& Region() const { return m_Region; }
    void setRegion(const QString& value) { m_Region = value; }
    // Zero counts as missing in the line check. This number is separate from the text in
    // TransactType, which that check does not read.
    qint32 TransType() const { return m_TransType; }
    void setTransType(qint32 value) { m_TransType = value; }
    // The line check looks this up in the catalogue; an empty or unknown number counts as missing.
    const QString& SovaNumber() const { return m_SovaNumber; }
    void setSovaNumber(const QString& value) { m_SovaNumber = value; }
    // Zero sets only the lower flag of the check state, not the one for required data.
    qint32 Weight() const { return m_Weight; }
    void setWeight(qint32 value) { m_Weight = value; }
    // A text, not a number. Empty is a gap only when the commodity number requires a supplementary
    // quantity.
    const QString& Amount() const { return m_Amount; }
    void setAmount(const QString& value) { m_Amount = value; }
    qint32 Invoice() const { return m_Invoice; }
    void setInvoice(qint32 value) { m_Invoice = value; }
    qint32 Statistic() const { return m_Statistic; }
    void setStatistic(qint32 value) { m_Statistic = value; }
    qint32 Link() const { return m_Link; }
    void setLink(qint32 value) { m_Link = value; }
    qint32 LinkType() const { return m_LinkType; }
    void setLinkType(qint32 value) { m_LinkType = value; }
    // A date, or empty (invalid) or null when the line has none.
    const QVariant& DateOfDeal() const { return m_DateOfDeal; }
    // The value is kept in the type given, so it may also be a text; ColumnValue::storedDate()
    // turns it into a date for the column.
    void setDateOfDeal(const QVariant& value) { m_DateOfDeal = value; }
    qint16 State() const { return m_State; }
    void setState(qint16 value) { m_State = value; }
    qint32 TransportType() const { return m_TransportType; }
    void setTransportType(qint32 value) { m_TransportType = value; }
    const QString& TransactType() const { return m_TransactType; }
    void setTransactType(const QString& value) { m_TransactType = value; }

    // The values of the line's row as it was loaded or last stored, folded
    // into one number (colMldg), so that a save sees a change made elsewhere
    // since; 0 while the line has no row.
    quint64 storedStamp() const { return m_storedStamp; }
    void setStoredStamp(quint64 value) { m_storedStamp = value; }

private:
    qint32 m_ID = 0;
    qint32 m_RecID = 0;
    qint32 m_PSType = 0;
    QString m_SovaArticle;
    QString m_DescrIntern;
    QString m_ClientDesc;
    QString m_Country;
    QString m_Region;
    qint32 m_TransType = 0;
    QString m_SovaNumber;
    qint32 m_Weight = 0;
    QString m_Amount;
    qint32 m_Invoice = 0;
    qint32 m_Statistic = 0;
    qint32 m_Link = 0;
    qint32 m_LinkType = 0;
    QVariant m_DateOfDeal;
    qint16 m_State = 0;
    qint32 m_TransportType = 0;
    QString m_TransactType;
    quint64 m_storedStamp = 0;
};
