/*
 * Turns the mapping table into fixed-width text and reads such text back row by row. For writing,
 * compose puts the title line before the data lines, and both kinds are built by joined. For
 * reading, linesOf cuts the text into lines and parseLine accepts or refuses each one on its own.
 * Both directions share one table of column widths, so a change there alters the files written and
 * the files that can be read. The title line is among the lines returned by linesOf, but parseLine
 * refuses it because the titles of its commodity-number columns are not digits.
 */
#include "MappingTableFile.h"

#include "DigitText.h"
#include "NumberText.h"
#include "ToolsLibrary.h"

#include <QRegularExpression>

namespace {
const QString kLineBreak = QStringLiteral("\r\n");
const QString kBlank = QStringLiteral(" ");
// The widths add up to LineLength: 20 + 10 + 10 + 15 + 8 × 10 = 135. Changing one means changing
// that constant too, or parseLine refuses the lines written here.
constexpr std::array<qint16, 12> kWidths = {20, 10, 10, 15, 10, 10, 10, 10, 10, 10, 10, 10};
constexpr int kVehType = 0;
constexpr int kFuel = 3;
constexpr int kKeyNew = 10;
constexpr int kKeyUsed = 11;
}

MappingTableFile::MappingTableFile(const ToolsLibrary& tools) : m_tools(tools)
{
}

QString MappingTableFile::joined(const Fields& fields) const
{
    QString line;
    for (int i = 0; i < FieldCount; ++i)
        line += m_tools.PadText(fields[i], kWidths[i], kBlank, QStringLiteral("R"));
    return line;
}

// Each field starts where the widths before it end, the fuel for example at 20 + 10 + 10 = 40. A
// line of 134 characters merely shortens the last field, and the 136th character of a longer one
// is ignored.
MappingTableFile::Fields MappingTableFile::fieldsOf(const QString& line) const
{
    Fields fields;
    qsizetype position = 0;
    for (int i = 0; i < FieldCount; ++i) {
        fields[i] = m_tools.TextOf(line.mid(position, kWidths[i]));
        position += kWidths[i];
    }
    return fields;
}

QString MappingTableFile::header() const
{
    return joined({QStringLiteral("Fzg.-Art"), QStringLiteral("CCM von"), QStringLiteral("CCM bis"),
                   QStringLiteral("Kraftstoff"), QStringLiteral("Sitze von"), QStringLiteral("Sitze bis"),
                   QStringLiteral("zul.GGvon"), QStringLiteral("zul.GGbis"), QStringLiteral("KW von"),
                   QStringLiteral("KW bis"), QStringLiteral("Sova Neu"), QStringLiteral("Sova Gebr.")});
}

QString MappingTableFile::lineOf(const tMappingRow& row, const QString& vehType, const QString& fuel) const
{
    return joined({vehType, QString::number(row.CCMLow), QString::number(row.CCMHigh), fuel,
                   QString::number(row.SeatsLow), QString::number(row.SeatsHigh), QString::number(row.MaxWeightLow),
                   QString::number(row.MaxWeightHigh), QString::number(row.KWLow), QString::number(row.KWHigh),
                   row.KeyNew, row.KeyUsed});
}

QString MappingTableFile::compose(const QVector<tMappingRow>& table, const CodeToText& vehType,
                                  const CodeToText& fuel) const
{
    QString text = header() + kLineBreak;
    // Starts at 1 because element 0 is no row; a table without rows gives the header alone.
    for (qsizetype i = 1; i < table.size(); ++i) {
        const tMappingRow& row = table[i];
        text += lineOf(row, vehType(row.VehType), fuel(row.Fueltype)) + kLineBreak;
    }
    return text;
}

QStringList MappingTableFile::linesOf(const QString& text)
{
    // Lines ended by CR or LF alone, as other editors save them, are read as well.
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
    // The pattern tries CR LF first, or that pair would count as two breaks. "a", CR LF, "b", CR
    // LF splits into "a", "b" and an empty part, which is dropped below; blank lines further up
    // are kept.
    QStringList lines = text.split(lineBreak);
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

std::optional<tMappingRow> MappingTableFile::parseLine(const QString& line, const TextToCode& vehType,
                                                       const TextToCode& fuel) const
{
    if (line.size() < ShortestLine || line.size() > LongestLine)
        return std::nullopt;
    const Fields fields = fieldsOf(line);
    const qint32 vehTypeCode = vehType(fields[kVehType]);
    if (vehTypeCode == 0)
        return std::nullopt;
    const qint32 fuelCode = fuel(fields[kFuel]);
    if (fuelCode == 0)
        return std::nullopt;
    // The number test looks past any white space (a tab, a non-breaking space): the number kept is the one it tested.
    const QString keyNew = fields[kKeyNew].trimmed();
    const QString keyUsed = fields[kKeyUsed].trimmed();
    if (keyNew.size() > KeyLength || keyUsed.size() > KeyLength)
        return std::nullopt;
    // A commodity number is digits: "1e5", "-1" or "inf" read as numbers but name none.
    if (!DigitText::isDigits(keyNew) || !DigitText::isDigits(keyUsed))
        return std::nullopt;
    // The eight bounds are tested before the first is converted, because toLong raises an error
    // for a text that is no number, whereas here the line is just refused.
    for (int i = 0; i < FieldCount; ++i) {
        if (i != kVehType && i != kFuel && i != kKeyNew && i != kKeyUsed && !NumberText::isNumber(fields[i]))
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
    // Filling comes after the digit test: an empty column was refused there and cannot turn into
    // eight zeros.
    row.KeyNew = m_tools.PadText(keyNew, KeyLength, QStringLiteral("0"), QStringLiteral("L"));
    row.KeyUsed = m_tools.PadText(keyUsed, KeyLength, QStringLiteral("0"), QStringLiteral("L"));
    return row;
}
