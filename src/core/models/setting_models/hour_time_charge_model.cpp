/*
 * Maps one row of the hourly table to and from JSON, a row at a time.
 */
#include "core/models/setting_models/hour_time_charge_model.h"

HourTimeChargeModel HourTimeChargeModel::fromJson(const Json &j)
{
    json::requireObject(j, "HourTimeChargeModel");
    HourTimeChargeModel m;
    // A missing hour stays absent, so it can't be confused with hour 0, which is a valid hour.
    m.hour = json::optInt(j, "hour");
    m.portion_id = json::optInt(j, "portion_id");
    m.is_break_point = json::optBool(j, "is_break_point");
    return m;
}

Json HourTimeChargeModel::toJson() const
{
    Json j;
    json::put(j, "hour", json::write(hour));
    json::put(j, "portion_id", json::write(portion_id));
    json::put(j, "is_break_point", json::write(is_break_point));
    return j;
}
