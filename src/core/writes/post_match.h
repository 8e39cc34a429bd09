#pragma once

// The one rule by which a record the server holds is matched with what the terminal posted, for every record
// kind: a server keeps its own precision, so times match within a few milliseconds (an SQL datetime keeps
// 1/300 s) and money within half the currency's smallest unit (a server may keep cents of an unrounded total).

#include "core/models/date_time.h"

#include <QString>
#include <optional>

namespace post_match {

// The most a time the terminal stamped may differ from the server's copy of it.
inline constexpr qint64 kMomentToleranceMs = 4;

// Both absent, or both there and within the tolerance.
bool sameMoment(const std::optional<DateTime> &a, const std::optional<DateTime> &b);

// The smallest unit of a currency whose display pattern is `format` ("#,##0.00" gives 0.01, "#,##0" gives 1);
// a cent when the pattern is not known.
double smallestUnit(const std::optional<QString> &format = std::nullopt);

// Within half the currency's smallest unit.
bool sameAmount(double a, double b, const std::optional<QString> &currencyFormat = std::nullopt);

} // namespace post_match
