#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <array>

class DataCombo;
class DetailPanels;
class QLabel;
class QWidget;
class RowBuffer;
class UnboundGrid;
class colMldg;

// The four declaration grids GridMldg: 0 open sales, 1 open purchases, 2 and
// 3 the sales and purchases of the export chosen in the export selector
// cboSelectExported. The grids keep no lines: every read takes the rows by
// position straight from the engine's collections.
class DeclarationGrids {
public:
    static constexpr int Count = 4;
    // Columns, the same in every grid.
    static constexpr int ColDate = 0;
    static constexpr int ColClient = 1;
    static constexpr int ColArticle = 2;
    static constexpr int ColPrice = 3;
    static constexpr int ColSovaNr = 4;
    static constexpr int ColState = 5;
    static constexpr int ColRecordID = 6;

    explicit DeclarationGrids(QWidget* window);

    // SubscriptOutOfRange for an index outside 0 to 3.
    UnboundGrid* GridMldg(int Index) const;
    DataCombo* cboSelectExported() const { return m_cboSelectExported; }
    // The label "Spezielle Meldung anzeigen:" and the selector in one row.
    QWidget* selectorRow() const { return m_selectorRow; }
    // The engine's collection behind a grid; "object not set" without an engine.
    static colMldg& lines(int Index);
    // The record id text of the grid's current row: the key of the shown line.
    QString currentKey(int Index) const;

    // The panels refreshed after a reload.
    void setDetailPanels(DetailPanels* panels) { m_panels = panels; }

    // Start-up: the standard look, the price column's format and caption from
    // the host's formats, and the selector's standard look.
    void applyHostFormats();

    void GridMldg_UnboundReadData(qint16 Index, RowBuffer& RowBuf, const QVariant& StartLocation,
                                  bool ReadPriorRows);
    void GridMldg_RowLoaded(qint16 Index, const QVariant& Bookmark);
    static qint32 ReturnPositiveValue(qint32 First, qint32 Second);
    // Refills the selector with the export history and re-reads grids 2 and 3.
    void LoadMeldungen();
    // Shows what the four collections hold and selects the newest export.
    void RefreshMeldungen();
    // Loads the export chosen in the selector into the submitted collections and shows it.
    void LoadMeldung();
    void cboSelectExported_Click();
    // The export whose lines the submitted grids show, 0 for none: the one
    // the export commands act on, whatever the selector holds meanwhile.
    qint32 shownExport() const { return m_shownExport; }

private:
    UnboundGrid* createGrid(int index, QWidget* window);
    void refreshPanel(int index);

    QWidget* m_window;
    std::array<UnboundGrid*, Count> m_grids{};
    DataCombo* m_cboSelectExported = nullptr;
    QLabel* m_selectorLabel = nullptr;
    QWidget* m_selectorRow = nullptr;
    DetailPanels* m_panels = nullptr;
    qint32 m_shownExport = 0;
    // Context of the control connections: they end with this object.
    QObject m_receiver;
};
