/*
 * Reads and writes the three keys of an ordering; all are optional, so an object without them
 * still gives a record, and both directions must use the same key names.
 */
#include "core/models/sale_models/sale_order_model.h"

SaleOrderModel SaleOrderModel::fromJson(const Json &j)
{
    json::requireObject(j, "SaleOrderModel");
    SaleOrderModel m;
    m.id = json::optString(j, "id");
    m.created_by = json::optString(j, "created_by");
    m.created_date = json::optDateTime(j, "created_date");
    return m;
}

Json SaleOrderModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    json::put(j, "created_by", json::write(created_by));
    json::put(j, "created_date", json::write(created_date));
    return j;
}
