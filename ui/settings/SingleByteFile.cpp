/*
 * Moves whole text files between disk and QString through SingleByteText, and reports failures as
 * a ComponentError with the path and Qt's message.
 */
#include "SingleByteFile.h"

#include "ComponentError.h"
#include "SingleByteText.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace SingleByteFile {

QString read(const QString& path)
{
    QFile file(path);
    // A folder or a file that cannot be read is there, but cannot be had.
    if (!file.open(QIODevice::ReadOnly))
        throw ComponentError::of(QFileInfo::exists(path) ? ErrorNumber::PathFileAccess : ErrorNumber::FileNotFound,
                                 path + QStringLiteral(": ") + file.errorString());
    const QByteArray bytes = file.readAll();
    // readAll has no failure result of its own, so only this check tells a broken read from a
    // short or empty file.
    if (file.error() != QFileDevice::NoError)
        throw ComponentError::of(ErrorNumber::PathFileAccess, path + QStringLiteral(": ") + file.errorString());
    return SingleByteText::decode(bytes);
}

void write(const QString& path, const QString& text)
{
    QSaveFile file(path);
    const QByteArray bytes = SingleByteText::encode(text);
    // Evaluated left to right: after a short write commit() is not reached, and the existing file
    // stays.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw ComponentError::of(ErrorNumber::PathFileAccess, path + QStringLiteral(": ") + file.errorString());
}

}
