/*
 * Compares a text with a stored expected file byte by byte, after encoding it to single-byte text.
 * On a mismatch it writes the actual bytes to the working directory and, if asked, describes the
 * difference.
 */
#include "GoldenFile.h"

#include "SingleByteText.h"

#include <QDir>
#include <QFile>

bool GoldenFile::matches(const QString& name, const QString& actual, QString* difference)
{
    QFile expectedFile(QStringLiteral(GOLDEN_DIR "/") + name);
    // Kept apart from the content so that a missing file is not taken for an empty one.
    const bool present = expectedFile.open(QIODevice::ReadOnly);
    const QByteArray expected = present ? expectedFile.readAll() : QByteArray();
    const QByteArray bytes = SingleByteText::encode(actual);
    if (present && bytes == expected)
        return true;

    QFile actualFile(QDir::current().filePath(name + QStringLiteral(".actual")));
    if (actualFile.open(QIODevice::WriteOnly))
        actualFile.write(bytes);
    if (difference && !present) {
        *difference = QStringLiteral("missing expected file %1; actual written to %2")
                          .arg(expectedFile.fileName(), actualFile.fileName());
    } else if (difference) {
        // Ends at the first differing byte or at the end of the shorter text: "ABC" against "ABCD"
        // gives 3, counted from 0.
        qsizetype at = 0;
        while (at < bytes.size() && at < expected.size() && bytes[at] == expected[at])
            ++at;
        *difference = QStringLiteral("%1 differs at byte %2 (actual %3 bytes, expected %4); actual written to %5")
                          .arg(name)
                          .arg(at)
                          .arg(bytes.size())
                          .arg(expected.size())
                          .arg(actualFile.fileName());
    }
    return false;
}
