#pragma once

#include "core/models/working_period_models/cashier_shift_model.h"
#include "core/models/working_period_models/working_day_model.h"
#include "core/writes/records/record_fields.h"

// The fields of a working day and of a cashier shift, each marked by who may rewrite it (record_fields.h): a start
// makes the period on this station's drawer; its close, on any station of the drawer, stamps who closed it, where and
// when, with what the close form holds.
namespace period_fields {

const record_fields::Fields<WorkingDayModel> &dayFields();
const record_fields::Fields<CashierShiftModel> &shiftFields();

} // namespace period_fields
