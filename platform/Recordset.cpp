/*
 * Holds the rows of one statement as a movable set and turns changes to them into SQL. The current
 * row comes either from the running statement m_live or from m_values, where held rows lie end to
 * end and m_position picks one. A write goes from AddNew or Edit through setValueAt to Update,
 * which sends the touched columns to the database before it changes the held rows. Statements are
 * finished through endStatement, so errors met while reading surface there.
 */
#include "Recordset.h"

#include "ComponentError.h"
#include "HostDatabase.h"
#include "StoredDateTime.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
bool isNameCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// The column's name as the statement spells it: a server folds names written
// without quotes to lower case, where SQLite keeps the statement's spelling.
QString spelledAs(const QString& sql, const QString& name)
{
    // Only a whole word counts: looking for "name" in "SELECT CompanyName, Name" passes over the
    // end of CompanyName and returns "Name".
    for (qsizetype at = sql.indexOf(name, 0, Qt::CaseInsensitive); at >= 0;
         at = sql.indexOf(name, at + 1, Qt::CaseInsensitive)) {
        const qsizetype end = at + name.size();
        if ((at == 0 || !isNameCharacter(sql[at - 1])) && (end == sql.size() || !isNameCharacter(sql[end])))
            return sql.mid(at, name.size());
    }
    return name;
}
}

// Names and declared types are taken before the first next(). m_keyColumn stays -1 when the key is
// not among the columns, and requireUpdatable then refuses writes.
Recordset::Recordset(HostDatabase* db, int type, QString table, const QString& keyName,
                     std::shared_ptr<QSqlQuery> query)
    : m_db(db), m_type(type), m_table(std::move(table))
{
    const QSqlRecord record = query->record();
    const int count = record.count();
    m_columns.reserve(count);
    for (int i = 0; i < count; ++i) {
        m_columns.append(record.fieldName(i));
        if (!keyName.isEmpty() && m_columns.last().compare(keyName, Qt::CaseInsensitive) == 0)
            m_keyColumn = i;
    }
    // Worked out once: values kept as text are read as dates by their column's type.
    const QVector<QString> types = m_db->engine().declaredTypes(*query);
    m_kinds.reserve(count);
    for (const QString& type : types) {
        // DATETIME contains DATE, so it has to be tested first, or such columns would lose their
        // time of day.
        m_kinds.append(type.contains(QLatin1String("DATETIME")) || type.contains(QLatin1String("TIMESTAMP"))
                           ? ColumnKind::DateTime
                       : type.contains(QLatin1String("DATE")) ? ColumnKind::Date
                                                              : ColumnKind::Value);
    }
    const bool foldsNames = m_db->engine().kind() == DatabaseEngine::Kind::PostgreSql;
    const QString sql = foldsNames ? query->lastQuery() : QString();
    for (int i = 0; i < count; ++i) {
        const QString name = foldsNames ? spelledAs(sql, m_columns[i]) : m_columns[i];
        // Of several columns with the same name the last one is found by name, as insert replaces
        // the earlier index.
        m_index.insert(m_columns[i].toLower(), i);
        m_exactIndex.insert(name, i);
        m_fields.emplace_back(this, i, name);
    }

    m_live = std::move(query);
    m_liveRow = m_live->next();
    if (m_type == RecordsetType::ForwardOnly) {
        if (m_liveRow)
            m_db->attachStreaming(this);
        else
            endStatement();
    } else {
        readRemainingRows();
    }
}

Recordset::~Recordset()
{
    if (!m_live)
        return;
    try {
        endStatement();
    } catch (const ComponentError&) {
        // The rows not read are not wanted any more.
    }
}

// Moves the rest of the running statement into m_values, the live row becoming row 0. A
// forward-only set standing on the third of ten rows has m_passed 2 and then holds eight rows, so
// RecordCount gives 2 + 0 + 1 = 3 before and after.
void Recordset::readRemainingRows()
{
    if (!m_live)
        return;
    const int count = m_columns.size();
    // Rows passed are no longer needed: the set moves forward only.
    if (m_type == RecordsetType::ForwardOnly) {
        m_passed += m_position;
        m_values.clear();
        m_rowCount = 0;
        m_position = 0;
    }
    for (; m_liveRow; m_liveRow = m_live->next()) {
        for (int i = 0; i < count; ++i)
            m_values.push_back(m_live->value(i));
        ++m_rowCount;
    }
    endStatement();
}

