#include "core/models/sale_models/sale_product_report_model.h"

SaleProductReportModel SaleProductReportModel::fromJson(const Json &j)
{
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
    m.total_tax_1_amount = json::optDouble(j, "total_tax_1_amount");
    m.total_tax_2_amount = json::optDouble(j, "total_tax_2_amount");
    m.total_tax_3_amount = json::optDouble(j, "total_tax_3_amount");
    m.sale_discount_amount = json::optDouble(j, "sale_discount_amount");
    m.sale_product_discount_amount = json::optDouble(j, "sale_product_discount_amount");
    m.total_discount_amount = json::optDouble(j, "total_discount_amount");
    return m;
}

Json SaleProductReportModel::toJson() const
{
    Json j;
    j["product_id"] = json::write(product_id);
    j["product_group_en"] = json::write(product_group_en);
    j["product_group_kh"] = json::write(product_group_kh);
    j["product_category_en"] = json::write(product_category_en);
    j["product_category_kh"] = json::write(product_category_kh);
    j["product_name_en"] = json::write(product_name_en);
    j["product_name_kh"] = json::write(product_name_kh);
    j["revenue_group_name"] = json::write(revenue_group_name);
    j["is_free"] = json::write(is_free);
    j["portion_name"] = json::write(portion_name);
    j["quantity"] = json::write(quantity);
    j["total_amount"] = json::write(total_amount);
    j["sub_total"] = json::write(sub_total);
    j["total_tax_1_amount"] = json::write(total_tax_1_amount);
    j["total_tax_2_amount"] = json::write(total_tax_2_amount);
    j["total_tax_3_amount"] = json::write(total_tax_3_amount);
    j["sale_discount_amount"] = json::write(sale_discount_amount);
    j["sale_product_discount_amount"] = json::write(sale_product_discount_amount);
    j["total_discount_amount"] = json::write(total_discount_amount);
    return j;
}
