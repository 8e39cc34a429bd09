/*
 * Maps a numbered setting to and from JSON without interpreting its value.
 */
#include "core/models/setting_models/setting_model.h"

SettingModel SettingModel::fromJson(const Json &j)
{
    json::requireObject(j, "SettingModel");
    SettingModel m;
    m.id = json::optInt(j, "id");
    m.setting_title = json::optString(j, "setting_title");
    // The value is kept as a string whatever the setting means, so a switch is tested against the
    // text "1" and a JSON value still needs decoding.
    m.setting_value = json::optString(j, "setting_value");
    m.setting_description = json::optString(j, "setting_description");
    m.status = json::optBool(j, "status");
    return m;
}

Json SettingModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    json::put(j, "setting_title", json::write(setting_title));
    json::put(j, "setting_value", json::write(setting_value));
    json::put(j, "setting_description", json::write(setting_description));
    json::put(j, "status", json::write(status));
    return j;
}
