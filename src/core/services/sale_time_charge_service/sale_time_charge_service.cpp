// The hourly time charge: time points one hour apart over the span, the midnight and break-point
// corrections, the portion of each hour, then the segments of each calendar day.
//
// The work is done on the local wall clock (microseconds counted as if the local time were UTC), so
// hours, minutes and calendar days are plain integer arithmetic and one call converts only its ends.

#include "core/services/sale_time_charge_service/sale_time_charge_service.h"

#include "core/app/app.h"
#include "core/models/clock.h"

#include <QDate>
#include <algorithm>
#include <array>
#include <optional>

namespace {

constexpr qint64 kSecond = 1000000;
constexpr qint64 kMinute = 60 * kSecond;
constexpr qint64 kHour = 60 * kMinute;
constexpr qint64 kDay = 24 * kHour;

qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

qint64 floorTo(qint64 wall, qint64 unit)
{
    return floorDiv(wall, unit) * unit;
}

qint64 toWall(const DateTime &t)
{
    const DateTime local = t.toLocal();
    return local.microsSinceEpoch() + qint64(local.toQDateTime().offsetFromUtc()) * kSecond;
}

DateTime fromWall(qint64 wall)
{
    const qint64 day = floorDiv(wall, kDay);
    const QDate date = QDate(1970, 1, 1).addDays(day);
    qint64 rest = wall - day * kDay;
    const int hour = int(rest / kHour);
    rest %= kHour;
    const int minute = int(rest / kMinute);
    rest %= kMinute;
    const int second = int(rest / kSecond);
    rest %= kSecond;
    return DateTime::local(
        date.year(), date.month(), date.day(), hour, minute, second, int(rest / 1000), int(rest % 1000));
}

qint64 dayOf(qint64 wall)
{
    return floorDiv(wall, kDay);
}

// The hour counted from the epoch: two points lie in the same hour when it is equal.
qint64 hourIndex(qint64 wall)
{
    return floorDiv(wall, kHour);
}

int hourOfDay(qint64 wall)
{
    return int((wall - floorTo(wall, kDay)) / kHour);
}

int minuteOfHour(qint64 wall)
{
    return int((wall - floorTo(wall, kHour)) / kMinute);
}

// Whole minutes from a to b, the remainder dropped (towards zero, as a duration counts them).
qint64 wholeMinutes(qint64 a, qint64 b)
{
    return (b - a) / kMinute;
}

struct Point
{
    qint64 t = 0;
    int portionId = 0;
    bool isBreakPoint = false;
};

// The first row of each hour of the day; none for an hour without a row.
using HourTable = std::array<const HourTimeChargeModel *, 24>;

HourTable hourTable()
{
    HourTable rows {};
    for (const HourTimeChargeModel &row : App::hourTimeChargeList) {
        const int hour = row.hour.value_or(-1);
        if (hour >= 0 && hour < 24 && !rows[size_t(hour)])
            rows[size_t(hour)] = &row;
    }
    return rows;
}

const HourTimeChargeModel *rowOf(const HourTable &rows, qint64 wall)
{
    return rows[size_t(hourOfDay(wall))];
}

void sortByTime(std::vector<Point> &points)
{
    std::stable_sort(points.begin(), points.end(), [](const Point &a, const Point &b) { return a.t < b.t; });
}

// One point per hour step: start's minute, then minute 59 of each following hour, while the step is
// before the end; the first takes the exact start, the last the exact end.
std::vector<Point> timePoints(qint64 start, qint64 end)
{
    std::vector<Point> points;
    const qint64 t0 = start - kHour;
    qint64 p = floorTo(t0, kMinute);
    qint64 q = floorTo(t0, kHour) + 59 * kMinute;
    while (p < end) {
        p += kHour;
        q += kHour;
        points.push_back(Point { points.empty() ? p : q });
    }
    if (points.empty())
        return points;
    points.front().t = start;
    points.back().t = end;
    return points;
}

// The points that split a span at midnight.
void addMidnightPoints(std::vector<Point> &points)
{
    const size_t n = points.size();
    if (n < 2)
        return;
    const qint64 a = points[n - 2].t;
    const qint64 b = points[n - 1].t;
    if (a > b) {
        if (n >= 3 && dayOf(points[n - 3].t) != dayOf(a)) {
            points[n - 2].t = a - kHour;
            points.push_back(Point { floorTo(a, kHour) });
        }
    } else if (dayOf(a) != dayOf(b)) {
        points.push_back(Point { floorTo(a, kHour) + 59 * kMinute });
        points.push_back(Point { floorTo(b, kHour) });
    }
}

// The first point in time order after the earliest whose break-point flag is set, copies included.
std::optional<size_t> firstFlaggedAfterEarliest(const std::vector<Point> &points)
{
    std::vector<size_t> order(points.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) { return points[x].t < points[y].t; });
    for (size_t k = 1; k < order.size(); ++k) {
        if (points[order[k]].isBreakPoint)
            return order[k];
    }
    return std::nullopt;
}

