/*
 * Declares a flat item record that carries its category's id and name itself, with a JSON reader
 * and writer.
 */
#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// An item of an expense category.
struct ExpenseItemModel
{
    std::optional<QString> id;
    std::optional<QString> expense_category_id;
    std::optional<QString> expense_category_name;
    std::optional<QString> expense_item_name;
    std::optional<int> sort_order;

    static ExpenseItemModel fromJson(const Json &j);
    Json toJson() const;
};
