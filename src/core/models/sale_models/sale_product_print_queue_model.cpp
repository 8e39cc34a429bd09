#include "core/models/sale_models/sale_product_print_queue_model.h"

#include "core/models/json_object_room.h"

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
    m.group_item_type_id = json::optInt(j, "group_item_type_id");
    m.old_table_name = json::optString(j, "old_table_name");
    m.table_name = json::optString(j, "table_name");
    m.old_sale_type = json::optString(j, "old_sale_type");
    m.sale_type = json::optString(j, "sale_type");
    m.sort_order = json::optInt(j, "sort_order");
    return m;
}

Json SaleProductPrintQueueModel::toJson() const
{
    Json j = json::objectWithRoom(30);
    json::put(j, "id", json::write(id));
    json::put(j, "sale_product_id", json::write(sale_product_id));
    json::put(j, "sale_number", json::write(sale_number));
    json::put(j, "product_code", json::write(product_code));
    json::put(j, "product_name_en", json::write(product_name_en));
    json::put(j, "product_name_kh", json::write(product_name_kh));
    json::put(j, "kitchen_group_name", json::write(kitchen_group_name));
    json::put(j, "kitchen_group_sort_order", json::write(kitchen_group_sort_order));
    json::put(j, "note", json::write(note));
    json::put(j, "unit", json::write(unit));
    json::put(j, "portion_name", json::write(portion_name));
    json::put(j, "quantity", json::write(quantity));
    json::put(j, "price", json::write(price));
    json::put(j, "is_printed", json::write(is_printed));
    json::put(j, "created_by", json::write(created_by));
    json::put(j, "created_date", json::write(created_date));
    json::put(j, "modifier_items", json::write(modifier_items));
    json::put(j, "outlet_name", json::write(outlet_name));
    json::put(j, "printer_ip_address", json::write(printer_ip_address));
    json::put(j, "printer_name", json::write(printer_name));
    json::put(j, "printer_port", json::write(printer_port));
    json::put(j, "station_name", json::write(station_name));
    json::put(j, "sale_product_status_note", json::write(sale_product_status_note));
    json::put(j, "session_id", json::write(session_id));
    json::put(j, "group_item_type_id", json::write(group_item_type_id));
    json::put(j, "old_table_name", json::write(old_table_name));
    json::put(j, "table_name", json::write(table_name));
    json::put(j, "old_sale_type", json::write(old_sale_type));
    json::put(j, "sale_type", json::write(sale_type));
    json::put(j, "sort_order", json::write(sort_order));
    return j;
}
