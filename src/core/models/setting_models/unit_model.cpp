/*
 * Maps a unit of measure to and from JSON.
 */
#include "core/models/setting_models/unit_model.h"

UnitModel UnitModel::fromJson(const Json &j)
{
    json::requireObject(j, "UnitModel");
    UnitModel m;
    m.id = json::optInt(j, "id");
    m.unit_name = json::optString(j, "unit_name");
    // A missing multiplier stays absent and is not taken as 1, so code that multiplies must choose
    // a fallback.
    m.multiplier = json::optDouble(j, "multiplier");
    return m;
}

Json UnitModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    json::put(j, "unit_name", json::write(unit_name));
    json::put(j, "multiplier", json::write(multiplier));
    return j;
}
