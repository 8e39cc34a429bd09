#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// A bill-line status of the server: the switches decide what the sale engine may do with a line in it.
struct SaleProductStatusModel
{
    std::optional<int> id;
    std::optional<QString> status_name;
    std::optional<QString> color;
    std::optional<bool> allow_send_to_printer;
    std::optional<bool> allow_append_quantity;
    std::optional<bool> allow_display_in_pos_order_list;
    std::optional<bool> allow_void_or_cancel_order;
    std::optional<bool> active_order;
    std::optional<int> submited_status_id; // the server spells it so
    std::optional<bool> allow_send_to_printer_when_change_table;
    std::optional<bool> allow_send_to_printer_when_merge_table;
    std::optional<bool> allow_send_to_printer_when_change_sale_type;
    std::optional<QString> note;
    std::optional<int> multiplier;

    static SaleProductStatusModel fromJson(const Json &j);
    Json toJson() const;
};
