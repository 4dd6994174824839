#pragma once

#include <QWidget>

#include <array>

class DataCombo;
class DetailCombos;
class QLabel;
class QPushButton;
class TabControl;
class TextBox;

// The page "Einstellungen": the settings boxes txtTabSettings 0 to 6, the
// default combos cboMldgDetail 12 to 18, the mapping-table tab control
// SSTab2(2) and the command buttons cmdButtonsTabSttings 0 to 4. It keeps the
// flag of unsaved changes to the settings and the mapping table, and the
// typing rules of the boxes.
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int BoxCount = 7;
    static constexpr int ButtonCount = 5;
    static constexpr int FirstCombo = 12;
    static constexpr int LastCombo = 18;

    explicit SettingsPage(const DetailCombos& combos, QWidget* parent = nullptr);

    TextBox* txtTabSettings(int Index) const;
    // One of the page's combos, 12 to 18.
    DataCombo* cboMldgDetail(int Index) const;
    QPushButton* cmdButtonsTabSttings(int Index) const;
    TabControl* SSTab2() const { return m_SSTab2; }
    // The page of SSTab2(2) that holds the mapping grid.
    QWidget* mappingTablePage() const { return m_mappingTablePage; }
    // Puts the grid on that page, between the page's boxes and its bottom buttons in the tab order.
    void addMappingGrid(QWidget* grid);

    bool blnSettingsChanged() const { return m_blnSettingsChanged; }
    void setBlnSettingsChanged(bool changed) { m_blnSettingsChanged = changed; }

    void txtTabSettings_Change(int Index);
    void txtTabSettings_KeyDown(int Index, int KeyCode, int Shift);
    void txtTabSettings_KeyPress(int Index, int& KeyAscii);
    // A user's choice in one of the default combos 12 to 18 is a change of the settings.
    void defaultCombo_Click();

signals:
    void cmdButtonsTabSttings_Click(int Index);

private:
    void createControls();
    void layOut();
    void setTabOrder();
    QLabel* caption(const QString& text);

    const DetailCombos& m_combos;
    std::array<TextBox*, BoxCount> m_boxes{};
    std::array<QPushButton*, ButtonCount> m_buttons{};
    TabControl* m_SSTab2 = nullptr;
    QWidget* m_mappingTablePage = nullptr;
    int m_captionCount = 0;
    bool m_blnSettingsChanged = false;
    // The next key typed into a box is a paste that the paste test approved.
    bool m_blnPasteOk = false;
};
