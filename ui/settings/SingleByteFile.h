#pragma once

#include <QString>

// Text files of one byte per character (Windows-1252), as the mapping-table
// file and the declaration files are.
namespace SingleByteFile {
// The whole file; "file not found" when it cannot be opened.
QString read(const QString& path);
// Replaces the file only once everything has reached the disk, so a failed
// write (a full disk too) never leaves half a file and keeps the old one;
// "path/file access error" with the path on failure.
void write(const QString& path, const QString& text);
}
