#include "DeclarationRecordBuilder.h"

#include "ComponentError.h"
#include "ValueConversion.h"
#include "cMld.h"

#include <QLocale>

#include <charconv>
#include <cmath>

using Layout = DeclarationRecordLayout;
using Role = DeclarationRecordLayout::Role;

namespace {
constexpr std::size_t index(Role role)
{
    return static_cast<std::size_t>(role);
}

// Appends the text filled on the left to the width.
void appendPadded(QString& out, QStringView text, qsizetype width, QChar fill)
{
    if (text.size() < width)
        out.append(QString(width - text.size(), fill));
    out.append(text);
}

// The same for the decimal text of a whole number.
void appendPadded(QString& out, qint64 value, qsizetype width, QChar fill)
{
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const auto size = static_cast<qsizetype>(end - digits);
    for (qsizetype i = size; i < width; ++i)
        out.append(fill);
    out.append(QLatin1StringView(digits, size));
}

// The sum's plain decimal text filled on the left with zeros to the width;
// false when it is longer. A sum out of the range of numbers is an overflow.
bool sumText(double sum, qsizetype width, char16_t* out)
{
    if (!std::isfinite(sum))
        throw ComponentError::of(ErrorNumber::Overflow);
    char digits[32];
    qsizetype size = 0;
    if (sum == std::trunc(sum)) {
        // Whole sums of 19 digits or more never fit.
        if (std::fabs(sum) >= 1e18)
            return false;
        size = std::to_chars(digits, digits + sizeof digits, static_cast<qint64>(sum)).ptr - digits;
    } else {
        const QByteArray shortest = QByteArray::number(sum, 'f', QLocale::FloatingPointShortest);
        if (shortest.size() > width)
            return false;
        size = shortest.size();
        std::copy_n(shortest.constData(), size, digits);
    }
    if (size > width)
        return false;
    std::fill_n(out, width - size, u'0');
    std::copy_n(digits, size, out + (width - size));
    return true;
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
    m_formed.reserve(Layout::RecordWidth);
    m_key.reserve(Layout::RecordWidth);
}

void DeclarationRecordBuilder::form(const cMld& line)
{
    const QChar zero = QLatin1Char('0');
    const QChar blank = QLatin1Char(' ');
    // The key fields first and in record order, so that they can be compared as one text.
    m_formed.resize(0);
    qsizetype ends[Layout::RoleCount] = {};
    const auto formed = [&](Role role) { ends[index(role)] = m_formed.size(); };
    appendPadded(m_formed, line.Country(), 3, blank);
    formed(Role::Country);
    appendPadded(m_formed, line.Region(), 2, zero);
    formed(Role::Region);
    appendPadded(m_formed, line.TransType(), 2, zero);
    formed(Role::TransType);
    appendPadded(m_formed, line.TransportType(), 0, zero);
    formed(Role::Transport);
    appendPadded(m_formed, line.SovaNumber(), 8, zero);
    formed(Role::SovaNumber);
    if (m_layout.kind() == Layout::Kind::Arrivals)
        appendPadded(m_formed, line.Country(), 3, blank);
    formed(Role::RepeatedCountry);
    appendPadded(m_formed, line.TransactType(), 5, zero);
    formed(Role::Procedure);
    appendPadded(m_formed, line.Weight(), 11, zero);
    formed(Role::Mass);
    appendPadded(m_formed, line.Amount(), 11, zero);
    formed(Role::Quantity);
    appendPadded(m_formed, line.Invoice(), 11, zero);
    formed(Role::Invoice);
    appendPadded(m_formed, line.Statistic(), 11, zero);
    formed(Role::Statistic);
    appendPadded(m_formed, m_counter, 6, zero);
    formed(Role::MonthAndNumber);

    qsizetype start = 0;
    for (const Role role : {Role::Country, Role::Region, Role::TransType, Role::Transport, Role::SovaNumber,
                            Role::RepeatedCountry, Role::Procedure, Role::Mass, Role::Quantity, Role::Invoice,
                            Role::Statistic, Role::MonthAndNumber}) {
        m_views[index(role)] = QStringView(m_formed).mid(start, ends[index(role)] - start);
        start = ends[index(role)];
    }
}

void DeclarationRecordBuilder::addLine(const cMld& line)
{
    form(line);

    // A key value that does not fill its field exactly never equals a stored
    // one, so such a line cannot merge.
    qsizetype keyLength = 0;
    bool comparable = true;
    for (const Slice& slice : m_keySlices) {
        comparable = comparable && m_views[index(slice.role)].size() == slice.width;
        keyLength += slice.width;
    }
    if (comparable) {
        m_key.resize(0);
        m_key.append(QStringView(m_formed).left(keyLength));
        const auto candidates = m_recordsByKey.constFind(m_key);
        if (candidates != m_recordsByKey.constEnd())
            for (const qsizetype index : *candidates)
                if (mergeInto(m_records[static_cast<std::size_t>(index)]))
                    return;
    }

    QString record(Layout::RecordWidth, Qt::Uninitialized);
    m_layout.writeFixed(record.data(), m_views);
    m_recordsByKey[comparable ? QString(m_key.constData(), m_key.size()) : storedKey(record)].push_back(
        recordCount());
    m_records.push_back(std::move(record));
    ++m_counter;
}

bool DeclarationRecordBuilder::mergeInto(QString& record) const
{
    char16_t sums[4][Layout::RecordWidth];
    for (std::size_t i = 0; i < m_sumSlices.size(); ++i) {
        const Slice& slice = m_sumSlices[i];
        const double sum = ValueConversion::numberAtStart(QStringView(record).mid(slice.offset, slice.width))
                           + ValueConversion::numberAtStart(m_views[index(slice.role)]);
        if (!sumText(sum, slice.width, sums[i]))
            return false;
    }
    QChar* chars = record.data();
    for (std::size_t i = 0; i < m_sumSlices.size(); ++i)
        std::copy_n(sums[i], m_sumSlices[i].width, chars + m_sumSlices[i].offset);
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
