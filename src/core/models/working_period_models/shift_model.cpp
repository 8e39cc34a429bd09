/*
 * Converts a server-defined shift name and its sort order to and from JSON; absent keys read as
 * empty optionals.
 */
#include "core/models/working_period_models/shift_model.h"

ShiftModel ShiftModel::fromJson(const Json &j)
{
    json::requireObject(j, "ShiftModel");
    ShiftModel m;
    m.id = json::optInt(j, "id");
    m.shift_name = json::optString(j, "shift_name");
    m.sort_order = json::optInt(j, "sort_order");
    return m;
}

// Writes sort_order as a plain value; ordering a list of shifts is left to the caller.
Json ShiftModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    json::put(j, "shift_name", json::write(shift_name));
    json::put(j, "sort_order", json::write(sort_order));
    return j;
}
