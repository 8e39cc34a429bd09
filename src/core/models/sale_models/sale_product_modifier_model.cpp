/*
 * Reads a bill-line modifier from JSON and writes it back. fromJson fills a fresh record key by
 * key, and writeFields holds the one key list that both writers run through.
 */
#include "core/models/sale_models/sale_product_modifier_model.h"

#include "core/models/json_record_writer.h"

SaleProductModifierModel SaleProductModifierModel::fromJson(const Json &j)
{
    json::requireObject(j, "SaleProductModifierModel");
    SaleProductModifierModel m;
    m.id = json::optString(j, "id");
    m.created_by = json::optString(j, "created_by");
    // This date and the two prices below are plain members with no empty state, so they use the
    // req readers, while the optional fields use the opt ones.
    m.created_date = json::reqDateTime(j, "created_date");
    m.is_deleted = json::optBool(j, "is_deleted");
    m.deleted_by = json::optString(j, "deleted_by");
    m.deleted_date = json::optDateTime(j, "deleted_date");
    m.status = json::optBool(j, "status");
    m.product_modifier_id = json::optString(j, "product_modifier_id");
    m.modifier_name = json::optString(j, "modifier_name");
    m.price = json::reqDouble(j, "price");
    m.reqular_price = json::reqDouble(j, "reqular_price");
    m.sale_product_id = json::optString(j, "sale_product_id");
    m.modifier_id = json::optString(j, "modifier_id");
    return m;
}

template <class W> void SaleProductModifierModel::writeFields(W &w) const
{
    w.put("id", id);
    // Takes the whole record, because created_by, created_date, is_deleted, deleted_by,
    // deleted_date and status are read above but not put by name here.
    json::putAuditKeys(w, *this);
    w.put("product_modifier_id", product_modifier_id);
    w.put("modifier_name", modifier_name);
    w.put("price", price);
    w.put("reqular_price", reqular_price);
    w.put("sale_product_id", sale_product_id);
    w.put("modifier_id", modifier_id);
}

ORLIX_RECORD_WRITERS(SaleProductModifierModel, 0)
