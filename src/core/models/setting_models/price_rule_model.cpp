/*
 * Maps a price column to and from JSON.
 */
#include "core/models/setting_models/price_rule_model.h"

PriceRuleModel PriceRuleModel::fromJson(const Json &j)
{
    json::requireObject(j, "PriceRuleModel");
    PriceRuleModel m;
    m.id = json::optInt(j, "id");
    m.price_name = json::optString(j, "price_name");
    // One rule is read at a time, so nothing here ensures that a list has exactly one default.
    m.is_default = json::optBool(j, "is_default");
    return m;
}

Json PriceRuleModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    json::put(j, "price_name", json::write(price_name));
    json::put(j, "is_default", json::write(is_default));
    return j;
}
