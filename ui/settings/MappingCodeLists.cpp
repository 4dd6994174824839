/*
 * Loads two code lists of the host database and translates between their codes and texts.
 * fillCodeLists has to run before the translations: it reads each list through ReturnCBRS into a
 * vector whose records start at index 1, with a drop-down list built in step. The four Translate
 * methods search these vectors and keep an empty text or 0 as their answer when nothing matches or
 * the search fails.
 */
#include "MappingCodeLists.h"

#include "ComponentError.h"
#include "ErrorTrap.h"
#include "Global.h"
#include "HostDatabase.h"
#include "Required.h"
#include "ToolsLibrary.h"

namespace {
const QString kModule = QStringLiteral("Intrastat_Main");
const QString kVehicleTable = QStringLiteral("Fahrzeuge");

// The three placeholders are filled by position: language, table name, field name. Only active
// items are read, and the rank decides the order of the entries and so of the drop-down list.
const QString kCodeListSql = QStringLiteral(
    "SELECT CB_Texte.CBTxText AS TextItem, CB_Items.CBItItemId FROM CB_Items INNER JOIN CB_Texte ON "
    "CB_Items.CBItTextID = CB_Texte.CBTxTextID WHERE CB_Texte.CBTxLanguageID = ? AND CB_Items.CBItAktiv <> 0 AND "
    "CB_Items.CBItTabellenName = ? AND CB_Items.CBItFeldName = ? ORDER BY CB_Items.CBItTabellenName, "
    "CB_Items.CBItFeldName, CB_Items.CBItRang, CB_Texte.CBTxText, CB_Items.CBItItemId");

// A list whose query failed has no entry 0 either; a translation against it is an error.
void requireEntries(const QVector<tCodeListEntry>& entries)
{
    if (entries.isEmpty())
        throw ComponentError::of(ErrorNumber::SubscriptOutOfRange);
}
}

bool MappingCodeLists::ReturnCBRS(const QString& TableName, const QString& FieldName, std::unique_ptr<Recordset>& rs)
{
    bool result = false;
    ErrorTrap trap(kModule, QStringLiteral("ReturnCBRS"));
    trap.run([&] {
        // The old set is released before the query, so a failed query leaves rs empty instead of
        // pointing to the earlier list.
        if (rs) {
            try {
                rs->Close();
            } catch (...) {
                // A set that will not close is dropped all the same.
            }
            rs.reset();
        }
        rs = Required::object(Global::objDatabase)
                 .OpenRecordset(kCodeListSql, RecordsetType::ReadOnly, {Global::lngLanguageID, TableName, FieldName});
        result = true;
    });
    return result;
}

void MappingCodeLists::fillCodeLists()
{
    fillCodeList(QStringLiteral("FahrArt"), m_arrVehTypes, m_vehTypeDropDown);
    fillCodeList(QStringLiteral("FahrTreibstoff"), m_arrFuelTypes, m_fuelTypeDropDown);
}

void MappingCodeLists::fillCodeList(const QString& FieldName, QVector<tCodeListEntry>& entries, QStringList& dropDown)
{
    std::unique_ptr<Recordset> rs;
    if (!ReturnCBRS(kVehicleTable, FieldName, rs)) {
        // No entries at all, not even entry 0, marks the list as failed; requireEntries then
        // raises an error instead of reporting an unknown code.
        entries.clear();
        return;
    }
    dropDown.clear();
    const qint64 count = rs->RecordCount();
    // One element more than there are records, because entry 0 stays empty: 3 records give 4
    // elements, filled from 1 to 3. An empty list still gets entry 0, which tells it apart from a
    // failed one.
    entries = QVector<tCodeListEntry>(count < 1 ? 1 : count + 1);
    if (count >= 1) {
        // The blank first line stands for entry 0 and keeps drop-down position i equal to entry i.
        dropDown.append(QString());
        ToolsLibrary& tools = Required::object(Global::objTools);
        // The array is sized by the count; rows beyond it would have no entry.
        for (qint64 i = 1; i <= count && !rs->IsEOF(); ++i) {
            entries[i].EntryCode = tools.LongOf(rs->Fields(QStringLiteral("CBItItemId")));
            entries[i].EntryText = tools.TextOf(rs->Fields(QStringLiteral("TextItem")));
            dropDown.append(entries[i].EntryText);
            rs->MoveNext();
        }
    }
    rs->Close();
}

QString MappingCodeLists::textOf(const QVector<tCodeListEntry>& entries, qint32 code)
{
    requireEntries(entries);
    // Starts at 1, so the empty entry 0 is never reported as a match.
    for (qsizetype i = 1; i < entries.size(); ++i) {
        if (entries[i].EntryCode == code)
            return entries[i].EntryText;
    }
    return QString();
}

qint32 MappingCodeLists::codeOf(const QVector<tCodeListEntry>& entries, const QString& text)
{
    requireEntries(entries);
    for (qsizetype i = 1; i < entries.size(); ++i) {
        // Case is ignored and the first match wins, so of two entries with the same text the
        // earlier one supplies the code.
        if (entries[i].EntryText.compare(text, Qt::CaseInsensitive) == 0)
            return entries[i].EntryCode;
    }
    return 0;
}

QString MappingCodeLists::TranslateVehType(qint32 Code)
{
    QString result;
    ErrorTrap trap(kModule, QStringLiteral("TranslateVehType"));
    trap.run([&] { result = textOf(m_arrVehTypes, Code); });
    return result;
}

QString MappingCodeLists::TranslateFuelType(qint32 Code)
{
    QString result;
    ErrorTrap trap(kModule, QStringLiteral("TranslateFuelType"));
    trap.run([&] { result = textOf(m_arrFuelTypes, Code); });
    return result;
}

qint32 MappingCodeLists::TranslateVehTypeToCode(const QString& Text)
{
    qint32 result = 0;
    ErrorTrap trap(kModule, QStringLiteral("TranslateVehTypeToCode"));
    trap.run([&] { result = codeOf(m_arrVehTypes, Text); });
    return result;
}

qint32 MappingCodeLists::TranslateFuelTypeToCode(const QString& Text)
{
    qint32 result = 0;
    ErrorTrap trap(kModule, QStringLiteral("TranslateFuelTypeToCode"));
    trap.run([&] { result = codeOf(m_arrFuelTypes, Text); });
    return result;
}
