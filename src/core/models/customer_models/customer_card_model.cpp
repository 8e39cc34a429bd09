#include "core/models/customer_models/customer_card_model.h"

CustomerCardModel CustomerCardModel::fromJson(const Json &j)
{
    json::requireObject(j, "CustomerCardModel");
    CustomerCardModel m;
    m.id = json::optString(j, "id");
    m.created_by = json::optString(j, "created_by");
    m.created_date = json::optString(j, "created_date");
    m.last_modified_by = json::optString(j, "last_modified_by");
    m.last_modified_date = json::optDateTime(j, "last_modified_date");
    m.is_deleted = json::optBool(j, "is_deleted");
    m.deleted_by = json::optString(j, "deleted_by");
    m.deleted_date = json::optDateTime(j, "deleted_date");
    m.status = json::optBool(j, "status");
    m.customer_id = json::optString(j, "customer_id");
    m.card_name = json::optString(j, "card_name");
    m.card_code = json::optString(j, "card_code");
    m.discount_type = json::optString(j, "discount_type");
    m.discount_value = json::optDouble(j, "discount_value");
    m.expiry_date = json::optDateTime(j, "expiry_date");
    m.customer = json::optRecord<CustomerModel>(j, "customer");
    return m;
}

Json CustomerCardModel::toJson() const
{
    Json j;
    j["id"] = json::write(id);
    j["created_by"] = json::write(created_by);
    j["created_date"] = json::write(created_date);
    j["last_modified_by"] = json::write(last_modified_by);
    j["last_modified_date"] = json::write(last_modified_date);
    j["is_deleted"] = json::write(is_deleted);
    j["deleted_by"] = json::write(deleted_by);
    j["deleted_date"] = json::write(deleted_date);
    j["status"] = json::write(status);
    j["customer_id"] = json::write(customer_id);
    j["card_name"] = json::write(card_name);
    j["card_code"] = json::write(card_code);
    j["discount_type"] = json::write(discount_type);
    j["discount_value"] = json::write(discount_value);
    j["expiry_date"] = json::write(expiry_date);
    j["customer"] = json::writeRecord(customer);
    return j;
}
