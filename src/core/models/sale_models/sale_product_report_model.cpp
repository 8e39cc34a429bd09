/*
 * Moves one row of the item-sales report between JSON and its record. fromJson reads each key into
 * a new row and toJson writes the same keys back in the same order. The amounts pass through
 * unchanged: no total is worked out from the others in either direction. The two key lists are
 * written out by hand, so a field added to one must be added to the other or it is lost on the
 * way.
 */
#include "core/models/sale_models/sale_product_report_model.h"

SaleProductReportModel SaleProductReportModel::fromJson(const Json &j)
{
    // Runs before any key is looked up, with the type's name passed along to tell which record was
    // being read.
    json::requireObject(j, "SaleProductReportModel");
    SaleProductReportModel m;
    m.product_id = json::optInt(j, "product_id");
    m.product_group_en = json::optString(j, "product_group_en");
    m.product_group_kh = json::optString(j, "product_group_kh");
    m.product_category_en = json::optString(j, "product_category_en");
    m.product_category_kh = json::optString(j, "product_category_kh");
    m.product_name_en = json::optString(j, "product_name_en");
    m.product_name_kh = json::optString(j, "product_name_kh");
    m.revenue_group_name = json::optString(j, "revenue_group_name");
    m.is_free = json::optBool(j, "is_free");
    m.portion_name = json::optString(j, "portion_name");
    m.quantity = json::optDouble(j, "quantity");
    m.total_amount = json::optDouble(j, "total_amount");
    m.sub_total = json::optDouble(j, "sub_total");
    // The row's tax fields start with total_, unlike tax_1_amount on a bill line, so code that
    // handles both must not mix the names.
    m.total_tax_1_amount = json::optDouble(j, "total_tax_1_amount");
    m.total_tax_2_amount = json::optDouble(j, "total_tax_2_amount");
    m.total_tax_3_amount = json::optDouble(j, "total_tax_3_amount");
    m.sale_discount_amount = json::optDouble(j, "sale_discount_amount");
    m.sale_product_discount_amount = json::optDouble(j, "sale_product_discount_amount");
    // Taken as sent, not summed from the two discounts above: a row with 2.0, 1.0 and a total of
    // 5.0 keeps 5.0.
    m.total_discount_amount = json::optDouble(j, "total_discount_amount");
    return m;
}

// Each field passes through json::write whether or not it holds a value, so put is called for the
// full list of keys on every row.
Json SaleProductReportModel::toJson() const
{
    Json j;
    json::put(j, "product_id", json::write(product_id));
    json::put(j, "product_group_en", json::write(product_group_en));
    json::put(j, "product_group_kh", json::write(product_group_kh));
    json::put(j, "product_category_en", json::write(product_category_en));
    json::put(j, "product_category_kh", json::write(product_category_kh));
    json::put(j, "product_name_en", json::write(product_name_en));
    json::put(j, "product_name_kh", json::write(product_name_kh));
    json::put(j, "revenue_group_name", json::write(revenue_group_name));
    json::put(j, "is_free", json::write(is_free));
    json::put(j, "portion_name", json::write(portion_name));
    json::put(j, "quantity", json::write(quantity));
    json::put(j, "total_amount", json::write(total_amount));
    json::put(j, "sub_total", json::write(sub_total));
    json::put(j, "total_tax_1_amount", json::write(total_tax_1_amount));
    json::put(j, "total_tax_2_amount", json::write(total_tax_2_amount));
    json::put(j, "total_tax_3_amount", json::write(total_tax_3_amount));
    json::put(j, "sale_discount_amount", json::write(sale_discount_amount));
    json::put(j, "sale_product_discount_amount", json::write(sale_product_discount_amount));
    json::put(j, "total_discount_amount", json::write(total_discount_amount));
    return j;
}
