#pragma once

#include <QObject>
#include <QtGlobal>

#include <array>

class DeclarationGrids;
class DetailPanels;
class LineEditing;
class TabControl;

// The question about an edited, unsaved open line whenever the user is about
// to leave it: moving in a declaration grid, switching the main tab or the
// sub-tabs, "Ermitteln ..." and closing the window. Yes saves the shown
// panel (the caller stays when the save is refused), No drops the edits (and
// offers to delete a line that was never saved), Cancel stays.
class UnsavedLineProtocol {
public:
    UnsavedLineProtocol(LineEditing& editing, DetailPanels& panels, const DeclarationGrids& grids,
                        TabControl* SSTab1, const std::array<TabControl*, 3>& SSTab2);

    // For a command that leaves the shown line ("Ermitteln ..."): true when it
    // may go on. No on a new line offers to delete it.
    bool mayLeave();
    // For closing the window: true when it may close. No drops the edits,
    // a new line included.
    bool mayClose();

    void GridMldg_BeforeRowColChange(qint16 Index, bool& Cancel);
    void SSTab1_Click(qint16 PreviousTab);
    void SSTab2_Click(qint16 Index, qint16 PreviousTab);

private:
    enum class OnNo { DeleteNewLine, KeepNewLine, Nothing };

    // Asks while the line is changed; true when the caller may go on.
    bool ask(qint16 saveIndex, OnNo onNo);
    qint16 shownTab() const;
    void focusCatalogueGrid();

    LineEditing& m_editing;
    DetailPanels& m_panels;
    TabControl* m_SSTab1;
    std::array<TabControl*, 3> m_SSTab2;
    // Context of the control connections: they end with this object.
    QObject m_receiver;
};
