/*
 * Builds a declaration text from fixed-width records of 128 characters, with one layout for
 * arrivals and one for dispatches. A line given to add is formed into padded field texts, then
 * looked up by its key fields among the records already written. If a record with that key can
 * take the sums, its four amounts are raised in place; otherwise a record with the next number is
 * appended. The key index holds positions in the record list, so records must keep their places.
 */
#include "BareDeclarationText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// Positions (0-based) and widths of the varying fields of both layouts.
struct Place {
    int offset;
    int width;
};
struct Places {
    Place monthAndNumber, reporter, country, region, transType, transport, sovaNumber, repeatedCountry, procedure,
        mass, quantity, invoice, statistic, period, constantTwo;
};
constexpr Places kArrivals = {{2, 10},  {12, 18}, {31, 3},  {34, 2},  {38, 2},  {40, 1},   {54, 8}, {62, 3},
                              {65, 5},  {70, 11}, {81, 11}, {94, 11}, {105, 11}, {116, 4}, {120, 1}};
// Dispatches have no repeated country: its width of 0 makes it add nothing to the key that append
// builds, just as add skips that field.
constexpr Places kDispatches = {{3, 10},  {13, 18}, {31, 3},  {34, 2},  {36, 2},  {38, 1},   {52, 8}, {0, 0},
                                {65, 5},  {70, 11}, {81, 11}, {94, 11}, {105, 11}, {118, 4}, {122, 1}};

// Only lengthens: a text at or above the width comes back whole, so "1234" at width 3 stays
// "1234". The length test in add relies on this.
std::string padLeft(std::string_view text, std::size_t width, char fill)
{
    if (text.size() >= width)
        return std::string(text);
    std::string padded(width - text.size(), fill);
    padded += text;
    return padded;
}

std::string decimal(long long value)
{
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

// The value of the number at the start of a text, 0 when it has none.
double numberAtStart(std::string_view text)
{
    // Up to 15 digits are exact in a double, so plain zero-filled fields need neither a copy nor
    // strtod.
    bool digitsOnly = !text.empty() && text.size() <= 15;
    double value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            digitsOnly = false;
            break;
        }
        value = value * 10 + (c - '0');
    }
    if (digitsOnly)
        return value;
    const std::string copy(text);
    const char* start = copy.c_str();
    while (*start == ' ' || (*start >= '\t' && *start <= '\r'))
        ++start;
    const char* p = start;
    if (*p == '+' || *p == '-')
        ++p;
    // strtod would also accept words such as "inf" and "nan", so a digit, or a point followed by a
    // digit, is required here.
    if (!(*p >= '0' && *p <= '9') && !(*p == '.' && p[1] >= '0' && p[1] <= '9'))
        return 0;
    return std::strtod(start, nullptr);
}

// Fills the whole field: a long value is cut at the width and a short one gets blanks on its
// right, so neighbouring fields stay as they are.
void put(char* record, Place place, std::string_view value)
{
    const std::size_t n = std::min<std::size_t>(value.size(), static_cast<std::size_t>(place.width));
    std::memcpy(record + place.offset, value.data(), n);
    std::memset(record + place.offset + n, ' ', static_cast<std::size_t>(place.width) - n);
}
}

// The year loses its first two digits, 2024 giving "24"; with fewer than two digits substr throws.
BareDeclarationText::BareDeclarationText(bool arrivals, std::string_view taxNumber, std::string_view suffix,
                                         std::string_view region, int month, int year)
    : m_arrivals(arrivals), m_month(padLeft(decimal(month), 2, '0')), m_year(decimal(year).substr(2))
{
    std::string tax(taxNumber);
    // The tax number is filled on the right, region and suffix on the left: "5", "123" and "7"
    // give two blanks, "05", "12300000000" and "007", together the 18 characters of the reporter
    // field.
    if (tax.size() < 11)
        tax.append(11 - tax.size(), '0');
    m_reporter = "  " + padLeft(region, 2, '0') + tax + padLeft(suffix, 3, '0');
}

void BareDeclarationText::form(const BareLine& line, Formed& formed) const
{
    formed.country = padLeft(line.country, 3, ' ');
    formed.region = padLeft(line.region, 2, '0');
    formed.transType = padLeft(decimal(line.transType), 2, '0');
    formed.transport = decimal(line.transportType);
    formed.sovaNumber = padLeft(line.sovaNumber, 8, '0');
    formed.procedure = padLeft(line.transactType, 5, '0');
    formed.mass = padLeft(decimal(line.weight), 11, '0');
    formed.quantity = padLeft(line.amount, 11, '0');
    formed.invoice = padLeft(decimal(line.invoice), 11, '0');
    formed.statistic = padLeft(decimal(line.statistic), 11, '0');
}

