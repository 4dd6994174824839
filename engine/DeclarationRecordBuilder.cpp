#include "DeclarationRecordBuilder.h"

#include "ValueConversion.h"
#include "cMld.h"

#include <cmath>

using Layout = DeclarationRecordLayout;
using Role = DeclarationRecordLayout::Role;

namespace {
const QChar kZero = QLatin1Char('0');

QString zeroPadded(const QString& text, int width)
{
    return text.rightJustified(width, kZero);
}

// The value of the number at the start of a text. Most texts are plain
// digits, read here without the general parser.
double numberAtStart(const QString& text)
{
    if (text.size() <= 15) {
        double value = 0;
        bool digitsOnly = !text.isEmpty();
        for (const QChar c : text) {
            if (c < kZero || c > QLatin1Char('9')) {
                digitsOnly = false;
                break;
            }
            value = value * 10 + (c.unicode() - '0');
        }
        if (digitsOnly)
            return value;
    }
    return ValueConversion::numberAtStart(text);
}

// The shortest decimal text of a sum; a whole sum without a decimal part.
QString decimalText(double value)
{
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', 15);
}
}

DeclarationRecordBuilder::DeclarationRecordBuilder(Layout::Kind kind, const QString& UStIDNr, const QString& Zusatz,
                                                   const QString& strRegionMelder, const QDate& period)
    : m_layout(kind, UStIDNr, Zusatz, strRegionMelder, period)
{
    int offset = 0;
    for (const Layout::FieldSpec& field : m_layout.fields()) {
        if (Layout::isKey(field.role))
            m_keySlices.push_back(Slice{field.role, offset, field.width});
        else if (Layout::isSum(field.role))
            m_sumSlices.push_back(Slice{field.role, offset, field.width});
        offset += field.width;
    }
}

Layout::Values DeclarationRecordBuilder::valuesOf(const cMld& line) const
{
    Layout::Values values;
    values.recordNumber = zeroPadded(QString::number(m_counter), 6);
    values.country = line.Country().rightJustified(3, QLatin1Char(' '));
    values.region = zeroPadded(line.Region(), 2);
    values.transType = zeroPadded(QString::number(line.TransType()), 2);
    values.transport = QString::number(line.TransportType());
    values.sovaNumber = zeroPadded(line.SovaNumber(), 8);
    if (m_layout.kind() == Layout::Kind::Arrivals)
        values.repeatedCountry = values.country;
    values.procedure = zeroPadded(line.TransactType(), 5);
    values.mass = zeroPadded(QString::number(line.Weight()), 11);
    values.quantity = zeroPadded(line.Amount(), 11);
    values.invoice = zeroPadded(QString::number(line.Invoice()), 11);
    values.statistic = zeroPadded(QString::number(line.Statistic()), 11);
    return values;
}

void DeclarationRecordBuilder::addLine(const cMld& line)
{
    const Layout::Values values = valuesOf(line);

    // A key value that does not fill its field exactly never equals a stored
    // one, so such a line cannot merge.
    QString key;
    bool comparable = true;
    for (const Slice& slice : m_keySlices) {
        const QString& value = Layout::valueOf(values, slice.role);
        if (value.size() != slice.width) {
            comparable = false;
            break;
        }
        key += value;
    }
    if (comparable) {
        const auto candidates = m_recordsByKey.constFind(key);
        if (candidates != m_recordsByKey.constEnd())
            for (const qsizetype index : *candidates)
                if (mergeInto(m_records[static_cast<std::size_t>(index)], values))
                    return;
    }

    QString record = m_layout.fixedRecord(values);
    m_recordsByKey[storedKey(record)].push_back(recordCount());
    m_records.push_back(std::move(record));
    ++m_counter;
}

bool DeclarationRecordBuilder::mergeInto(QString& record, const Layout::Values& values) const
{
    QString sums[4];
    for (std::size_t i = 0; i < m_sumSlices.size(); ++i) {
        const Slice& slice = m_sumSlices[i];
        const double sum = numberAtStart(record.mid(slice.offset, slice.width))
                           + numberAtStart(Layout::valueOf(values, slice.role));
        sums[i] = zeroPadded(decimalText(sum), slice.width);
        if (sums[i].size() != slice.width)
            return false;
    }
    for (std::size_t i = 0; i < m_sumSlices.size(); ++i)
        record.replace(m_sumSlices[i].offset, m_sumSlices[i].width, sums[i]);
    return true;
}

QString DeclarationRecordBuilder::storedKey(const QString& record) const
{
    QString key;
    for (const Slice& slice : m_keySlices)
        key += QStringView(record).mid(slice.offset, slice.width);
    return key;
}

QString DeclarationRecordBuilder::text() const
{
    QString text;
    if (m_records.empty())
        return text;
    text.reserve(recordCount() * (Layout::RecordWidth + 2));
    for (const QString& record : m_records) {
        if (record.size() != Layout::RecordWidth)
            continue;
        if (!text.isEmpty())
            text += QStringLiteral("\r\n");
        text += record;
    }
    return text;
}
