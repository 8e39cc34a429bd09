/*
 * Converts one price entry to and from JSON; a missing value stays absent, so a missing price can
 * be told from a price of 0 and a missing default mark from false.
 */
#include "core/models/product_models/product_price_model.h"

ProductPriceModel ProductPriceModel::fromJson(const Json &j)
{
    json::requireObject(j, "ProductPriceModel");
    ProductPriceModel m;
    m.price_rule_id = json::optInt(j, "price_rule_id");
    m.is_default = json::optBool(j, "is_default");
    m.price = json::optDouble(j, "price");
    return m;
}

Json ProductPriceModel::toJson() const
{
    Json j;
    json::put(j, "price_rule_id", json::write(price_rule_id));
    json::put(j, "is_default", json::write(is_default));
    json::put(j, "price", json::write(price));
    return j;
}
