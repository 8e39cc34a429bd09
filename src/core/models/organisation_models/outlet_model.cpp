/*
 * Converts an outlet and its nested stations to and from a JSON object, six keys each way.
 */
#include "core/models/organisation_models/outlet_model.h"

OutletModel OutletModel::fromJson(const Json &j)
{
    json::requireObject(j, "OutletModel");
    OutletModel m;
    m.id = json::optString(j, "id");
    m.outlet_name_en = json::optString(j, "outlet_name_en");
    m.outlet_name_kh = json::optString(j, "outlet_name_kh");
    // The two flags are plain bools, so the fallback is applied while reading. An outlet read
    // without a status is written back with status true; the absence isn't kept.
    m.status = json::optBool(j, "status").value_or(true);
    m.is_deleted = json::optBool(j, "is_deleted").value_or(false);
    m.stations = json::optList<StationModel>(j, "stations");
    return m;
}

Json OutletModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    json::put(j, "outlet_name_en", json::write(outlet_name_en));
    json::put(j, "outlet_name_kh", json::write(outlet_name_kh));
    json::put(j, "status", json::write(status));
    json::put(j, "is_deleted", json::write(is_deleted));
    json::put(j, "stations", json::writeList(stations));
    return j;
}
