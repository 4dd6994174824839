#pragma once

#include <QString>

// Whole numbers typed by the user or read from a text file: the user's own
// notation ("1.400" is fourteen hundred in German) or plain decimal text.
namespace NumberText {
// An empty text or blanks are no number, nor are "inf" and "nan".
bool isNumber(const QString& text);
// Rounded half to even; "type mismatch" for a text that is no number,
// "overflow" outside the 32-bit range.
qint32 toLong(const QString& text);
}
