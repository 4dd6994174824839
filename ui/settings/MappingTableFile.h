#pragma once

#include "tMappingRow.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <functional>
#include <optional>

class ToolsLibrary;

// The mapping table as a text file: a header line with the column titles,
// then one fixed-width line of 135 characters per row, every line ended by
// CR LF. Vehicle type and fuel stand in the file as their texts, so the
// translations between codes and texts are passed in. Fields are filled and
// trimmed by the tools library, as the host's other fixed-width files are.
class MappingTableFile {
public:
    static constexpr int LineLength = 135;
    // A line of one character less or more is still read.
    static constexpr int ShortestLine = LineLength - 1;
    static constexpr int LongestLine = LineLength + 1;
    // The commodity numbers of a line read are filled to this width with "0".
    static constexpr int KeyLength = 8;

    using CodeToText = std::function<QString(qint32)>;
    using TextToCode = std::function<qint32(const QString&)>;

    explicit MappingTableFile(const ToolsLibrary& tools);

    QString header() const;
    // Each field filled with blanks to its width; an over-long field is
    // written whole and shifts the rest of the line.
    QString lineOf(const tMappingRow& row, const QString& vehType, const QString& fuel) const;
    // The header and rows 1 and up.
    QString compose(const QVector<tMappingRow>& table, const CodeToText& vehType, const CodeToText& fuel) const;

    // The lines of a file's text without their line breaks (CR LF, CR or LF);
    // a break at the very end closes the last line and opens no further one.
    static QStringList linesOf(const QString& text);

    // The row of a data line, or nothing when the line is not accepted: a
    // length outside 134 to 136, a vehicle type or fuel that gives code 0, a
    // commodity number that is not one to 8 digits, a bound that is no finite
    // number. A bound outside the 32-bit range raises "overflow".
    std::optional<tMappingRow> parseLine(const QString& line, const TextToCode& vehType, const TextToCode& fuel) const;

private:
    static constexpr int FieldCount = 12;
    using Fields = std::array<QString, FieldCount>;

    QString joined(const Fields& fields) const;
    Fields fieldsOf(const QString& line) const;

    const ToolsLibrary& m_tools;
};
