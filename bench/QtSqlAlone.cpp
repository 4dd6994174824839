/*
 * Repeats the engine's start and its monthly export with plain QSqlQuery calls on one named SQLite
 * connection. The constructor opens and tunes the connection, start() makes sure the placeholder
 * export exists and loads everything, and exportMonth() moves eligible lines to a new export and
 * loads everything again. readAll() is the shared path of both and replaces the catalogue, the
 * export count and all four line lists. Failures to open or prepare, and those of statements run
 * through exec(), print a message and end the process with code 2.
 */
#include "QtSqlAlone.h"

#include "BareModel.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cstdio>
#include <cstdlib>

namespace {
// Packs a date into one number that sorts by time: "2004-06-01 08:00:00" is cut to its first ten
// characters and gives 20040601. Null, empty or unreadable text gives 0.
std::int32_t dateOf(const QVariant& value)
{
    const QDate date = QDate::fromString(value.toString().left(10), Qt::ISODate);
    return date.isValid() ? date.year() * 10000 + date.month() * 100 + date.day() : 0;
}

bool blank(const QVariant& value)
{
    return value.toString().trimmed().isEmpty();
}

// Null and text that is no number both give 0, which eligible() treats as not filled in. Fractions
// are rounded first, so 0.4 counts as 0 too.
std::int32_t longOf(const QVariant& value)
{
    return value.isNull() ? 0 : qRound(value.toDouble());
}

// The whole trimmed text must be a number: "12" passes, "12 kg" and an empty text do not.
bool isNumeric(const QVariant& value)
{
    bool ok = false;
    value.toString().trimmed().toDouble(&ok);
    return ok;
}
}

// The connection name is fixed, and Qt replaces a connection when its name is added again, so only
// one object of this class may live at a time.
QtSqlAlone::QtSqlAlone(const std::string& path, const BarePragmas& pragmas)
    : m_connection(QStringLiteral("qtsql-alone"))
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    m_db.setDatabaseName(QString::fromStdString(path));
    if (!m_db.open()) {
        std::fprintf(stderr, "QtSql alone: open: %s\n", qPrintable(m_db.lastError().text()));
        std::exit(2);
    }
    // The settings come from the component's connection, so both work under the same journal, sync
    // and cache rules. They go through exec(), so a refused one ends the program instead of
    // distorting the times.
    exec(QStringLiteral("PRAGMA journal_mode=") + QString::fromStdString(pragmas.journalMode));
    exec(QStringLiteral("PRAGMA synchronous=%1").arg(pragmas.synchronous));
    exec(QStringLiteral("PRAGMA cache_size=%1").arg(pragmas.cacheSize));
    exec(QStringLiteral("PRAGMA foreign_keys=%1").arg(pragmas.foreignKeys));
    // Every page in the cache, as the component's connection has them.
    exec(QStringLiteral("PRAGMA quick_check"));
}

QtSqlAlone::~QtSqlAlone()
{
    m_db.close();
    // Qt wants no handle left on a connection when it is removed, so the member is emptied before
    // removeDatabase.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
}

QSqlQuery QtSqlAlone::query(const QString& sql) const
{
    QSqlQuery query(m_db);
    // Has to be set before the query runs. Rows can then only be read once from front to back,
    // which is how the callers read them, and Qt need not cache them.
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        std::fprintf(stderr, "QtSql alone: %s: %s\n", qPrintable(sql), qPrintable(query.lastError().text()));
        std::exit(2);
    }
    return query;
}

void QtSqlAlone::exec(const QString& sql) const
{
    QSqlQuery statement = query(sql);
    if (!statement.exec()) {
        std::fprintf(stderr, "QtSql alone: %s: %s\n", qPrintable(sql), qPrintable(statement.lastError().text()));
        std::exit(2);
    }
}

// The pointer leads into m_catalogue, so it is good only until loadCatalogue() fills that vector
// again. The number is compared as stored, without trimming; an unknown one gives nullptr.
const QtSqlAlone::SovaNo* QtSqlAlone::find(const QString& number) const
{
    const auto it = m_byNumber.constFind(number);
    return it == m_byNumber.constEnd() ? nullptr : &m_catalogue[*it];
}

void QtSqlAlone::start()
{
    // Adds the placeholder only when it is missing, so a copy that already holds it is left
    // unchanged.
    QSqlQuery placeholder =
        query(QStringLiteral("SELECT RecordID FROM IntrastatExports WHERE InSeExportID=-1 AND InSeCompanyID=1"));
    placeholder.exec();
    if (!placeholder.next())
        exec(QStringLiteral("INSERT INTO IntrastatExports (InSeExportID, InSeCompanyID) VALUES (-1, 1)"));
    readAll();
}

