#pragma once

#include "Recordset.h"

#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <memory>

// The host's database object on SQLite. Every value that comes from data or
// the user is passed as a bound parameter (positional "?" placeholders).
class HostDatabase : public QObject {
    Q_OBJECT
public:
    // Opens (or creates) the database file in WAL mode.
    explicit HostDatabase(const QString& filePath, QObject* parent = nullptr);
    ~HostDatabase() override;

    // source: an SQL text or a bare table name; type: RecordsetType.
    std::unique_ptr<Recordset> OpenRecordset(const QString& source, int type, const QVariantList& params = {});
    void Execute(const QString& sql, const QVariantList& params = {});
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    bool InTransaction() const { return m_transactionDepth > 0; }

    const QString& FilePath() const { return m_filePath; }
    QSqlDatabase connection() const;

    // Storage form of a value: dates and date-times as ISO text.
    static QVariant toStorage(const QVariant& value);

    // Used by record sets to write their rows through.
    qint64 insertRow(const QString& table, const QVector<QString>& columns, const QVariantList& values);
    void updateRow(const QString& table, qint64 rowId, const QVector<QString>& columns, const QVariantList& values);
    void deleteRow(const QString& table, qint64 rowId);

    static bool isIdentifier(const QString& name);

private:
    class Statement;
    [[noreturn]] void fail(const QString& what, const QString& driverText) const;
    // A prepared statement for the SQL text with the values bound, kept for the next call.
    QSqlQuery& prepared(const QString& sql, const QVariantList& params);

    // Preparing is the dearest part of a small statement; the component runs
    // the same few statements for thousands of rows.
    QHash<QString, QSqlQuery> m_statements;

    QString m_connectionName;
    QString m_filePath;
    int m_transactionDepth = 0;
};
