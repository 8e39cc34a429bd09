/*
 * Converts the station setting to and from plain JSON; encrypting and storing happen outside these
 * two methods.
 */
#include "core/models/setting_models/machine_setting_model.h"

MachineSettingModel MachineSettingModel::fromJson(const Json &j)
{
    json::requireObject(j, "MachineSettingModel");
    MachineSettingModel m;
    // None of the four fields is required here, so a caller that depends on one must check that it
    // is present.
    m.local_api = json::optString(j, "local_api");
    m.business_branch_id = json::optString(j, "business_branch_id");
    m.station_id = json::optString(j, "station_id");
    m.outlet_id = json::optString(j, "outlet_id");
    return m;
}

Json MachineSettingModel::toJson() const
{
    Json j;
    json::put(j, "local_api", json::write(local_api));
    json::put(j, "business_branch_id", json::write(business_branch_id));
    json::put(j, "station_id", json::write(station_id));
    json::put(j, "outlet_id", json::write(outlet_id));
    return j;
}