// Where two neighbouring hours differ in break point less than an hour apart, the break point's hour
// is split at its minute 0: the point moves there and a copy keeps its minute.
void breakPointPass(std::vector<Point> &points, const HourTable &rows)
{
    if (points.size() < 2)
        return;
    sortByTime(points);
    const size_t n = points.size();
    for (size_t i = 1; i < n; ++i) {
        const HourTimeChargeModel *earlier = rowOf(rows, points[i - 1].t);
        const HourTimeChargeModel *later = rowOf(rows, points[i].t);
        if (!earlier || !later)
            continue;
        points[i - 1].isBreakPoint = earlier->is_break_point.value_or(false);
        points[i].isBreakPoint = later->is_break_point.value_or(false);
        if (points[i - 1].isBreakPoint == points[i].isBreakPoint || wholeMinutes(points[i - 1].t, points[i].t) >= 60)
            continue;
        const std::optional<size_t> flagged = firstFlaggedAfterEarliest(points);
        if (!flagged || minuteOfHour(points[*flagged].t) == 0)
            continue;
        Point copy = points[*flagged];
        copy.t = floorTo(copy.t, kMinute);
        points[*flagged].t = floorTo(points[*flagged].t, kHour);
        points.push_back(copy);
    }
    sortByTime(points);
}

// Each point takes the portion and break-point flag of its hour; a break point starts its hour unless
// the point before lies in it, and a new calendar day starts at its hour's minute 0.
void portionPass(std::vector<Point> &points, const HourTable &rows)
{
    for (size_t i = 0; i < points.size(); ++i) {
        Point &point = points[i];
        const HourTimeChargeModel *row = rowOf(rows, point.t);
        if (!row)
            continue;
        if (row->is_break_point == true && i > 0) {
            point.t = hourIndex(points[i - 1].t) == hourIndex(point.t) ? floorTo(point.t, kMinute)
                                                                       : floorTo(point.t, kHour);
        }
        if (i > 0 && dayOf(point.t) != dayOf(points[i - 1].t))
            point.t = floorTo(point.t, kHour);
        point.portionId = row->portion_id.value_or(0);
        point.isBreakPoint = row->is_break_point.value_or(false);
    }
}

struct Segment
{
    qint64 start = 0;
    std::optional<qint64> end;
    int portionId = 0;
    size_t opener = 0; // the point that opened it
};

// The first open segment of the portion.
Segment *firstOpen(std::vector<Segment> &segments, int portionId)
{
    for (Segment &s : segments) {
        if (!s.end && s.portionId == portionId)
            return &s;
    }
    return nullptr;
}

