#pragma once

#include "CatalogueRows.h"

#include <QDialog>

class QAction;
class QToolBar;
class RowBuffer;
class UnboundGrid;

// The picker "Auswahl einer Warennummer": the user takes a commodity number
// from the catalogue. A taken row comes back as gDlgResult 1 with gDlgValue1
// (number) and gDlgValue2 (description); any other close leaves gDlgResult 0
// and the two values untouched. Window placement and column widths are kept
// in the host's settings store, in twips. Create one for each pick and show it with exec().
class SovaSelection : public QDialog {
    Q_OBJECT
public:
    explicit SovaSelection(QWidget* owner = nullptr);

    QToolBar* Toolbar1() const { return m_Toolbar1; }
    // The toolbar button with the key "OK" or "CANCEL"; nullptr for another key.
    QAction* Toolbar1Button(const QString& Key) const;
    UnboundGrid* GridSavo() const { return m_GridSavo; }

    void Form_Load();
    void Form_Unload();
    void Form_Resize();
    void Form_Activate();
    void GridSavo_UnboundReadData(RowBuffer& RowBuf, const QVariant& StartLocation, bool ReadPriorRows);
    void GridSavo_DblClick();
    void Toolbar1_ButtonClick(QAction* Button);

    // Every way of closing saves the placement.
    void done(int result) override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createControls();
    void restorePlacement();
    int storedValue(const QString& key, int current) const;
    void storeValue(const QString& key, int value) const;
    int storedPixels(const QString& key, int current) const;
    void storePixels(const QString& key, int pixels) const;

    QToolBar* m_Toolbar1 = nullptr;
    UnboundGrid* m_GridSavo = nullptr;
    CatalogueRows m_rows;
    bool m_blnSavoRead = false;
    bool m_unloaded = false;
};
