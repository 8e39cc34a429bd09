#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// A product group, used by discounts by group and copied onto new bill lines.
struct ProductGroupModel
{
    std::optional<int> id;
    std::optional<QString> product_group_code;
    std::optional<QString> product_group_en;
    std::optional<QString> product_group_kh;
    int sort_order = 0; // never absent: missing or null reads as 0

    // In memory only: neither written nor read.
    bool is_selected = false;

    static ProductGroupModel fromJson(const Json &j);
    Json toJson() const;
};
