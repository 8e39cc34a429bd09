#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// One row of the item-sales report of a working day or cashier shift.
// The defaults hold for rows made in code only: a row read without "quantity" has none.
struct SaleProductReportModel
{
    std::optional<int> product_id;
    std::optional<QString> product_group_en;
    std::optional<QString> product_group_kh;
    std::optional<QString> product_category_en;
    std::optional<QString> product_category_kh;
    std::optional<QString> product_name_en;
    std::optional<QString> product_name_kh;
    std::optional<QString> revenue_group_name;
    std::optional<bool> is_free = false;
    std::optional<QString> portion_name;
    std::optional<double> quantity = 1.0;
    std::optional<double> total_amount = 0.0;
    std::optional<double> sub_total = 0.0;
    std::optional<double> total_tax_1_amount = 0.0;
    std::optional<double> total_tax_2_amount = 0.0;
    std::optional<double> total_tax_3_amount = 0.0;
    std::optional<double> sale_discount_amount = 0.0;
    std::optional<double> sale_product_discount_amount = 0.0;
    std::optional<double> total_discount_amount = 0.0;

    static SaleProductReportModel fromJson(const Json &j);
    Json toJson() const;
};
