#pragma once

#include "CodeTables.h"
#include "DetailCombos.h"
#include "MappingCodeLists.h"
#include "MappingGrid.h"
#include "SettingsCommands.h"
#include "SettingsFileCommands.h"
#include "SettingsText.h"

#include <QDialog>

#include <array>
#include <memory>

class CatalogueTab;
class DeclarationCommands;
class DeclarationGrids;
class DetailPanels;
class LineEditing;
class SettingsPage;
class TabControl;
class UnsavedLineProtocol;
class cIntraStat;

// The component's main window "Intrastat", shown modally over the host's
// window. It lays out its four tabs, wires the areas (code tables, settings
// page, mapping code lists) and owns the engine instance for its lifetime:
// created while the window loads, ended when it unloads.
class Intrastat_Main : public QDialog {
    Q_OBJECT
public:
    static constexpr int SubTabCount = 3;

    explicit Intrastat_Main(QWidget* owner = nullptr);
    ~Intrastat_Main() override;

    // Runs once from the constructor, before the window is first shown.
    void Form_Load();
    void Form_Activate();
    // Cancel set keeps the window open.
    void Form_Unload(bool& Cancel);

    TabControl* SSTab1() const { return m_SSTab1; }
    // 0 the open, 1 the submitted declarations, 2 the mapping table on the settings page.
    TabControl* SSTab2(int Index) const;
    const DetailCombos& cboMldgDetail() const { return m_cboMldgDetail; }
    CodeTables& codeTables() { return m_codeTables; }
    MappingCodeLists& mappingCodeLists() { return m_mappingCodeLists; }
    SettingsPage* settingsPage() const { return m_settingsPage; }
    SettingsText& settingsText() { return m_settingsText; }
    SettingsCommands& settingsCommands() { return m_settingsCommands; }
    // The declarations workspace: grids and export selector, detail panels,
    // editing of the open lines and the question about an unsaved line.
    DeclarationGrids& declarationGrids() const { return *m_declarationGrids; }
    DetailPanels& detailPanels() const { return *m_detailPanels; }
    LineEditing& lineEditing() const { return *m_lineEditing; }
    UnsavedLineProtocol& unsavedLineProtocol() const { return *m_unsavedLineProtocol; }
    DeclarationCommands& declarationCommands() const { return *m_declarationCommands; }
    MappingGrid& mappingGrid() { return m_mappingGrid; }
    SettingsFileCommands& settingsFileCommands() { return m_settingsFileCommands; }
    CatalogueTab* catalogueTab() const { return m_catalogueTab; }

    // Every way of closing (close box, code) goes through Form_Unload.
    void done(int result) override;

protected:
    bool event(QEvent* event) override;

private:
    void createTabs();
    void fitToScreen();
    TabControl* createDeclarationTabs(int index);
    void createWorkspace();
    void setDeclarationTabOrder();
    void startEngine();
    // Drops the engine instance when it is still the one this window created.
    void releaseEngine();

    TabControl* m_SSTab1 = nullptr;
    std::array<TabControl*, SubTabCount> m_SSTab2{};
    DetailCombos m_cboMldgDetail;
    SettingsPage* m_settingsPage = nullptr;
    CatalogueTab* m_catalogueTab = nullptr;
    CodeTables m_codeTables;
    MappingCodeLists m_mappingCodeLists;
    SettingsText m_settingsText;
    SettingsCommands m_settingsCommands;
    MappingGrid m_mappingGrid;
    SettingsFileCommands m_settingsFileCommands;
    std::unique_ptr<DeclarationGrids> m_declarationGrids;
    std::unique_ptr<DetailPanels> m_detailPanels;
    std::unique_ptr<LineEditing> m_lineEditing;
    std::unique_ptr<UnsavedLineProtocol> m_unsavedLineProtocol;
    std::unique_ptr<DeclarationCommands> m_declarationCommands;
    std::weak_ptr<cIntraStat> m_engine;
    bool m_unloaded = false;
};
