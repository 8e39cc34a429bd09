#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// One labelled value of a working-day or cashier-shift summary report.
struct TransactionModel
{
    std::optional<QString> group;
    std::optional<QString> title;
    std::optional<QString> value;
    std::optional<int> sort_order;

    static TransactionModel fromJson(const Json &j);
    Json toJson() const;
};
