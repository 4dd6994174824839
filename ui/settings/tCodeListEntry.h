#pragma once

#include <QString>

// One item of a host code list: its text in the user's language and its code.
struct tCodeListEntry {
    QString EntryText;
    qint32 EntryCode = 0;
};
