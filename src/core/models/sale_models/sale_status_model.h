#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// A bill status of the server, with the colours of its label.
struct SaleStatusModel
{
    std::optional<int> id;
    std::optional<QString> status_name;
    std::optional<QString> background;
    std::optional<QString> foreground;
    std::optional<bool> is_active_order;
    std::optional<int> priority;
    std::optional<bool> is_sale_lock;

    static SaleStatusModel fromJson(const Json &j);
    Json toJson() const;
};
