#pragma once

#include <QVariant>

class RowBuffer;
class UnboundGrid;
class colSovaNos;

// The rows of a catalogue grid: bookmark p is catalogue item p + 1. Each grid
// keeps its own read position and last position.
class CatalogueRows {
public:
    // The columns "Nummer" and "Bezeichnung", widths in pixels.
    static void addColumns(UnboundGrid& grid, int numberWidth, int descriptionWidth);
    // The engine's catalogue; an error when there is no engine.
    static colSovaNos& catalogue();

    // Fills the buffer from the catalogue; false when the catalogue is empty.
    bool read(UnboundGrid& grid, RowBuffer& RowBuf, const QVariant& StartLocation, bool ReadPriorRows);

private:
    qint32 m_lngSavoReadPos = 0;
    qint32 m_lngSavoLastPos = 0;
};
