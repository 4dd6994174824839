#pragma once

#include "Field.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

#include <deque>
#include <vector>

class HostDatabase;

namespace RecordsetType {
constexpr int Updatable = 2;
constexpr int ReadOnly = 4;
}

// The rows of one statement, read completely when opened so that the row
// count is exact and the connection is free for other statements. An
// updatable set stands on one table and writes through to it row by row,
// finding each row by its primary key (the column at keyColumn).
class Recordset {
public:
    Recordset(HostDatabase* db, int type, QString table, int keyColumn, QVector<QString> columns,
              QVector<QString> columnTypes, std::vector<QVector<QVariant>> rows);

    bool IsEOF() const { return m_position >= static_cast<qint64>(m_rows.size()) || m_closed; }
    qint64 RecordCount() const { return static_cast<qint64>(m_rows.size()); }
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
    QVariant valueAt(int column) const;
    void setValueAt(int column, const QVariant& value);
    void requireUpdatable() const;
    void requireCurrentRow() const;
    // The key of the current row as it was read or stored.
    const QVariant& currentKey() const;
    QVariant fromStorage(int column, const QVariant& stored) const;

    enum class EditMode { None, Adding, Editing };

    HostDatabase* m_db;
    int m_type;
    QString m_table;
    int m_keyColumn;
    QVector<QString> m_columns;
    QVector<QString> m_columnTypes; // declared types, upper case
    QHash<QString, int> m_index;     // lower-case name to column
    QHash<QString, int> m_exactIndex; // name as the statement spells it, found without folding
    std::deque<Field> m_fields;
    std::vector<QVector<QVariant>> m_rows;
    qint64 m_position = 0;
    bool m_closed = false;
    EditMode m_mode = EditMode::None;
    QVector<QVariant> m_buffer;
    QVector<bool> m_touched;
};
