/*
 * Maps a predefined discount to and from JSON, filling in an id and a type when the object has
 * none.
 */
#include "core/models/setting_models/discount_code_model.h"

DiscountCodeModel DiscountCodeModel::fromJson(const Json &j)
{
    json::requireObject(j, "DiscountCodeModel");
    DiscountCodeModel m;
    m.id = json::optInt(j, "id").value_or(0);
    m.discount_code = json::optString(j, "discount_code");
    m.discount_value = json::optDouble(j, "discount_value");
    // With the type missing, a discount_value of 10 is read as 10 percent, not as an amount of 10.
    m.discount_type = json::optString(j, "discount_type").value_or(QStringLiteral("Percent"));
    return m;
}

Json DiscountCodeModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    json::put(j, "discount_code", json::write(discount_code));
    json::put(j, "discount_value", json::write(discount_value));
    json::put(j, "discount_type", json::write(discount_type));
    return j;
}
