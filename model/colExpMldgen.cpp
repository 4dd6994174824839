/*
 * Fills the collection with the current company's exports, highest export number first, each under
 * its record number as text. Init() replaces the whole content and hands every row to Add(), which
 * builds the item. The database, company id and tools object in Global must be set before Init()
 * runs. The bodies run inside an ErrorTrap, and each result is assigned only after the work has
 * succeeded.
 */
#include "colExpMldgen.h"

#include "ColumnValue.h"
#include "ErrorTrap.h"
#include "Global.h"
#include "HostDatabase.h"
#include "ToolsLibrary.h"

namespace {
const QString kModule = QStringLiteral("colExpMldgen");
}

bool colExpMldgen::Init()
{
    bool result = false;
    ErrorTrap trap(kModule, QStringLiteral("Init"));
    trap.run([&] {
        // Loading again would otherwise add the same record numbers twice, which the collection
        // refuses.
        m_col.clear();
        // Export number -1 is the company's placeholder row, not an export.
        auto rs = Global::objDatabase->OpenRecordset(
            QStringLiteral("SELECT RecordID, InSeExportID, InSeDate, InSeMonthYear, InSeNote FROM IntrastatExports "
                           "WHERE InSeCompanyID=? AND InSeExportID>0 "
                           "ORDER BY InSeExportID DESC, InSeDate DESC, InSeMonthYear DESC"),
            RecordsetType::ForwardOnly, {Global::lngCompanyID});
        // The positions follow the column order of the SELECT. The fields are fetched once and
        // read anew for each row.
        const Field& recordId = rs->Fields(0);
        const Field& exportId = rs->Fields(1);
        const Field& exportDate = rs->Fields(2);
        const Field& monthYear = rs->Fields(3);
        const Field& note = rs->Fields(4);
        while (!rs->IsEOF()) {
            const QString key = ColumnValue::text(recordId);
            // One date column holds the period: 1.3.2024 gives month 3 and year 2024, and the day
            // is not used.
            const QDate period = ColumnValue::date(monthYear);
            Add(key, ColumnValue::toLong(exportId), ColumnValue::date(exportDate), static_cast<qint16>(period.month()),
                static_cast<qint16>(period.year()), Global::objTools->TextOf(note), ColumnValue::toLong(recordId), key);
            rs->MoveNext();
        }
        rs->Close();
        // An error in a row skips this line, while the rows added before it stay in the
        // collection.
        result = true;
    });
    return result;
}

void colExpMldgen::Quit()
{
    ErrorTrap trap(kModule, QStringLiteral("Quit"));
    trap.run([&] { m_col.clear(); });
}

std::shared_ptr<cExportedMldg> colExpMldgen::Add(const QString& Key, qint32 ExportID, const QDate& ExportDate,
                                                 qint16 ExportMonth, qint16 ExportYear, const QString& Note,
                                                 qint32 RecordID, const QString& SKey)
{
    std::shared_ptr<cExportedMldg> result;
    ErrorTrap trap(kModule, QStringLiteral("Add"));
    trap.run([&] {
        auto item = std::make_shared<cExportedMldg>();
        item->Key = Key;
        item->setExportID(ExportID);
        item->setExportDate(ExportDate);
        item->setExportMonth(ExportMonth);
        item->setExportYear(ExportYear);
        item->setNote(Note);
        item->setRecordID(RecordID);
        // A key already present raises an error here, so the result stays null. An empty SKey adds
        // the item without a key, to be reached by position only.
        m_col.add(item, SKey);
        result = item;
    });
    return result;
}
