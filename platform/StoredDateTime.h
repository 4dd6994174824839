#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>

// Dates and date-times in the text form in which an SQLite host database
// keeps them: "yyyy-MM-dd" and "yyyy-MM-dd HH:mm:ss". Qt's format parser
// costs tens of microseconds a value; these forms are read and written
// directly, anything else through Qt's ISO reading.
namespace StoredDateTime {
QString text(const QDateTime& value);
QString text(const QDate& value);
// Invalid when the text holds no date-time (a date alone is midnight).
QDateTime dateTimeOf(QStringView text);
// The date at the start of the text; invalid when there is none.
QDate dateOf(QStringView text);
}
