#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// The ordering a bill line was taken in; lines taken together share its id.
struct SaleOrderModel
{
    std::optional<QString> id;
    std::optional<QString> created_by;
    std::optional<DateTime> created_date;

    static SaleOrderModel fromJson(const Json &j);
    Json toJson() const;
};
