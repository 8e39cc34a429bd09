/*
 * Holds one unit as optional fields, read by fromJson and written by toJson.
 */
#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// A unit of measure.
struct UnitModel
{
    std::optional<int> id;
    std::optional<QString> unit_name;
    std::optional<double> multiplier;

    static UnitModel fromJson(const Json &j);
    Json toJson() const;
};
