/*
 * Maps one expense item to and from JSON under the same five keys, each field being handled on its
 * own.
 */
#include "core/models/expense_models/expense_item_model.h"

ExpenseItemModel ExpenseItemModel::fromJson(const Json &j)
{
    // Comes before any key is read, so the lines below can rely on j being an object.
    json::requireObject(j, "ExpenseItemModel");
    ExpenseItemModel m;
    m.id = json::optString(j, "id");
    m.expense_category_id = json::optString(j, "expense_category_id");
    m.expense_category_name = json::optString(j, "expense_category_name");
    m.expense_item_name = json::optString(j, "expense_item_name");
    m.sort_order = json::optInt(j, "sort_order");
    return m;
}

// A key renamed here has to be renamed in fromJson too, or a written record loses that field when
// read back.
Json ExpenseItemModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    json::put(j, "expense_category_id", json::write(expense_category_id));
    json::put(j, "expense_category_name", json::write(expense_category_name));
    json::put(j, "expense_item_name", json::write(expense_item_name));
    json::put(j, "sort_order", json::write(sort_order));
    return j;
}
