#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>
#include <vector>

// A node of a product's two-level modifier tree: a group, or one choice of a group.
struct ProductModifierModel
{
    std::optional<QString> id;
    std::optional<QString> parent_id;
    std::optional<QString> modifier_id;
    std::optional<QString> modifier_name;
    std::optional<bool> is_multiple_select;
    std::optional<bool> is_required;
    std::optional<bool> is_section;
    std::optional<int> sort_order;
    std::optional<QString> section_name;
    std::optional<double> price;
    // The choices of a group: empty for a node made in code, absent for one read without the key.
    std::optional<std::vector<ProductModifierModel>> children = std::vector<ProductModifierModel> {};

    // In memory only: neither written nor read.
    bool is_selected = false;

    static ProductModifierModel fromJson(const Json &j);
    Json toJson() const;
};
