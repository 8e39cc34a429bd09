#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// One row of the hourly time-charge table of check-in tables (server setting 113).
struct HourTimeChargeModel
{
    std::optional<int> hour;
    std::optional<int> portion_id;
    std::optional<bool> is_break_point;

    static HourTimeChargeModel fromJson(const Json &j);
    Json toJson() const;
};
