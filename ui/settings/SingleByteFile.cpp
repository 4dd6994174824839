#include "SingleByteFile.h"

#include "ComponentError.h"
#include "SingleByteText.h"

#include <QFile>
#include <QSaveFile>

namespace SingleByteFile {

QString read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ComponentError::of(ErrorNumber::FileNotFound, path);
    return SingleByteText::decode(file.readAll());
}

void write(const QString& path, const QString& text)
{
    QSaveFile file(path);
    const QByteArray bytes = SingleByteText::encode(text);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw ComponentError::of(ErrorNumber::PathFileAccess, path + QStringLiteral(": ") + file.errorString());
}

}
