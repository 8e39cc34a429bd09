#pragma once

#include "core/models/json_codec.h"
#include "core/models/product_models/product_model.h"
#include "core/models/shared_record.h"

#include <QString>
#include <optional>

// The placement of one product on one menu node.
struct ProductMenuModel
{
    std::optional<int> menu_id;
    int sort_order = 0; // required by the reader
    // Shared with the other placements of the same product and with App::productList.
    SharedRecord<ProductModel> product;

    static ProductMenuModel fromJson(const Json &j);
    Json toJson() const;
};
