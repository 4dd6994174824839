#pragma once

#include <QString>

// Saving the two declaration texts of an export as files: each non-empty
// text through its own save dialog, offered under its material number with
// ".ASC", written as one byte per character followed by one CR LF. The folder
// of the file saved last is remembered as "PathMldg" for the next time.
namespace DeclarationFiles {

struct Texts {
    QString arrivals;
    QString dispatches;
};

struct MaterialNumbers {
    QString arrivals;
    QString dispatches;
};

// A cancelled dialog ends the saving without a message: the other dialog is
// not shown and no folder is remembered. A file saved before stays. Other
// failures raise ComponentError.
void save(const Texts& texts, const MaterialNumbers& names);

}
