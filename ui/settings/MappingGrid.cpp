/*
 * Shows the rows of Global::gMappingTable in an unbound grid and writes the user's edits,
 * additions and deletions back to the table. The grid raises events, and the handlers turn its
 * zero-based bookmarks into table elements, which start at 1 because element 0 is a placeholder.
 * m_lngSettingsLastPos holds the last bookmark and bounds the reads, so it has to follow changes
 * of the table size. A deletion runs through BeforeDelete, UnboundDeleteRow and AfterDelete in
 * that order, joined by a backup copy of the table. Vehicle types and fuels are stored as codes
 * and shown as texts through MappingCodeLists.
 */
#include "MappingGrid.h"

#include "ActiveControl.h"
#include "ComponentError.h"
#include "ErrorTrap.h"
#include "Global.h"
#include "IMessageBox.h"
#include "MappingCodeLists.h"
#include "NumberText.h"
#include "Required.h"
#include "RowBuffer.h"
#include "ScreenUnits.h"
#include "SettingsPage.h"
#include "SettingsText.h"
#include "UnboundGrid.h"
#include "ValueConversion.h"
#include "cIntraStat.h"
#include "colSovaNos.h"

#include <QLayout>

namespace {
const QString kModule = QStringLiteral("Intrastat_Main");
const QString kInvalid = QStringLiteral("INVALID");
const QString kDeleted = QStringLiteral("*SS.DELETED*");

struct ColumnDesign {
    const char* name;
    const char* caption;
    int width; // hundredths of a millimetre
};
constexpr int kColumnCount = 12;
// The position in this array is the column number used throughout. Moving an entry means changing
// the column constants below and the cases of boundOf as well, or values end up in the wrong
// fields.
const std::array<ColumnDesign, kColumnCount> kColumns = {{
    {"VehType", "Fahrzeugart", 2646},
    {"CCMLow", "Hubraum von", 1984},
    {"CCMHigh", "bis", 1931},
    {"Fueltype", "Kraftstoff", 1931},
    {"SeatsLow", "Sitze von", 1402},
    {"SeatsHigh", "bis", 1402},
    {"MaxWeightLow", "zul. GG von", 1773},
    {"MaxWeightHigh", "bis", 1773},
    {"KWLow", "KW von", 1402},
    {"KWHigh", "bis", 1402},
    {"KeyNew", "Neu", 2646},
    {"KeyUsed", "Gebraucht", 2646},
}};
constexpr int kVehTypeColumn = 0;
constexpr int kFuelColumn = 3;
constexpr int kKeyNewColumn = 10;
constexpr int kKeyUsedColumn = 11;

// The bound of a number column; vehicle type, fuel and the commodity numbers are handled apart.
template <class Row>
auto& boundOf(Row& row, int column)
{
    // Row may be const or not: fillRow reads through the returned reference, takeCells assigns
    // through it. Columns 0, 3, 10 and 11 have no case here and would raise the error.
    switch (column) {
    case 1: return row.CCMLow;
    case 2: return row.CCMHigh;
    case 4: return row.SeatsLow;
    case 5: return row.SeatsHigh;
    case 6: return row.MaxWeightLow;
    case 7: return row.MaxWeightHigh;
    case 8: return row.KWLow;
    case 9: return row.KWHigh;
    default: throw ComponentError::of(ErrorNumber::SubscriptOutOfRange);
    }
}

// The code at the drop-down position chosen; a text not chosen from the list is looked up by itself.
qint32 codeOf(const QVector<tCodeListEntry>& entries, int position, const QString& text,
              const std::function<qint32(const QString&)>& byText)
{
    // A negative position means that the cell's text did not come from the list. Otherwise the
    // position is used directly as the entry index, which also tells apart two entries with equal
    // texts.
    if (position < 0)
        return byText(text);
    // Drop-down list and entries can differ in length: after a failed query the entries are
    // cleared while the old drop-down texts remain.
    if (position >= entries.size())
        throw ComponentError::of(ErrorNumber::SubscriptOutOfRange);
    return entries[position].EntryCode;
}

// ";" and line breaks would break the stored text of the table.
QString commodityNumberOf(const QVariant& value)
{
    // Only the characters that clash with the storage format are taken out, so "87;03" becomes
    // "8703". Whether the number exists is left to isInvalid.
    QString text = value.toString();
    text.remove(QLatin1Char(';'));
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}
}