void Recordset::endStatement()
{
    // The error is read first because finish() clears it. m_live is reset before fail is called,
    // so an exception from there leaves the set without a statement and nothing is finished twice.
    const QSqlError error = m_live->lastError();
    m_live->finish();
    m_live.reset();
    m_liveRow = false;
    if (m_type == RecordsetType::ForwardOnly)
        m_db->detachStreaming(this);
    // Rows that end with a server's connection are not all the rows.
    if (error.isValid()
        || (m_db->engine().kind() == DatabaseEngine::Kind::PostgreSql && !m_db->connection().isOpen()))
        m_db->fail(error);
}

bool Recordset::IsEOF() const
{
    if (m_closed)
        return true;
    return m_live ? !m_liveRow : m_position >= m_rowCount;
}

qint64 Recordset::RecordCount() const
{
    if (m_type != RecordsetType::ForwardOnly)
        return m_rowCount;
    // At the end of three rows the passed rows make 3 and no current row is added, so the count
    // stays 3.
    return m_passed + m_position + (IsEOF() ? 0 : 1);
}

void Recordset::requireUpdatable() const
{
    if (m_closed)
        throw ComponentError::of(ErrorNumber::ObjectNotSet);
    if (m_type != RecordsetType::Updatable || m_table.isEmpty() || m_keyColumn < 0)
        throw ComponentError::of(ErrorNumber::ReadOnly);
}

// The key comes from the held row, not from m_buffer, so an edit that changes the key still finds
// the row under its old value.
const QVariant& Recordset::currentKey() const
{
    const QVariant& key = row(m_position)[m_keyColumn];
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
    if (m_live) {
        ++m_passed;
        m_liveRow = m_live->next();
        if (!m_liveRow)
            endStatement();
        return;
    }
    if (m_type == RecordsetType::ForwardOnly) {
        // Passed values are emptied in place, which drops their data without shifting the rows
        // behind them.
        QVariant* passed = row(m_position);
        for (int i = 0; i < m_columns.size(); ++i)
            passed[i] = QVariant();
    }
    ++m_position;
}

void Recordset::MoveFirst()
{
    if (m_type == RecordsetType::ForwardOnly)
        throw ComponentError::of(ErrorNumber::InvalidCall);
    m_position = 0;
}

void Recordset::MoveLast()
{
    if (m_type == RecordsetType::ForwardOnly)
        throw ComponentError::of(ErrorNumber::InvalidCall);
    if (m_rowCount == 0)
        throw ComponentError::of(ErrorNumber::NoCurrentRecord);
    m_position = m_rowCount - 1;
}

void Recordset::AddNew()
{
    requireUpdatable();
    m_mode = EditMode::Adding;
    // The buffer starts all null and m_touched all false: the INSERT names only the columns set,
    // leaving the others to the table's defaults.
    m_buffer = QVector<QVariant>(m_columns.size());
    m_touched = QVector<bool>(m_columns.size(), false);
}

void Recordset::Edit()
{
    requireUpdatable();
    requireCurrentRow();
    m_mode = EditMode::Editing;
    const QVariant* current = row(m_position);
    m_buffer = QVector<QVariant>(current, current + m_columns.size());
    m_touched = QVector<bool>(m_columns.size(), false);
}

