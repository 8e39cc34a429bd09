/*
 * Converts one menu placement to and from JSON, leaving the nested product to ProductModel's own
 * reader and writer.
 */
#include "core/models/product_models/product_menu_model.h"

ProductMenuModel ProductMenuModel::fromJson(const Json &j)
{
    json::requireObject(j, "ProductMenuModel");
    ProductMenuModel m;
    m.menu_id = json::optInt(j, "menu_id");
    m.sort_order = json::reqInt(j, "sort_order");
    m.product = json::optRecord<ProductModel>(j, "product");
    return m;
}

Json ProductMenuModel::toJson() const
{
    Json j;
    json::put(j, "menu_id", json::write(menu_id));
    json::put(j, "sort_order", json::write(sort_order));
    // The test guards the dereference: a placement without a product still writes the key, as
    // null.
    json::put(j, "product", product ? product->toJson() : Json(nullptr));
    return j;
}
