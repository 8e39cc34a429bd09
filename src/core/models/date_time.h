#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <compare>
#include <optional>
#include <string>
#include <string_view>

// A point in time with microsecond precision that remembers whether it is UTC or local,
// because the wire form writes "Z" only for UTC and microseconds only when present.
class DateTime
{
public:
    DateTime() = default;

    static DateTime fromMicrosSinceEpoch(qint64 micros, bool utc = false);
    static DateTime fromMSecsSinceEpoch(qint64 msecs, bool utc = false);
    // Local or UTC as the QDateTime says; a fixed offset or zone becomes UTC.
    static DateTime fromQDateTime(const QDateTime &dt);
    static DateTime local(
        int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int msec = 0, int usec = 0);
    static DateTime utc(
        int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int msec = 0, int usec = 0);

    // Any ISO-8601 date or date-time text (extended or basic form, "T" or blank, optional fraction of any
    // length, "Z" or an offset). Texts with a zone become UTC, without one local. Empty when unreadable
    // or when the year is outside 1 to 9999.
    static std::optional<DateTime> parse(QStringView text);
    // The same reading of UTF-8 text (as JSON holds it).
    static std::optional<DateTime> parse(std::string_view text);

    // yyyy-MM-ddTHH:mm:ss.mmm, then three more digits only when there are microseconds, then "Z" only for UTC.
    QString toIso8601() const;
    std::string toIso8601Utf8() const; // the same text, as JSON writes it

    bool isValid() const { return m_valid; }
    bool isUtc() const { return m_utc; }
    qint64 microsSinceEpoch() const { return m_micros; }
    qint64 msecsSinceEpoch() const;
    int microsecond() const; // 0..999 beyond the millisecond

    QDateTime toQDateTime() const; // Qt::UTC or Qt::LocalTime, millisecond precision
    DateTime toLocal() const { return fromMicrosSinceEpoch(m_micros, false); }
    DateTime toUtc() const { return fromMicrosSinceEpoch(m_micros, true); }

    DateTime addMicros(qint64 micros) const;
    DateTime addMSecs(qint64 msecs) const { return addMicros(msecs * 1000); }
    DateTime addSecs(qint64 secs) const { return addMicros(secs * 1000000); }
    DateTime addDays(int days) const; // calendar days in its own zone

    QDate date() const { return toQDateTime().date(); }
    QTime time() const { return toQDateTime().time(); }

    qint64 msecsTo(const DateTime &other) const { return other.msecsSinceEpoch() - msecsSinceEpoch(); }

    bool operator==(const DateTime &o) const
    {
        return m_valid == o.m_valid && m_micros == o.m_micros && m_utc == o.m_utc;
    }
    // Orders by instant, like a comparison of two moments.
    std::strong_ordering operator<=>(const DateTime &o) const { return m_micros <=> o.m_micros; }

private:
    QString slowIso8601() const; // through Qt's zone conversion: days whose offset changes, far years
    qint64 m_micros = 0;
    bool m_utc = false;
    bool m_valid = false;
};
