#pragma once

#include "core/models/json_codec.h"
#include "core/models/product_models/product_modifier_model.h"
#include "core/models/product_models/product_portion_model.h"
#include "core/models/product_models/product_printer_model.h"
#include "core/models/product_models/product_tax_model.h"

#include <QString>
#include <optional>
#include <vector>

// A product with its portions, modifier tree and kitchen printers.
struct ProductModel
{
    std::optional<int> id;
    std::optional<QString> product_code;
    std::optional<QString> product_name_en;
    std::optional<QString> product_name_kh;
    std::optional<int> product_category_id;
    std::optional<int> product_group_id;
    std::optional<QString> product_category_en;
    std::optional<QString> product_category_kh;
    std::optional<QString> product_tax_value; // JSON text of a ProductTaxModel; see productTax()
    std::optional<int> kitchen_group_sort_order;
    std::optional<QString> kitchen_group_name;
    std::optional<QString> keyword;
    std::optional<QString> photo;
    std::optional<QString> note;
    std::optional<bool> is_allow_discount;
    std::optional<bool> is_allow_free;
    std::optional<bool> is_allow_change_price;
    std::optional<bool> is_open_product;
    std::optional<bool> is_inventory_product;
    std::optional<bool> allow_append_quantity;
    std::optional<QString> revenue_group_name;
    std::optional<QString> block_to_business_branch_ids;
    std::optional<std::vector<ProductPortionModel>> product_portions;
    std::optional<std::vector<ProductModifierModel>> product_modifiers;
    std::optional<std::vector<ProductPrinterModel>> product_printers;

    // In memory only: neither written nor read.
    double open_price = 0; // the price typed for an open product when it is ordered

    static ProductModel fromJson(const Json &j);
    Json toJson() const;

    // The code, " - " and the name (an empty name too); the name alone without a code, the code alone without a name.
    QString productNameEn() const;
    QString productNameKh() const;
    // The product's own rates, -1 where it has none. Throws JsonError when the text is not a JSON object.
    ProductTaxModel productTax() const;
};
