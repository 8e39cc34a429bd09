#pragma once

#include "core/models/date_time.h"

// Comparisons of moments in time, whatever the zone of each value; both bounds belong to a span.
namespace DateTimeExtension {

inline bool isBeforeOrEqualTo(const DateTime &self, const DateTime &other)
{
    return self <= other;
}

inline bool isAfterOrEqualTo(const DateTime &self, const DateTime &other)
{
    return self >= other;
}

inline bool isBetween(const DateTime &self, const DateTime &start, const DateTime &end)
{
    return isAfterOrEqualTo(self, start) && isBeforeOrEqualTo(self, end);
}

} // namespace DateTimeExtension
