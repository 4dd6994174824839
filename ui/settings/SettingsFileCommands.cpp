/*
 * Carries out buttons 1 to 4 of the settings page: writing two test files, exporting and importing
 * the mapping table, and opening a web page. The constructor hooks the dispatcher into
 * SettingsCommands, so a click arrives there with its button index and is passed to one method.
 * Export and import share chooseFile and rememberFolder, which keep one folder per direction in
 * the registry. Both work on the global mapping table and first make the grid hand over its
 * pending edits. Each command runs inside its own error trap, where a return in the lambda ends
 * the command early.
 */
#include "SettingsFileCommands.h"

#include "DataCombo.h"
#include "ErrorTrap.h"
#include "Global.h"
#include "IFileDialog.h"
#include "IMessageBox.h"
#include "IRegistry.h"
#include "IShell.h"
#include "MappingCodeLists.h"
#include "MappingGrid.h"
#include "MappingTableFile.h"
#include "Required.h"
#include "SettingsCommands.h"
#include "SettingsPage.h"
#include "SingleByteFile.h"
#include "TextBox.h"
#include "ToolsLibrary.h"
#include "cIntraStat.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {
const QString kModule = QStringLiteral("Intrastat_Main");
const QString kProcedure = QStringLiteral("cmdButtonsTabSttings_Click");
const QString kLineBreak = QStringLiteral("\r\n");
// The name is proposed in the dialogs of both export and import, so an exported table is found
// again by default.
const QString kTableFileName = QStringLiteral("SetTable.txt");

// Flags of the file dialog: ask before overwriting, the folder must exist, the file must exist.
constexpr int kOverwritePrompt = 2;
// The flags are single bits, so adding different ones combines them: 2 + 2048 gives 2050 with both
// set. Adding the same flag twice would produce another bit.
constexpr int kPathMustExist = 2048;
constexpr int kFileMustExist = 4096;

// A test file holds its text and one final line break.
bool saveTestFile(const QString& fileName, const QString& title, const QString& text)
{
    // Returns false only when the dialog is cancelled, which lets the caller stop before asking
    // for the next file.
    FileDialogRequest request;
    request.save = true;
    request.fileName = fileName;
    request.title = title;
    request.defaultExtension = QStringLiteral("ASC");
    request.flags = kOverwritePrompt + kPathMustExist;
    const FileDialogAnswer answer = Required::object(Global::ui.fileDialog).show(request);
    if (answer.cancelled)
        return false;
    SingleByteFile::write(answer.fileName, text + kLineBreak);
    return true;
}
}

// The commands object is used only here and is not kept. The stored function captures this, so
// this object must exist for as long as buttonCommand can be called.
SettingsFileCommands::SettingsFileCommands(SettingsPage& page, MappingCodeLists& codeLists, MappingGrid& grid,
                                           SettingsCommands& commands)
    : m_page(page), m_codeLists(codeLists), m_grid(grid)
{
    commands.buttonCommand = [this](int index) { cmdButtonsTabSttings_Click(index); };
}

// Index 0, the save button, is not handled here and falls into the default branch, as does any
// other unknown index.
void SettingsFileCommands::cmdButtonsTabSttings_Click(int Index)
{
    switch (Index) {
    case 1:
        createTestFiles();
        break;
    case 2:
        exportMappingTable();
        break;
    case 3:
        importMappingTable();
        break;
    case 4:
        openWebPage();
        break;
    default:
        break;
    }
}

// The values come from the controls as they stand, so edits that are not yet saved already affect
// the test files. Both texts are built before the first dialog opens; if building them reports
// false, no dialog appears.
void SettingsFileCommands::createTestFiles()
{
    ErrorTrap trap(kModule, kProcedure);
    trap.run([&] {
        QString arrivals;
        QString dispatches;
        if (!Required::object(Global::gIntraStat)
                 .CreateTestFiles(arrivals, dispatches, m_page.txtTabSettings(0)->text(),
                                  m_page.txtTabSettings(1)->text(), m_page.cboMldgDetail(12)->Value(),
                                  testFileRandom))
            return;
        // Cancelling this first dialog also skips the second one. Cancelling the second leaves the
        // first file written.
        if (!saveTestFile(QStringLiteral("TESTVER.ASC"), QStringLiteral("Testdatei Versand speichern unter:"),
                          dispatches))
            return;
        saveTestFile(QStringLiteral("TESTEIN.ASC"), QStringLiteral("Testdatei Einfuhr speichern unter:"), arrivals);
    });
}