void QtSqlAlone::readAll()
{
    struct Export {
        std::int32_t recordId;
        std::int32_t exportId;
        std::int32_t date;
        std::int32_t monthYear;
        QString note;
    };
    std::vector<Export> exports;
    // The highest export number comes first, so the front row is the newest export. The bound
    // above 0 leaves out the placeholder with its -1.
    QSqlQuery rows = query(QStringLiteral("SELECT RecordID, InSeExportID, InSeDate, InSeMonthYear, InSeNote "
                                          "FROM IntrastatExports WHERE InSeCompanyID=1 AND InSeExportID>0 "
                                          "ORDER BY InSeExportID DESC, InSeDate DESC, InSeMonthYear DESC"));
    rows.exec();
    while (rows.next())
        exports.push_back({rows.value(0).toInt(), rows.value(1).toInt(), dateOf(rows.value(2)),
                           dateOf(rows.value(3)), rows.value(4).toString()});
    m_exports = exports.size();
    m_newest = exports.empty() ? 0 : exports.front().exportId;

    // Must come before the lines: loadLines() hands this object to bareLineState, and find() can
    // answer only from a loaded catalogue.
    loadCatalogue();
    loadLines(m_openEK, -1, 1);
    loadLines(m_openVK, -1, 2);
    // Emptied first, so that without any export the done lists hold nothing from an earlier
    // reading.
    m_doneEK = {};
    m_doneVK = {};
    if (m_newest != 0) {
        loadLines(m_doneEK, m_newest, 1);
        loadLines(m_doneVK, m_newest, 2);
    }
}

void QtSqlAlone::loadCatalogue()
{
    m_catalogue.clear();
    m_byNumber.clear();
    QSqlQuery rows = query(QStringLiteral("SELECT InSoProductNumber, InSoProductDescription, InSoSpecAmount "
                                          "FROM IntrastatSova ORDER BY InSoProductNumber"));
    rows.exec();
    while (rows.next()) {
        SovaNo item;
        item.number = rows.value(0).toString();
        item.description = rows.value(1).toString();
        const QString unit = rows.value(2).toString().trimmed();
        // A unit needs the two-digit key and at least one more character: "10Stück" gives key "10"
        // and unit "Stück", while "00" has two characters and counts as no unit.
        const bool hasUnit = unit.size() >= 3;
        item.specAmKey = hasUnit ? unit.left(2) : QStringLiteral("00");
        item.specAmount = hasUnit ? unit.mid(2) : QString();
        item.specAmNesc = item.specAmKey.toInt() != 0;
        // Of rows with the same number the first one read wins; later ones enter neither the
        // vector nor the index.
        if (m_byNumber.contains(item.number))
            continue;
        // The size before push_back is the index the new item will get, so these two lines must
        // keep their order.
        m_byNumber.insert(item.number, m_catalogue.size());
        m_catalogue.push_back(std::move(item));
    }
}

void QtSqlAlone::loadLines(Lines& lines, std::int32_t exportId, std::int32_t type) const
{
    lines = {};
    QSqlQuery rows = query(QStringLiteral("SELECT RecordID, InSDProductDesc, InSDProdDescIntern, InSDContractPartner, "
                                          "InSDCountry, InSDRegion, InSDTypeofTrans, InSDProductNumber, InSDWeight, "
                                          "InSDAmount, InSDInvoiceValue, InSDStatisticValue, InSDLink, InSDLinkType, "
                                          "InSDDate, InSDTransportCode, InSDTransCode FROM IntrastatDetail "
                                          "WHERE InSDExportID=:export AND InSDCompanyID=1 AND InSDType=:type"));
    rows.bindValue(QStringLiteral(":export"), exportId);
    rows.bindValue(QStringLiteral(":type"), type);
    rows.exec();
    while (rows.next()) {
        Line line;
        line.id = exportId;
        line.recId = rows.value(0).toInt();
        line.psType = type;
        line.key = QString::number(line.recId);
        line.sovaArticle = rows.value(1).toString();
        line.descrIntern = rows.value(2).toString();
        line.clientDesc = rows.value(3).toString();
        line.country = rows.value(4).toString();
        line.region = rows.value(5).toString();
        line.transType = rows.value(6).toInt();
        line.sovaNumber = rows.value(7).toString();
        line.weight = rows.value(8).toInt();
        line.amount = rows.value(9).toString();
        line.invoice = rows.value(10).toInt();
        line.statistic = rows.value(11).toInt();
        line.link = rows.value(12).toInt();
        line.linkType = rows.value(13).toInt();
        line.date = dateOf(rows.value(14));
        line.transportType = rows.value(15).toInt();
        line.transactType = rows.value(16).toString();
        // Worked out last, when all the fields read from the row are set.
        line.state = bareLineState(line, *this);
        lines.m_byRecord.insert(line.recId, lines.m_lines.size());
        lines.m_lines.push_back(std::move(line));
    }
}

