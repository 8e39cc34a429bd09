/*
 * Builds the date window and sort order as a query fragment, starting with " and" so that it must
 * follow another condition.
 */
#include "core/controllers/report_controllers/report_period.h"

#include "core/app/app.h"
#include "core/models/clock.h"

namespace report_period {

int days()
{
    const std::optional<QString> text = App::settingValue(7);
    if (!text)
        return 7;
    bool ok = false;
    const int n = text->toInt(&ok);
    // Text such as "7.5" fails toInt and gives 7; "0" is accepted as is.
    return ok ? n : 7;
}

QString filterAndOrder()
{
    const DateTime now = clock_source::now();
    return QStringLiteral(" and (working_date ge ") + App::systemDateFormat(now.addDays(-days()))
        + QStringLiteral(" and working_date le ") + App::systemDateFormat(now)
        + QStringLiteral(") &$orderby=created_date desc");
}

} // namespace report_period
