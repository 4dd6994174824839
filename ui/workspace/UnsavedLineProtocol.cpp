/*
 * Asks about an edited line before the user moves away from it, and holds the move back after a
 * Cancel or a save that did not succeed. Row changes, tab clicks and closing all end in ask, which
 * reads the changed flag from LineEditing and runs Save or Delete there through the button index.
 * A row change is stopped before it happens, while a tab click arrives afterwards and is taken
 * back by setting the previous tab.
 */
#include "UnsavedLineProtocol.h"

#include "DeclarationGrids.h"
#include "DetailPanels.h"
#include "ErrorTrap.h"
#include "Global.h"
#include "IMessageBox.h"
#include "LineEditing.h"
#include "Required.h"
#include "TabControl.h"
#include "UnboundGrid.h"

#include <QTabBar>

namespace {
const QString kModule = QStringLiteral("Intrastat_Main");
constexpr int kCatalogueTab = 2;
}

UnsavedLineProtocol::UnsavedLineProtocol(LineEditing& editing, DetailPanels& panels, const DeclarationGrids& grids,
                                         TabControl* SSTab1, const std::array<TabControl*, 3>& SSTab2)
    : m_editing(editing), m_panels(panels), m_SSTab1(SSTab1), m_SSTab2(SSTab2)
{
    for (qint16 index = 0; index < DeclarationGrids::Count; ++index) {
        UnboundGrid* grid = grids.GridMldg(index);
        QObject::connect(grid, &UnboundGrid::BeforeRowColChange, &m_receiver,
                         [this, index](bool& cancel) { GridMldg_BeforeRowColChange(index, cancel); });
    }
    // A clicked tab takes the focus, as the host's tab control does, so that no
    // panel box keeps it while the panels are refreshed and counts their values as edits.
    for (TabControl* tabs : {m_SSTab1, m_SSTab2[0], m_SSTab2[1]}) {
        for (QTabBar* bar : tabs->findChildren<QTabBar*>(Qt::FindDirectChildrenOnly))
            bar->setFocusPolicy(Qt::StrongFocus);
    }
    QObject::connect(m_SSTab1, &TabControl::Click, &m_receiver,
                     [this](int previous) { SSTab1_Click(static_cast<qint16>(previous)); });
    for (qint16 index = 0; index < static_cast<qint16>(m_SSTab2.size()); ++index) {
        QObject::connect(m_SSTab2[index], &TabControl::Click, &m_receiver,
                         [this, index](int previous) { SSTab2_Click(index, static_cast<qint16>(previous)); });
    }
}

bool UnsavedLineProtocol::mayLeave()
{
    // The shown sub-tab is the open panel's number, so panel 1 gives 3, its Save index.
    return ask(static_cast<qint16>(shownTab() * 3), OnNo::DeleteNewLine);
}

bool UnsavedLineProtocol::mayClose()
{
    return ask(static_cast<qint16>(shownTab() * 3), OnNo::Nothing);
}

// True lets the caller go on. Without a changed flag there is no question; Cancel is the default
// answer and gives false. On No the callers differ: closing leaves the line and the flags alone, a
// sub-tab change only clears the changed flag, and mayLeave also has a line deleted that was never
// saved.
bool UnsavedLineProtocol::ask(qint16 saveIndex, OnNo onNo)
{
    if (!m_editing.blnMldgChanged())
        return true;
    const int answer = Required::object(Global::ui.messageBox)
                           .show(QStringLiteral("Sie haben Änderungen am angezeigten Datensatz vorgenommen. "
                                                "Sollen diese jetzt gespeichert werden?"),
                                 MsgBox::YesNoCancel + MsgBox::Question + MsgBox::DefaultButton3,
                                 QStringLiteral("Änderungen speichern?"));
    if (answer == MsgBox::Yes) {
        m_editing.cmdMldgDetail_Click(saveIndex);
        // A refused or failed save keeps the flag: the caller stays.
        return !m_editing.blnMldgChanged();
    }
    if (answer != MsgBox::No)
        return false;
    if (onNo == OnNo::Nothing)
        return true;
    // Cleared first, because the delete below can move the grid, which comes back here through the
    // row change and must pass without a second question.
    m_editing.setBlnMldgChanged(false);
    // The delete asks its own confirmation; the caller goes on either way.
    if (onNo == OnNo::DeleteNewLine && m_editing.blnMldgNew())
        m_editing.cmdMldgDetail_Click(static_cast<qint16>(saveIndex + LineEditing::Delete));
    return true;
}

qint16 UnsavedLineProtocol::shownTab() const
{
    return static_cast<qint16>(m_SSTab2[0]->Tab());
}

void UnsavedLineProtocol::GridMldg_BeforeRowColChange(qint16 Index, bool& Cancel)
{
    Q_UNUSED(Index);
    ErrorTrap trap(kModule, QStringLiteral("GridMldg_BeforeRowColChange"));
    trap.run([&] {
        // Cancel is only ever raised here, so a true set by another receiver stays.
        if (!mayLeave())
            Cancel = true;
    });
}

void UnsavedLineProtocol::SSTab1_Click(qint16 PreviousTab)
{
    ErrorTrap trap(kModule, QStringLiteral("SSTab1_Click"));
    trap.run([&] {
        const int current = m_SSTab1->Tab();
        if (current == PreviousTab)
            return;
        // Going to tab 0 does not ask, so stepping back to it after a Cancel raises no second
        // question.
        if (current != 0 && !mayLeave()) {
            m_SSTab1->setTab(PreviousTab);
            return;
        }
        if (current == kCatalogueTab)
            focusCatalogueGrid();
    });
}

void UnsavedLineProtocol::SSTab2_Click(qint16 Index, qint16 PreviousTab)
{
    ErrorTrap trap(kModule, QStringLiteral("SSTab2_Click"));
    trap.run([&] {
        TabControl& tabs = Required::object(m_SSTab2.at(Index));
        // The new sub-tab shows already: the edited panel is the previous tab's.
        if (Index == 0 && !ask(static_cast<qint16>(PreviousTab * 3), OnNo::KeepNewLine)) {
            tabs.setTab(PreviousTab);
            return;
        }
        // Each index spans two panel numbers: sub-tab 1 of Index 1 refreshes panel 3.
        if (tabs.Tab() != PreviousTab)
            m_panels.GridMldg_RowColChange(static_cast<qint16>(Index * 2 + tabs.Tab()), -10, 0);
    });
}

void UnsavedLineProtocol::focusCatalogueGrid()
{
    // A missing page or grid leaves the focus where it is.
    QWidget* page = m_SSTab1->widget(kCatalogueTab);
    if (QWidget* grid = page ? page->findChild<QWidget*>(QStringLiteral("GridSavo")) : nullptr)
        grid->setFocus();
}
