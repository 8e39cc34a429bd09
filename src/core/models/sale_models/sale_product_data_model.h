#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// One item of the short item summary the server keeps on a bill for the pending-order cards.
struct SaleProductDataModel
{
    std::optional<QString> product_name;
    std::optional<double> quantity;
    std::optional<double> total_amount;

    static SaleProductDataModel fromJson(const Json &j);
    Json toJson() const;
};