// All four sums are formed before the first is written, so a false return leaves the record
// untouched and add can try the next one. 99999999999 plus 1 needs twelve characters and is
// refused; 1.5 plus 2.25 is stored as "00000003.75".
bool BareDeclarationText::merge(Record& record, const Formed& formed) const
{
    const Places& at = m_arrivals ? kArrivals : kDispatches;
    const Place places[4] = {at.mass, at.quantity, at.invoice, at.statistic};
    const std::string* values[4] = {&formed.mass, &formed.quantity, &formed.invoice, &formed.statistic};
    char sums[4][24];
    for (int i = 0; i < 4; ++i) {
        const double sum = numberAtStart(std::string_view(record.chars + places[i].offset, 11))
                           + numberAtStart(*values[i]);
        if (!std::isfinite(sum)) {
            std::fprintf(stderr, "baseline: sum overflows\n");
            std::exit(2);
        }
        // The sum's plain decimal text, filled on the left with zeros to eleven characters.
        char digits[32];
        char* end = nullptr;
        // The bound keeps the cast within the range of long long; larger sums take the other
        // branch and fail on their length.
        if (sum == std::trunc(sum) && std::fabs(sum) < 1e18) {
            end = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(sum)).ptr;
        } else {
            const auto result = std::to_chars(digits, digits + sizeof digits, sum, std::chars_format::fixed);
            if (result.ec != std::errc())
                return false;
            end = result.ptr;
        }
        const auto length = static_cast<std::size_t>(end - digits);
        if (length > 11)
            return false;
        std::memset(sums[i], '0', 11 - length);
        std::memcpy(sums[i] + 11 - length, digits, length);
    }
    for (int i = 0; i < 4; ++i)
        std::memcpy(record.chars + places[i].offset, sums[i], 11);
    return true;
}

void BareDeclarationText::append(const Formed& formed)
{
    const Places& at = m_arrivals ? kArrivals : kDispatches;
    Record record;
    std::memset(record.chars, ' ', sizeof record.chars);
    record.chars[0] = record.chars[1] = m_arrivals ? '1' : '2';
    // Month 3 and counter 1001 give "0300001001". Merged lines use up no number, because the
    // counter moves only in this method.
    put(record.chars, at.monthAndNumber, m_month + "00" + padLeft(decimal(m_counter), 6, '0'));
    put(record.chars, at.reporter, m_reporter);
    put(record.chars, at.country, formed.country);
    put(record.chars, at.region, formed.region);
    put(record.chars, at.transType, formed.transType);
    put(record.chars, at.transport, formed.transport);
    put(record.chars, at.sovaNumber, formed.sovaNumber);
    if (m_arrivals)
        put(record.chars, at.repeatedCountry, formed.country);
    put(record.chars, at.procedure, formed.procedure);
    put(record.chars, at.mass, formed.mass);
    put(record.chars, at.quantity, formed.quantity);
    put(record.chars, at.invoice, formed.invoice);
    put(record.chars, at.statistic, formed.statistic);
    put(record.chars, at.period, m_month + m_year);
    record.chars[at.constantTwo.offset] = '2';

    // The key as stored, cut to the fields.
    std::string key;
    for (const Place place : {at.country, at.region, at.transType, at.transport, at.sovaNumber, at.repeatedCountry,
                              at.procedure})
        key.append(record.chars + place.offset, static_cast<std::size_t>(place.width));
    m_byKey[key].push_back(m_records.size());
    m_records.push_back(record);
    ++m_counter;
}

void BareDeclarationText::add(const BareLine& line)
{
    Formed formed;
    form(line, formed);
    const std::string* keyFields[] = {&formed.country,    &formed.region, &formed.transType, &formed.transport,
                                      &formed.sovaNumber, &formed.country, &formed.procedure};
    const std::size_t widths[] = {3, 2, 2, 1, 8, 3, 5};
    m_key.clear();
    bool comparable = true;
    for (std::size_t i = 0; i < 7 && comparable; ++i) {
        if (i == 5 && !m_arrivals)
            continue;
        // A longer value would be cut in the record and could then match the key of a different
        // value, so such a line gets a record of its own.
        comparable = keyFields[i]->size() == widths[i];
        m_key += *keyFields[i];
    }
    if (comparable) {
        const auto candidates = m_byKey.find(std::string_view(m_key));
        if (candidates != m_byKey.end())
            for (const std::size_t index : candidates->second)
                if (merge(m_records[index], formed))
                    return;
    }
    append(formed);
}

std::string BareDeclarationText::text() const
{
    std::string text;
    // 128 characters and two for the line break, which stands between records and does not follow
    // the last one.
    text.reserve(m_records.size() * 130);
    for (const Record& record : m_records) {
        if (!text.empty())
            text += "\r\n";
        text.append(record.chars, sizeof record.chars);
    }
    return text;
}