MappingGrid::MappingGrid(SettingsPage& page, MappingCodeLists& codeLists, SettingsText& text)
    : m_page(page), m_codeLists(codeLists)
{
    // -1 stands for a table without rows: a read then ends before its first row, since position 0
    // already lies beyond the last one.
    m_lngSettingsLastPos.fill(-1);
    // connectHandlers dereferences m_grids, so the grid has to be created first.
    createGrid();
    connectHandlers();
    // Both callbacks capture this object, so text must not call them once the mapping grid has
    // been destroyed.
    text.mappingTableLoaded = [this] { tableReplaced(); };
    text.takeOverMappingEdits = [this] { takeOverEdits(); };
}

void MappingGrid::createGrid()
{
    auto* grid = new UnboundGrid(m_page.mappingTablePage());
    ActiveControl::setName(grid, QStringLiteral("GridSettingTables"), 0);
    for (const ColumnDesign& column : kColumns)
        grid->AddColumn(QString::fromUtf8(column.name), QString::fromUtf8(column.caption),
                        ScreenUnits::fromHundredthsOfMillimetre(*grid, column.width));
    for (int column : {kKeyNewColumn, kKeyUsedColumn})
        grid->setColumnWidestValue(column, QStringLiteral("99999999"));
    // Registered under the name that RowLoaded later assigns to the cells of an incomplete row.
    grid->setStyleSet(kInvalid, GridStyleSet{Qt::red, QColor(), {}});
    grid->setStyleSet(QStringLiteral("Selektiert"), GridStyleSet{Qt::white, QColor(0, 0, 128), {}});
    grid->setAllowUpdate(true);
    grid->setAllowAddNew(true);
    grid->setAllowDelete(true);
    m_page.addMappingGrid(grid);
    m_grids[0] = grid;
}

void MappingGrid::connectHandlers()
{
    for (int index = 0; index < GridCount; ++index) {
        UnboundGrid* grid = m_grids[index];
        connect(grid, &UnboundGrid::UnboundReadData, this,
                [this, index](RowBuffer& buffer, const QVariant& start, bool backwards) {
                    GridSettingTables_UnboundReadData(index, buffer, start, backwards);
                });
        connect(grid, &UnboundGrid::UnboundWriteData, this, [this, index](RowBuffer& buffer, const QVariant& at) {
            GridSettingTables_UnboundWriteData(index, buffer, at);
        });
        connect(grid, &UnboundGrid::UnboundAddData, this, [this, index](RowBuffer& buffer, QVariant& bookmark) {
            GridSettingTables_UnboundAddData(index, buffer, bookmark);
        });
        connect(grid, &UnboundGrid::BeforeDelete, this, [this, index](bool& cancel, bool& prompt) {
            GridSettingTables_BeforeDelete(index, cancel, prompt);
        });
        connect(grid, &UnboundGrid::UnboundDeleteRow, this,
                [this, index](const QVariant& bookmark) { GridSettingTables_UnboundDeleteRow(index, bookmark); });
        connect(grid, &UnboundGrid::AfterDelete, this, [this, index] { GridSettingTables_AfterDelete(index); });
        connect(grid, &UnboundGrid::RowLoaded, this,
                [this, index](const QVariant& bookmark) { GridSettingTables_RowLoaded(index, bookmark); });
    }
}

UnboundGrid* MappingGrid::GridSettingTables(int Index) const
{
    checkIndex(Index);
    return m_grids[Index];
}

qint32 MappingGrid::tableRows()
{
    // Element 0 does not count as a row: a table of 4 elements has 3 rows. An empty table would
    // give -1 and is raised to 0.
    return qMax<qint32>(static_cast<qint32>(Global::gMappingTable.size()) - 1, 0);
}

tMappingRow& MappingGrid::appendRow(const tMappingRow& row)
{
    // An empty table first gets its placeholder element 0; otherwise the new row would land there
    // and be invisible to tableRows and element. The returned reference holds only until the table
    // grows or is replaced.
    if (Global::gMappingTable.isEmpty())
        Global::gMappingTable.resize(1);
    Global::gMappingTable.append(row);
    return Global::gMappingTable.last();
}

