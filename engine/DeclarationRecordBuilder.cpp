/*
 * Turns export lines into fixed-width records and merges lines with equal key fields by rewriting
 * the sums inside the finished record text. For each line, addLine has form lay out the values in
 * one buffer, looks up their key part in a hash and tries mergeInto on the candidates; when none
 * takes the line, a new record is written. The views and line sums that form leaves behind stay
 * valid only until the next line, so form must run first. text then joins the records collected so
 * far.
 */
#include "DeclarationRecordBuilder.h"

#include "ComponentError.h"
#include "SingleByteText.h"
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

// The decimal text of a whole number.
class Digits {
public:
    // Owns its characters, because the pieces in form hold views into them; each Digits object
    // there has to outlive the copying loop.
    explicit Digits(qint64 value)
    {
        char digits[24];
        m_size = std::to_chars(digits, digits + sizeof digits, value).ptr - digits;
        std::copy_n(digits, m_size, m_chars);
    }
    operator QStringView() const { return QStringView(m_chars, m_size); }

private:
    char16_t m_chars[24];
    qsizetype m_size;
};

// The sum's plain decimal text filled on the left with zeros to the width;
// false when it is longer. A sum out of the range of numbers is an overflow.
bool sumText(double sum, qsizetype width, char16_t* out)
{
    // Tested first, because converting a non-finite or far too large double to qint64 is
    // undefined; the 1e18 bound below covers the large finite ones.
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
        // Quantities can have decimals: 12.5 in a width of 11 becomes 000000012.5. The length is
        // tested before the copy, since the shortest plain form of a tiny fraction can be longer
        // than the buffer.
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
    // The offset advances over every field, including constants that get no slice, so each slice
    // holds its true position in the record. The slices keep record order, on which the key
    // comparison in addLine rests.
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
    struct Piece {
        Role role;
        QStringView text;
        qsizetype width;
        char16_t fill;
    };
    const bool arrivals = m_layout.kind() == Layout::Kind::Arrivals;
    const Digits transType(line.TransType());
    const Digits transport(line.TransportType());
    const Digits mass(line.Weight());
    const Digits invoice(line.Invoice());
    const Digits statistic(line.Statistic());
    // The number the line would get if it became a record. addLine advances the counter only for a
    // new record, so a merged line uses none up and the third record is 001003.
    const Digits counter(m_counter);
    // The key fields first and in record order, so that they can be compared as one text.
    const Piece pieces[] = {
        {Role::Country, line.Country(), 3, u' '},
        {Role::Region, line.Region(), 2, u'0'},
        {Role::TransType, transType, 2, u'0'},
        {Role::Transport, transport, 0, u'0'},
        {Role::SovaNumber, line.SovaNumber(), 8, u'0'},
        {Role::RepeatedCountry, arrivals ? QStringView(line.Country()) : QStringView(), arrivals ? 3 : 0, u' '},
        {Role::Procedure, line.TransactType(), 5, u'0'},
        {Role::Mass, mass, 11, u'0'},
        {Role::Quantity, line.Amount(), 11, u'0'},
        {Role::Invoice, invoice, 11, u'0'},
        {Role::Statistic, statistic, 11, u'0'},
        {Role::MonthAndNumber, counter, 6, u'0'},
    };
    // Width is a minimum here: a longer value keeps its full length and is cut only by writeFixed.
    // The buffer gets its final size before any view is taken, as a later resize could move the
    // characters under the views.
    qsizetype total = 0;
    for (const Piece& piece : pieces)
        total += std::max(piece.text.size(), piece.width);
    m_formed.resize(total);
    char16_t* out = reinterpret_cast<char16_t*>(m_formed.data());
    for (const Piece& piece : pieces) {
        // Values are right-aligned in their width: a mass of 250 gives eight zeros and 250, and a
        // two-letter country gets one blank in front. Transport has width 0 and so is never
        // filled.
        const qsizetype fill = std::max<qsizetype>(0, piece.width - piece.text.size());
        std::fill_n(out, fill, piece.fill);
        std::copy_n(piece.text.utf16(), piece.text.size(), out + fill);
        m_views[index(piece.role)] = QStringView(out, fill + piece.text.size());
        out += fill + piece.text.size();
    }
    // A number that is not negative is the value of its own digits.
    const auto value = [this](Role role, qint32 number) {
        return number >= 0 ? double(number) : ValueConversion::numberAtStart(m_views[index(role)]);
    };
    for (std::size_t i = 0; i < m_sumSlices.size(); ++i) {
        switch (m_sumSlices[i].role) {
        case Role::Mass: m_lineSums[i] = value(Role::Mass, line.Weight()); break;
        case Role::Invoice: m_lineSums[i] = value(Role::Invoice, line.Invoice()); break;
        case Role::Statistic: m_lineSums[i] = value(Role::Statistic, line.Statistic()); break;
        default: m_lineSums[i] = ValueConversion::numberAtStart(m_views[index(m_sumSlices[i].role)]);
        }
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
    // With each key value exactly as wide as its field, the start of m_formed is the same text
    // storedKey would cut from a record. The candidates are tried in record order, and the first
    // with room in all its sums takes the line.
    if (comparable) {
        m_key.resize(0);
        m_key.append(QStringView(m_formed).left(keyLength));
        const auto candidates = m_recordsByKey.constFind(m_key);
        if (candidates != m_recordsByKey.constEnd())
            for (const qsizetype index : *candidates)
                if (mergeInto(m_records[static_cast<std::size_t>(index)]))
                    return;
    }

    Record record{QString(Layout::RecordWidth, Qt::Uninitialized), {}};
    m_layout.writeFixed(record.text.data(), m_views);
    // A control character would break the file's lines, a character outside
    // its code page would be written as another: such a record is never made.
    if (!SingleByteText::isPrintable(record.text))
        throw ComponentError::of(ErrorNumber::InvalidCall,
                                 QStringLiteral("Satz %1 enthielte ein Steuerzeichen oder ein Zeichen, das in der "
                                                "Meldedatei nicht stehen kann")
                                     .arg(QString::number(m_counter).rightJustified(6, u'0')));
    // Read back from the record instead of taken from m_lineSums, because writeFixed may have cut
    // a value; later merges must add to the number the record shows.
    for (std::size_t i = 0; i < m_sumSlices.size(); ++i)
        record.sums[i] = ValueConversion::numberAtStart(
            QStringView(record.text).mid(m_sumSlices[i].offset, m_sumSlices[i].width));
    // The hash gets its own copy of m_key, so the buffer stays unshared and can be refilled
    // without allocating. A line with an ill-fitting key is filed under its key as cut, so a later
    // line with exactly that key can still merge into it. recordCount() is the new record's index
    // only because it is read before the push_back.
    m_recordsByKey[comparable ? QString(m_key.constData(), m_key.size()) : storedKey(record.text)].push_back(
        recordCount());
    m_records.push_back(std::move(record));
    ++m_counter;
}

bool DeclarationRecordBuilder::mergeInto(Record& record) const
{
    double sums[4];
    char16_t texts[4][Layout::RecordWidth];
    // Every sum is formed and tested before the record is touched, so a refusal leaves it whole.
    // With eleven places, 99999999999 plus 1 needs twelve: the result is false, and addLine goes
    // on to the next candidate.
    for (std::size_t i = 0; i < m_sumSlices.size(); ++i) {
        sums[i] = record.sums[i] + m_lineSums[i];
        if (!sumText(sums[i], m_sumSlices[i].width, texts[i]))
            return false;
    }
    QChar* chars = record.text.data();
    for (std::size_t i = 0; i < m_sumSlices.size(); ++i) {
        const Slice& slice = m_sumSlices[i];
        std::copy_n(texts[i], slice.width, chars + slice.offset);
        // The digits of a sum that is not negative read as the sum; a minus
        // sign behind the filling zeros does not.
        record.sums[i] = sums[i] >= 0 ? sums[i]
                                      : ValueConversion::numberAtStart(
                                          QStringView(record.text).mid(slice.offset, slice.width));
    }
    return true;
}

// Cuts the key out of the finished record, so it reflects any filling or cutting that writeFixed
// did.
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
    for (const Record& record : m_records) {
        if (record.text.size() != Layout::RecordWidth)
            continue;
        // The separator goes before each record but the first, so the text has no line break at
        // its end; three records give 3 * 128 + 2 * 2 = 388 characters.
        if (!text.isEmpty())
            text += QStringLiteral("\r\n");
        text += record.text;
    }
    return text;
}
