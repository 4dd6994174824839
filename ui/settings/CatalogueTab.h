#pragma once

#include "CatalogueRows.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class RowBuffer;
class SettingsPage;
class UnboundGrid;

// The main window's tab "&Warennummern (Sova)": the catalogue grid GridSavo,
// the number and description of its current row, and the import of a
// commodity-number list file.
class CatalogueTab : public QWidget {
    Q_OBJECT
public:
    // The settings page presets the import range.
    explicit CatalogueTab(const SettingsPage& settings, QWidget* parent = nullptr);

    UnboundGrid* GridSavo() const { return m_GridSavo; }
    QLineEdit* txtNr() const { return m_txtNr; }
    QPlainTextEdit* txtGoodsDescr() const { return m_txtGoodsDescr; }
    QPushButton* cmdImportSavo() const { return m_cmdImportSavo; }

    void GridSavo_UnboundReadData(RowBuffer& RowBuf, const QVariant& StartLocation, bool ReadPriorRows);
    void GridSavo_RowColChange(const QVariant& LastRow, qint16 LastCol);
    void GridSavo_GotFocus();
    void cmdImportSavo_Click();

    // Reads every row again and shows the current one in the boxes (start-up, after an import).
    void rereadGrid();

private:
    void createControls();
    void layOut();
    void showCurrentRow();

    const SettingsPage& m_settings;
    CatalogueRows m_rows;
    UnboundGrid* m_GridSavo = nullptr;
    QLabel* m_Label3 = nullptr;
    QLineEdit* m_txtNr = nullptr;
    QLabel* m_Label1 = nullptr;
    QPlainTextEdit* m_txtGoodsDescr = nullptr;
    QPushButton* m_cmdImportSavo = nullptr;
};
