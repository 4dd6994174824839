#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Windows-1252, the single-byte code page of the list, mapping and
// declaration files. Characters outside it are written as "?".
namespace SingleByteText {
QString decode(const QByteArray& bytes);
QByteArray encode(const QString& text);
// True when every character is one the code page holds and none is a control
// character (C0, DEL, C1): the text is written as it stands, byte for byte.
bool isPrintable(QStringView text);
}
