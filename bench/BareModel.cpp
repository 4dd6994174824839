/*
 * Reads the product catalogue, the declaration lines and the exports from SQLite into plain
 * structs, and hands out ranges of numbers. The catalogue has to be loaded before the lines, since
 * each line is checked against it while it is read. Catalogue and lines both keep a vector and an
 * index from key to position, so the two are cleared and filled together.
 */
#include "BareModel.h"

#include "BareSqlite.h"

#include <charconv>
#include <ctime>

void BareCatalogue::load(BareSqlite& db)
{
    m_items.clear();
    m_byNumber.clear();
    BareSqlite::Statement rows(db, "SELECT InSoProductNumber, InSoProductDescription, InSoSpecAmount "
                                   "FROM IntrastatSova ORDER BY InSoProductNumber");
    while (rows.step()) {
        BareSovaNo item;
        item.number = rows.text(0);
        item.description = rows.text(1);
        // The stored unit is its 2-character code followed by its text, a code alone means none.
        const std::string_view unit = bareTrimmed(rows.text(2));
        // "80ST" gives the key "80" and the text "ST"; with fewer than three characters the key is
        // "00" and the text empty.
        const bool hasUnit = unit.size() >= 3;
        item.specAmKey = hasUnit ? std::string(unit.substr(0, 2)) : std::string("00");
        item.specAmount = hasUnit ? std::string(unit.substr(2)) : std::string();
        int code = 0;
        // from_chars leaves code at 0 when the key does not start with a number, so specAmNesc is
        // then false.
        std::from_chars(item.specAmKey.data(), item.specAmKey.data() + item.specAmKey.size(), code);
        item.specAmNesc = code != 0;
        if (m_byNumber.contains(item.number))
            continue;
        // The present size is the position the item gets from the push_back that follows, so the
        // index entry has to come first.
        m_byNumber.emplace(item.number, m_items.size());
        m_items.push_back(std::move(item));
    }
}

// The pointer leads into m_items and holds only until the next load; an unknown number gives null.
const BareSovaNo* BareCatalogue::find(std::string_view number) const
{
    const auto it = m_byNumber.find(number);
    return it == m_byNumber.end() ? nullptr : &m_items[it->second];
}

// Reads fixed positions and ignores what follows the tenth character: "2024-03-15 08:30:00" gives
// 20240315. A part that does not start with a digit stays 0, and a month or day of 0 makes the
// whole result 0.
std::int32_t bareDate(std::string_view text)
{
    if (text.size() < 10 || text[4] != '-' || text[7] != '-')
        return 0;
    int year = 0;
    int month = 0;
    int day = 0;
    std::from_chars(text.data(), text.data() + 4, year);
    std::from_chars(text.data() + 5, text.data() + 7, month);
    std::from_chars(text.data() + 8, text.data() + 10, day);
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return 0;
    return year * 10000 + month * 100 + day;
}

std::string_view bareTrimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