// The request is taken by value, so the folder and names filled in here do not reach the caller's
// copy. Title and flags must be set beforehand; the file name and extension are set here for both
// directions.
QString SettingsFileCommands::chooseFile(FileDialogRequest request, const QString& folderValue)
{
    QString folder;
    Required::object(Global::objTools).RegReadString(RegistryHive::CurrentUser, Global::RegistryKey, folderValue, folder, 1);
    // A remembered folder may have been deleted or its drive removed since the last use. It is
    // then left out and the dialog chooses where to start.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        request.initialFolder = folder;
    request.fileName = kTableFileName;
    request.defaultExtension = QStringLiteral("txt");
    const FileDialogAnswer answer = Required::object(Global::ui.fileDialog).show(request);
    return answer.cancelled ? QString() : answer.fileName;
}

void SettingsFileCommands::rememberFolder(const QString& folderValue, const QString& fileName)
{
    // Only the directory part is kept, in the platform's notation: on Windows,
    // C:/Daten/SetTable.txt is stored as C:\Daten.
    const QString folder = QDir::toNativeSeparators(QFileInfo(fileName).path());
    Required::object(Global::objTools).RegWriteString(RegistryHive::CurrentUser, Global::RegistryKey, folderValue, folder, 1);
}

void SettingsFileCommands::exportMappingTable()
{
    ErrorTrap trap(kModule, kProcedure);
    trap.run([&] {
        // A row still being edited belongs in the file.
        m_grid.takeOverEdits();
        FileDialogRequest request;
        request.save = true;
        request.title = QStringLiteral("Datei für den Export der Zuordnungstabelle auswählen:");
        request.flags = kOverwritePrompt + kPathMustExist;
        const QString fileName = chooseFile(request, QStringLiteral("PathExport"));
        if (fileName.isEmpty())
            return;
        // The table holds numeric codes, while the file gets their texts. The import uses the
        // opposite translations, so the two pairs have to stay in step.
        const auto vehTypeText = [this](qint32 code) { return m_codeLists.TranslateVehType(code); };
        const auto fuelText = [this](qint32 code) { return m_codeLists.TranslateFuelType(code); };
        const MappingTableFile file(Required::object(Global::objTools));
        const QString text = file.compose(Global::gMappingTable, vehTypeText, fuelText);
        SingleByteFile::write(fileName, text);
        // The folder is stored after the write, so a cancelled dialog leaves the earlier one in
        // place.
        rememberFolder(QStringLiteral("PathExport"), fileName);
    });
}

// With no rows there is nothing to lose, so the user is not asked. Yes empties the table, No
// leaves it for the new rows to be appended, and Cancel returns false with nothing changed.
bool SettingsFileCommands::keepOrEmptyTable()
{
    if (MappingGrid::tableRows() == 0)
        return true;
    const int answer = Required::object(Global::ui.messageBox)
                           .show(QStringLiteral("Sollen die vorhandenen Zeilen der Zuordnungstabelle gelöscht werden? "
                                                "Achtung: Wenn Sie <Nein> wählen, so werden die Daten an die Tabelle "
                                                "angehängt (keine Prüfung auf Vorhandensein von Daten)!"),
                                 MsgBox::YesNoCancel + MsgBox::Question + MsgBox::DefaultButton1,
                                 QStringLiteral("Importieren einer Textdatei"));
    if (answer == MsgBox::Cancel)
        return false;
    // An empty table still has one element: row 0 is no data row, and CheckSettings likewise
    // treats a size of 1 as empty.
    if (answer == MsgBox::Yes)
        Global::gMappingTable = QVector<tMappingRow>(1);
    return true;
}

