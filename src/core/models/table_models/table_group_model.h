#pragma once

#include "core/models/json_codec.h"
#include "core/models/table_models/table_model.h"

#include <QString>
#include <optional>
#include <vector>

// A table group (room) of an outlet with its tables.
struct TableGroupModel
{
    std::optional<int> id;
    std::optional<QString> outlet_id;
    std::optional<QString> table_group_name_en;
    std::optional<QString> table_group_name_kh;
    std::optional<QString> photo;
    std::vector<TableModel> tables; // missing or null reads as empty

    // In memory only: neither written nor read.
    bool is_selected = false; // the group shown on the plan

    static TableGroupModel fromJson(const Json &j);
    Json toJson() const;
};