std::string bareLeft(std::string_view text, std::size_t count)
{
    std::size_t end = 0;
    for (std::size_t chars = 0; end < text.size(); ++end) {
        // Bytes of the form 10xxxxxx continue a character and are not counted, so the cut never
        // splits one: the first 2 characters of "aäb" are its first 3 bytes.
        if ((static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            continue;
        if (chars++ == count)
            break;
    }
    return std::string(text.substr(0, end));
}

std::string bareNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[24];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// The highest number is spliced in as SQL, so it must be an expression, and one that is not NULL,
// because SQLite's MAX of several arguments would then be NULL too. With 7 stored, 9 in use and 3
// wanted, the row becomes 12 and the caller owns 10 to 12. The conflict clause needs NumberKey to
// be unique.
std::string bareTakeNumbersSql(std::string_view highest)
{
    const std::string high(highest);
    return "INSERT INTO ToolsRecordNumbers (NumberKey, LastNumber) VALUES (?1, MAX(" + high
           + ", 0) + ?2) ON CONFLICT(NumberKey) DO UPDATE SET LastNumber = MAX(LastNumber, " + high
           + ", 0) + ?2 RETURNING LastNumber";
}

std::string bareHighestRecordId(std::string_view table)
{
    // MAX over an empty table is NULL, which COALESCE turns into 0.
    return "COALESCE((SELECT MAX(RecordID) FROM " + std::string(table) + "), 0)";
}

std::int64_t bareTakeNumbers(BareSqlite& db, std::string_view key, std::string_view highest, std::int64_t count)
{
    const std::string sql = bareTakeNumbersSql(highest);
    BareSqlite::Statement take(db, sql.c_str());
    take.bind(1, key).bind(2, count);
    // SQLite completes the insert or update before it returns the first RETURNING row, so one step
    // is enough.
    take.step();
    return take.integer(0);
}

std::int64_t bareTakeRecordIds(BareSqlite& db, std::string_view table, std::int64_t count)
{
    return bareTakeNumbers(db, table, bareHighestRecordId(table), count);
}

void BareLines::clear()
{
    m_lines.clear();
    m_byRecord.clear();
}

void BareLines::load(BareSqlite& db, std::int32_t exportId, std::int32_t company, std::int32_t type,
                     const BareCatalogue& catalogue)
{
    clear();
    BareSqlite::Statement rows(db, "SELECT RecordID, InSDProductDesc, InSDProdDescIntern, InSDContractPartner, "
                                   "InSDCountry, InSDRegion, InSDTypeofTrans, InSDProductNumber, InSDWeight, "
                                   "InSDAmount, InSDInvoiceValue, InSDStatisticValue, InSDLink, InSDLinkType, "
                                   "InSDDate, InSDTransportCode, InSDTransCode FROM IntrastatDetail "
                                   "WHERE InSDExportID=? AND InSDCompanyID=? AND InSDType=?");
    rows.bind(1, exportId).bind(2, company).bind(3, type);
    while (rows.step()) {
        BareLine line;
        line.id = exportId;
        line.recId = static_cast<std::int32_t>(rows.integer(0));
        line.psType = type;
        line.key = std::to_string(line.recId);
        line.sovaArticle = rows.text(1);
        line.descrIntern = rows.text(2);
        line.clientDesc = rows.text(3);
        line.country = rows.text(4);
        line.region = rows.text(5);
        line.transType = static_cast<std::int32_t>(rows.integer(6));
        line.sovaNumber = rows.text(7);
        line.weight = static_cast<std::int32_t>(rows.integer(8));
        line.amount = rows.text(9);
        line.invoice = static_cast<std::int32_t>(rows.integer(10));
        line.statistic = static_cast<std::int32_t>(rows.integer(11));
        line.link = static_cast<std::int32_t>(rows.integer(12));
        line.linkType = static_cast<std::int32_t>(rows.integer(13));
        line.date = bareDate(rows.text(14));
        line.transportType = static_cast<std::int32_t>(rows.integer(15));
        line.transactType = rows.text(16);
        // Comes after the other fields because the check reads them, the converted date included.
        line.state = bareLineState(line, catalogue);
        m_byRecord.emplace(line.recId, m_lines.size());
        m_lines.push_back(std::move(line));
    }
}

std::vector<BareExport> bareExports(BareSqlite& db, std::int32_t company)
{
    std::vector<BareExport> exports;
    BareSqlite::Statement rows(db, "SELECT RecordID, InSeExportID, InSeDate, InSeMonthYear, InSeNote "
                                   "FROM IntrastatExports WHERE InSeCompanyID=? AND InSeExportID>0 "
                                   "ORDER BY InSeExportID DESC, InSeDate DESC, InSeMonthYear DESC");
    rows.bind(1, company);
    while (rows.step())
        exports.push_back({static_cast<std::int32_t>(rows.integer(0)), static_cast<std::int32_t>(rows.integer(1)),
                           bareDate(rows.text(2)), bareDate(rows.text(3)), std::string(rows.text(4))});
    return exports;
}
