/*
 * Holds one promotion record whose fields can each be absent, with a static reader that builds it
 * from JSON and a writer back.
 */
#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// A timed discount on one product category.
struct DiscountPromotionModel
{
    std::optional<QString> title;
    std::optional<bool> is_hour;
    std::optional<DateTime> start;
    std::optional<DateTime> end;
    std::optional<int> pc_id;
    std::optional<double> disc;
    std::optional<QString> disc_type;

    static DiscountPromotionModel fromJson(const Json &j);
    Json toJson() const;
};