void MappingGrid::checkIndex(int Index) const
{
    if (Index < 0 || Index >= GridCount)
        throw ComponentError::of(ErrorNumber::SubscriptOutOfRange);
}

qint32 MappingGrid::lngSettingsLastPos(int Index) const
{
    checkIndex(Index);
    return m_lngSettingsLastPos[Index];
}

void MappingGrid::setLngSettingsLastPos(int Index, qint32 position)
{
    checkIndex(Index);
    m_lngSettingsLastPos[Index] = position;
}

qint16 MappingGrid::intMappingLastPosSaved(int Index) const
{
    checkIndex(Index);
    return m_intMappingLastPosSaved[Index];
}

void MappingGrid::setDropDownLists()
{
    // Has to be repeated after the code lists are filled again, because codeOf takes a position
    // chosen in these lists as an index into the entries.
    m_grids[0]->setColumnDropDownList(kVehTypeColumn, m_codeLists.vehTypeDropDown());
    m_grids[0]->setColumnDropDownList(kFuelColumn, m_codeLists.fuelTypeDropDown());
}

void MappingGrid::tableReplaced()
{
    // Set before ReBind, because the read handler stops at this position and would otherwise work
    // with the size of the previous table.
    m_lngSettingsLastPos[0] = tableRows() - 1;
    m_grids[0]->ReBind();
}

void MappingGrid::takeOverEdits()
{
    m_grids[0]->Update();
}

tMappingRow& MappingGrid::element(QVector<tMappingRow>& table, const QVariant& bookmark) const
{
    // A bookmark is the zero-based row number, so bookmark 2 leads to element 3 and needs a table
    // of at least 4 elements. Bookmarks that are not numbers, are negative or lie past the end
    // raise an error instead of reaching the placeholder or foreign memory.
    bool ok = false;
    const qint64 position = bookmark.toLongLong(&ok);
    if (!ok || position < 0 || position + 1 >= table.size())
        throw ComponentError::of(ErrorNumber::SubscriptOutOfRange);
    return table[position + 1];
}

// Fills the buffer with consecutive rows next to StartLocation, which itself is not repeated. A
// null start means the first row, or the last one when reading backwards. With last 4 and start 2,
// reading forwards gives rows 3 and 4, reading backwards gives 1 and 0. The row count handed back
// is the number of rows really filled, so a short answer shows that the end was reached.
void MappingGrid::GridSettingTables_UnboundReadData(int Index, RowBuffer& RowBuf, const QVariant& StartLocation,
                                                    bool ReadPriorRows)
{
    int filled = 0;
    ErrorTrap trap(kModule, QStringLiteral("GridSettingTables_UnboundReadData"));
    // Rows filled before an error are handed over; the others are not shown as rows.
    trap.atExit([&] { RowBuf.setRowCount(filled); });
    trap.run([&] {
        checkIndex(Index);
        // A reference, so the member moves along with the loop and keeps the position after the
        // last row read.
        qint32& position = m_lngSettingsReadPos[Index];
        const qint32 last = m_lngSettingsLastPos[Index];
        if (ValueConversion::isNull(StartLocation))
            position = ReadPriorRows ? last : 0;
        else
            position = ValueConversion::toLong(StartLocation) + (ReadPriorRows ? -1 : 1);
        const int wanted = RowBuf.RowCount();
        for (int row = 0; row < wanted; ++row) {
            // Checked in both directions at once: reading forwards runs past last, reading
            // backwards ends below 0. On an empty table, where last is -1, the two tests stop the
            // loop immediately.
            if (position > last || position < 0)
                break;
            fillRow(RowBuf, row, element(Global::gMappingTable, position));
            RowBuf.setBookmark(row, position);
            position += ReadPriorRows ? -1 : 1;
            ++filled;
        }
    });
}

void MappingGrid::fillRow(RowBuffer& RowBuf, int row, const tMappingRow& element)
{
    // Codes become texts here, and takeCells turns them back. The translation methods trap their
    // own errors, so a code list that failed to load gives an empty cell but does not stop the
    // row.
    for (int column = 0; column < kColumnCount; ++column) {
        QVariant value;
        if (column == kVehTypeColumn)
            value = m_codeLists.TranslateVehType(element.VehType);
        else if (column == kFuelColumn)
            value = m_codeLists.TranslateFuelType(element.Fueltype);
        else if (column == kKeyNewColumn)
            value = element.KeyNew;
        else if (column == kKeyUsedColumn)
            value = element.KeyUsed;
        else
            value = boundOf(element, column);
        RowBuf.setValue(row, column, value);
    }
}

