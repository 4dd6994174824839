/*
 * Wraps the SQLite C API in a connection and a prepared statement. A checked call that fails
 * prints SQLite's message and ends the process with code 2, so callers carry no error handling. A
 * statement is prepared, bound from index 1, stepped, read by column from 0, and reset before it
 * is bound again.
 */
#include "BareSqlite.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace {
[[noreturn]] void failWith(sqlite3* db, const char* what)
{
    // A failed open usually still leaves a handle that holds the message; it is null when SQLite
    // could not allocate one.
    std::fprintf(stderr, "baseline: %s: %s\n", what, db ? sqlite3_errmsg(db) : "no connection");
    std::exit(2);
}

sqlite3* openFile(const std::string& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        failWith(db, "open");
    return db;
}
}

BareSqlite::BareSqlite(const std::string& path, const BarePragmas& pragmas) : m_db(openFile(path))
{
    sqlite3_busy_timeout(m_db, 5000);
    const std::string settings = "PRAGMA journal_mode=" + pragmas.journalMode
                                 + ";PRAGMA synchronous=" + std::to_string(pragmas.synchronous)
                                 + ";PRAGMA cache_size=" + std::to_string(pragmas.cacheSize)
                                 + ";PRAGMA foreign_keys=" + std::to_string(pragmas.foreignKeys);
    exec(settings.c_str());
}

BareSqlite::~BareSqlite()
{
    sqlite3_close_v2(m_db);
}

void BareSqlite::fail(const char* what) const
{
    failWith(m_db, what);
}

void BareSqlite::exec(const char* sql)
{
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(sql);
}

void BareSqlite::readAllPages()
{
    // The quick check reads every page of every table and index.
    exec("PRAGMA quick_check");
}

void BareSqlite::copy(const std::string& from, const std::string& to)
{
    sqlite3* source = openFile(from);
    sqlite3* target = openFile(to);
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
    // -1 copies all pages in a single step. A failed init leaves its error on the target
    // connection, so the message is taken from there.
    if (!backup || sqlite3_backup_step(backup, -1) != SQLITE_DONE)
        failWith(target, "backup");
    sqlite3_backup_finish(backup);
    sqlite3_close_v2(source);
    sqlite3_close_v2(target);
}

BareSqlite::Statement::Statement(BareSqlite& db, const char* sql) : m_db(db)
{
    if (sqlite3_prepare_v2(db.m_db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
        db.fail(sql);
}

BareSqlite::Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

BareSqlite::Statement& BareSqlite::Statement::bind(int index, std::int64_t value)
{
    if (sqlite3_bind_int64(m_stmt, index, value) != SQLITE_OK)
        m_db.fail("bind");
    return *this;
}

BareSqlite::Statement& BareSqlite::Statement::bind(int index, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the text may go away after the call. A view
    // with a null data pointer binds NULL, not an empty text.
    if (sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        m_db.fail("bind");
    return *this;
}

BareSqlite::Statement& BareSqlite::Statement::bindNull(int index)
{
    if (sqlite3_bind_null(m_stmt, index) != SQLITE_OK)
        m_db.fail("bind");
    return *this;
}

bool BareSqlite::Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        m_db.fail("step");
    return false;
}

void BareSqlite::Statement::run()
{
    step();
    reset();
}

// sqlite3_reset alone keeps the bound values; clearing sets them to NULL, so after run each value
// has to be bound anew.
void BareSqlite::Statement::reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

bool BareSqlite::Statement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

std::int64_t BareSqlite::Statement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

double BareSqlite::Statement::real(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

// The view points into SQLite's memory and ends with the next step or reset, so it must be copied
// to be kept. The text is fetched before its length, because fetching may convert the value.
std::string_view BareSqlite::Statement::text(int column) const
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return data ? std::string_view(data, static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column)))
                : std::string_view();
}

std::string BareSqlite::rowsOf(const char* sql)
{
    Statement rows(*this, sql);
    std::string text;
    const int columns = sqlite3_column_count(rows.m_stmt);
    while (rows.step()) {
        for (int i = 0; i < columns; ++i) {
            // The type is read before text can convert the value. NULL gives "5:|" and an empty
            // text "3:|", which keeps the two apart.
            text += std::to_string(sqlite3_column_type(rows.m_stmt, i));
            text += ':';
            text += rows.text(i);
            text += '|';
        }
        text += '\n';
    }
    return text;
}
