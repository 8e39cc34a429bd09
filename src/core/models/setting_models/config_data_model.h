#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// One configuration row of the server; the reference lists are decoded from its data.
struct ConfigDataModel
{
    std::optional<QString> id;
    std::optional<QString> data; // the payload, JSON text
    std::optional<QString> config_type;
    std::optional<QString> note;

    static ConfigDataModel fromJson(const Json &j);
    Json toJson() const;
};
