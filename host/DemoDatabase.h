#pragma once

#include <QString>

// The demo database of the host: created with schema and demo data on first
// use, never overwritten afterwards.
class DemoDatabase {
public:
    static constexpr auto FileName = "halvora-demo.db";

    // The demo folder beside the program folder ("<build>/demo").
    static QString defaultFolder();
    // Creates the demo database at the location (a file path or a server
    // database's address) unless something is there already; true when it was
    // created now. A file is built under a temporary name and only then given
    // its name, a server database is filled in one transaction and only while
    // it holds no table: a failed build never leaves a half-filled demo, and
    // existing data is never touched.
    static bool ensure(const QString& location);

private:
    static bool ensureFile(const QString& path);
    static bool ensureOnServer(const QString& address);
};
