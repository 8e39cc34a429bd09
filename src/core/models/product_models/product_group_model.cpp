/*
 * Converts one product group between its JSON record and the struct, under the same five keys in
 * both directions. The selection mark has no key, so a group that was just read starts unselected.
 */
#include "core/models/product_models/product_group_model.h"

ProductGroupModel ProductGroupModel::fromJson(const Json &j)
{
    json::requireObject(j, "ProductGroupModel");
    ProductGroupModel m;
    m.id = json::optInt(j, "id");
    m.product_group_code = json::optString(j, "product_group_code");
    m.product_group_en = json::optString(j, "product_group_en");
    m.product_group_kh = json::optString(j, "product_group_kh");
    // The other fields stay absent when the record lacks them; the order alone gets a fallback, so
    // sorting code needs no check.
    m.sort_order = json::optInt(j, "sort_order").value_or(0);
    return m;
}

Json ProductGroupModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    json::put(j, "product_group_code", json::write(product_group_code));
    json::put(j, "product_group_en", json::write(product_group_en));
    json::put(j, "product_group_kh", json::write(product_group_kh));
    json::put(j, "sort_order", json::write(sort_order));
    return j;
}
