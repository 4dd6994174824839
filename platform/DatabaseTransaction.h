#pragma once

class HostDatabase;

// A transaction of the host database as an object: it is rolled back when
// it ends without commit(), also when commit() itself failed, so no way out
// of a caller leaves the connection inside it.
class DatabaseTransaction {
public:
    explicit DatabaseTransaction(HostDatabase& db);
    ~DatabaseTransaction();
    DatabaseTransaction(const DatabaseTransaction&) = delete;
    DatabaseTransaction& operator=(const DatabaseTransaction&) = delete;

    void commit();

private:
    HostDatabase& m_db;
    bool m_open = true;
};
