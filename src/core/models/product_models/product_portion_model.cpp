/*
 * Converts one portion to and from JSON, keeping its price list as undecoded text so that loading
 * a product builds no price records.
 */
#include "core/models/product_models/product_portion_model.h"

ProductPortionModel ProductPortionModel::fromJson(const Json &j)
{
    json::requireObject(j, "ProductPortionModel");
    ProductPortionModel m;
    m.id = json::optInt(j, "id");
    m.portion_name = json::optString(j, "portion_name");
    m.multiplier = json::optDouble(j, "multiplier");
    m.cost = json::optDouble(j, "cost");
    m.prices = json::optJsonText(j, "prices");
    m.unit_id = json::optInt(j, "unit_id");
    return m;
}

Json ProductPortionModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    json::put(j, "portion_name", json::write(portion_name));
    json::put(j, "multiplier", json::write(multiplier));
    json::put(j, "unit_id", json::write(unit_id));
    json::put(j, "cost", json::write(cost));
    // The list goes out as the text it is held in, not as a nested list of records.
    json::put(j, "prices", json::write(prices));
    return j;
}
