/*
 * Converts a table group, with its tables, between the struct and a JSON object whose keys carry
 * the field names.
 */
#include "core/models/table_models/table_group_model.h"

TableGroupModel TableGroupModel::fromJson(const Json &j)
{
    json::requireObject(j, "TableGroupModel");
    TableGroupModel m;
    m.id = json::optInt(j, "id");
    m.outlet_id = json::optString(j, "outlet_id");
    m.table_group_name_en = json::optString(j, "table_group_name_en");
    m.table_group_name_kh = json::optString(j, "table_group_name_kh");
    m.photo = json::optString(j, "photo");
    // An absent list becomes an empty vector, so code that loops over tables needs no check for a
    // missing value.
    m.tables = json::optList<TableModel>(j, "tables").value_or(std::vector<TableModel> {});
    return m;
}

// is_selected is left out, so a group that is written and read back starts unselected.
Json TableGroupModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    json::put(j, "outlet_id", json::write(outlet_id));
    json::put(j, "table_group_name_en", json::write(table_group_name_en));
    json::put(j, "table_group_name_kh", json::write(table_group_name_kh));
    json::put(j, "photo", json::write(photo));
    json::put(j, "tables", json::writeList(tables));
    return j;
}
