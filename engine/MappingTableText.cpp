/*
 * Converts the mapping table to its stored text and back. compose has lineOf write each row, and
 * parse has rowOf split each line and wholeNumber read its ten bounds. The order of the fields is
 * fixed only by lineOf and rowOf, so a change in one needs the same change in the other.
 */
#include "MappingTableText.h"

#include "ComponentError.h"
#include "ValueConversion.h"

#include <QLocale>
#include <QStringList>

namespace {
const QString kLineBreak = QStringLiteral("\r\n");
const QChar kSeparator = QLatin1Char(';');
constexpr int kFieldCount = 12;

QString lineOf(const tMappingRow& row)
{
    const QStringList fields = {
        QString::number(row.VehType),      QString::number(row.CCMLow),        QString::number(row.CCMHigh),
        QString::number(row.Fueltype),     QString::number(row.SeatsLow),      QString::number(row.SeatsHigh),
        QString::number(row.MaxWeightLow), QString::number(row.MaxWeightHigh), QString::number(row.KWLow),
        QString::number(row.KWHigh),       row.KeyNew,                         row.KeyUsed,
    };
    return fields.join(kSeparator);
}

qint32 wholeNumber(const QString& field, qsizetype lineNo)
{
    bool ok = false;
    // The C locale makes the reading independent of the system's number format. Blanks around the
    // number are accepted, but an empty field is not a number and raises the error.
    const double value = QLocale::c().toDouble(field.trimmed(), &ok);
    if (!ok)
        throw ComponentError::of(ErrorNumber::TypeMismatch,
                                 QStringLiteral("Zeile %1, Wert '%2'").arg(lineNo).arg(field));
    return ValueConversion::toLong(value);
}

tMappingRow rowOf(const QString& line, qsizetype lineNo)
{
    // split keeps empty parts, so a line that ends in an empty KeyUsed still counts twelve fields.
    const QStringList fields = line.split(kSeparator);
    if (fields.size() < kFieldCount)
        throw ComponentError::of(ErrorNumber::SubscriptOutOfRange,
                                 QStringLiteral("Zeile %1 hat nur %2 Felder").arg(lineNo).arg(fields.size()));
    tMappingRow row;
    row.VehType = wholeNumber(fields[0], lineNo);
    row.CCMLow = wholeNumber(fields[1], lineNo);
    row.CCMHigh = wholeNumber(fields[2], lineNo);
    row.Fueltype = wholeNumber(fields[3], lineNo);
    row.SeatsLow = wholeNumber(fields[4], lineNo);
    row.SeatsHigh = wholeNumber(fields[5], lineNo);
    row.MaxWeightLow = wholeNumber(fields[6], lineNo);
    row.MaxWeightHigh = wholeNumber(fields[7], lineNo);
    row.KWLow = wholeNumber(fields[8], lineNo);
    row.KWHigh = wholeNumber(fields[9], lineNo);
    // The two keys are taken as they stand, without trimming.
    row.KeyNew = fields[10];
    row.KeyUsed = fields[11];
    return row;
}
}

QString MappingTableText::compose(const QVector<tMappingRow>& table)
{
    QStringList lines;
    // Starts behind element 0; a table without rows leaves the list empty and gives an empty text.
    for (qsizetype i = 1; i < table.size(); ++i)
        lines << lineOf(table[i]);
    return lines.join(kLineBreak);
}

void MappingTableText::parse(const QString& text, QVector<tMappingRow>& table)
{
    table = QVector<tMappingRow>(1);
    // Splitting an empty text would give one empty line, which rowOf rejects for having too few
    // fields.
    if (text.isEmpty())
        return;
    const QStringList lines = text.split(kLineBreak);
    table.reserve(lines.size() + 1);
    // Rows are appended one at a time, so those before a faulty line stay in the table when rowOf
    // throws. The number passed on counts from 1 and is also the row's index in the table.
    for (qsizetype i = 0; i < lines.size(); ++i)
        table.append(rowOf(lines[i], i + 1));
}
