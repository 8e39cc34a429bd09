/*
 * Maps a sale type to and from a JSON object; both directions spell out the same keys, so renaming
 * one means changing it in both.
 */
#include "core/models/sale_models/sale_type_model.h"

SaleTypeModel SaleTypeModel::fromJson(const Json &j)
{
    json::requireObject(j, "SaleTypeModel");
    SaleTypeModel m;
    m.id = json::optString(j, "id");
    m.sale_type_name = json::optString(j, "sale_type_name");
    m.is_order_use_table = json::optBool(j, "is_order_use_table");
    // Folding absence into 0 loses it: toJson then writes 0 as if it had been sent.
    m.sort_order = json::optInt(j, "sort_order").value_or(0);
    m.color = json::optString(j, "color");
    return m;
}

Json SaleTypeModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    json::put(j, "sale_type_name", json::write(sale_type_name));
    json::put(j, "is_order_use_table", json::write(is_order_use_table));
    json::put(j, "sort_order", json::write(sort_order));
    json::put(j, "color", json::write(color));
    return j;
}
