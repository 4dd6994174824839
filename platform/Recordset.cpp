#include "Recordset.h"

#include "ComponentError.h"
#include "HostDatabase.h"

#include <QDate>
#include <QDateTime>

Recordset::Recordset(HostDatabase* db, int type, QString table, int keyColumn, QVector<QString> columns,
                     QVector<QString> columnTypes, std::vector<QVector<QVariant>> rows)
    : m_db(db), m_type(type), m_table(std::move(table)), m_keyColumn(keyColumn), m_columns(std::move(columns)),
      m_columnTypes(std::move(columnTypes)), m_rows(std::move(rows))
{
    for (int i = 0; i < m_columns.size(); ++i) {
        m_index.insert(m_columns[i].toLower(), i);
        m_exactIndex.insert(m_columns[i], i);
        m_fields.emplace_back(this, i, m_columns[i]);
    }
}

void Recordset::requireUpdatable() const
{
    if (m_closed)
        throw ComponentError::of(ErrorNumber::ObjectNotSet);
    if (m_type != RecordsetType::Updatable || m_table.isEmpty() || m_keyColumn < 0)
        throw ComponentError::of(ErrorNumber::ReadOnly);
}

const QVariant& Recordset::currentKey() const
{
    const QVariant& key = m_rows[m_position][m_keyColumn];
    // A row added without its key cannot be found again.
    if (key.isNull())
        throw ComponentError::of(ErrorNumber::NoCurrentRecord);
    return key;
}

void Recordset::requireCurrentRow() const
{
    if (IsEOF())
        throw ComponentError::of(ErrorNumber::NoCurrentRecord);
}

void Recordset::MoveNext()
{
    requireCurrentRow();
    ++m_position;
}

void Recordset::MoveFirst()
{
    m_position = 0;
}

void Recordset::MoveLast()
{
    if (m_rows.empty())
        throw ComponentError::of(ErrorNumber::NoCurrentRecord);
    m_position = static_cast<qint64>(m_rows.size()) - 1;
}

void Recordset::AddNew()
{
    requireUpdatable();
    m_mode = EditMode::Adding;
    m_buffer = QVector<QVariant>(m_columns.size());
    m_touched = QVector<bool>(m_columns.size(), false);
}

void Recordset::Edit()
{
    requireUpdatable();
    requireCurrentRow();
    m_mode = EditMode::Editing;
    m_buffer = m_rows[m_position];
    m_touched = QVector<bool>(m_columns.size(), false);
}

void Recordset::Update()
{
    if (m_mode == EditMode::None)
        throw ComponentError::of(ErrorNumber::UpdateWithoutEdit);
    QVector<QString> columns;
    QVariantList values;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_touched[i]) {
            columns.append(m_columns[i]);
            values.append(m_buffer[i]);
        }
    }
    if (m_mode == EditMode::Adding) {
        m_db->insertRow(m_table, columns, values);
        // The added row joins the set as written; columns left unset read as null
        // here (the table's defaults show when the rows are read again).
        m_rows.push_back(m_buffer);
    } else {
        m_db->updateRow(m_table, m_columns[m_keyColumn], currentKey(), columns, values);
        m_rows[m_position] = m_buffer;
    }
    m_mode = EditMode::None;
}

void Recordset::CancelUpdate()
{
    m_mode = EditMode::None;
}

void Recordset::Delete()
{
    requireUpdatable();
    requireCurrentRow();
    m_db->deleteRow(m_table, m_columns[m_keyColumn], currentKey());
    m_rows.erase(m_rows.begin() + m_position);
}

void Recordset::Close()
{
    m_closed = true;
    m_mode = EditMode::None;
}

Field& Recordset::Fields(const QString& name)
{
    const auto exact = m_exactIndex.constFind(name);
    if (exact != m_exactIndex.constEnd())
        return m_fields[*exact];
    const auto it = m_index.constFind(name.toLower());
    if (it == m_index.constEnd())
        throw ComponentError::of(ErrorNumber::ItemNotFound, name);
    return m_fields[*it];
}

Field& Recordset::Fields(int index)
{
    if (index < 0 || index >= m_columns.size())
        throw ComponentError::of(ErrorNumber::ItemNotFound);
    return m_fields[index];
}

QVariant Recordset::fromStorage(int column, const QVariant& stored) const
{
    if (stored.isNull() || stored.typeId() != QMetaType::QString)
        return stored;
    const QString& type = m_columnTypes.value(column);
    if (type.contains(QLatin1String("DATETIME")) || type.contains(QLatin1String("TIMESTAMP"))) {
        const QString text = stored.toString();
        QDateTime dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!dt.isValid())
            dt = QDateTime::fromString(text, Qt::ISODate);
        if (!dt.isValid() && text.size() == 10)
            dt = QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0));
        return dt.isValid() ? QVariant(dt) : stored;
    }
    if (type.contains(QLatin1String("DATE"))) {
        const QDate date = QDate::fromString(stored.toString().left(10), Qt::ISODate);
        return date.isValid() ? QVariant(date) : stored;
    }
    return stored;
}

QVariant Recordset::valueAt(int column) const
{
    if (m_closed)
        throw ComponentError::of(ErrorNumber::ObjectNotSet);
    if (m_mode != EditMode::None)
        return fromStorage(column, m_db->toStorage(m_buffer[column]));
    requireCurrentRow();
    return fromStorage(column, m_rows[m_position][column]);
}

void Recordset::setValueAt(int column, const QVariant& value)
{
    if (m_closed)
        throw ComponentError::of(ErrorNumber::ObjectNotSet);
    if (m_mode == EditMode::None)
        throw ComponentError::of(ErrorNumber::UpdateWithoutEdit);
    m_buffer[column] = m_db->toStorage(value);
    m_touched[column] = true;
}
