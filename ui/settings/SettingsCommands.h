#pragma once

#include <QStringList>

#include <functional>

class SettingsPage;
class SettingsText;

// The commands of the settings page's buttons cmdButtonsTabSttings.
class SettingsCommands {
public:
    enum class SaveOutcome {
        Saved,
        NotSaved, // the user chose not to store incomplete settings
        Failed,   // an error was reported; nothing was stored
        // Another workstation saved settings since the page read them: nothing
        // was stored, the user was told and the page shows the stored settings.
        ChangedElsewhere,
    };

    SettingsCommands(SettingsPage& page, SettingsText& text);

    void cmdButtonsTabSttings_Click(int Index);
    // "Einst. speichern": the settings text and the mapping table, each as its company setting.
    SaveOutcome saveSettings();

    // Set by the file and web-page commands: buttons 1 to 4.
    std::function<void(int)> buttonCommand;

private:
    void tellChangedElsewhere(const QStringList& changedOnBoth);

    SettingsPage& m_page;
    SettingsText& m_text;
};
