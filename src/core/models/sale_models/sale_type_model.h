#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// A sale type (dine in, takeaway, ...); its name doubles as a translation key.
struct SaleTypeModel
{
    std::optional<QString> id;
    std::optional<QString> sale_type_name;
    std::optional<bool> is_order_use_table;
    int sort_order = 0; // never absent: missing or null reads as 0
    std::optional<QString> color;

    // In memory only: neither written nor read.
    bool is_selected = false;

    static SaleTypeModel fromJson(const Json &j);
    Json toJson() const;
};
