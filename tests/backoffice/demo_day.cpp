/*
 * Shifts a moment by its distance from the first one, after clamping it between first and last.
 */
#include "demo_day.h"

#include <algorithm>

namespace demo_day {

QDateTime place(const QDateTime &moment, const QDateTime &first, const QDateTime &last, const QDateTime &start)
{
    const qint64 span = std::max<qint64>(0, first.msecsTo(last));
    const qint64 sinceFirst = std::clamp<qint64>(first.msecsTo(moment), 0, span);
    const QDateTime midnight = start.date().startOfDay();
    const qint64 available = std::max<qint64>(0, midnight.msecsTo(start));
    const qint64 needed = span + kLastMomentBeforeStartMs;
    if (needed <= available)
        return start.addMSecs(-kLastMomentBeforeStartMs - span + sinceFirst);
    // Just after midnight: the same day, squeezed.
    const double scale = needed > 0 ? double(available) / double(needed) : 0.0;
    // For a span of 185 minutes and a start at 01:35, 95 of the 190 minutes needed are available:
    // the scale is 0.5 and the last moment lands at 01:32:30.
    return midnight.addMSecs(qint64(double(sinceFirst) * scale));
}

} // namespace demo_day
