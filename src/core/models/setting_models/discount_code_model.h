#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// A predefined discount of the discount dialog.
struct DiscountCodeModel
{
    int id = 0;
    std::optional<QString> discount_code;
    std::optional<double> discount_value;
    QString discount_type = QStringLiteral("Percent"); // "Percent", else the value is an amount

    // In memory only: neither written nor read.
    bool is_selected = false;
    int sort_index = 1; // the dialog's own "no discount" entry takes 0 to sort first

    static DiscountCodeModel fromJson(const Json &j);
    Json toJson() const;
};
