/*
 * Converts a customer group, an integer id with an English and a Khmer name, to and from JSON;
 * both directions use the same three keys and have to be changed together.
 */
#include "core/models/customer_models/customer_group_model.h"

CustomerGroupModel CustomerGroupModel::fromJson(const Json &j)
{
    json::requireObject(j, "CustomerGroupModel");
    CustomerGroupModel m;
    m.id = json::optInt(j, "id");
    m.customer_group_name_en = json::optString(j, "customer_group_name_en");
    m.customer_group_name_kh = json::optString(j, "customer_group_name_kh");
    return m;
}

Json CustomerGroupModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    json::put(j, "customer_group_name_en", json::write(customer_group_name_en));
    json::put(j, "customer_group_name_kh", json::write(customer_group_name_kh));
    return j;
}