void MappingGrid::takeCells(const RowBuffer& RowBuf, tMappingRow& element)
{
    const auto vehTypeByText = [this](const QString& text) { return m_codeLists.TranslateVehTypeToCode(text); };
    const auto fuelByText = [this](const QString& text) { return m_codeLists.TranslateFuelTypeToCode(text); };
    for (int column = 0; column < kColumnCount; ++column) {
        // The buffer of a write or add event holds the one row concerned at index 0. A null cell
        // carries no new value, and its field keeps what it had.
        const QVariant value = RowBuf.Value(0, column);
        if (ValueConversion::isNull(value))
            continue;
        // Marked per cell taken over and before the conversion, so a write whose cells are null
        // does not by itself mark the settings as changed.
        m_page.setBlnSettingsChanged(true);
        const int position = RowBuf.ListPosition(0, column);
        if (column == kVehTypeColumn)
            element.VehType = codeOf(m_codeLists.arrVehTypes(), position, value.toString(), vehTypeByText);
        else if (column == kFuelColumn)
            element.Fueltype = codeOf(m_codeLists.arrFuelTypes(), position, value.toString(), fuelByText);
        else if (column == kKeyNewColumn)
            element.KeyNew = commodityNumberOf(value);
        else if (column == kKeyUsedColumn)
            element.KeyUsed = commodityNumberOf(value);
        else
            boundOf(element, column) = NumberText::toLong(value.toString());
    }
}

void MappingGrid::GridSettingTables_UnboundWriteData(int Index, RowBuffer& RowBuf, const QVariant& WriteLocation)
{
    ErrorTrap trap(kModule, QStringLiteral("GridSettingTables_UnboundWriteData"));
    trap.run([&] {
        checkIndex(Index);
        // WriteLocation is resolved before the cells are read, so a bookmark outside the table
        // raises the error with no field changed.
        takeCells(RowBuf, element(Global::gMappingTable, WriteLocation));
    });
}

void MappingGrid::GridSettingTables_UnboundAddData(int Index, RowBuffer& RowBuf, QVariant& NewRowBookmark)
{
    ErrorTrap trap(kModule, QStringLiteral("GridSettingTables_UnboundAddData"));
    trap.run([&] {
        checkIndex(Index);
        // Tested before the append, so a refused row leaves table, last position and bookmark
        // untouched.
        if (tableRows() >= MaxRows)
            throw ComponentError::of(ErrorNumber::Overflow);
        m_page.setBlnSettingsChanged(true);
        // The reference stays valid up to takeCells because nothing in between adds to the table.
        tMappingRow& added = appendRow();
        // With 3 rows the table grows from 4 to 5 elements; tableRows gives 4, and last position
        // and bookmark become 3. element maps this bookmark to index 4, the row just added.
        m_lngSettingsLastPos[Index] = tableRows() - 1;
        NewRowBookmark = m_lngSettingsLastPos[Index];
        takeCells(RowBuf, added);
    });
}

void MappingGrid::GridSettingTables_BeforeDelete(int Index, bool& Cancel, bool& DispPromptMsg)
{
    ErrorTrap trap(kModule, QStringLiteral("GridSettingTables_BeforeDelete"));
    // Without a complete backup the delete must not go on.
    trap.onError([&] {
        // Cancelling keeps the grid from going on, and the cleared backup keeps AfterDelete from
        // rebuilding the table out of a partial or older copy.
        Cancel = true;
        m_udtMappingBackup.clear();
    });
    trap.run([&] {
        checkIndex(Index);
        const int answer = Required::object(Global::ui.messageBox)
                               .show(QStringLiteral("Soll die aktuelle Zeile aus der Zuordnungstabelle gelöscht werden?"),
                                     MsgBox::YesNo + MsgBox::Question, QStringLiteral("Löschen bestätigen"));
        // A refusal leaves before the backup is taken, so the table and the copy stay as they
        // were.
        if (answer == MsgBox::No) {
            Cancel = true;
            return;
        }
        // The question has just been asked here; without this the grid would show its own prompt
        // as well.
        DispPromptMsg = false;
        m_intMappingLastPosSaved[Index] = ValueConversion::toInteger(tableRows() - 1);
        // The copy receives the delete marks, while the table itself stays complete until
        // AfterDelete.
        m_udtMappingBackup = Global::gMappingTable;
    });
}

