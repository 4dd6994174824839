/*
 * Describes both record types as ordered tables of fields and writes records from them. The
 * constructor picks the table and forms the month, year and reporter once; after that a layout
 * does not change. Output goes through piecesOf, which supplies a field's parts, and differs in
 * what follows: writeFixed cuts or fills each field to its width, while text, and with it
 * fieldTexts and joinedRecord, leaves the values as they are. No positions are stored, so a
 * field's place follows from the widths before it.
 */
#include "DeclarationRecordLayout.h"

#include <algorithm>

using Role = DeclarationRecordLayout::Role;
using FieldSpec = DeclarationRecordLayout::FieldSpec;

namespace {
FieldSpec constant(const char* text)
{
    // The width is taken from the text itself, so the two cannot disagree.
    const QString value = QString::fromLatin1(text);
    return FieldSpec{Role::Constant, static_cast<int>(value.size()), value};
}

FieldSpec blanks(int width)
{
    return FieldSpec{Role::Constant, width, QString(width, QLatin1Char(' '))};
}

// The widths must add up to RecordWidth, since writeFixed fills a buffer of that size. The key
// fields must keep the order in which DeclarationRecordBuilder::form lays out its pieces, or its
// keys would no longer match the stored ones. Layouts keep a pointer to this table, which is built
// during static initialisation.
const QVector<FieldSpec> kArrivalFields = {
    constant("1"),
    constant("1"),
    {Role::MonthAndNumber, 10, {}},
    {Role::Reporter, 18, {}},
    blanks(1),
    {Role::Country, 3, {}},
    {Role::Region, 2, {}},
    blanks(2),
    {Role::TransType, 2, {}},
    {Role::Transport, 1, {}},
    blanks(1),
    blanks(6),
    blanks(6),
    {Role::SovaNumber, 8, {}},
    {Role::RepeatedCountry, 3, {}},
    {Role::Procedure, 5, {}},
    {Role::Mass, 11, {}},
    {Role::Quantity, 11, {}},
    blanks(2),
    {Role::Invoice, 11, {}},
    {Role::Statistic, 11, {}},
    {Role::Period, 4, {}},
    constant("2"),
    blanks(7),
};

// Differs from arrivals in its blanks: one stands before the record number instead of after the
// reporter, three take the place of the repeated country, and two precede the period. The key and
// sum fields still start at the same offsets in both tables.
const QVector<FieldSpec> kDispatchFields = {
    constant("2"),
    constant("2"),
    blanks(1),
    {Role::MonthAndNumber, 10, {}},
    {Role::Reporter, 18, {}},
    {Role::Country, 3, {}},
    {Role::Region, 2, {}},
    {Role::TransType, 2, {}},
    {Role::Transport, 1, {}},
    blanks(1),
    blanks(6),
    blanks(6),
    {Role::SovaNumber, 8, {}},
    blanks(3),
    blanks(2),
    {Role::Procedure, 5, {}},
    {Role::Mass, 11, {}},
    {Role::Quantity, 11, {}},
    blanks(2),
    {Role::Invoice, 11, {}},
    {Role::Statistic, 11, {}},
    blanks(2),
    {Role::Period, 4, {}},
    constant("2"),
    blanks(5),
};

QString padLeft(const QString& text, int width, QChar fill)
{
    // A text longer than the width comes back whole.
    return text.rightJustified(width, fill);
}

// The pieces one after the other, left-aligned in the field: cut when
// longer, blanks after them when shorter.
void writeField(QChar*& out, qsizetype width, std::initializer_list<QStringView> pieces)
{
    // Counts the room left in the field. For the record number in June, "06", "00" and "001001"
    // use up all ten characters; a seventh digit would be dropped from the end.
    qsizetype left = width;
    for (const QStringView piece : pieces) {
        const qsizetype n = std::min(left, piece.size());
        std::copy_n(piece.data(), n, out);
        out += n;
        left -= n;
    }
    std::fill_n(out, left, QLatin1Char(' '));
    // out is a reference, so the caller's pointer now stands at the start of the next field.
    out += left;
}

constexpr std::size_t index(Role role)
{
    return static_cast<std::size_t>(role);
}
}

