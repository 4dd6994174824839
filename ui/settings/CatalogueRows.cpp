/*
 * Feeds an unbound grid from the engine's catalogue. The grid asks for a block of rows next to a
 * bookmark, and read fills the buffer forwards or backwards from there until the buffer is full or
 * the catalogue ends.
 */
#include "CatalogueRows.h"

#include "GridStyleSet.h"
#include "Global.h"
#include "Required.h"
#include "RowBuffer.h"
#include "UnboundGrid.h"
#include "ValueConversion.h"
#include "cIntraStat.h"
#include "colSovaNos.h"

void CatalogueRows::addColumns(UnboundGrid& grid, int numberWidth, int descriptionWidth)
{
    grid.AddColumn(QStringLiteral("Number"), QStringLiteral("Nummer"), numberWidth);
    grid.AddColumn(QStringLiteral("Description"), QStringLiteral("Bezeichnung"), descriptionWidth);
    grid.setColumnWidestValue(0, QStringLiteral("99999999"));
    grid.setStyleSet(QStringLiteral("Selektiert"), GridStyleSet{Qt::white, QColor(0, 0, 128), {}});
}

colSovaNos& CatalogueRows::catalogue()
{
    return Required::object(Required::object(Global::gIntraStat).colSovaNos());
}

bool CatalogueRows::read(UnboundGrid& grid, RowBuffer& RowBuf, const QVariant& StartLocation, bool ReadPriorRows)
{
    const colSovaNos& items = catalogue();
    if (items.Count() == 0) {
        RowBuf.setRowCount(0);
        grid.setRows(0);
        return false;
    }
    m_lngSavoLastPos = items.Count() - 1;
    // The start row itself is left out: from bookmark 4 a forward read begins at 5 and a backward
    // one at 3. Null begins at the first or the last row.
    if (ValueConversion::isNull(StartLocation))
        m_lngSavoReadPos = ReadPriorRows ? m_lngSavoLastPos : 0;
    else
        m_lngSavoReadPos = ValueConversion::toLong(StartLocation) + (ReadPriorRows ? -1 : 1);

    int filled = 0;
    for (int i = 0; i < RowBuf.RowCount(); ++i) {
        if (m_lngSavoReadPos < 0 || m_lngSavoReadPos > m_lngSavoLastPos)
            break;
        const auto item = items.Item(m_lngSavoReadPos + 1);
        RowBuf.setValue(i, 0, item->Number());
        RowBuf.setValue(i, 1, item->Description());
        RowBuf.setBookmark(i, m_lngSavoReadPos);
        m_lngSavoReadPos += ReadPriorRows ? -1 : 1;
        ++filled;
    }
    // Cuts the buffer to the rows filled. That may be 0 when the start lies at an end, and the
    // result is still true.
    RowBuf.setRowCount(filled);
    return true;
}
