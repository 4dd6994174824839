#pragma once

#include <QString>

// One file dialog request. The answer is the chosen path, or cancelled.
struct FileDialogRequest {
    bool save = false;
    QString title;
    QString fileName;
    QString defaultExtension;
    QString filter;
    QString initialFolder;
    int flags = 0;
};

struct FileDialogAnswer {
    bool cancelled = true;
    QString fileName;
};

class IFileDialog {
public:
    virtual ~IFileDialog() = default;
    virtual FileDialogAnswer show(const FileDialogRequest& request) = 0;
};
