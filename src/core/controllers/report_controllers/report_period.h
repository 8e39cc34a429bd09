#pragma once

#include <QString>

// The window of days the report lists (and the report detail's shift list) look back over: server
// setting 7, a whole number of days, 7 when it is missing or not a whole number.
namespace report_period {

int days();
// " and (working_date ge <today - days> and working_date le <today>) &$orderby=created_date desc", with
// both dates as "yyyy-MM-dd" in local time.
QString filterAndOrder();

} // namespace report_period
