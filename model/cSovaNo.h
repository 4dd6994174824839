#pragma once

#include "ComObject.h"

#include <QString>

// One commodity number of the catalogue: a plain data object.
class cSovaNo : public ComObject {
public:
    // The key under which the item was added (the 8-digit number).
    QString Key;

    const QString& Description() const { return m_Description; }
    void setDescription(const QString& value) { m_Description = value; }
    const QString& Number() const { return m_Number; }
    void setNumber(const QString& value) { m_Number = value; }
    // 2-digit code of the supplementary unit; "00" = none.
    const QString& SpecAmKey() const { return m_SpecAmKey; }
    void setSpecAmKey(const QString& value) { m_SpecAmKey = value; }
    const QString& SpecAmount() const { return m_SpecAmount; }
    void setSpecAmount(const QString& value) { m_SpecAmount = value; }
    // A supplementary quantity is required for lines with this number.
    bool SpecAmNesc() const { return m_SpecAmNesc; }
    void setSpecAmNesc(bool value) { m_SpecAmNesc = value; }

private:
    QString m_Description;
    QString m_Number;
    QString m_SpecAmKey;
    QString m_SpecAmount;
    bool m_SpecAmNesc = false;
};
