/*
 * Shows the goods catalogue in a grid, mirrors the current row in two read-only boxes and imports
 * the catalogue from a text file. The grid asks for its rows through UnboundReadData, which m_rows
 * answers from the catalogue; moves within the grid and focus changes lead to showCurrentRow. The
 * import passes its number range to a dialog and back through Global values, then rereads the
 * grid. The event handlers run their work inside an ErrorTrap that is given the handler's name.
 */
#include "CatalogueTab.h"

#include "ActiveControl.h"
#include "ErrorTrap.h"
#include "Global.h"
#include "Intrastat_SelectSovaRange.h"
#include "Required.h"
#include "RowBuffer.h"
#include "ScreenUnits.h"
#include "SettingsPage.h"
#include "TextBox.h"
#include "ToolsLibrary.h"
#include "UnboundGrid.h"
#include "colSovaNos.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kModule = QStringLiteral("Intrastat_Main");
// The window's own calls pass a previous row that is never a row number.
constexpr int kNoPreviousRow = -10;
// Positions of the range's two boxes on the settings page; they must follow that page's numbering.
constexpr int kRangeStartBox = 4;
constexpr int kRangeEndBox = 5;
}

// The controls must exist before layOut places them. They are children of this tab, which deletes
// them.
CatalogueTab::CatalogueTab(const SettingsPage& settings, QWidget* parent) : QWidget(parent), m_settings(settings)
{
    createControls();
    layOut();
}

void CatalogueTab::createControls()
{
    m_GridSavo = new UnboundGrid(this);
    ActiveControl::setName(m_GridSavo, QStringLiteral("GridSavo"));
    // The widths are 32 mm and 156.1 mm, converted for the screen the grid is on.
    CatalogueRows::addColumns(*m_GridSavo, ScreenUnits::fromHundredthsOfMillimetre(*m_GridSavo, 3200),
                              ScreenUnits::fromHundredthsOfMillimetre(*m_GridSavo, 15610));
    // The description takes the width the number leaves.
    m_GridSavo->horizontalHeader()->setStretchLastSection(true);
    connect(m_GridSavo, &UnboundGrid::UnboundReadData, this, &CatalogueTab::GridSavo_UnboundReadData);
    // The signal passes the column as int, while the handler takes a qint16.
    connect(m_GridSavo, &UnboundGrid::RowColChange, this,
            [this](const QVariant& lastRow, int lastCol) { GridSavo_RowColChange(lastRow, qint16(lastCol)); });
    connect(m_GridSavo, &UnboundGrid::GotFocus, this, &CatalogueTab::GridSavo_GotFocus);

    m_Label3 = new QLabel(QStringLiteral("Nummer:"), this);
    m_txtNr = new QLineEdit(this);
    m_txtNr->setReadOnly(true);
    ActiveControl::setName(m_txtNr, QStringLiteral("txtNr"));
    m_Label1 = new QLabel(QStringLiteral("Warenbezeichnung"), this);
    m_txtGoodsDescr = new QPlainTextEdit(this);
    m_txtGoodsDescr->setReadOnly(true);
    ActiveControl::setName(m_txtGoodsDescr, QStringLiteral("txtGoodsDescr"));

    m_cmdImportSavo = new QPushButton(QStringLiteral("Importieren ..."), this);
    m_cmdImportSavo->setToolTip(QStringLiteral("Importieren der Savo-Daten aus Textdatei"));
    ActiveControl::setName(m_cmdImportSavo, QStringLiteral("cmdImportSavo"));
    connect(m_cmdImportSavo, &QPushButton::clicked, this, &CatalogueTab::cmdImportSavo_Click);
}

void CatalogueTab::layOut()
{
    auto* page = new QVBoxLayout(this);
    page->addWidget(m_GridSavo, 1);
    auto* number = new QHBoxLayout;
    number->addWidget(m_Label3);
    // Room for eight digits plus 16 pixels for the frame and margins.
    m_txtNr->setFixedWidth(m_txtNr->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 16);
    number->addWidget(m_txtNr);
    number->addStretch();
    page->addLayout(number);
    page->addWidget(m_Label1);
    m_txtGoodsDescr->setFixedHeight(m_txtGoodsDescr->fontMetrics().lineSpacing() * 4 + 12);
    page->addWidget(m_txtGoodsDescr);
    auto* commands = new QHBoxLayout;
    commands->addWidget(m_cmdImportSavo);
    commands->addStretch();
    page->addLayout(commands);
}

void CatalogueTab::GridSavo_UnboundReadData(RowBuffer& RowBuf, const QVariant& StartLocation, bool ReadPriorRows)
{
    ErrorTrap trap(kModule, QStringLiteral("GridSavo_UnboundReadData"));
    // A failed read hands over no rows rather than empty ones.
    trap.onError([&] { RowBuf.setRowCount(0); });
    trap.run([&] { m_rows.read(*m_GridSavo, RowBuf, StartLocation, ReadPriorRows); });
}

// Both arguments are ignored: the current row is read from the grid itself, so callers can pass
// kNoPreviousRow.
void CatalogueTab::GridSavo_RowColChange(const QVariant& LastRow, qint16 LastCol)
{
    Q_UNUSED(LastRow);
    Q_UNUSED(LastCol);
    ErrorTrap trap(kModule, QStringLiteral("GridSavo_RowColChange"));
    trap.run([&] { showCurrentRow(); });
}

// The boxes follow whichever row is current, also after a move to another column of the same row.
void CatalogueTab::showCurrentRow()
{
    // A negative row means that there is no current one. The boxes are then cleared, so they don't
    // keep the text of a row that is gone.
    if (m_GridSavo->Row() >= 0) {
        m_txtGoodsDescr->setPlainText(m_GridSavo->ColumnText(1));
        m_txtNr->setText(m_GridSavo->ColumnText(0));
    } else {
        m_txtGoodsDescr->clear();
        m_txtNr->clear();
    }
}

void CatalogueTab::GridSavo_GotFocus()
{
    ErrorTrap trap(kModule, QStringLiteral("GridSavo_GotFocus"));
    trap.run([&] { GridSavo_RowColChange(kNoPreviousRow, 0); });
}

// The boxes are refreshed explicitly, because the row number may stay the same while its content
// has changed.
void CatalogueTab::rereadGrid()
{
    m_GridSavo->ReBind();
    GridSavo_RowColChange(kNoPreviousRow, 0);
}

void CatalogueTab::cmdImportSavo_Click()
{
    ErrorTrap trap(kModule, QStringLiteral("cmdImportSavo_Click"));
    trap.run([&] {
        const ToolsLibrary& tools = Required::object(Global::objTools);
        // These two values carry the range both ways: they preset the dialog from the settings
        // page and are read again for the import.
        Global::gDlgValue1 = tools.TextOf(m_settings.txtTabSettings(kRangeStartBox)->text());
        Global::gDlgValue2 = tools.TextOf(m_settings.txtTabSettings(kRangeEndBox)->text());
        {
            Intrastat_SelectSovaRange dialog(window());
            dialog.exec();
        }
        // Only result 1 goes on; with anything else the catalogue and the grid stay as they are.
        if (Global::gDlgResult != 1)
            return;
        // The grid is reread only when the import reports success.
        if (CatalogueRows::catalogue().ReadFromFile(Global::gDlgFileName, Global::gDlgValue1, Global::gDlgValue2))
            rereadGrid();
    });
}
