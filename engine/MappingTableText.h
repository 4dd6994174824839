#pragma once

#include "tMappingRow.h"

#include <QString>
#include <QVector>

// The mapping table as the company setting stores it: one line per row,
// rows joined by CR LF, the twelve fields of a row joined by ";". Element 0
// of a table is not a row and is neither written nor read.
namespace MappingTableText {

// The stored text of rows 1 and up; an empty table gives the empty text.
QString compose(const QVector<tMappingRow>& table);

// Replaces the table by element 0 and the rows of the text. A line with fewer
// than twelve fields or a bound that is not a whole number raises an error;
// the table then holds element 0 and the rows before that line. Fields after
// the twelfth are ignored.
void parse(const QString& text, QVector<tMappingRow>& table);

}
