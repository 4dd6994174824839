#pragma once

#include <QtGlobal>

#include <array>

class DeclarationGrids;
class DetailPanels;
class QPushButton;
class QWidget;
class SettingsPage;
class SettingsText;
class TabControl;
class UnsavedLineProtocol;
namespace DeclarationFiles {
struct Texts;
}

// The commands that move a month's declaration along: on the open
// declarations cmdOpenMldg 0 "Ermitteln ..." (determine the lines of a
// period) and 1 "Meldung erstellen" (declare the open lines of a period and
// save the declaration files); on the submitted declarations cmdSavedMldg 0
// "Erneut exportieren" (save the chosen export's files again) and 1
// "Rückgängig" (undo the chosen export).
class DeclarationCommands {
public:
    static constexpr int ButtonCount = 2;

    DeclarationCommands(QWidget* window, SettingsPage& settings, SettingsText& settingsText, DeclarationGrids& grids,
                        DetailPanels& panels, UnsavedLineProtocol& protocol, TabControl* SSTab1,
                        TabControl* openTabs);

    // SubscriptOutOfRange for an index outside 0 to 1.
    QPushButton* cmdOpenMldg(int Index) const;
    QPushButton* cmdSavedMldg(int Index) const;
    // The buttons of each tab in one row, for the window to place.
    QWidget* openButtonRow() const { return m_openRow; }
    QWidget* savedButtonRow() const { return m_savedRow; }

    // Other indexes do nothing.
    void cmdOpenMldg_Click(qint16 Index);
    void cmdSavedMldg_Click(qint16 Index);

private:
    QWidget* buttonRow(std::array<QPushButton*, ButtonCount>& buttons, const QString& name,
                       const std::array<QString, ButtonCount>& captions);
    void determineLines();
    void createDeclaration();
    void exportAgain();
    void undoExport();
    // Shows the period dialog in the mode; true when the user confirmed a period.
    bool askPeriod(qint16 mode);
    // Creates (-1) or rebuilds an export and its texts; the export number, 0 or less for none.
    qint32 createTexts(qint32 exportNumber, DeclarationFiles::Texts& texts);
    void saveFiles(const DeclarationFiles::Texts& texts);
    void showExport(qint32 exportNumber);

    QWidget* m_window;
    SettingsPage& m_settings;
    SettingsText& m_settingsText;
    DeclarationGrids& m_grids;
    DetailPanels& m_panels;
    UnsavedLineProtocol& m_protocol;
    TabControl* m_SSTab1;
    TabControl* m_openTabs;
    std::array<QPushButton*, ButtonCount> m_cmdOpenMldg{};
    std::array<QPushButton*, ButtonCount> m_cmdSavedMldg{};
    QWidget* m_openRow = nullptr;
    QWidget* m_savedRow = nullptr;
};
