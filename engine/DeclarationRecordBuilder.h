#pragma once

#include "DeclarationRecordLayout.h"

#include <QHash>
#include <QString>

#include <vector>

class cMld;

// Builds one declaration text from the lines of an export, in the order
// given. A line whose key fields (country, region, nature of transaction,
// mode of transport, commodity number, procedure code) equal those of an
// earlier record is added into the first such record whose mass, quantity,
// invoice amount and statistical value still fit eleven digits; otherwise it
// becomes a new record, numbered from 001001 on. Records are joined by CR LF.
// A sum that overflows raises an error, and so does a record that would hold a
// control character or a character outside the file's code page.
class DeclarationRecordBuilder {
public:
    DeclarationRecordBuilder(DeclarationRecordLayout::Kind kind, const QString& UStIDNr, const QString& Zusatz,
                             const QString& strRegionMelder, const QDate& period);

    void addLine(const cMld& line);
    QString text() const;
    qsizetype recordCount() const { return static_cast<qsizetype>(m_records.size()); }

private:
    struct Slice {
        DeclarationRecordLayout::Role role;
        int offset;
        int width;
    };

    struct Record {
        QString text;
        // The values of the numbers at the start of its four sum fields.
        double sums[4];
    };

    // Forms the line's values into m_formed, m_views pointing into it, and
    // the values of its four sums.
    void form(const cMld& line);
    bool mergeInto(Record& record) const;
    QString storedKey(const QString& record) const;

    DeclarationRecordLayout m_layout;
    std::vector<Slice> m_keySlices;
    std::vector<Slice> m_sumSlices;
    std::vector<Record> m_records;
    // Key fields as stored, to the records holding them in record order.
    QHash<QString, std::vector<qsizetype>> m_recordsByKey;
    qint64 m_counter = 1001;
    // The values of the line being added, kept between lines so that adding
    // a line that merges allocates nothing.
    QString m_formed;
    QString m_key;
    DeclarationRecordLayout::FormedViews m_views;
    double m_lineSums[4] = {};
};
