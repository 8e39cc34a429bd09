#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// The station setting, kept encrypted under "_machine" in the local store "appConfig".
struct MachineSettingModel
{
    std::optional<QString> local_api;
    std::optional<QString> business_branch_id;
    std::optional<QString> station_id;
    std::optional<QString> outlet_id;

    static MachineSettingModel fromJson(const Json &j);
    Json toJson() const;
};
