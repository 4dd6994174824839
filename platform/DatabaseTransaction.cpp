#include "DatabaseTransaction.h"

#include "HostDatabase.h"

DatabaseTransaction::DatabaseTransaction(HostDatabase& db) : m_db(db)
{
    m_db.BeginTrans();
}

DatabaseTransaction::~DatabaseTransaction()
{
    if (!m_open)
        return;
    try {
        m_db.Rollback();
    } catch (...) {
        // A savepoint that cannot be rolled back leaves the outer transaction to be rolled back whole.
    }
}

void DatabaseTransaction::commit()
{
    m_db.CommitTrans();
    m_open = false;
}
