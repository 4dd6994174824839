#include "SingleByteFile.h"

#include "ComponentError.h"
#include "SingleByteText.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace SingleByteFile {

namespace {
[[noreturn]] void accessError(const QString& path, const QString& reason)
{
    throw ComponentError::of(ErrorNumber::PathFileAccess, path + QStringLiteral(": ") + reason);
}
}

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
    // Unbuffered, every write reaches the system at once and its failure is
    // seen here: QSaveFile's own buffer, flushed in commit(), fails silently
    // on a full disk and commit() then puts the short file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        accessError(path, file.errorString());
    const QByteArray bytes = SingleByteText::encode(text);
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0)
            accessError(path, file.errorString());
        written += n;
    }
    // commit() ignores a failed sync; a file that did not reach the disk must not replace the old one.
    if (::fsync(file.handle()) != 0)
        accessError(path, QString::fromLocal8Bit(strerror(errno)));
    if (!file.commit())
        accessError(path, file.errorString());
}

}
