/*
 * Reads and writes a category together with its nested items, using the same four keys both ways.
 */
#include "core/models/expense_models/expense_category_model.h"

ExpenseCategoryModel ExpenseCategoryModel::fromJson(const Json &j)
{
    json::requireObject(j, "ExpenseCategoryModel");
    ExpenseCategoryModel m;
    m.id = json::optString(j, "id");
    m.expense_category_name = json::optString(j, "expense_category_name");
    m.sort_order = json::optInt(j, "sort_order");
    // The element type picks ExpenseItemModel for the nested entries; toJson writes this same list
    // back, so both sides must change together.
    m.expense_items = json::optList<ExpenseItemModel>(j, "expense_items");
    return m;
}

Json ExpenseCategoryModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    json::put(j, "expense_category_name", json::write(expense_category_name));
    json::put(j, "sort_order", json::write(sort_order));
    json::put(j, "expense_items", json::writeList(expense_items));
    return j;
}
