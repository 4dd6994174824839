#pragma once

#include "Field.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

#include <deque>
#include <memory>
#include <vector>

class HostDatabase;
class QSqlQuery;

namespace RecordsetType {
constexpr int Updatable = 2;
constexpr int ReadOnly = 4;
// Read-only, moving forward only: rows are read as the set moves on and
// dropped once passed, so a long load holds one row, not all.
constexpr int ForwardOnly = 8;
}

// The rows of one statement. Updatable and read-only sets read all rows when
// opened, so that the row count is exact and the connection is free for other
// statements. A forward-only set reads its rows from the running statement as
// it moves; when another statement needs the connection first, it reads the
// rest at once and goes on from those. An updatable set stands on one table
// and writes through to it row by row, finding each row by its primary key
// (the column at keyColumn).
class Recordset {
public:
    // Takes the executed statement; keyName names the key column of an updatable set.
    Recordset(HostDatabase* db, int type, QString table, const QString& keyName, std::shared_ptr<QSqlQuery> query);
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    bool IsEOF() const;
    // A forward-only set counts the rows reached so far.
    qint64 RecordCount() const;
    void MoveNext();
    void MoveFirst();
    void MoveLast();
    void AddNew();
    void Edit();
    void Update();
    void CancelUpdate();
    void Delete();
    void Close();

    Field& Fields(const QString& name);
    Field& Fields(int index);
    int FieldCount() const { return m_columns.size(); }

private:
    friend class Field;
    friend class HostDatabase;
    enum class ColumnKind : quint8 { Value, Date, DateTime };
    enum class EditMode { None, Adding, Editing };

    QVariant valueAt(int column) const;
    void setValueAt(int column, const QVariant& value);
    void requireUpdatable() const;
    void requireCurrentRow() const;
    // The key of the current row as it was read or stored.
    const QVariant& currentKey() const;
    QVariant fromStorage(int column, QVariant stored) const;
    const QVariant* row(qint64 index) const { return m_values.data() + index * m_columns.size(); }
    QVariant* row(qint64 index) { return m_values.data() + index * m_columns.size(); }
    // The statement's rows from the current one on, held; the statement is finished.
    void readRemainingRows();
    void endStatement();
    // The INSERT or UPDATE of the columns written since AddNew or Edit.
    const QString& writeStatement();

    HostDatabase* m_db;
    int m_type;
    QString m_table;
    int m_keyColumn = -1;
    QVector<QString> m_columns;
    QVector<ColumnKind> m_kinds;
    QHash<QString, int> m_index;      // lower-case name to column
    QHash<QString, int> m_exactIndex; // name as the statement spells it, found without folding
    std::deque<Field> m_fields;
    // The rows held, one after the other.
    std::vector<QVariant> m_values;
    qint64 m_rowCount = 0;
    qint64 m_position = 0;
    // Forward-only: rows passed before the first one held, and the running
    // statement whose current row is the set's (null once it is finished).
    qint64 m_passed = 0;
    std::shared_ptr<QSqlQuery> m_live;
    bool m_liveRow = false;
    bool m_closed = false;
    EditMode m_mode = EditMode::None;
    QVector<QVariant> m_buffer;
    QVector<bool> m_touched;
    // The last write statement and the columns and mode it was built for.
    QString m_writeSql;
    QVector<bool> m_writeColumns;
    EditMode m_writeMode = EditMode::None;
};
