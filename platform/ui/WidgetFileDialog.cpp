/*
 * Runs a modal Qt file dialog over the active window and turns its result into an answer, with the
 * path in the platform's own separators.
 */
#include "WidgetFileDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

FileDialogAnswer WidgetFileDialog::show(const FileDialogRequest& request)
{
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.initialFolder, request.filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving must accept a name that does not exist yet, while opening requires an existing file.
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.defaultExtension.isEmpty())
        dialog.setDefaultSuffix(request.defaultExtension);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // Stays at its defaults unless a file is accepted.
    FileDialogAnswer answer;
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        answer.cancelled = false;
        answer.fileName = QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
    }
    return answer;
}