std::vector<Segment> segmentsOf(std::vector<Point> &points)
{
    for (Point &p : points)
        p.t = floorTo(p.t, kMinute);

    // The calendar days in the order of their first point, each with its points in time order.
    std::vector<std::pair<qint64, std::vector<size_t>>> days;
    for (size_t i = 0; i < points.size(); ++i) {
        const qint64 day = dayOf(points[i].t);
        auto it = std::find_if(days.begin(), days.end(), [day](const auto &d) { return d.first == day; });
        if (it == days.end()) {
            days.push_back({ day, {} });
            it = days.end() - 1;
        }
        it->second.push_back(i);
    }
    for (auto &day : days) {
        std::stable_sort(
            day.second.begin(), day.second.end(), [&](size_t x, size_t y) { return points[x].t < points[y].t; });
    }

    std::vector<Segment> segments;
    for (size_t d = 0; d < days.size(); ++d) {
        const std::vector<size_t> &ofDay = days[d].second;
        const bool isLastDay = d + 1 == days.size();
        for (size_t k = 0; k < ofDay.size(); ++k) {
            const size_t index = ofDay[k];
            const Point &point = points[index];
            if (k == 0) {
                segments.push_back(Segment { point.t, std::nullopt, point.portionId, index });
            } else {
                const size_t prevIndex = ofDay[k - 1];
                const Point &prev = points[prevIndex];
                if (point.isBreakPoint && hourIndex(point.t) != hourIndex(prev.t)) {
                    if (Segment *open = firstOpen(segments, prev.portionId)) {
                        // A segment of a single point runs to the end of its hour.
                        open->end
                            = open->opener == prevIndex ? floorTo(prev.t, kHour) + 60 * kMinute : prev.t + kMinute;
                    }
                    segments.push_back(Segment { point.t, std::nullopt, point.portionId, index });
                }
            }
            if (k + 1 == ofDay.size()) {
                if (Segment *open = firstOpen(segments, point.portionId))
                    open->end = isLastDay ? point.t : point.t + kMinute;
            }
        }
    }
    return segments;
}

} // namespace

std::vector<TimeChargeGroupModel> SaleTimeChargeService::getTimeChargeItems(
    const DateTime &end, const DateTime &start) const
{
    const HourTable rows = hourTable();
    const qint64 endWall = toWall(end);
    std::vector<Point> points = timePoints(toWall(start), endWall);
    if (points.empty())
        return {};
    addMidnightPoints(points);
    if (points.size() >= 2) {
        breakPointPass(points, rows);
        points.back().t = endWall; // the latest point, in time order, ends at the exact end
    }
    portionPass(points, rows);
    const std::vector<Segment> segments = segmentsOf(points);

    std::optional<qint64> now;
    std::vector<TimeChargeGroupModel> out;
    out.reserve(segments.size());
    for (const Segment &s : segments) {
        TimeChargeGroupModel g;
        g.startDate = fromWall(s.start);
        g.portionId = s.portionId;
        qint64 until = 0;
        if (s.end) {
            g.endDate = fromWall(*s.end);
            until = *s.end;
        } else {
            if (!now)
                now = toWall(clock_source::now());
            until = *now;
        }
        g.minutes = int(wholeMinutes(s.start, until));
        out.push_back(std::move(g));
    }
    return out;
}

std::vector<TimeChargeTotalByPortoinModel> SaleTimeChargeService::getTimeChargeTotalByPortion(
    const DateTime &end, const DateTime &start) const
{
    std::vector<TimeChargeTotalByPortoinModel> totals;
    for (const TimeChargeGroupModel &g : getTimeChargeItems(end, start)) {
        auto it = std::find_if(totals.begin(), totals.end(),
            [&](const TimeChargeTotalByPortoinModel &t) { return t.portionId == g.portionId; });
        if (it == totals.end())
            totals.push_back(TimeChargeTotalByPortoinModel { g.portionId, g.minutes });
        else
            it->totalMinutes += g.minutes;
    }
    return totals;
}
