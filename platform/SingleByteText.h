#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252, the single-byte code page of the list, mapping and
// declaration files. Characters outside it are written as "?".
namespace SingleByteText {
QString decode(const QByteArray& bytes);
QByteArray encode(const QString& text);
}
