/*
 * Reads a configuration row from a JSON object and writes it back, leaving the payload undecoded
 * for the caller.
 */
#include "core/models/setting_models/config_data_model.h"

ConfigDataModel ConfigDataModel::fromJson(const Json &j)
{
    json::requireObject(j, "ConfigDataModel");
    ConfigDataModel m;
    m.id = json::optString(j, "id");
    m.data = json::optJsonText(j, "data");
    m.config_type = json::optString(j, "config_type");
    m.note = json::optString(j, "note");
    return m;
}

Json ConfigDataModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    // The payload is an ordinary string to write(), so it goes out as text, not as nested JSON.
    json::put(j, "data", json::write(data));
    json::put(j, "config_type", json::write(config_type));
    json::put(j, "note", json::write(note));
    return j;
}
