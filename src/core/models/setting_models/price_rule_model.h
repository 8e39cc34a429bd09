#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// A price column of the product prices.
struct PriceRuleModel
{
    std::optional<int> id;
    std::optional<QString> price_name;
    std::optional<bool> is_default;

    static PriceRuleModel fromJson(const Json &j);
    Json toJson() const;
};
