/*
 * Converts a membership card to and from JSON, including the customer it may embed. Both methods
 * work through the same keys in the same order, so a field added to one has to be added to the
 * other. No expiry, deletion or status check happens here; a card that has lapsed is read like any
 * other.
 */
#include "core/models/customer_models/customer_card_model.h"

CustomerCardModel CustomerCardModel::fromJson(const Json &j)
{
    json::requireObject(j, "CustomerCardModel");
    CustomerCardModel m;
    m.id = json::optString(j, "id");
    m.created_by = json::optString(j, "created_by");
    // Kept as text, unlike the other dates of the card, so it is not parsed as a date here and
    // cannot be compared with them directly.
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
    // The customer is a copy inside the card and may list cards of its own, so a card can appear
    // again below itself in the data.
    m.customer = json::optRecord<CustomerModel>(j, "customer");
    return m;
}

Json CustomerCardModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    json::put(j, "created_by", json::write(created_by));
    json::put(j, "created_date", json::write(created_date));
    json::put(j, "last_modified_by", json::write(last_modified_by));
    json::put(j, "last_modified_date", json::write(last_modified_date));
    json::put(j, "is_deleted", json::write(is_deleted));
    json::put(j, "deleted_by", json::write(deleted_by));
    json::put(j, "deleted_date", json::write(deleted_date));
    json::put(j, "status", json::write(status));
    json::put(j, "customer_id", json::write(customer_id));
    json::put(j, "card_name", json::write(card_name));
    json::put(j, "card_code", json::write(card_code));
    json::put(j, "discount_type", json::write(discount_type));
    json::put(j, "discount_value", json::write(discount_value));
    json::put(j, "expiry_date", json::write(expiry_date));
    json::put(j, "customer", json::writeRecord(customer));
    return j;
}
