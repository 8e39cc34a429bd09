#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// A portion (size) of a product. Its prices stay text; the price lookup decodes them when it needs one.
struct ProductPortionModel
{
    std::optional<int> id;
    std::optional<QString> portion_name;
    std::optional<double> multiplier;
    std::optional<int> unit_id;
    std::optional<double> cost;
    std::optional<QString> prices; // JSON text of a list of ProductPriceModel

    // In memory only: neither written nor read.
    bool is_selected = false;

    static ProductPortionModel fromJson(const Json &j);
    Json toJson() const;
};
