/*
 * Copies a summary item between JSON and its three optional members. The total is carried as given
 * and is not worked out from the quantity, so a changed quantity leaves it as it was.
 */
#include "core/models/sale_models/sale_product_data_model.h"

SaleProductDataModel SaleProductDataModel::fromJson(const Json &j)
{
    json::requireObject(j, "SaleProductDataModel");
    SaleProductDataModel m;
    m.product_name = json::optString(j, "product_name");
    m.quantity = json::optDouble(j, "quantity");
    m.total_amount = json::optDouble(j, "total_amount");
    return m;
}

Json SaleProductDataModel::toJson() const
{
    Json j;
    json::put(j, "product_name", json::write(product_name));
    json::put(j, "quantity", json::write(quantity));
    json::put(j, "total_amount", json::write(total_amount));
    return j;
}
