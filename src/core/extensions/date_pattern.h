#pragma once

#include "core/models/date_time.h"

#include <QString>
#include <QStringView>

// Date patterns of the usual pattern language in the en_US locale. Letters repeat to choose the form:
//   G era, y year ("yy" two digits), Q quarter, M/L month (M, MM, MMM Jan, MMMM January), d day,
//   D day of year, E weekday (EEE Mon, EEEE Monday), a AM/PM, h 1-12, H 0-23, k 1-24, K 0-11,
//   m minute, s second, S fraction of the second.
// '...' quotes literal text and '' is an apostrophe; other characters, and letters without a meaning,
// are copied as they are.
namespace date_pattern {

// The formatter's own default: full month name, day and year, then the 12-hour time with seconds.
inline constexpr char16_t kDefaultLongPattern[] = u"MMMM d, y h:mm:ss a";

// Formats the moment's local time.
QString format(const DateTime &moment, QStringView pattern);

} // namespace date_pattern
