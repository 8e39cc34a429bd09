#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// A table of the floor plan. It has no status: the plan derives it from the open bills.
struct TableModel
{
    std::optional<int> id;
    std::optional<int> table_group_id;
    std::optional<QString> table_group_name;
    std::optional<QString> table_name;
    std::optional<int> price_rule_id; // absent: the site's default price rule
    std::optional<int> sort_order;
    std::optional<QString> shape; // "Rectangle" or "Circle"; absent draws as "Rectangle"
    std::optional<QString> sale_type; // sale type name of a check-in bill on this table
    std::optional<double> position_x_percent; // a fraction (0..1) of the plan width, despite the key
    std::optional<double> position_y_percent; // a fraction (0..1) of the plan height
    std::optional<double> height;
    std::optional<double> width;
    std::optional<bool> require_check_in;
    std::optional<double> discount_value;
    QString discount_type = QStringLiteral("Percent"); // also for a missing or null key

    static TableModel fromJson(const Json &j);
    Json toJson() const;
};