// The file is read and tested for content before the question about existing rows, so an empty
// file or a Cancel leaves the rows as they are. From the Yes answer on, the old rows are gone even
// if no line is accepted.
void SettingsFileCommands::importMappingTable()
{
    ErrorTrap trap(kModule, kProcedure);
    trap.run([&] {
        // A row still being edited is taken over before the table changes under it.
        m_grid.takeOverEdits();
        FileDialogRequest request;
        request.title = QStringLiteral("Datei für den Import der Zuordnungstabelle auswählen:");
        request.flags = kFileMustExist;
        const QString fileName = chooseFile(request, QStringLiteral("PathImport"));
        if (fileName.isEmpty())
            return;
        const QString text = SingleByteFile::read(fileName);
        // The folder is remembered before the content is checked, so after an empty file the next
        // dialog starts in the same place.
        rememberFolder(QStringLiteral("PathImport"), fileName);
        if (text.isEmpty()) {
            Required::object(Global::ui.messageBox)
                .show(QStringLiteral("Die Datei enthält keine Daten!"), MsgBox::OKOnly + MsgBox::Exclamation,
                      QStringLiteral("Nicht möglich!"));
            return;
        }
        if (!keepOrEmptyTable())
            return;
        const QStringList lines = MappingTableFile::linesOf(text);
        int contained = 0;
        int imported = 0;
        // The first line is the header.
        for (qsizetype i = 1; i < lines.size(); ++i) {
            // Every line after the header counts as contained, whether accepted or not. With a
            // header and three further lines of which one is refused, the message reports 2 of 3.
            ++contained;
            if (ReadLine(lines[i]))
                ++imported;
        }
        Required::object(Global::ui.messageBox)
            .show(QStringLiteral("Es wurden %1 von %2 enthaltenen Zeilen importiert werden.").arg(imported).arg(contained),
                  MsgBox::OKOnly + MsgBox::Information, QStringLiteral("Information"));
        // The grid is told once, after all lines, because ReadLine changes the global table
        // directly.
        m_grid.tableReplaced();
        // The flag is set even when no row was imported, since the old rows may have been deleted.
        // It is set here because the page's own handlers watch just its boxes and combos.
        m_page.setBlnSettingsChanged(true);
    });
}

// The result turns true only after the row has been appended. A full table or a line that
// parseLine refuses gives false, and the import goes on with the next line.
bool SettingsFileCommands::ReadLine(const QString& LineText)
{
    bool result = false;
    ErrorTrap trap(kModule, QStringLiteral("ReadLine"));
    trap.run([&] {
        // The limit is tested for each line, so a long file fills the table up to MaxRows and its
        // remaining lines count as not imported.
        if (MappingGrid::tableRows() >= MappingGrid::MaxRows)
            return;
        const auto vehTypeCode = [this](const QString& text) { return m_codeLists.TranslateVehTypeToCode(text); };
        const auto fuelCode = [this](const QString& text) { return m_codeLists.TranslateFuelTypeToCode(text); };
        const MappingTableFile file(Required::object(Global::objTools));
        const std::optional<tMappingRow> row = file.parseLine(LineText, vehTypeCode, fuelCode);
        if (!row)
            return;
        MappingGrid::appendRow(*row);
        result = true;
    });
    return result;
}

void SettingsFileCommands::openWebPage()
{
    ErrorTrap trap(kModule, kProcedure);
    trap.run([&] {
        const QString address = m_page.txtTabSettings(3)->text();
        if (Required::object(Global::objTools).TextOf(address).isEmpty()) {
            Required::object(Global::ui.messageBox)
                .show(QStringLiteral("Sie haben keine Internetsite angegeben."), MsgBox::OKOnly + MsgBox::Exclamation,
                      QStringLiteral("Nicht möglich!"));
            return;
        }
        // The address is a company-wide setting: nothing but a web page is handed to the desktop.
        const QString trimmed = address.trimmed();
        QString fault;
        if (!trimmed.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
            && !trimmed.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
            fault = QStringLiteral("Die Internetsite muss mit http:// oder https:// beginnen.");
        else if (const QUrl url(trimmed); !url.isValid() || url.host().isEmpty())
            fault = QStringLiteral("Die angegebene Internetsite ist keine gültige Adresse.");
        if (!fault.isEmpty()) {
            Required::object(Global::ui.messageBox)
                .show(fault, MsgBox::OKOnly + MsgBox::Exclamation, QStringLiteral("Nicht möglich!"));
            return;
        }
        Required::object(Global::ui.shell).open(QStringLiteral("Open"), address);
    });
}
