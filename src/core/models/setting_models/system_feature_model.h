#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// One switched-on feature of the site, such as "KOT" or "SHIFT_MGR".
struct SystemFeatureModel
{
    std::optional<QString> feature_code;

    static SystemFeatureModel fromJson(const Json &j);
    Json toJson() const;
};
