/*
 * Maps a floor-plan table to and from a JSON object, key by key. Reading starts from a default
 * TableModel and assigns the fields one after another, so an absent key leaves an empty optional
 * instead of a zero or false. The discount type is the exception, because it falls back to a text.
 * A new field has to be added to both methods, or its value is lost when a table is written and
 * read back.
 */
#include "core/models/table_models/table_model.h"

TableModel TableModel::fromJson(const Json &j)
{
    json::requireObject(j, "TableModel");
    TableModel m;
    m.id = json::optInt(j, "id");
    m.table_group_id = json::optInt(j, "table_group_id");
    m.table_group_name = json::optString(j, "table_group_name");
    m.table_name = json::optString(j, "table_name");
    m.price_rule_id = json::optInt(j, "price_rule_id");
    m.sort_order = json::optInt(j, "sort_order");
    m.shape = json::optString(j, "shape");
    m.sale_type = json::optString(j, "sale_type");
    // The positions are taken over without scaling or a range check: 0.25 stays 0.25, a quarter of
    // the plan width.
    m.position_x_percent = json::optDouble(j, "position_x_percent");
    m.position_y_percent = json::optDouble(j, "position_y_percent");
    m.height = json::optDouble(j, "height");
    m.width = json::optDouble(j, "width");
    m.require_check_in = json::optBool(j, "require_check_in");
    m.discount_value = json::optDouble(j, "discount_value");
    // The fallback repeats the struct's default because this assignment would otherwise replace
    // it. A table with only a discount_value of 10 reads as 10 with type "Percent".
    m.discount_type = json::optString(j, "discount_type").value_or(QStringLiteral("Percent"));
    return m;
}

Json TableModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    json::put(j, "table_group_id", json::write(table_group_id));
    json::put(j, "table_group_name", json::write(table_group_name));
    json::put(j, "table_name", json::write(table_name));
    json::put(j, "price_rule_id", json::write(price_rule_id));
    json::put(j, "sort_order", json::write(sort_order));
    json::put(j, "shape", json::write(shape));
    json::put(j, "sale_type", json::write(sale_type));
    json::put(j, "position_x_percent", json::write(position_x_percent));
    json::put(j, "position_y_percent", json::write(position_y_percent));
    json::put(j, "height", json::write(height));
    json::put(j, "width", json::write(width));
    json::put(j, "require_check_in", json::write(require_check_in));
    json::put(j, "discount_value", json::write(discount_value));
    json::put(j, "discount_type", json::write(discount_type));
    return j;
}
