#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class BareSqlite;

// The baselines' declaration lines and catalogue: plain structs filled
// through the SQLite C API, held as a program without any layer would hold
// them (UTF-8 texts, a look-up by key).

struct BareSovaNo {
    std::string number;
    std::string description;
    std::string specAmKey;
    std::string specAmount;
    bool specAmNesc = false;
};

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

class BareCatalogue {
public:
    // All rows of IntrastatSova, ascending by number; a number seen before is left out.
    void load(BareSqlite& db);
    const BareSovaNo* find(std::string_view number) const;
    std::size_t size() const { return m_items.size(); }

private:
    std::vector<BareSovaNo> m_items;
    std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>> m_byNumber;
};

// A declaration line as a plain program holds it, with its texts in Text.
template <class Text>
struct BareLineOf {
    std::int32_t id = 0;
    std::int32_t recId = 0;
    std::int32_t psType = 0;
    std::int32_t transType = 0;
    std::int32_t weight = 0;
    std::int32_t invoice = 0;
    std::int32_t statistic = 0;
    std::int32_t link = 0;
    std::int32_t linkType = 0;
    std::int32_t transportType = 0;
    // yyyymmdd, 0 for none
    std::int32_t date = 0;
    std::int16_t state = 0;
    Text key;
    Text sovaArticle;
    Text descrIntern;
    Text clientDesc;
    Text country;
    Text region;
    Text sovaNumber;
    Text amount;
    Text transactType;
};
using BareLine = BareLineOf<std::string>;

// The check state of a line, the same tests as the component's line check;
// for any line and catalogue of the same member names.
template <class Line, class Catalogue>
std::int16_t bareLineState(const Line& line, const Catalogue& catalogue)
{
    constexpr std::int16_t required = 2;
    constexpr std::int16_t mass = 1;
    const auto none = [](const auto& text) { return text.size() == 0; };
    std::int16_t state = 0;
    if (none(line.country))
        state |= required;
    if (!none(line.sovaNumber)) {
        const auto* item = catalogue.find(line.sovaNumber);
        if (!item || (none(line.amount) && item->specAmNesc))
            state |= required;
    }
    if (line.date == 0 || line.statistic == 0 || none(line.region) || none(line.sovaNumber) || line.transType == 0
        || line.transportType == 0)
        state |= required;
    if (line.weight == 0)
        state |= mass;
    return state;
}

// yyyymmdd of an ISO date text, 0 when it is none.
std::int32_t bareDate(std::string_view text);
// Without the blanks at either end, as the tools library trims.
std::string_view bareTrimmed(std::string_view text);
// The first count characters of a UTF-8 text.
std::string bareLeft(std::string_view text, std::size_t count);
// The current local date and time as the date-time columns store it.
std::string bareNow();
// Takes count numbers at once where the tools library hands them out one by
// one: above the last one given under the key and above the highest in use
// (an SQL expression); returns the last one taken.
std::int64_t bareTakeNumbers(BareSqlite& db, std::string_view key, std::string_view highest, std::int64_t count);
// The same for record numbers of a table.
std::int64_t bareTakeRecordIds(BareSqlite& db, std::string_view table, std::int64_t count);
// The key and highest number in use of the export numbers of company 1.
inline const std::string kBareExportNumberKey = "IntrastatExports.InSeExportID.InSeCompanyID=1";
inline const std::string kBareExportNumberHighest =
    "COALESCE((SELECT MAX(InSeExportID) FROM IntrastatExports WHERE InSeCompanyID=1), 0)";
// The statement that takes them: ?1 the key, ?2 the count.
std::string bareTakeNumbersSql(std::string_view highest);
// The highest record number in use in a table, as an SQL expression.
std::string bareHighestRecordId(std::string_view table);

class BareLines {
public:
    // The lines of one export number, company and type, each checked.
    void load(BareSqlite& db, std::int32_t exportId, std::int32_t company, std::int32_t type,
              const BareCatalogue& catalogue);
    void clear();
    const std::vector<BareLine>& lines() const { return m_lines; }
    std::size_t size() const { return m_lines.size(); }

private:
    std::vector<BareLine> m_lines;
    std::unordered_map<std::int32_t, std::size_t> m_byRecord;
};

struct BareExport {
    std::int32_t recordId = 0;
    std::int32_t exportId = 0;
    std::int32_t date = 0;
    std::int32_t monthYear = 0;
    std::string note;
};

// The company's exports, newest first.
std::vector<BareExport> bareExports(BareSqlite& db, std::int32_t company);
