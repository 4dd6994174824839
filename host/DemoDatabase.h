#pragma once

#include <QString>

// The demo database of the host: created with schema and demo data on first
// use, never overwritten afterwards.
class DemoDatabase {
public:
    static constexpr auto FileName = "halvora-demo.db";

    // The demo folder beside the program folder ("<build>/demo").
    static QString defaultFolder();
    // Creates the database at the path unless a file is there already; true
    // when it was created now. It is built under a temporary name and only
    // then given its name, so a failed build never leaves a half-filled demo.
    static bool ensure(const QString& path);
};
