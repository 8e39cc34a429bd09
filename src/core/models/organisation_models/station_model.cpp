/*
 * Converts a station to and from a JSON object, eleven keys each way. Most flags are plain bools
 * that take a fallback while reading, so a key missing on input comes back out with a definite
 * value.
 */
#include "core/models/organisation_models/station_model.h"

StationModel StationModel::fromJson(const Json &j)
{
    json::requireObject(j, "StationModel");
    StationModel m;
    m.id = json::optString(j, "id");
    m.station_name_kh = json::optString(j, "station_name_kh");
    m.station_name_en = json::optString(j, "station_name_en");
    // The fallbacks repeat the member defaults in the header; change both together, or a station
    // made in code and one read from a text without the key would differ.
    m.status = json::optBool(j, "status").value_or(true);
    m.is_deleted = json::optBool(j, "is_deleted").value_or(false);
    m.is_already_config = json::optBool(j, "is_already_config").value_or(false);
    // No fallback here, unlike the flags around it: absent stays distinct from false, and the
    // optional is handed on as it is when written.
    m.is_order_station = json::optBool(j, "is_order_station");
    m.cash_drawer_id = json::optString(j, "cash_drawer_id");
    m.cash_drawer_name = json::optString(j, "cash_drawer_name");
    m.order_station_allow_payment = json::optBool(j, "order_station_allow_payment").value_or(false);
    m.is_terminal_pos = json::optBool(j, "is_terminal_pos").value_or(false);
    return m;
}

Json StationModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    json::put(j, "station_name_kh", json::write(station_name_kh));
    json::put(j, "station_name_en", json::write(station_name_en));
    json::put(j, "status", json::write(status));
    json::put(j, "is_deleted", json::write(is_deleted));
    json::put(j, "is_already_config", json::write(is_already_config));
    json::put(j, "is_order_station", json::write(is_order_station));
    json::put(j, "cash_drawer_id", json::write(cash_drawer_id));
    json::put(j, "cash_drawer_name", json::write(cash_drawer_name));
    json::put(j, "order_station_allow_payment", json::write(order_station_allow_payment));
    json::put(j, "is_terminal_pos", json::write(is_terminal_pos));
    return j;
}
