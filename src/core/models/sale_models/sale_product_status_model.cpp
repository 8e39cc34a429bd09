/*
 * Reads and writes a bill-line status with its switches. fromJson and toJson cover the same keys,
 * though in a different order, which does no harm to reading because each key is looked up by
 * name. Neither method acts on the switches; they only carry them to the code that does.
 */
#include "core/models/sale_models/sale_product_status_model.h"

SaleProductStatusModel SaleProductStatusModel::fromJson(const Json &j)
{
    json::requireObject(j, "SaleProductStatusModel");
    SaleProductStatusModel m;
    m.id = json::optInt(j, "id");
    m.status_name = json::optString(j, "status_name");
    // The switches have no default in the struct, so each has three states: true, false and no
    // value. Code that tests one must decide what an absent switch means and not read its value
    // unchecked.
    m.allow_append_quantity = json::optBool(j, "allow_append_quantity");
    m.allow_send_to_printer = json::optBool(j, "allow_send_to_printer");
    m.color = json::optString(j, "color");
    m.allow_display_in_pos_order_list = json::optBool(j, "allow_display_in_pos_order_list");
    m.active_order = json::optBool(j, "active_order");
    m.allow_void_or_cancel_order = json::optBool(j, "allow_void_or_cancel_order");
    // Changing table, merging tables and changing the sale type each have their own switch,
    // separate from allow_send_to_printer, and none is derived from another here.
    m.allow_send_to_printer_when_change_table = json::optBool(j, "allow_send_to_printer_when_change_table");
    m.allow_send_to_printer_when_merge_table = json::optBool(j, "allow_send_to_printer_when_merge_table");
    m.allow_send_to_printer_when_change_sale_type = json::optBool(j, "allow_send_to_printer_when_change_sale_type");
    m.submited_status_id = json::optInt(j, "submited_status_id");
    m.note = json::optString(j, "note");
    // A whole number here, while the multiplier of a bill line is a double.
    m.multiplier = json::optInt(j, "multiplier");
    return m;
}

Json SaleProductStatusModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    json::put(j, "status_name", json::write(status_name));
    json::put(j, "color", json::write(color));
    json::put(j, "allow_send_to_printer", json::write(allow_send_to_printer));
    json::put(j, "allow_append_quantity", json::write(allow_append_quantity));
    json::put(j, "allow_display_in_pos_order_list", json::write(allow_display_in_pos_order_list));
    json::put(j, "allow_void_or_cancel_order", json::write(allow_void_or_cancel_order));
    json::put(j, "active_order", json::write(active_order));
    json::put(j, "submited_status_id", json::write(submited_status_id));
    json::put(j, "allow_send_to_printer_when_change_table", json::write(allow_send_to_printer_when_change_table));
    json::put(j, "allow_send_to_printer_when_merge_table", json::write(allow_send_to_printer_when_merge_table));
    json::put(
        j, "allow_send_to_printer_when_change_sale_type", json::write(allow_send_to_printer_when_change_sale_type));
    json::put(j, "note", json::write(note));
    json::put(j, "multiplier", json::write(multiplier));
    return j;
}