void MappingGrid::GridSettingTables_UnboundDeleteRow(int Index, const QVariant& Bookmark)
{
    ErrorTrap trap(kModule, QStringLiteral("GridSettingTables_UnboundDeleteRow"));
    trap.run([&] {
        checkIndex(Index);
        // The row is only marked, not removed, so the bookmarks of further rows in the same
        // deletion still fit. For bookmarks 0 and 2 elements 1 and 3 are marked; removing the
        // first at once would shift the second to another row.
        element(m_udtMappingBackup, Bookmark).DeleteMark = kDeleted;
    });
}

// Rebuilds the table from the unmarked rows of the backup and then brings the grid up to the new
// size. With 5 elements in the backup and marks on 1 and 3, the placeholder and elements 2 and 4
// remain, which makes 2 rows and a last position of 1.
void MappingGrid::GridSettingTables_AfterDelete(int Index)
{
    ErrorTrap trap(kModule, QStringLiteral("GridSettingTables_AfterDelete"));
    trap.run([&] {
        checkIndex(Index);
        m_page.setBlnSettingsChanged(true);
        // Only a backup taken by this delete rebuilds the table; the rows kept decide its size.
        if (m_udtMappingBackup.size() > 1) {
            // Starts with a fresh placeholder, which is why the loop begins at 1 and does not copy
            // element 0 of the backup.
            QVector<tMappingRow> kept(1);
            kept.reserve(m_udtMappingBackup.size());
            for (qsizetype i = 1; i < m_udtMappingBackup.size(); ++i) {
                if (m_udtMappingBackup[i].DeleteMark != kDeleted)
                    kept.append(m_udtMappingBackup[i]);
            }
            Global::gMappingTable = kept;
        }
        // Back to the bare placeholder: the size test above then fails for a later call that has
        // no new backup, and the current table is not overwritten with old rows.
        m_udtMappingBackup = QVector<tMappingRow>(1);
        // Derived from the rebuilt table and set before the grid is refreshed, so that reads do
        // not ask for rows that are gone.
        m_lngSettingsLastPos[Index] = tableRows() - 1;
        m_grids[Index]->setRows(tableRows());
        m_grids[Index]->Refresh();
    });
}

bool MappingGrid::isInvalid(const tMappingRow& element) const
{
    // The engine size counts as missing only when both bounds are 0; a range from 0 to 1400
    // passes. Code 0 is what the translation gives for an unknown text, so such a vehicle type or
    // fuel marks the row too.
    if ((element.CCMLow == 0 && element.CCMHigh == 0) || element.Fueltype == 0 || element.VehType == 0)
        return true;
    const KeyedCollection<cSovaNo>& catalogue = Required::object(Required::object(Global::gIntraStat).colSovaNos())
                                                    .NewEnum();
    // Both numbers, for new and for used vehicles, must be filled in and found in the catalogue;
    // one of them alone is not enough.
    return element.KeyNew.isEmpty() || element.KeyUsed.isEmpty() || !catalogue.contains(element.KeyNew)
           || !catalogue.contains(element.KeyUsed);
}

void MappingGrid::GridSettingTables_RowLoaded(int Index, const QVariant& Bookmark)
{
    ErrorTrap trap(kModule, QStringLiteral("GridSettingTables_RowLoaded"));
    trap.run([&] {
        checkIndex(Index);
        // A row without a bookmark has no table element yet, and element would raise an error for
        // it.
        if (ValueConversion::isNull(Bookmark) || Bookmark.toString().isEmpty())
            return;
        if (!isInvalid(element(Global::gMappingTable, Bookmark)))
            return;
        // The style is set cell by cell, so the whole row stands out whichever of its values is at
        // fault. The check only colours the row; it neither changes nor refuses the data.
        for (int column = 0; column < kColumnCount; ++column)
            m_grids[Index]->setCellStyleSet(column, kInvalid);
    });
}
