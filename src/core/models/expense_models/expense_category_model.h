/*
 * Declares a category record that owns its items by value, so copying the category copies them
 * too.
 */
#pragma once

#include "core/models/expense_models/expense_item_model.h"
#include "core/models/json_codec.h"

#include <QString>
#include <optional>
#include <vector>

// An expense category with its items.
struct ExpenseCategoryModel
{
    std::optional<QString> id;
    std::optional<QString> expense_category_name;
    std::optional<int> sort_order;
    // An absent list is a different state from a present but empty one.
    std::optional<std::vector<ExpenseItemModel>> expense_items;

    static ExpenseCategoryModel fromJson(const Json &j);
    Json toJson() const;
};