DeclarationRecordLayout::DeclarationRecordLayout(Kind kind, const QString& UStIDNr, const QString& Zusatz,
                                                 const QString& strRegionMelder, const QDate& period)
    : m_kind(kind), m_fields(kind == Kind::Arrivals ? &kArrivalFields : &kDispatchFields)
{
    const QChar zero = QLatin1Char('0');
    // June gives "06"; the year 2004 gives "04" on the next line.
    m_month = padLeft(QString::number(period.month()), 2, zero);
    m_year = QString::number(period.year()).right(2);
    // Two blanks, two characters of region, eleven of UStIDNr and three of Zusatz make the 18 of
    // the reporter field. The UStIDNr is filled with zeros on its right, the others on their left.
    // Longer parts are not cut here, only when writeFixed writes the field.
    m_reporter = QStringLiteral("  ") + padLeft(strRegionMelder, 2, zero) + UStIDNr.leftJustified(11, zero)
                 + padLeft(Zusatz, 3, zero);
}

QString DeclarationRecordLayout::text(const FieldSpec& field, const Values& values) const
{
    QString result;
    // valueOf yields the record number for constants, reporter and period too, but piecesOf
    // ignores the value for those roles.
    piecesOf(field, valueOf(values, field.role), [&](std::initializer_list<QStringView> pieces) {
        for (const QStringView piece : pieces)
            result += piece;
    });
    return result;
}

QVector<QString> DeclarationRecordLayout::fieldTexts(const Values& values) const
{
    QVector<QString> texts;
    texts.reserve(m_fields->size());
    for (const FieldSpec& field : *m_fields)
        texts.append(text(field, values));
    return texts;
}

// The caller provides room for RecordWidth characters; no terminator is written. The lambda
// captures record by reference, so each field starts where the one before it ended.
void DeclarationRecordLayout::writeFixed(QChar* record, const FormedViews& values) const
{
    for (const FieldSpec& field : *m_fields)
        piecesOf(field, values[index(field.role)],
                 [&](std::initializer_list<QStringView> pieces) { writeField(record, field.width, pieces); });
}

// The result has RecordWidth characters only if the values have their fields' widths; a shorter or
// longer one shifts all fields after it.
QString DeclarationRecordLayout::joinedRecord(const Values& values) const
{
    QString record;
    record.reserve(RecordWidth);
    for (const FieldSpec& field : *m_fields)
        record += text(field, values);
    return record;
}

bool DeclarationRecordLayout::isKey(Role role)
{
    switch (role) {
    // Of these roles, the repeated country occurs only in the arrivals table, so keys of
    // dispatches are three characters shorter.
    case Role::Country:
    case Role::Region:
    case Role::TransType:
    case Role::Transport:
    case Role::SovaNumber:
    case Role::RepeatedCountry:
    case Role::Procedure:
        return true;
    default:
        return false;
    }
}

bool DeclarationRecordLayout::isSum(Role role)
{
    // These four roles match the arrays of four sums in DeclarationRecordBuilder; another role
    // here would need larger ones.
    return role == Role::Mass || role == Role::Quantity || role == Role::Invoice || role == Role::Statistic;
}

QString& DeclarationRecordLayout::valueOf(Values& values, Role role)
{
    switch (role) {
    case Role::Country: return values.country;
    case Role::Region: return values.region;
    case Role::TransType: return values.transType;
    case Role::Transport: return values.transport;
    case Role::SovaNumber: return values.sovaNumber;
    case Role::RepeatedCountry: return values.repeatedCountry;
    case Role::Procedure: return values.procedure;
    case Role::Mass: return values.mass;
    case Role::Quantity: return values.quantity;
    case Role::Invoice: return values.invoice;
    case Role::Statistic: return values.statistic;
    default: return values.recordNumber;
    }
}

const QString& DeclarationRecordLayout::valueOf(const Values& values, Role role)
{
    // The cast only lets both overloads share one switch. Nothing is written, and the reference
    // goes out as const again.
    return valueOf(const_cast<Values&>(values), role);
}

QString DeclarationRecordLayout::fitted(const QString& value, int width)
{
    // The last argument makes leftJustified cut a longer value as well as fill a shorter one.
    return value.leftJustified(width, QLatin1Char(' '), true);
}