// Reads columns by position, so the SELECT in exportMonth() must keep its order. Country, number,
// region, transaction type, transport code, transaction code and statistic value must be filled,
// and the number must be in the catalogue. The amount matters only for numbers with a unit.
bool QtSqlAlone::eligible(const QSqlQuery& row) const
{
    if (blank(row.value(1)) || blank(row.value(2)))
        return false;
    const SovaNo* item = find(row.value(2).toString());
    if (!item || blank(row.value(3)) || longOf(row.value(4)) == 0 || longOf(row.value(5)) == 0
        || blank(row.value(6)))
        return false;
    if (item->specAmNesc && (row.value(7).isNull() || !isNumeric(row.value(7))))
        return false;
    return longOf(row.value(8)) != 0;
}

std::int64_t QtSqlAlone::takeNumbers(const std::string& key, const std::string& highest) const
{
    QString sql = QString::fromStdString(bareTakeNumbersSql(highest));
    // The shared SQL text uses numbered parameters; they are renamed because the values are bound
    // by name here.
    sql.replace(QStringLiteral("?1"), QStringLiteral(":key")).replace(QStringLiteral("?2"), QStringLiteral(":count"));
    QSqlQuery take = query(sql);
    take.bindValue(QStringLiteral(":key"), QString::fromStdString(key));
    take.bindValue(QStringLiteral(":count"), 1);
    if (!take.exec() || !take.next()) {
        std::fprintf(stderr, "QtSql alone: numbers: %s\n", qPrintable(take.lastError().text()));
        std::exit(2);
    }
    return take.value(0).toLongLong();
}

std::int64_t QtSqlAlone::exportMonth(const QDate& first)
{
    // Takes SQLite's write lock before the lines are read, so no other connection can change them
    // between the test and the update.
    exec(QStringLiteral("BEGIN IMMEDIATE"));
    std::vector<qlonglong> rows;
    {
        QSqlQuery open = query(QStringLiteral("SELECT RecordID, InSDCountry, InSDProductNumber, InSDRegion, "
                                              "InSDTypeofTrans, InSDTransportCode, InSDTransCode, InSDAmount, "
                                              "InSDStatisticValue FROM IntrastatDetail WHERE InSDExportID=-1 AND "
                                              "InSDCompanyID=1 AND InSDDate BETWEEN :first AND :last"));
        open.bindValue(QStringLiteral(":first"), first.toString(Qt::ISODate));
        // Holds for a first of the month only: 2004-06-01 gives 2004-06-30, but 2004-06-15 would
        // give 2004-07-14.
        open.bindValue(QStringLiteral(":last"), first.addMonths(1).addDays(-1).toString(Qt::ISODate));
        open.exec();
        while (open.next())
            if (eligible(open))
                rows.push_back(open.value(0).toLongLong());
    }
    std::int64_t exportNumber = 0;
    // Without eligible lines no number is used up and no export row is written; the transaction
    // ends empty and the result is 0.
    if (!rows.empty()) {
        exportNumber = takeNumbers(kBareExportNumberKey, kBareExportNumberHighest);
        const std::int64_t recordId = takeNumbers("IntrastatExports", bareHighestRecordId("IntrastatExports"));
        const QDateTime now = QDateTime::currentDateTime();
        QSqlQuery row = query(QStringLiteral("INSERT INTO IntrastatExports (InSeExportID, InSeCompanyID, InSeDate, "
                                             "InSeMonthYear, CreateBy, CreateDate, RecordID) "
                                             "VALUES (:export, 1, :date, :month, 'Bench', :created, :record)"));
        row.bindValue(QStringLiteral(":export"), qlonglong(exportNumber));
        row.bindValue(QStringLiteral(":date"), now.date().toString(Qt::ISODate));
        row.bindValue(QStringLiteral(":month"), first.toString(Qt::ISODate));
        row.bindValue(QStringLiteral(":created"), now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        row.bindValue(QStringLiteral(":record"), qlonglong(recordId));
        row.exec();
        // Taken only while still open, as the component takes a line.
        QSqlQuery update = query(QStringLiteral("UPDATE IntrastatDetail SET InSDExportID=:export WHERE "
                                                "RecordID=:record AND InSDExportID=-1"));
        const QString record = QStringLiteral(":record");
        update.bindValue(QStringLiteral(":export"), qlonglong(exportNumber));
        for (const qlonglong id : rows) {
            // Only the record changes from row to row; the export number bound above stays in
            // force.
            update.bindValue(record, id);
            update.exec();
        }
    }
    exec(QStringLiteral("COMMIT"));
    // After the commit the new export counts as the newest when its number is the highest, and the
    // done lists then hold its lines.
    if (exportNumber != 0)
        readAll();
    return exportNumber;
}
