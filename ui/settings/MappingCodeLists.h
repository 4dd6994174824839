#pragma once

#include "tCodeListEntry.h"

#include <QStringList>
#include <QVector>

#include <memory>

class Recordset;

// The host's code lists of vehicle types and fuels that the mapping table
// refers to by code: the lists with their empty entry 0, the drop-down lists
// of the mapping grid's columns VehType and Fueltype (position i is entry i),
// and the translations between codes and texts.
class MappingCodeLists {
public:
    // Replaces rs by a read-only record set of the code list of the table's
    // field: TextItem and CBItItemId in the host's order. False after a
    // reported error.
    bool ReturnCBRS(const QString& TableName, const QString& FieldName, std::unique_ptr<Recordset>& rs);

    // Vehicle types first, then fuels. A list whose query fails keeps no
    // entries at all and its drop-down list is left as it was.
    void fillCodeLists();

    QString TranslateVehType(qint32 Code);
    QString TranslateFuelType(qint32 Code);
    qint32 TranslateVehTypeToCode(const QString& Text);
    qint32 TranslateFuelTypeToCode(const QString& Text);

    const QVector<tCodeListEntry>& arrVehTypes() const { return m_arrVehTypes; }
    const QVector<tCodeListEntry>& arrFuelTypes() const { return m_arrFuelTypes; }
    const QStringList& vehTypeDropDown() const { return m_vehTypeDropDown; }
    const QStringList& fuelTypeDropDown() const { return m_fuelTypeDropDown; }

private:
    void fillCodeList(const QString& FieldName, QVector<tCodeListEntry>& entries, QStringList& dropDown);
    static QString textOf(const QVector<tCodeListEntry>& entries, qint32 code);
    static qint32 codeOf(const QVector<tCodeListEntry>& entries, const QString& text);

    QVector<tCodeListEntry> m_arrVehTypes;
    QVector<tCodeListEntry> m_arrFuelTypes;
    QStringList m_vehTypeDropDown;
    QStringList m_fuelTypeDropDown;
};
