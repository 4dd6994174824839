/*
 * Writes the arrivals text and then the dispatches text to files the user picks, and remembers the
 * folder used. An empty name returned by saveAs means the dialog was cancelled and ends the run at
 * once. The folder is stored only after every non-empty text has been written.
 */
#include "DeclarationFiles.h"

#include "Global.h"
#include "IFileDialog.h"
#include "IRegistry.h"
#include "Required.h"
#include "SingleByteFile.h"
#include "ToolsLibrary.h"

#include <QDir>
#include <QFileInfo>

namespace DeclarationFiles {

namespace {
const QString kPathValue = QStringLiteral("PathMldg");
// Ask before overwriting an existing file; the folder must exist.
constexpr int kSaveFlags = 2050;

QString rememberedFolder()
{
    QString folder;
    Required::object(Global::objTools).RegReadString(RegistryHive::CurrentUser, Global::RegistryKey, kPathValue, folder, 1);
    // A folder that has gone since is simply not offered.
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QString();
}

// The chosen file's name; empty when the user cancelled.
QString saveAs(const QString& text, const QString& materialNumber, const QString& title, const QString& folder)
{
    FileDialogRequest request;
    request.save = true;
    request.title = title;
    request.fileName = materialNumber + QStringLiteral(".ASC");
    request.defaultExtension = QStringLiteral("ASC");
    request.initialFolder = folder;
    request.flags = kSaveFlags;
    const FileDialogAnswer answer = Required::object(Global::ui.fileDialog).show(request);
    if (answer.cancelled)
        return {};
    SingleByteFile::write(answer.fileName, text + QStringLiteral("\r\n"));
    return answer.fileName;
}
}

void save(const Texts& texts, const MaterialNumbers& names)
{
    // Read once for both dialogs, so the second one is offered the remembered folder too, even if
    // the first file has just been saved elsewhere.
    const QString folder = rememberedFolder();
    QString lastFile;
    if (!texts.arrivals.isEmpty()) {
        lastFile = saveAs(texts.arrivals, names.arrivals, QStringLiteral("Meldung (Einfuhr) speichern unter:"), folder);
        if (lastFile.isEmpty())
            return;
    }
    if (!texts.dispatches.isEmpty()) {
        lastFile =
            saveAs(texts.dispatches, names.dispatches, QStringLiteral("Meldung (Ausfuhr) speichern unter:"), folder);
        if (lastFile.isEmpty())
            return;
    }
    // Still empty only when both texts were empty; no dialog was shown then and the remembered
    // folder stays.
    if (lastFile.isEmpty())
        return;
    // With two files the folder of the dispatches file is kept, since it was written last.
    Required::object(Global::objTools)
        .RegWriteString(RegistryHive::CurrentUser, Global::RegistryKey, kPathValue,
                        QDir::toNativeSeparators(QFileInfo(lastFile).absolutePath()), 1);
}

}
