// Importing a commodity-number list file of 10,000 lines over a catalogue of
// 10,000 numbers, against the same row work on the bare SQLite C API.
#include "BareModel.h"
#include "BareSqlite.h"
#include "BenchEnvironment.h"
#include "Global.h"
#include "HostDataGenerator.h"
#include "HostDatabase.h"
#include "cIntraStat.h"
#include "colSovaNos.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <array>
#include <cstdio>

namespace {
// Windows-1252 to UTF-8; the five undefined positions are kept as C1 controls.
void appendUtf8(std::string& out, unsigned char byte)
{
    // Indexed by byte minus 0x80. Bytes outside 0x80 to 0x9F bypass the table, since their value
    // is already the code point.
    static constexpr std::array<char16_t, 32> high = {
        0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    const char16_t u = byte >= 0x80 && byte <= 0x9F ? high[byte - 0x80] : byte;
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        // 0xE4 becomes C3 A4: the upper bits give 0xC0 | 3, the lower six 0x80 | 0x24.
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        // 0x20AC becomes E2 82 AC. Three bytes are the longest form needed, as the table holds
        // nothing above 0xFFFF.
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

std::string utf8(std::string_view singleByte)
{
    std::string out;
    out.reserve(singleByte.size() + 8);
    for (const char c : singleByte)
        appendUtf8(out, static_cast<unsigned char>(c));
    return out;
}

// A field of the line, what is left of it beyond the end.
std::string_view field(std::string_view line, std::size_t from, std::size_t width)
{
    // Positions count from 1, as in a format description. The test comes first because substr
    // throws for a start beyond the end; a width reaching past the end is simply cut.
    return from - 1 >= line.size() ? std::string_view() : bareTrimmed(line.substr(from - 1, width));
}

struct ListRow {
    std::string number, description, specAmount;
};

// Keeps a reference to the database, which must outlive it, and its own catalogue, which is filled
// only after a successful import.
struct BareListImport {
    BareSqlite& db;
    BareCatalogue catalogue;

    // False for a file that breaks the format; the table is then left as it was.
    bool run(const std::string& path, std::size_t& imported)
    {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (!file)
            return false;
        std::vector<ListRow> rows;
        char buffer[1024];
        bool wellFormed = true;
        // A line longer than the buffer arrives in pieces. Its first piece has 1023 characters and
        // fails the length test, so such a file is rejected.
        while (wellFormed && std::fgets(buffer, sizeof buffer, file)) {
            std::string_view line(buffer);
            // The line feed goes first, as the carriage return is the last character only after
            // that. Files with either line ending are accepted.
            if (!line.empty() && line.back() == '\n')
                line.remove_suffix(1);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            if (line.empty())
                continue;
            // The length is tested before trimming, so trailing blanks count. Afterwards the line
            // may be shorter, which is why field() copes with positions beyond its end.
            if (line.size() != 276) {
                wellFormed = false;
                break;
            }
            const std::string_view s = bareTrimmed(line);
            std::string number;
            // Blanks and dots are dropped and the rest is padded on the left: "8703.21 " gives
            // 870321 and then 00870321. Any other non-digit makes the whole file invalid.
            for (const char c : s.substr(0, 8))
                if (c != ' ' && c != '.')
                    number += c;
            if (number.size() < 8)
                number.insert(0, 8 - number.size(), '0');
            for (const char c : number)
                wellFormed = wellFormed && c >= '0' && c <= '9';
            if (!wellFormed)
                break;
            // The widths 110, 120 and 18 plus two blanks make exactly 250. The cut is made while a
            // character is still one byte, so the later conversion cannot split one.
            std::string description(field(s, 11, 110));
            description += ' ';
            description += field(s, 121, 120);
            description += ' ';
            description += field(s, 241, 18);
            description = std::string(bareTrimmed(description).substr(0, 250));
            // The two-character field from column 275 is put before the one from column 259,
            // although it comes later in the line. "5" and "ABC" give "05ABC", and an empty field
            // gives "00".
            std::string specAmount(field(s, 275, 2));
            if (specAmount.size() < 2)
                specAmount.insert(0, 2 - specAmount.size(), '0');
            specAmount += field(s, 259, 16);
            rows.push_back({number, utf8(description), utf8(specAmount)});
        }
        std::fclose(file);
        // Rows are only collected up to here, so a rejected file has touched neither the table nor
        // the record numbers.
        if (!wellFormed)
            return false;

        // Record numbers may have gaps: one block for the whole file, taken
        // before the transaction as the component takes it.
        const auto count = static_cast<std::int64_t>(rows.size());
        std::int64_t recordId = bareTakeRecordIds(db, "IntrastatSova", count) - count;
        // Takes the write lock at once, so the delete and the inserts form one unit and other
        // connections never see an empty or half-filled table.
        db.exec("BEGIN IMMEDIATE");
        db.exec("DELETE FROM IntrastatSova");
        BareSqlite::Statement insert(db, "INSERT INTO IntrastatSova (InSoProductNumber, InSoProductDescription, "
                                         "InSoSpecAmount, CreateDate, ChangeDate, ChangeBy, CreateBy, RecordID) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        for (const ListRow& row : rows) {
            // One time per row serves as both creation and change date, so the two are equal.
            const std::string now = bareNow();
            insert.bind(1, row.number).bind(2, row.description).bind(3, row.specAmount).bind(4, now).bind(5, now);
            insert.bind(6, "Bench").bind(7, "Bench").bind(8, ++recordId).run();
        }
        db.exec("COMMIT");
        imported = rows.size();
        // Reads the catalogue back from the committed table, so it reflects what was stored and
        // not the parsed rows.
        catalogue.load(db);
        return true;
    }
};

// The two date columns are left out because the sides write at different times; texts and record
// numbers must agree.
const char* const kCatalogueWritten = "SELECT RecordID, InSoProductNumber, InSoProductDescription, InSoSpecAmount, "
                                      "ChangeBy, CreateBy FROM IntrastatSova ORDER BY RecordID";
// Compared as a whole, so both sides must also leave the same state in this table, not just the
// same catalogue rows.
const char* const kNumbersWritten = "SELECT * FROM ToolsRecordNumbers ORDER BY NumberKey";
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const BenchOptions options(argc, argv, {10000});
    const int lines = options.sizes[0];
    BenchReport report("Importing the commodity-number list");
    for (int run = 0; run < options.runs; ++run) {
        BenchEnvironment env;
        HostDataGenerator::addMappingAndCatalogue(env.db(), lines);
        HostDataGenerator::addPlaceholderExport(env.db());
        const QString listFile = env.path(QStringLiteral("Warennummern.txt"));
        HostDataGenerator::writeListFile(listFile, lines);
        const auto engine = env.newEngine();
        engine->colSovaNos()->Init();
        Global::gDlgDeleteAll = true;
        // Copied before the import, so the baseline also has the old catalogue to delete.
        const std::string copy = env.baselineCopy(options);
        const bool baseline = !copy.empty();

        const qint64 projectStart = BenchFigures::resetPeak();
        QElapsedTimer timer;
        timer.start();
        const bool imported = engine->colSovaNos()->ReadFromFile(listFile, QString(), QString());
        const double project = timer.nsecsElapsed() / 1e9;
        const qint64 projectPeak = BenchFigures::peakResident() - projectStart;
        report.check("imported without error reports",
                     imported && env.errorReports() == 0 && engine->colSovaNos()->Count() == lines);

        double bare = 0;
        if (baseline) {
            BareSqlite db(copy, env.pragmas());
            db.readAllPages();
            BareListImport import{db, {}};
            std::size_t bareImported = 0;
            const qint64 bareStart = BenchFigures::resetPeak();
            timer.restart();
            // Reads the same list file as the component, so both parse identical input.
            const bool bareOk = import.run(listFile.toStdString(), bareImported);
            bare = timer.nsecsElapsed() / 1e9;
            report.value("peak resident added, baseline", (BenchFigures::peakResident() - bareStart) / 1048576.0, "MB",
                         "none");
            BareSqlite written(env.db().Location().toStdString(), env.pragmas());
            // The cheap tests come first; the tables are read only when the import succeeded and
            // the counts agree.
            report.check("same rows as the baseline", bareOk && bareImported == std::size_t(lines)
                                                          && import.catalogue.size() == std::size_t(lines)
                                                          && written.rowsOf(kCatalogueWritten)
                                                                 == db.rowsOf(kCatalogueWritten)
                                                          && written.rowsOf(kNumbersWritten)
                                                                 == db.rowsOf(kNumbersWritten));
        }
        report.pair("importing the list file", project, bare, "ratio <= 2");
        report.value("peak resident added, component", projectPeak / 1048576.0, "MB", "none");
        Global::gIntraStat.reset();
        report.endRun();
    }
    report.print();
    return 0;
}
