/*
 * Turns a moment into English text by walking a pattern once from left to right. The walk copies
 * quoted text and non-letters, and hands each run of one repeated letter to field, which picks a
 * number or name by the run's length. No pattern is rejected: after an unclosed quote the rest is
 * copied as literal text. Qt numbers months and weekdays from 1, so the name lookups subtract 1
 * and need a valid date.
 */
#include "core/extensions/date_pattern.h"

#include <QDate>
#include <QTime>
#include <array>
#include <cstdlib>

namespace {

constexpr std::array<const char *, 12> kMonths { "January", "February", "March", "April", "May", "June", "July",
    "August", "September", "October", "November", "December" };
constexpr std::array<const char *, 7> kWeekdays { "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday",
    "Sunday" };
constexpr std::array<const char *, 4> kQuarters { "1st quarter", "2nd quarter", "3rd quarter", "4th quarter" };

// Pads with zeros on the left but never cuts: 7 at width 2 gives "07", and 2024 at width 1 stays
// "2024".
QString padded(qint64 number, int width)
{
    return QString::number(number).rightJustified(width, QLatin1Char('0'));
}

// Four letters give the full name, five the first letter and other counts the first three, so
// March is "March", "M" or "Mar".
QString named(const char *name, int count)
{
    const QString full = QString::fromLatin1(name);
    if (count == 4)
        return full;
    if (count == 5)
        return full.left(1);
    return full.left(3);
}

struct Parts
{
    QDate date;
    QTime time;
    int micro = 0; // microseconds within the second
};

QString field(QChar letter, int count, const Parts &p)
{
    switch (letter.unicode()) {
    case 'G':
        if (p.date.year() > 0)
            return count == 4 ? QStringLiteral("Anno Domini") : QStringLiteral("AD");
        return count == 4 ? QStringLiteral("Before Christ") : QStringLiteral("BC");
    case 'y': {
        const int year = std::abs(p.date.year()); // Qt counts 1 BC as -1
        if (count == 2)
            return padded(year % 100, 2);
        return padded(year, count);
    }
    case 'Q':
    case 'q': {
        // Integer division groups the months by three: May gives (5 - 1) / 3 + 1 = 2.
        const int quarter = (p.date.month() - 1) / 3 + 1;
        if (count <= 2)
            return padded(quarter, count);
        if (count == 3)
            return QStringLiteral("Q") + QString::number(quarter);
        return QString::fromLatin1(kQuarters[std::size_t(quarter - 1)]);
    }
    case 'M':
    case 'L':
        if (count <= 2)
            return padded(p.date.month(), count);
        return named(kMonths[std::size_t(p.date.month() - 1)], count);
    case 'd':
        return padded(p.date.day(), count);
    case 'D':
        return padded(p.date.dayOfYear(), count);
    case 'E':
        // Six letters give a two-letter weekday such as "Mo", a form that named does not have.
        if (count == 6)
            return QString::fromLatin1(kWeekdays[std::size_t(p.date.dayOfWeek() - 1)]).left(2);
        return named(kWeekdays[std::size_t(p.date.dayOfWeek() - 1)], count);
    case 'a':
        return p.time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
    case 'h': {
        const int h = p.time.hour() % 12;
        // Hours 0 and 12 both leave 0 and show as 12, while 13 shows as 1.
        return padded(h == 0 ? 12 : h, count);
    }
    case 'H':
        return padded(p.time.hour(), count);
    case 'k':
        return padded(p.time.hour() == 0 ? 24 : p.time.hour(), count);
    case 'K':
        return padded(p.time.hour() % 12, count);
    case 'm':
        return padded(p.time.minute(), count);
    case 's':
        return padded(p.time.second(), count);
    case 'S': {
        // All six digits are built first, so shorter fields cut instead of rounding: 7 ms gives
        // "007000", of which "SSS" takes "007".
        const QString micros = padded(qint64(p.time.msec()) * 1000 + p.micro, 6);
        return count <= 6 ? micros.left(count) : micros + QString(count - 6, QLatin1Char('0'));
    }
    default:
        return QString(count, letter); // a letter without a meaning is copied
    }
}

bool isLetter(QChar c)
{
    // Only ASCII letters count, so accented letters in a pattern are copied without needing
    // quotes.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

} // namespace

QString date_pattern::format(const DateTime &moment, QStringView pattern)
{
    const DateTime local = moment.toLocal();
    const QDateTime qt = local.toQDateTime();
    const Parts parts { qt.date(), qt.time(), local.microsecond() };

    QString out;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        if (c == u'\'') {
            if (i + 1 < pattern.size() && pattern[i + 1] == u'\'') {
                out += u'\'';
                i += 2;
                continue;
            }
            ++i;
            while (i < pattern.size()) {
                if (pattern[i] == u'\'') {
                    // A doubled quote must be tested before a closing one, or 'o''clock' would
                    // lose its apostrophe.
                    if (i + 1 < pattern.size() && pattern[i + 1] == u'\'') {
                        out += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                out += pattern[i++];
            }
            continue;
        }
        if (!isLetter(c)) {
            out += c;
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < pattern.size() && pattern[end] == c)
            ++end;
        out += field(c, int(end - i), parts);
        i = end;
    }
    return out;
}
