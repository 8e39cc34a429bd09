#pragma once

// The one rule by which a record the server holds is matched with what the terminal posted, for every record
// kind: a server keeps its own precision, so times match within a few milliseconds (an SQL datetime keeps
// 1/300 s) and money within half the currency's smallest unit (a server may keep cents of an unrounded total).

#include "core/app/money_precision.h"
#include "core/models/date_time.h"

#include <QString>
#include <optional>

namespace post_match {

// The most a time the terminal stamped may differ from the server's copy of it.
inline constexpr qint64 kMomentToleranceMs = 4;

// Both absent, or both there and within the tolerance.
bool sameMoment(const std::optional<DateTime> &a, const std::optional<DateTime> &b);

// Money within half the currency's smallest unit (money_precision.h): the same rule that decides a balance.
using money_precision::sameAmount;
using money_precision::smallestUnit;

} // namespace post_match
