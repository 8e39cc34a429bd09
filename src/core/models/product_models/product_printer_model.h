#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// A kitchen printer that a product's lines are sent to.
struct ProductPrinterModel
{
    std::optional<int> product_id;
    std::optional<int> port;
    std::optional<QString> printer_name;
    std::optional<QString> ip_address;
    std::optional<int> group_item_type_id;

    static ProductPrinterModel fromJson(const Json &j);
    Json toJson() const;
};
