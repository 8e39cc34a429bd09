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
    j["id"] = json::write(id);
    j["portion_name"] = json::write(portion_name);
    j["multiplier"] = json::write(multiplier);
    j["unit_id"] = json::write(unit_id);
    j["cost"] = json::write(cost);
    j["prices"] = json::write(prices);
    return j;
}
