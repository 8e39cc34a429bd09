/*
 * Works out the dates that coupon vouchers are filtered and expire by, from the open working day,
 * the server settings and the clock. Missing or unreadable values fall back to a default, so the
 * caller gets a date either way.
 */
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_dates.h"

#include "core/app/app.h"
#include "core/controllers/report_controllers/report_period.h"
#include "core/extensions/date_pattern.h"
#include "core/models/clock.h"

namespace coupon_voucher_dates {

DateTime workingDate()
{
    const auto &date = App::currentWorkingDay.working_date;
    return date ? date->toLocal() : clock_source::now();
}

DateTime getMinDate()
{
    // With 7 days, a working date of the 15th at 10:00 goes back to the 8th, and the time of day
    // is then cut off.
    const DateTime back = workingDate().addSecs(-qint64(report_period::days()) * 86400);
    const QDate day = back.date();
    return DateTime::local(day.year(), day.month(), day.day());
}

int settingDays(int id, int fallback)
{
    const std::optional<QString> text = App::settingValue(id);
    if (!text)
        return fallback;
    bool ok = false;
    const int n = text->trimmed().toInt(&ok);
    // " 7 " is trimmed and read as 7, while "7 days" does not convert and gives the fallback.
    return ok ? n : fallback;
}

DateTime transactionExpiry(const DateTime &from)
{
    const DateTime day = from.addSecs(qint64(settingDays(117, 0)) * 86400);
    const QString text = date_pattern::format(day, u"yyyy-MM-dd ") + App::settingValue(118).value_or(QString());
    if (const std::optional<DateTime> read = DateTime::parse(text))
        return *read;
    return clock_source::now().addSecs(86400);
}

DateTime neverExpires()
{
    return DateTime::local(2200, 1, 1);
}

} // namespace coupon_voucher_dates
