#include "MappingTableFile.h"

#include "NumberText.h"

#include <QRegularExpression>

#include <array>

namespace {
const QString kLineBreak = QStringLiteral("\r\n");
constexpr int kFieldCount = 12;
constexpr std::array<int, kFieldCount> kWidths = {20, 10, 10, 15, 10, 10, 10, 10, 10, 10, 10, 10};
constexpr int kVehType = 0;
constexpr int kFuel = 3;
constexpr int kKeyNew = 10;
constexpr int kKeyUsed = 11;

QString fieldsJoined(const std::array<QString, kFieldCount>& fields)
{
    QString line;
    for (int i = 0; i < kFieldCount; ++i)
        line += fields[i].leftJustified(kWidths[i], QLatin1Char(' '));
    return line;
}

// Blanks only, as the host's text conversion trims.
QString withoutBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

std::array<QString, kFieldCount> fieldsOf(const QString& line)
{
    std::array<QString, kFieldCount> fields;
    qsizetype position = 0;
    for (int i = 0; i < kFieldCount; ++i) {
        fields[i] = withoutBlanks(line.mid(position, kWidths[i]));
        position += kWidths[i];
    }
    return fields;
}
}

namespace MappingTableFile {

QString header()
{
    return fieldsJoined({QStringLiteral("Fzg.-Art"), QStringLiteral("CCM von"), QStringLiteral("CCM bis"),
                         QStringLiteral("Kraftstoff"), QStringLiteral("Sitze von"), QStringLiteral("Sitze bis"),
                         QStringLiteral("zul.GGvon"), QStringLiteral("zul.GGbis"), QStringLiteral("KW von"),
                         QStringLiteral("KW bis"), QStringLiteral("Sova Neu"), QStringLiteral("Sova Gebr.")});
}

QString lineOf(const tMappingRow& row, const QString& vehType, const QString& fuel)
{
    return fieldsJoined({vehType, QString::number(row.CCMLow), QString::number(row.CCMHigh), fuel,
                         QString::number(row.SeatsLow), QString::number(row.SeatsHigh),
                         QString::number(row.MaxWeightLow), QString::number(row.MaxWeightHigh),
                         QString::number(row.KWLow), QString::number(row.KWHigh), row.KeyNew, row.KeyUsed});
}

QString compose(const QVector<tMappingRow>& table, const CodeToText& vehType, const CodeToText& fuel)
{
    QString text = header() + kLineBreak;
    for (qsizetype i = 1; i < table.size(); ++i) {
        const tMappingRow& row = table[i];
        text += lineOf(row, vehType(row.VehType), fuel(row.Fueltype)) + kLineBreak;
    }
    return text;
}

QStringList linesOf(const QString& text)
{
    // Lines ended by CR or LF alone, as other editors save them, are read as well.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

std::optional<tMappingRow> parseLine(const QString& line, const TextToCode& vehType, const TextToCode& fuel)
{
    if (line.size() < ShortestLine || line.size() > LongestLine)
        return std::nullopt;
    const std::array<QString, kFieldCount> fields = fieldsOf(line);
    const qint32 vehTypeCode = vehType(fields[kVehType]);
    if (vehTypeCode == 0)
        return std::nullopt;
    const qint32 fuelCode = fuel(fields[kFuel]);
    if (fuelCode == 0)
        return std::nullopt;
    if (fields[kKeyNew].size() > KeyLength || fields[kKeyUsed].size() > KeyLength)
        return std::nullopt;
    for (int i = 0; i < kFieldCount; ++i) {
        if (i != kVehType && i != kFuel && !NumberText::isNumber(fields[i]))
            return std::nullopt;
    }
    tMappingRow row;
    row.VehType = vehTypeCode;
    row.CCMLow = NumberText::toLong(fields[1]);
    row.CCMHigh = NumberText::toLong(fields[2]);
    row.Fueltype = fuelCode;
    row.SeatsLow = NumberText::toLong(fields[4]);
    row.SeatsHigh = NumberText::toLong(fields[5]);
    row.MaxWeightLow = NumberText::toLong(fields[6]);
    row.MaxWeightHigh = NumberText::toLong(fields[7]);
    row.KWLow = NumberText::toLong(fields[8]);
    row.KWHigh = NumberText::toLong(fields[9]);
    row.KeyNew = fields[kKeyNew].rightJustified(KeyLength, QLatin1Char('0'));
    row.KeyUsed = fields[kKeyUsed].rightJustified(KeyLength, QLatin1Char('0'));
    return row;
}

}
