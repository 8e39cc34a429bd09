#pragma once

#include "core/models/date_time.h"

// Dates shared by the coupon voucher list, the deleted list, the voucher page and its top-up rows.
namespace coupon_voucher_dates {

// The working date of the open working day in local time; now when no day is open or it has no date.
DateTime workingDate();
// The earliest day the date filters offer: the working date less server setting 7 days (7 when missing
// or not a whole number), at local midnight.
DateTime getMinDate();
// The expiry of a top-up counted from `from`: server setting 117 days later (0 when missing or not a
// whole number), on the date pattern "yyyy-MM-dd " completed by the time text of setting 118; one day
// from now when that text is no date.
DateTime transactionExpiry(const DateTime &from);
// The far-future expiry of a top-up that never expires: 1 January 2200, local midnight.
DateTime neverExpires();
// A whole number of days from a server setting; `fallback` when missing or not a whole number.
int settingDays(int id, int fallback);

} // namespace coupon_voucher_dates
