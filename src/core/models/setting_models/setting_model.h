#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// One numbered server setting; switches hold "1" for on, several hold JSON text.
struct SettingModel
{
    std::optional<int> id;
    std::optional<QString> setting_title;
    std::optional<QString> setting_value;
    std::optional<QString> setting_description;
    std::optional<bool> status;

    static SettingModel fromJson(const Json &j);
    Json toJson() const;
};
