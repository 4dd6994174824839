#pragma once

#include "BareModel.h"
#include "BareSqlite.h"

#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QString>

#include <cstdint>
#include <vector>

class QSqlQuery;

// The row work of the baselines once more, written on QtSql alone as a plain
// Qt program would write it: prepared statements, forward-only reads, values
// held as QString. Nothing of the component's layers is in it, so its time
// is what QtSql's handing over of the values costs on these rows.
class QtSqlAlone {
public:
    struct SovaNo {
        QString number;
        QString description;
        QString specAmKey;
        QString specAmount;
        bool specAmNesc = false;
    };

    using Line = BareLineOf<QString>;

    class Lines {
    public:
        const std::vector<Line>& lines() const { return m_lines; }
        std::size_t size() const { return m_lines.size(); }

    private:
        friend class QtSqlAlone;
        std::vector<Line> m_lines;
        QHash<std::int32_t, std::size_t> m_byRecord;
    };

    QtSqlAlone(const std::string& path, const BarePragmas& pragmas);
    ~QtSqlAlone();
    QtSqlAlone(const QtSqlAlone&) = delete;
    QtSqlAlone& operator=(const QtSqlAlone&) = delete;

    // What the engine's start reads: the placeholder export, the exports,
    // the catalogue, the open lines and those of the newest export.
    void start();
    // The open lines of the month that pass the export's test taken into a
    // new export in one transaction, then all read again as after an export;
    // the export's number, 0 for none.
    std::int64_t exportMonth(const QDate& first);

    const SovaNo* find(const QString& number) const;
    std::size_t catalogueSize() const { return m_catalogue.size(); }
    std::size_t exportCount() const { return m_exports; }
    const Lines& openEK() const { return m_openEK; }
    const Lines& openVK() const { return m_openVK; }
    const Lines& doneEK() const { return m_doneEK; }
    const Lines& doneVK() const { return m_doneVK; }

private:
    QSqlQuery query(const QString& sql) const;
    void exec(const QString& sql) const;
    void readAll();
    void loadCatalogue();
    void loadLines(Lines& lines, std::int32_t exportId, std::int32_t type) const;
    bool eligible(const QSqlQuery& row) const;
    std::int64_t takeNumbers(const std::string& key, const std::string& highest) const;

    QString m_connection;
    QSqlDatabase m_db;
    std::vector<SovaNo> m_catalogue;
    QHash<QString, std::size_t> m_byNumber;
    std::size_t m_exports = 0;
    std::int32_t m_newest = 0;
    Lines m_openEK, m_openVK, m_doneEK, m_doneVK;
};
