#include "core/models/date_time.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace {
qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

DateTime build(int year, int month, int day, int hour, int minute, int second, int msec, int usec, bool utc)
{
    const QDate d(year, month, day);
    const QTime t(hour, minute, second, msec);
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

std::optional<DateTime> DateTime::parse(QStringView text)
{
    static const QRegularExpression re(QStringLiteral(
        "^([+-]?\\d{4,6})-?(\\d\\d)-?(\\d\\d)"                 // date
        "(?:[ T](\\d\\d)(?::?(\\d\\d)(?::?(\\d\\d)(?:[.,](\\d+))?)?)?" // time
        "( ?[zZ]| ?([-+])(\\d\\d)(?::?(\\d\\d))?)?)?$"));      // zone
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
    if (hour == 24 && minute == 0 && second == 0 && msec == 0 && usec == 0)
        leap = true; // 24:00 is the end of the day
    if (second == 60)
        return std::nullopt;

    const bool hasZone = !m.capturedView(8).isEmpty();
    DateTime result = build(year, month, day, leap ? 0 : hour, minute, second, msec, usec, hasZone);
    if (!result.isValid())
        return std::nullopt;
    if (leap)
        result = result.addDays(1);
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

QString DateTime::toIso8601() const
{
    if (!m_valid)
        return {};
    const QDateTime dt = toQDateTime();
    const QDate d = dt.date();
    const QTime t = dt.time();
    QString out;
    const int y = d.year();
    if (y >= 0 && y <= 9999)
        out = QStringLiteral("%1").arg(y, 4, 10, QLatin1Char('0'));
    else
        out = (y < 0 ? QStringLiteral("-") : QStringLiteral("+")) + QStringLiteral("%1").arg(qAbs(y), 6, 10, QLatin1Char('0'));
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
    const QDateTime moved = toQDateTime().addDays(days);
    return fromMicrosSinceEpoch(moved.toMSecsSinceEpoch() * 1000 + microsecond(), m_utc);
}
