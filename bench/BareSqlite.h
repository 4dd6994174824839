#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// The connection settings the baselines copy from the project's connection.
struct BarePragmas {
    std::string journalMode = "wal";
    int synchronous = 1;
    int cacheSize = -2000;
    int foreignKeys = 1;
};

// A connection of the plain SQLite C API, for the baselines: what a program
// without any layer in between does for the same rows. A failing call ends
// the benchmark.
class BareSqlite {
public:
    BareSqlite(const std::string& path, const BarePragmas& pragmas);
    ~BareSqlite();
    BareSqlite(const BareSqlite&) = delete;
    BareSqlite& operator=(const BareSqlite&) = delete;

    sqlite3* handle() const { return m_db; }
    void exec(const char* sql);
    // Reads every page of the database once, so that the connection starts
    // with the pages in its cache as the component's connection, which wrote
    // them, does.
    void readAllPages();

    // One prepared statement; values are bound by 1-based index.
    class Statement {
    public:
        Statement(BareSqlite& db, const char* sql);
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        Statement& bind(int index, std::int64_t value);
        Statement& bind(int index, std::string_view text);
        Statement& bindNull(int index);
        // True while there is a row.
        bool step();
        // Runs a statement without result rows and makes it ready for the next values.
        void run();
        void reset();

        bool isNull(int column) const;
        std::int64_t integer(int column) const;
        double real(int column) const;
        std::string_view text(int column) const;

    private:
        friend class BareSqlite;
        BareSqlite& m_db;
        sqlite3_stmt* m_stmt = nullptr;
    };

    // Every row of a query as text, each value with its storage class, to
    // compare what two programs left in their databases.
    std::string rowsOf(const char* sql);

    // A consistent copy of a database file, taken with SQLite's online backup.
    static void copy(const std::string& from, const std::string& to);

private:
    [[noreturn]] void fail(const char* what) const;
    sqlite3* m_db = nullptr;
};
