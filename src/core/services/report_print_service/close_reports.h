#pragma once

// The last steps of a close, whichever road found it closed (its page, or the opening of the terminal over a close
// whose answer was lost): its close reports printed as the settings ask (setting 37 for a shift, 25 for a day: the
// summary and the sale products, in the language of the close reports). Reports asked for that cannot be printed (no
// receipt layout to print them in, a request that did not reach the watcher folder or the server, a close without
// the record to print) are told to the cashier, queued behind whatever is on screen, so that they can be printed
// from the report.

#include "core/models/working_period_models/cashier_shift_model.h"
#include "core/models/working_period_models/working_day_model.h"

#include <QCoroTask>

namespace close_reports {

// True when none was asked for or every one reached its target.
QCoro::Task<bool> printShift(CashierShiftModel shift);
QCoro::Task<bool> printDay(WorkingDayModel day);

} // namespace close_reports
