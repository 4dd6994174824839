#pragma once

#include "TestFileBuilder.h"

#include <QString>

class MappingCodeLists;
class MappingGrid;
class SettingsCommands;
class SettingsPage;
struct FileDialogRequest;

// The settings page's buttons 1 to 4: the two test declaration files, the
// mapping table's export to and import from a text file, and the statistics
// office's web page.
class SettingsFileCommands {
public:
    SettingsFileCommands(SettingsPage& page, MappingCodeLists& codeLists, MappingGrid& grid,
                         SettingsCommands& commands);

    void cmdButtonsTabSttings_Click(int Index);

    // "Testdatei erstellen": the dispatches file, then the arrivals file.
    void createTestFiles();
    // "Tabelle exportieren" and "Tabelle importieren".
    void exportMappingTable();
    void importMappingTable();
    // "...": the address of box 3 in the user's browser.
    void openWebPage();

    // Appends the row of an accepted data line of the mapping-table file.
    bool ReadLine(const QString& LineText);

    // Where the test files draw their random values; the process's generator when unset.
    TestFileBuilder::RandomSource testFileRandom;

private:
    // The chosen file, or the empty text when the dialog was cancelled.
    static QString chooseFile(FileDialogRequest request, const QString& folderValue);
    static void rememberFolder(const QString& folderValue, const QString& fileName);
    // The table's replacement or extension asked for by the user; false for Cancel.
    static bool keepOrEmptyTable();

    SettingsPage& m_page;
    MappingCodeLists& m_codeLists;
    MappingGrid& m_grid;
};