const QString& Recordset::writeStatement()
{
    // Writing many rows with the same columns reuses the text. m_writeMode starts as None, which
    // m_mode never is here, so the first call builds it.
    if (m_writeMode == m_mode && m_writeColumns == m_touched)
        return m_writeSql;
    QStringList columns;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_touched[i])
            columns << QLatin1Char('"') + m_columns[i] + QLatin1Char('"');
    }
    if (m_mode == EditMode::Adding) {
        m_writeSql = columns.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_table)
                                       : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                             .arg(m_table, columns.join(QLatin1Char(',')),
                                                  QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    } else {
        // With A and B touched and RecordID as key this gives SET "A"=?,"B"=? WHERE "RecordID"=?.
        // Update binds the values in column order with the key last to match.
        m_writeSql = QStringLiteral("UPDATE %1 SET %2=? WHERE \"%3\"=?")
                         .arg(m_table, columns.join(QStringLiteral("=?,")), m_columns[m_keyColumn]);
    }
    m_writeMode = m_mode;
    m_writeColumns = m_touched;
    return m_writeSql;
}

void Recordset::Update()
{
    if (m_mode == EditMode::None)
        throw ComponentError::of(ErrorNumber::UpdateWithoutEdit);
    QVariantList values;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_touched[i])
            values.append(m_buffer[i]);
    }
    if (m_mode == EditMode::Adding) {
        m_db->Execute(writeStatement(), values);
        // The added row joins the set as written; columns left unset read as null
        // here (the table's defaults show when the rows are read again).
        m_values.insert(m_values.end(), m_buffer.cbegin(), m_buffer.cend());
        // m_position does not move, so the added row becomes current only when the set stood at
        // its end.
        ++m_rowCount;
    } else if (!values.isEmpty()) {
        values.append(currentKey());
        // No row changed: the row read is no longer there, and nothing was stored.
        if (m_db->Execute(writeStatement(), values) == 0)
            throw ComponentError::of(ErrorNumber::RecordDeleted);
        std::copy(m_buffer.cbegin(), m_buffer.cend(), row(m_position));
    }
    // Cleared only after the write: when Execute throws, the buffer stays as it is and the caller
    // can call Update again or CancelUpdate.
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
    m_db->Execute(QStringLiteral("DELETE FROM %1 WHERE \"%2\"=?").arg(m_table, m_columns[m_keyColumn]),
                  {currentKey()});
    // The position stays, so the following row becomes current: deleting row 1 of rows 0 to 3
    // leaves the old row 2 at position 1. A loop that deletes must not call MoveNext as well, or
    // it skips a row.
    const auto first = m_values.begin() + m_position * m_columns.size();
    m_values.erase(first, first + m_columns.size());
    --m_rowCount;
}

void Recordset::Close()
{
    // Set first, so that the set counts as closed even when endStatement throws.
    m_closed = true;
    m_mode = EditMode::None;
    if (m_live)
        endStatement();
    m_values.clear();
}

Field& Recordset::Fields(const QString& name)
{
    // The exact spelling is tried first to spare the lower-casing, which only another spelling
    // needs.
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

QVariant Recordset::fromStorage(int column, QVariant stored) const
{
    const ColumnKind kind = m_kinds[column];
    if (kind == ColumnKind::Value || stored.typeId() != QMetaType::QString || stored.isNull())
        return stored;
    const QString& text = *static_cast<const QString*>(stored.constData());
    if (kind == ColumnKind::DateTime) {
        const QDateTime value = StoredDateTime::dateTimeOf(text);
        // Text that cannot be read as a date is handed out unchanged instead of being lost.
        return value.isValid() ? QVariant(value) : stored;
    }
    const QDate date = StoredDateTime::dateOf(text);
    return date.isValid() ? QVariant(date) : stored;
}

QVariant Recordset::valueAt(int column) const
{
    // During an edit the buffer answers, passed through the storage form so that a value reads as
    // it would after being stored.
    if (m_mode != EditMode::None && !m_closed)
        return fromStorage(column, m_db->toStorage(m_buffer[column]));
    if (m_live && m_liveRow && !m_closed)
        return m_kinds[column] == ColumnKind::Value ? m_live->value(column) : fromStorage(column, m_live->value(column));
    if (m_closed)
        throw ComponentError::of(ErrorNumber::ObjectNotSet);
    requireCurrentRow();
    return fromStorage(column, row(m_position)[column]);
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
