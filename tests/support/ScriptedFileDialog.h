#pragma once

#include "IFileDialog.h"

#include <QList>

// Answers file dialogs from a script (cancelled when none is left) and records each request.
class ScriptedFileDialog : public IFileDialog {
public:
    FileDialogAnswer show(const FileDialogRequest& request) override
    {
        requests.append(request);
        return m_answers.isEmpty() ? FileDialogAnswer{} : m_answers.takeFirst();
    }
    void chooseNext(const QString& fileName) { m_answers.append(FileDialogAnswer{false, fileName}); }
    void cancelNext() { m_answers.append(FileDialogAnswer{}); }

    QList<FileDialogRequest> requests;

private:
    QList<FileDialogAnswer> m_answers;
};
