/*
 * Turns dates and date-times into fixed-width text and back by placing or reading digits at known
 * positions. Writing goes to Qt's formatter for years outside 0 to 9999, which four digits cannot
 * hold. Reading a date-time goes to Qt's ISO parser when the length, a separator or a digit does
 * not fit, while reading a date alone has no such second try.
 */
#include "StoredDateTime.h"

#include <QHash>

namespace {
// The number of the digits at text[from, from + count), -1 when one is no digit.
int digits(QStringView text, qsizetype from, qsizetype count)
{
    // The index is not checked here, so callers test the length first.
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// Text after the tenth character is ignored, so a date-time gives its date. "2024-02-30" has the
// right form but still yields an invalid QDate, which callers test for.
QDate plainDate(QStringView text)
{
    if (text.size() < 10 || text[4] != u'-' || text[7] != u'-')
        return {};
    const int year = digits(text, 0, 4);
    const int month = digits(text, 5, 2);
    const int day = digits(text, 8, 2);
    if (year < 0 || month < 0 || day < 0)
        return {};
    return QDate(year, month, day);
}

// The start of a day in local time. Working out a local time reads the
// system's time zone, a file access each time; days repeat in a month's rows.
QDateTime midnightOf(const QDate& date)
{
    // One cache per thread, so no lock is needed.
    thread_local QHash<qint64, QDateTime> days;
    const auto known = days.constFind(date.toJulianDay());
    if (known != days.constEnd())
        return *known;
    // Emptying the whole map keeps it bounded; the next look-ups fill it again.
    if (days.size() >= 4096)
        days.clear();
    return *days.insert(date.toJulianDay(), QDateTime(date, QTime(0, 0)));
}

// Fills from the right with leading zeros (7 in two places gives "07") and moves out past them.
// Digits that do not fit are dropped, so callers check the range.
void appendDigits(QChar*& out, int value, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        out[i] = QChar(u'0' + value % 10);
        value /= 10;
    }
    out += count;
}

void appendDate(QChar*& out, const QDate& date)
{
    appendDigits(out, date.year(), 4);
    *out++ = u'-';
    appendDigits(out, date.month(), 2);
    *out++ = u'-';
    appendDigits(out, date.day(), 2);
}
}

namespace StoredDateTime {

QString text(const QDateTime& value)
{
    const QDate date = value.date();
    const QTime time = value.time();
    if (date.year() < 0 || date.year() > 9999)
        return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The 19 characters start uninitialized; the appends below must fill each one.
    QString result(19, Qt::Uninitialized);
    QChar* out = result.data();
    appendDate(out, date);
    *out++ = u' ';
    appendDigits(out, time.hour(), 2);
    *out++ = u':';
    appendDigits(out, time.minute(), 2);
    *out++ = u':';
    appendDigits(out, time.second(), 2);
    return result;
}

QString text(const QDate& value)
{
    if (value.year() < 0 || value.year() > 9999)
        return value.toString(Qt::ISODate);
    QString result(10, Qt::Uninitialized);
    QChar* out = result.data();
    appendDate(out, value);
    return result;
}

QDateTime dateTimeOf(QStringView text)
{
    if (text.size() == 10) {
        const QDate date = plainDate(text);
        if (date.isValid())
            return midnightOf(date);
    }
    // A time out of range, such as 25:00:00, is not taken here and falls through to the ISO
    // parser.
    if (text.size() == 19 && (text[10] == u' ' || text[10] == u'T') && text[13] == u':' && text[16] == u':') {
        const QDate date = plainDate(text);
        const int hour = digits(text, 11, 2);
        const int minute = digits(text, 14, 2);
        const int second = digits(text, 17, 2);
        if (date.isValid() && hour >= 0 && minute >= 0 && second >= 0 && QTime::isValid(hour, minute, second))
            return hour == 0 && minute == 0 && second == 0 ? midnightOf(date)
                                                           : QDateTime(date, QTime(hour, minute, second));
    }
    // Fractions of a second, a zone, or another form.
    return QDateTime::fromString(text.toString(), Qt::ISODate);
}

QDate dateOf(QStringView text)
{
    return plainDate(text);
}

}
