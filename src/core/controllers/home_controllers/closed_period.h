#pragma once

#include "core/models/working_period_models/cashier_shift_model.h"
#include "core/models/working_period_models/working_day_model.h"
#include "core/writes/save_check.h"

#include <QCoroTask>
#include <QString>

// The checks of a day's or a shift's close whose outcome is not known: the record read again by its id is
// found when the server holds it closed; open, or gone, it is not there.
namespace closed_period {

QCoro::Task<save_check::Answer<WorkingDayModel>> closedWorkingDay(QString workingDayId);
QCoro::Task<save_check::Answer<CashierShiftModel>> closedCashierShift(QString cashierShiftId);

} // namespace closed_period
