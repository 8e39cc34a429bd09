#include "core/models/sale_models/sale_product_modifier_model.h"

SaleProductModifierModel SaleProductModifierModel::fromJson(const Json &j)
{
    json::requireObject(j, "SaleProductModifierModel");
    SaleProductModifierModel m;
    m.id = json::optString(j, "id");
    m.created_by = json::optString(j, "created_by");
    m.created_date = json::reqDateTime(j, "created_date");
    m.is_deleted = json::optBool(j, "is_deleted");
    m.deleted_by = json::optString(j, "deleted_by");
    m.deleted_date = json::optDateTime(j, "deleted_date");
    m.status = json::optBool(j, "status");
    m.product_modifier_id = json::optString(j, "product_modifier_id");
    m.modifier_name = json::optString(j, "modifier_name");
    m.price = json::reqDouble(j, "price");
    m.reqular_price = json::reqDouble(j, "reqular_price");
    m.sale_product_id = json::optString(j, "sale_product_id");
    m.modifier_id = json::optString(j, "modifier_id");
    return m;
}

Json SaleProductModifierModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    json::put(j, "created_by", json::write(created_by));
    json::put(j, "created_date", json::write(created_date));
    json::put(j, "is_deleted", json::write(is_deleted));
    json::put(j, "deleted_by", json::write(deleted_by));
    json::put(j, "deleted_date", json::write(deleted_date));
    json::put(j, "status", json::write(status));
    json::put(j, "product_modifier_id", json::write(product_modifier_id));
    json::put(j, "modifier_name", json::write(modifier_name));
    json::put(j, "price", json::write(price));
    json::put(j, "reqular_price", json::write(reqular_price));
    json::put(j, "sale_product_id", json::write(sale_product_id));
    json::put(j, "modifier_id", json::write(modifier_id));
    return j;
}
