/*
 * Maps a network printer to and from JSON; it opens no connection and only carries the address
 * data.
 */
#include "core/models/setting_models/printer_model.h"

PrinterModel PrinterModel::fromJson(const Json &j)
{
    json::requireObject(j, "PrinterModel");
    PrinterModel m;
    m.id = json::optInt(j, "id");
    m.printer_name = json::optString(j, "printer_name");
    m.ip_address = json::optString(j, "ip_address");
    // A missing port stays absent and no usual port is filled in, so code that connects must
    // supply one or refuse the printer.
    m.port = json::optInt(j, "port");
    m.group_item_type_id = json::optInt(j, "group_item_type_id");
    m.allow_choose = json::optBool(j, "allow_choose");
    return m;
}

Json PrinterModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    json::put(j, "printer_name", json::write(printer_name));
    json::put(j, "ip_address", json::write(ip_address));
    json::put(j, "port", json::write(port));
    json::put(j, "group_item_type_id", json::write(group_item_type_id));
    json::put(j, "allow_choose", json::write(allow_choose));
    return j;
}
