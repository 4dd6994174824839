#pragma once

#include "BareModel.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The baseline's declaration text: the same records, merge rule and record
// numbers as the component's, written with the C library into char buffers.
class BareDeclarationText {
public:
    BareDeclarationText(bool arrivals, std::string_view taxNumber, std::string_view suffix, std::string_view region,
                        int month, int year);

    void add(const BareLine& line);
    std::string text() const;

private:
    struct Record {
        char chars[128];
    };
    struct Formed {
        std::string country, region, transType, transport, sovaNumber, procedure, mass, quantity, invoice,
            statistic;
    };

    void form(const BareLine& line, Formed& formed) const;
    bool merge(Record& record, const Formed& formed) const;
    void append(const Formed& formed);

    bool m_arrivals;
    std::string m_month;
    std::string m_year;
    std::string m_reporter;
    std::vector<Record> m_records;
    std::unordered_map<std::string, std::vector<std::size_t>, TextHash, std::equal_to<>> m_byKey;
    std::string m_key;
    int m_counter = 1001;
};
