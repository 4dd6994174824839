#pragma once

#include <QString>

// Compares a text byte for byte with a checked-in expected file. On a
// difference the actual text is written beside the build for inspection.
namespace GoldenFile {
// The expected bytes are the text as the declaration files carry it (Windows-1252).
bool matches(const QString& name, const QString& actual, QString* difference = nullptr);
}
