#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// One price of a portion under one price rule; the element of the portion's "prices" text.
struct ProductPriceModel
{
    std::optional<int> price_rule_id;
    std::optional<bool> is_default;
    std::optional<double> price;

    static ProductPriceModel fromJson(const Json &j);
    Json toJson() const;
};
