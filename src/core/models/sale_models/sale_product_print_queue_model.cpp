/*
 * Carries a kitchen print job between JSON and its record, with no computing or checking of the
 * values. fromJson looks each key up by name and replaces the field in a new record. Writing goes
 * the other way through writeFields, a template run with either kind of writer, so the tree form
 * and the text form share one list of keys. Reading and writing keep separate lists, which have to
 * be changed together.
 */
#include "core/models/sale_models/sale_product_print_queue_model.h"

#include "core/models/json_record_writer.h"

SaleProductPrintQueueModel SaleProductPrintQueueModel::fromJson(const Json &j)
{
    json::requireObject(j, "SaleProductPrintQueueModel");
    SaleProductPrintQueueModel m;
    m.id = json::optString(j, "id");
    m.sale_product_id = json::optString(j, "sale_product_id");
    m.sale_number = json::optString(j, "sale_number");
    m.product_code = json::optString(j, "product_code");
    m.product_name_en = json::optString(j, "product_name_en");
    m.product_name_kh = json::optString(j, "product_name_kh");
    m.kitchen_group_name = json::optString(j, "kitchen_group_name");
    m.kitchen_group_sort_order = json::optInt(j, "kitchen_group_sort_order");
    m.note = json::optString(j, "note");
    m.unit = json::optString(j, "unit");
    m.portion_name = json::optString(j, "portion_name");
    m.quantity = json::optDouble(j, "quantity");
    m.price = json::optDouble(j, "price");
    // The reader's result replaces the default of false, so a job that was read may hold no value
    // here; check for one before using it.
    m.is_printed = json::optBool(j, "is_printed");
    m.created_by = json::optString(j, "created_by");
    m.created_date = json::optDateTime(j, "created_date");
    m.modifier_items = json::optString(j, "modifier_items");
    m.outlet_name = json::optString(j, "outlet_name");
    m.printer_ip_address = json::optString(j, "printer_ip_address");
    m.printer_name = json::optString(j, "printer_name");
    m.printer_port = json::optInt(j, "printer_port");
    m.station_name = json::optString(j, "station_name");
    m.sale_product_status_note = json::optString(j, "sale_product_status_note");
    m.session_id = json::optString(j, "session_id");
    // Here too the default, 1, lasts only in jobs made in code; what the reader returns takes its
    // place.
    m.group_item_type_id = json::optInt(j, "group_item_type_id");
    m.old_table_name = json::optString(j, "old_table_name");
    m.table_name = json::optString(j, "table_name");
    m.old_sale_type = json::optString(j, "old_sale_type");
    m.sale_type = json::optString(j, "sale_type");
    m.sort_order = json::optInt(j, "sort_order");
    return m;
}

// W needs only a put that accepts a key and the optional text, int, double, bool and date types
// used below. A field added to the struct but not here is silently left out of what is written.
template <class W> void SaleProductPrintQueueModel::writeFields(W &w) const
{
    w.put("id", id);
    w.put("sale_product_id", sale_product_id);
    w.put("sale_number", sale_number);
    w.put("product_code", product_code);
    w.put("product_name_en", product_name_en);
    w.put("product_name_kh", product_name_kh);
    w.put("kitchen_group_name", kitchen_group_name);
    w.put("kitchen_group_sort_order", kitchen_group_sort_order);
    w.put("note", note);
    w.put("unit", unit);
    w.put("portion_name", portion_name);
    w.put("quantity", quantity);
    w.put("price", price);
    w.put("is_printed", is_printed);
    w.put("created_by", created_by);
    w.put("created_date", created_date);
    w.put("modifier_items", modifier_items);
    w.put("outlet_name", outlet_name);
    w.put("printer_ip_address", printer_ip_address);
    w.put("printer_name", printer_name);
    w.put("printer_port", printer_port);
    w.put("station_name", station_name);
    w.put("sale_product_status_note", sale_product_status_note);
    w.put("session_id", session_id);
    w.put("group_item_type_id", group_item_type_id);
    w.put("old_table_name", old_table_name);
    w.put("table_name", table_name);
    w.put("old_sale_type", old_sale_type);
    w.put("sale_type", sale_type);
    w.put("sort_order", sort_order);
}

// The body of writeFields is visible in this .cpp alone, so the code that instantiates it for each
// writer has to be here too; from another source file it would not link.
ORLIX_RECORD_WRITERS(SaleProductPrintQueueModel, 30)
