/*
 * Reads and writes a status of a whole bill, with its colours, lock and active flags and priority,
 * as plain key-by-key copies.
 */
#include "core/models/sale_models/sale_status_model.h"

SaleStatusModel SaleStatusModel::fromJson(const Json &j)
{
    json::requireObject(j, "SaleStatusModel");
    SaleStatusModel m;
    m.id = json::optInt(j, "id");
    m.status_name = json::optString(j, "status_name");
    // Both colours stay as text; nothing here checks that they name a valid colour.
    m.background = json::optString(j, "background");
    m.foreground = json::optString(j, "foreground");
    m.is_active_order = json::optBool(j, "is_active_order");
    m.is_sale_lock = json::optBool(j, "is_sale_lock");
    m.priority = json::optInt(j, "priority");
    return m;
}

// Must list each key that fromJson reads, or that field is dropped when a status is written and
// read again.
Json SaleStatusModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    json::put(j, "status_name", json::write(status_name));
    json::put(j, "background", json::write(background));
    json::put(j, "foreground", json::write(foreground));
    json::put(j, "is_active_order", json::write(is_active_order));
    json::put(j, "priority", json::write(priority));
    json::put(j, "is_sale_lock", json::write(is_sale_lock));
    return j;
}
