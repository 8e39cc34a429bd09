/*
 * Converts between calendar fields, ISO-8601 text and a signed count of microseconds since 1970
 * that carries a UTC flag. Text goes to parseCommon first and falls back to a regular expression;
 * both end in build, which checks the fields and turns them into an instant. Writing runs the
 * other way, from the count through civilFromDays into a character buffer. Local times need the
 * zone's offset, taken from a per-thread table where it is steady and from Qt otherwise. An
 * invalid value is a default DateTime: arithmetic hands it on, and formatting gives empty text.
 */
#include "core/models/date_time.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <array>
#include <cstdlib>
#include <unordered_map>

namespace {
constexpr qint64 kMsecsPerDay = 86400000;
// Rounds toward minus infinity, where C++ division rounds toward zero. Moments before 1970 need
// this: -1 ms divided by 86400000 gives day -1, not day 0, so the time left within the day is
// never negative.
qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's civil calendar algorithms).
qint64 daysFromCivil(qint64 y, int m, int d)
{
    // Counts January and February as the end of the previous year, so the leap day falls last and
    // one formula covers the month lengths.
    y -= m <= 2;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    // Day within the year that starts in March: 1 March gives 0, 1 January gives (153 * 10 + 2) /
    // 5 = 306.
    const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year era has 146097 days, and 719468 moves day 0 from 0000-03-01 to 1970-01-01, for
    // which 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

void civilFromDays(qint64 z, qint64 &y, int &m, int &d)
{
    z += 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    // Takes out the leap days passed so far before dividing by 365, or late days of the era would
    // land in the wrong year. For 1970-01-01, doe is 135080 and yoe comes to 369.
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    // Undoes the March start: 369 + 4 * 400 is 1969, and January or February adds one to make
    // 1970.
    y = yoe + era * 400 + (m <= 2);
}

bool isLeap(qint64 y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// Needs m in 1 to 12, as it indexes the table; build tests the month before it calls this.
int daysInMonth(qint64 y, int m)
{
    static constexpr int days[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// The local zone's offset from UTC, looked up once per UTC day rather than once per value. A day is taken
// as constant when the offsets at its start, middle and end agree; a day with a change of offset (or a
// value outside the range kept here) goes to the zone database every time. Each thread keeps its own
// table, dropped when the zone setting changes.
class LocalOffsets
{
public:
    // The offset in seconds of the UTC day holding utcMsecs, or empty when it changes within that day.
    std::optional<int> forUtcDay(qint64 utcMsecs)
    {
        followZone();
        return dayOffset(floorDiv(utcMsecs, kMsecsPerDay));
    }

    // The UTC moment of a local wall-clock time (msecs as if it were UTC), when the offset is the same
    // across the days around it, so the answer is unique and no gap or overlap is near. The last day asked
    // about is kept: a reply's times mostly fall on one day.
    std::optional<qint64> utcOf(qint64 wallMsecs)
    {
        followZone();
        const qint64 day = floorDiv(wallMsecs, kMsecsPerDay);
        // An empty m_steady is remembered as well, so a day near a change of offset is not worked
        // out again for each value.
        if (!m_steadyDay || *m_steadyDay != day) {
            const auto at = dayOffset(day);
            // The wall-clock day may differ from the real UTC day: at +7 hours, 03:00 local is
            // 20:00 UTC the day before. Asking for the same offset on both neighbours covers that
            // shift.
            m_steady = at && dayOffset(day - 1) == at && dayOffset(day + 1) == at ? at : std::nullopt;
            m_steadyDay = day;
        }
        if (!m_steady)
            return std::nullopt;
        // Local time is UTC plus the offset, so it is subtracted: 12:00 at an offset of 25200
        // seconds is 05:00 UTC.
        return wallMsecs - qint64(*m_steady) * 1000;
    }

private:
    static int offsetAt(qint64 utcMsecs) { return QDateTime::fromMSecsSinceEpoch(utcMsecs).offsetFromUtc(); }

    void followZone()
    {
        const char *zone = std::getenv("TZ");
        if (zone != m_zone) {
            // Both caches hold offsets of one zone and must go together; clearing m_days alone
            // would let utcOf answer from the old m_steady.
            m_days.clear();
            m_steadyDay.reset();
            m_zone = zone;
        }
    }

    std::optional<int> dayOffset(qint64 day)
    {
        const auto it = m_days.find(day);
        if (it != m_days.end())
            return it->second;
        // Bounds the memory a long run over many dates can take. Dropped days are just looked up
        // again.
        if (m_days.size() > 4096)
            m_days.clear();
        const qint64 start = day * kMsecsPerDay;
        const int a = offsetAt(start);
        const bool constant = offsetAt(start + kMsecsPerDay / 2) == a && offsetAt(start + kMsecsPerDay - 1) == a;
        const std::optional<int> result = constant ? std::optional<int>(a) : std::nullopt;
        // Empty results are stored too, so a day with a change costs its zone lookups only once.
        m_days.emplace(day, result);
        return result;
    }

    const char *m_zone = nullptr;
    std::unordered_map<qint64, std::optional<int>> m_days;
    std::optional<qint64> m_steadyDay;
    // Means something only while m_steadyDay is set; empty then says that the offset varies around
    // that day.
    std::optional<int> m_steady;
};

LocalOffsets &localOffsets()
{
    // One object per thread, so the tables need no lock.
    thread_local LocalOffsets offsets;
    return offsets;
}

// Years the fast paths handle; others (and invalid dates) take Qt's own conversion.
constexpr qint64 kMinFastYear = 1;
constexpr qint64 kMaxFastYear = 9999;

// The common end of both parsers and of local() and utc(). Fields in range take plain arithmetic;
// what that cannot settle goes to Qt. Fields Qt rejects give an invalid DateTime, which callers
// have to test for.
DateTime build(int year, int month, int day, int hour, int minute, int second, int msec, int usec, bool utc)
{
    if (year >= kMinFastYear && year <= kMaxFastYear && month >= 1 && month <= 12 && day >= 1
        && day <= daysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0
        && second <= 59 && msec >= 0 && msec <= 999 && usec >= 0 && usec <= 999) {
        // Milliseconds as if the fields were UTC. Even in year 9999 the later factor of 1000 gives
        // about 2.5e17, well within 64 bits.
        const qint64 wall = daysFromCivil(year, month, day) * kMsecsPerDay
            + ((qint64(hour) * 60 + minute) * 60 + second) * 1000 + msec;
        if (utc)
            return DateTime::fromMicrosSinceEpoch(wall * 1000 + usec, true);
        // No answer here is not an error: the code falls through to Qt, which settles times that a
        // change of offset skips or repeats.
        if (const auto at = localOffsets().utcOf(wall))
            return DateTime::fromMicrosSinceEpoch(*at * 1000 + usec, false);
    }
    const QDate d(year, month, day);
    const QTime t(hour, minute, second, msec);
    // QTime knows nothing below a millisecond, so usec needs its own range test.
    if (!d.isValid() || !t.isValid() || usec < 0 || usec > 999)
        return {};
    const QDateTime dt = utc ? QDateTime(d, t, QTimeZone::utc()) : QDateTime(d, t);
    return DateTime::fromMicrosSinceEpoch(dt.toMSecsSinceEpoch() * 1000 + usec, utc);
}
} // namespace

DateTime DateTime::fromMicrosSinceEpoch(qint64 micros, bool utc)
{
    DateTime d;
    d.m_micros = micros;
    d.m_utc = utc;
    d.m_valid = true;
    return d;
}

DateTime DateTime::fromMSecsSinceEpoch(qint64 msecs, bool utc)
{
    return fromMicrosSinceEpoch(msecs * 1000, utc);
}

DateTime DateTime::fromQDateTime(const QDateTime &dt)
{
    if (!dt.isValid())
        return {};
    // The instant stays the same and only the flag is derived: 12:00 at a fixed offset of +02:00
    // is stored as 10:00 UTC.
    return fromMSecsSinceEpoch(dt.toMSecsSinceEpoch(), dt.timeSpec() != Qt::LocalTime);
}

DateTime DateTime::local(int year, int month, int day, int hour, int minute, int second, int msec, int usec)
{
    return build(year, month, day, hour, minute, second, msec, usec, false);
}

DateTime DateTime::utc(int year, int month, int day, int hour, int minute, int second, int msec, int usec)
{
    return build(year, month, day, hour, minute, second, msec, usec, true);
}

namespace {
// The form every writer here uses and servers send: yyyy-MM-ddTHH:mm:ss, an optional fraction, an optional
// "Z" or ±HH:mm. Anything else (other separators, basic form, blanks) is left to the full grammar.
template <class Char> std::optional<std::optional<DateTime>> parseCommon(const Char *p, qsizetype n)
{
    // Tests the upper bound before reading, so it can be asked about the position just past the
    // text.
    auto digit = [&](qsizetype i) { return i < n && p[i] >= Char('0') && p[i] <= Char('9'); };
    // Reads without any check, so digits() must have accepted the same range first.
    auto num = [&](qsizetype i, int len) {
        int v = 0;
        for (int k = 0; k < len; ++k)
            v = v * 10 + int(p[i + k] - Char('0'));
        return v;
    };
    auto digits = [&](qsizetype i, int len) {
        for (int k = 0; k < len; ++k) {
            if (!digit(i + k))
                return false;
        }
        return true;
    };
    // The length test comes first because the fixed positions are read unchecked. An empty outer
    // optional means "not this form, try the full grammar"; an outer optional holding an empty one
    // means the form matched but its values are impossible, which ends the parse.
    if (n < 19 || !digits(0, 4) || p[4] != Char('-') || !digits(5, 2) || p[7] != Char('-') || !digits(8, 2)
        || p[10] != Char('T') || !digits(11, 2) || p[13] != Char(':') || !digits(14, 2) || p[16] != Char(':')
        || !digits(17, 2))
        return std::nullopt;
    qsizetype i = 19;
    int micros = 0;
    if (i < n && p[i] == Char('.')) {
        ++i;
        const qsizetype start = i;
        while (digit(i))
            ++i;
        if (i == start)
            return std::nullopt;
        // Takes exactly six places, with zeros for missing digits and later ones dropped: ".5"
        // gives 500000.
        for (qsizetype k = 0; k < 6; ++k)
            micros = micros * 10 + (start + k < i ? int(p[start + k] - Char('0')) : 0);
    }
    bool hasZone = false;
    int offsetSecs = 0;
    if (i < n && (p[i] == Char('Z') || p[i] == Char('z'))) {
        hasZone = true;
        ++i;
    } else if (i < n && (p[i] == Char('+') || p[i] == Char('-'))) {
        // Only a full ±HH:mm that ends the text passes here; shorter forms such as "+07" go to the
        // regular expression.
        if (i + 6 != n || !digits(i + 1, 2) || p[i + 3] != Char(':') || !digits(i + 4, 2))
            return std::nullopt;
        const int oh = num(i + 1, 2);
        const int om = num(i + 4, 2);
        if (oh > 23 || om > 59)
            return std::optional<DateTime>();
        // The sign is reversed because the offset has to be taken off to reach UTC: "+07:00" gives
        // -25200, so 12:00+07:00 becomes 05:00Z.
        offsetSecs = (oh * 60 + om) * 60 * (p[i] == Char('+') ? -1 : 1);
        hasZone = true;
        i = n;
    }
    if (i != n)
        return std::nullopt;
    const int hour = num(11, 2);
    const int minute = num(14, 2);
    const int second = num(17, 2);
    if (hour == 24 || second == 60)
        return std::nullopt; // rare forms: the full grammar decides
    // A text with any zone is first built as UTC; the offset is applied afterwards, once the
    // fields have proved valid.
    DateTime result
        = build(num(0, 4), num(5, 2), num(8, 2), hour, minute, second, micros / 1000, micros % 1000, hasZone);
    if (!result.isValid())
        return std::optional<DateTime>();
    if (offsetSecs != 0)
        result = result.addSecs(offsetSecs);
    return std::optional<DateTime>(result);
}
} // namespace

std::optional<DateTime> DateTime::parse(std::string_view text)
{
    if (const auto common = parseCommon(text.data(), qsizetype(text.size())))
        return *common;
    return parse(QStringView(QString::fromUtf8(text.data(), qsizetype(text.size()))));
}

std::optional<DateTime> DateTime::parse(QStringView text)
{
    if (const auto common = parseCommon(text.utf16(), text.size()))
        return *common;

    static const QRegularExpression re(
        QStringLiteral("^([+-]?\\d{4,6})-?(\\d\\d)-?(\\d\\d)" // date
                       "(?:[ T](\\d\\d)(?::?(\\d\\d)(?::?(\\d\\d)(?:[.,](\\d+))?)?)?" // time
                       "( ?[zZ]| ?([-+])(\\d\\d)(?::?(\\d\\d))?)?)?$")); // zone
    // Blanks around the text are cut here, so texts that parseCommon refused for them can still be
    // read.
    const auto m = re.match(text.trimmed().toString());
    if (!m.hasMatch())
        return std::nullopt;

    // Years 1 to 9999 only: far years overflow the microsecond count, and no record holds one.
    bool yearRead = false;
    const int year = m.capturedView(1).toInt(&yearRead);
    if (!yearRead || year < 1 || year > 9999)
        return std::nullopt;
    const int month = m.capturedView(2).toInt();
    const int day = m.capturedView(3).toInt();
    const int hour = m.capturedView(4).isEmpty() ? 0 : m.capturedView(4).toInt();
    const int minute = m.capturedView(5).isEmpty() ? 0 : m.capturedView(5).toInt();
    int second = m.capturedView(6).isEmpty() ? 0 : m.capturedView(6).toInt();
    int msec = 0;
    int usec = 0;
    // Pads on the right before splitting: ".25" becomes 250000, which is 250 ms and 0 µs.
    if (!m.capturedView(7).isEmpty()) {
        // Up to six digits count; more are dropped.
        QString frac = m.captured(7).left(6);
        while (frac.size() < 6)
            frac.append(u'0');
        const int micros = frac.toInt();
        msec = micros / 1000;
        usec = micros % 1000;
    }
    bool leap = false;
    // Only an exact 24:00:00 counts; 24:30 keeps its hour of 24 and is rejected by build.
    if (hour == 24 && minute == 0 && second == 0 && msec == 0 && usec == 0)
        leap = true; // 24:00 is the end of the day
    if (second == 60)
        return std::nullopt;

    const bool hasZone = !m.capturedView(8).isEmpty();
    DateTime result = build(year, month, day, leap ? 0 : hour, minute, second, msec, usec, hasZone);
    if (!result.isValid())
        return std::nullopt;
    // The day is added after build, so month ends carry over: 2024-02-28T24:00 becomes
    // 2024-02-29T00:00.
    if (leap)
        result = result.addDays(1);
    // Group 9 is the sign, which is empty for "Z", so such texts need no shift.
    if (hasZone && !m.capturedView(9).isEmpty()) {
        const int oh = m.capturedView(10).toInt();
        const int om = m.capturedView(11).isEmpty() ? 0 : m.capturedView(11).toInt();
        if (oh > 23 || om > 59)
            return std::nullopt;
        const qint64 offsetSecs = (oh * 60 + om) * 60;
        result = result.addSecs(m.capturedView(9) == u"+" ? -offsetSecs : offsetSecs);
    }
    return result;
}

qint64 DateTime::msecsSinceEpoch() const
{
    // Rounds down so that microsecond() stays in 0 to 999 before 1970 too: -1 µs is millisecond -1
    // plus 999 µs.
    return floorDiv(m_micros, 1000);
}

int DateTime::microsecond() const
{
    return int(m_micros - msecsSinceEpoch() * 1000);
}

QDateTime DateTime::toQDateTime() const
{
    if (!m_valid)
        return {};
    return m_utc ? QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch(), QTimeZone::utc())
                 : QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch());
}

namespace {
// Writes v right to left with leading zeros and returns the position after it, so calls chain: 7
// at width 2 gives "07". v must not be negative, and digits beyond width are lost.
char *put(char *out, qint64 v, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = char('0' + v % 10);
        v /= 10;
    }
    return out + width;
}
} // namespace

std::string DateTime::toIso8601Utf8() const
{
    if (!m_valid)
        return {};
    qint64 wallMsecs = msecsSinceEpoch();
    if (!m_utc) {
        // The table is keyed by UTC day, so the instant is looked up before the offset is added to
        // it. On a day with a change Qt has to decide.
        const auto offset = localOffsets().forUtcDay(wallMsecs);
        if (!offset)
            return slowIso8601().toStdString();
        wallMsecs += qint64(*offset) * 1000;
    }
    const qint64 day = floorDiv(wallMsecs, kMsecsPerDay);
    qint64 y = 0;
    int m = 0;
    int d = 0;
    civilFromDays(day, y, m, d);
    if (y < 0 || y > 9999)
        return slowIso8601().toStdString();
    const qint64 ms = wallMsecs - day * kMsecsPerDay;
    // The longest text is 27 characters, with microseconds and "Z". No terminator is written, so
    // the length comes from the pointers.
    char buf[32];
    char *o = put(buf, y, 4);
    *o++ = '-';
    o = put(o, m, 2);
    *o++ = '-';
    o = put(o, d, 2);
    *o++ = 'T';
    o = put(o, ms / 3600000, 2);
    *o++ = ':';
    o = put(o, ms / 60000 % 60, 2);
    *o++ = ':';
    o = put(o, ms / 1000 % 60, 2);
    *o++ = '.';
    o = put(o, ms % 1000, 3);
    if (microsecond() != 0)
        o = put(o, microsecond(), 3);
    if (m_utc)
        *o++ = 'Z';
    return std::string(buf, size_t(o - buf));
}

QString DateTime::toIso8601() const
{
    if (!m_valid)
        return {};
    const std::string text = toIso8601Utf8();
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QString DateTime::slowIso8601() const
{
    const QDateTime dt = toQDateTime();
    const QDate d = dt.date();
    const QTime t = dt.time();
    QString out;
    const int y = d.year();
    // Years beyond four digits get a sign and six digits, as in "+012345", to keep them apart from
    // the usual form.
    if (y >= 0 && y <= 9999)
        out = QStringLiteral("%1").arg(y, 4, 10, QLatin1Char('0'));
    else
        out = (y < 0 ? QStringLiteral("-") : QStringLiteral("+"))
            + QStringLiteral("%1").arg(qAbs(y), 6, 10, QLatin1Char('0'));
    out += QStringLiteral("-%1-%2T%3:%4:%5.%6")
               .arg(d.month(), 2, 10, QLatin1Char('0'))
               .arg(d.day(), 2, 10, QLatin1Char('0'))
               .arg(t.hour(), 2, 10, QLatin1Char('0'))
               .arg(t.minute(), 2, 10, QLatin1Char('0'))
               .arg(t.second(), 2, 10, QLatin1Char('0'))
               .arg(t.msec(), 3, 10, QLatin1Char('0'));
    if (microsecond() != 0)
        out += QStringLiteral("%1").arg(microsecond(), 3, 10, QLatin1Char('0'));
    if (m_utc)
        out += u'Z';
    return out;
}

DateTime DateTime::addMicros(qint64 micros) const
{
    if (!m_valid)
        return {};
    return fromMicrosSinceEpoch(m_micros + micros, m_utc);
}

DateTime DateTime::addDays(int days) const
{
    if (!m_valid)
        return {};
    // Moves through QDateTime so that a local time keeps its clock reading across a change of
    // offset, where adding 24 hours would shift it. QDateTime holds milliseconds only, so the
    // microseconds are put back after.
    const QDateTime moved = toQDateTime().addDays(days);
    return fromMicrosSinceEpoch(moved.toMSecsSinceEpoch() * 1000 + microsecond(), m_utc);
}
