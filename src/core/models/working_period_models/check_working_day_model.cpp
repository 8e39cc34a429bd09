/*
 * Reads and writes a working day together with a cashier shift, leaving their fields to the two
 * models' own converters.
 */
#include "core/models/working_period_models/check_working_day_model.h"

CheckWorkingDayModel CheckWorkingDayModel::fromJson(const Json &j)
{
    json::requireObject(j, "CheckWorkingDayModel");
    CheckWorkingDayModel m;
    // Each half is optional on its own, so a day can arrive without a shift. Test both before use.
    m.working_day = json::optRecord<WorkingDayModel>(j, "working_day");
    m.cashier_shift = json::optRecord<CashierShiftModel>(j, "cashier_shift");
    return m;
}

Json CheckWorkingDayModel::toJson() const
{
    Json j;
    json::put(j, "working_day", json::writeRecord(working_day));
    json::put(j, "cashier_shift", json::writeRecord(cashier_shift));
    return j;
}
