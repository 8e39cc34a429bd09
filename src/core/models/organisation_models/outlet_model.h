#pragma once

#include "core/models/json_codec.h"
#include "core/models/organisation_models/station_model.h"

#include <QString>
#include <optional>
#include <vector>

// An outlet of the branch with its stations. The defaults also stand for a missing or null key.
struct OutletModel
{
    std::optional<QString> id;
    std::optional<QString> outlet_name_en;
    std::optional<QString> outlet_name_kh;
    bool status = true;
    bool is_deleted = false;
    std::optional<std::vector<StationModel>> stations;

    static OutletModel fromJson(const Json &j);
    Json toJson() const;
};
