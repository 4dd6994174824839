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
class SettingsPage;
class TabControl;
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
    MappingGrid& mappingGrid() { return m_mappingGrid; }
    SettingsFileCommands& settingsFileCommands() { return m_settingsFileCommands; }
    CatalogueTab* catalogueTab() const { return m_catalogueTab; }

    // Every way of closing (close box, Escape, code) goes through Form_Unload.
    void done(int result) override;

protected:
    bool event(QEvent* event) override;

private:
    void createTabs();
    TabControl* createDeclarationTabs(int index);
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
    std::weak_ptr<cIntraStat> m_engine;
    bool m_unloaded = false;
};
