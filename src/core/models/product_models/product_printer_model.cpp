/*
 * Converts one printer entry of a product to and from JSON, under the same five keys in both
 * directions.
 */
#include "core/models/product_models/product_printer_model.h"

ProductPrinterModel ProductPrinterModel::fromJson(const Json &j)
{
    json::requireObject(j, "ProductPrinterModel");
    ProductPrinterModel m;
    m.product_id = json::optInt(j, "product_id");
    // No default port is filled in: an absent port or address stays absent, and the code that uses
    // the printer has to handle that.
    m.port = json::optInt(j, "port");
    m.printer_name = json::optString(j, "printer_name");
    m.ip_address = json::optString(j, "ip_address");
    m.group_item_type_id = json::optInt(j, "group_item_type_id");
    return m;
}

Json ProductPrinterModel::toJson() const
{
    Json j;
    json::put(j, "product_id", json::write(product_id));
    json::put(j, "port", json::write(port));
    json::put(j, "printer_name", json::write(printer_name));
    json::put(j, "ip_address", json::write(ip_address));
    json::put(j, "group_item_type_id", json::write(group_item_type_id));
    return j;
}
