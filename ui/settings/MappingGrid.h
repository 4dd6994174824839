#pragma once

#include "tMappingRow.h"

#include <QObject>
#include <QVariant>
#include <QVector>

#include <array>

class MappingCodeLists;
class RowBuffer;
class SettingsPage;
class SettingsText;
class UnboundGrid;

// The mapping grid GridSettingTables(0) on the settings page: it shows
// Global::gMappingTable (bookmark p is element p + 1), hands every edit,
// added and deleted row straight into the table, marks the settings as
// changed and shows in red the rows that cannot give a commodity number.
class MappingGrid : public QObject {
public:
    static constexpr int GridCount = 1;
    // Rows are counted in 16 bits, which bounds the table.
    static constexpr qint32 MaxRows = 32767;

    MappingGrid(SettingsPage& page, MappingCodeLists& codeLists, SettingsText& text);

    UnboundGrid* GridSettingTables(int Index) const;

    // The rows of Global::gMappingTable; element 0 is none.
    static qint32 tableRows();
    // Appends a row behind the last one and returns it.
    static tMappingRow& appendRow(const tMappingRow& row = {});

    // The lists of the vehicle-type and fuel columns, once the code lists are filled.
    void setDropDownLists();
    // After the table was replaced or extended as a whole: last position and re-read.
    void tableReplaced();
    // Hands a row still being edited to the table (and marks the settings changed).
    void takeOverEdits();

    qint32 lngSettingsLastPos(int Index) const;
    void setLngSettingsLastPos(int Index, qint32 position);
    qint16 intMappingLastPosSaved(int Index) const;
    const QVector<tMappingRow>& udtMappingBackup() const { return m_udtMappingBackup; }

    void GridSettingTables_UnboundReadData(int Index, RowBuffer& RowBuf, const QVariant& StartLocation,
                                           bool ReadPriorRows);
    void GridSettingTables_UnboundWriteData(int Index, RowBuffer& RowBuf, const QVariant& WriteLocation);
    void GridSettingTables_UnboundAddData(int Index, RowBuffer& RowBuf, QVariant& NewRowBookmark);
    void GridSettingTables_BeforeDelete(int Index, bool& Cancel, bool& DispPromptMsg);
    void GridSettingTables_UnboundDeleteRow(int Index, const QVariant& Bookmark);
    void GridSettingTables_AfterDelete(int Index);
    void GridSettingTables_RowLoaded(int Index, const QVariant& Bookmark);

private:
    void createGrid();
    void connectHandlers();
    void checkIndex(int Index) const;
    // The element that the bookmark stands for; "subscript out of range" when there is none.
    tMappingRow& element(QVector<tMappingRow>& table, const QVariant& bookmark) const;
    void fillRow(RowBuffer& RowBuf, int row, const tMappingRow& element);
    // The changed cells of the buffer's row into the element, column by column.
    void takeCells(const RowBuffer& RowBuf, tMappingRow& element);
    bool isInvalid(const tMappingRow& element) const;

    SettingsPage& m_page;
    MappingCodeLists& m_codeLists;
    std::array<UnboundGrid*, GridCount> m_grids{};
    std::array<qint32, GridCount> m_lngSettingsReadPos{};
    std::array<qint32, GridCount> m_lngSettingsLastPos{};
    std::array<qint16, GridCount> m_intMappingLastPosSaved{};
    // Taken when a delete begins, with the deleted rows marked; empty otherwise.
    QVector<tMappingRow> m_udtMappingBackup;
};
