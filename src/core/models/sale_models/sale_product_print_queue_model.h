#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// One kitchen print job of one bill line for one kitchen printer.
struct SaleProductPrintQueueModel
{
    std::optional<QString> id;
    std::optional<QString> sale_product_id;
    std::optional<QString> sale_number;
    std::optional<QString> product_code;
    std::optional<QString> product_name_en;
    std::optional<QString> product_name_kh;
    std::optional<QString> kitchen_group_name;
    std::optional<int> kitchen_group_sort_order;
    std::optional<QString> note;
    std::optional<QString> unit;
    std::optional<QString> portion_name;
    std::optional<double> quantity;
    std::optional<double> price;
    // Starts as not printed for a job made in code; fromJson overwrites it.
    std::optional<bool> is_printed = false;
    std::optional<QString> created_by;
    std::optional<DateTime> created_date;
    std::optional<QString> modifier_items;
    std::optional<QString> outlet_name;
    std::optional<QString> printer_ip_address;
    std::optional<QString> printer_name;
    std::optional<int> printer_port;
    std::optional<QString> station_name;
    std::optional<QString> sale_product_status_note = QStringLiteral("");
    std::optional<QString> session_id;
    std::optional<int> group_item_type_id = 1;
    std::optional<QString> old_table_name;
    std::optional<QString> table_name;
    std::optional<QString> old_sale_type;
    std::optional<QString> sale_type;
    std::optional<int> sort_order;

    static SaleProductPrintQueueModel fromJson(const Json &j);
    // Takes its keys from writeFields, as writeKeys does, so the two forms cannot differ in their
    // fields.
    Json toJson() const;
    // The keys of toJson straight as text (json::TextWriter).
    void writeKeys(json::TextWriter &w) const;

private:
    // The one list of the keys, for both writers.
    template <class W> void writeFields(W &w) const;
};
