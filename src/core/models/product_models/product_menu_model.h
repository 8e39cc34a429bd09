#pragma once

#include "core/models/json_codec.h"
#include "core/models/product_models/product_model.h"

#include <QString>
#include <optional>

// The placement of one product on one menu node.
struct ProductMenuModel
{
    std::optional<int> menu_id;
    int sort_order = 0; // required by the reader
    std::optional<ProductModel> product;

    static ProductMenuModel fromJson(const Json &j);
    Json toJson() const;
};
