#pragma once

#include "core/models/json_codec.h"
#include "core/models/product_models/product_menu_model.h"

#include <QString>
#include <optional>
#include <vector>

// A node of the menu tree (a menu or a category button) with the products placed on it.
struct MenuModel
{
    std::optional<int> id;
    std::optional<int> parent_id;
    std::optional<QString> menu_name_en;
    std::optional<QString> menu_name_kh;
    std::optional<QString> text_color;
    std::optional<QString> background_color;
    std::optional<QString> menu_path;
    std::optional<QString> photo;
    std::optional<int> root_menu_id;
    std::optional<int> sort_order = 0; // 0 in code; absent when read without it
    std::optional<int> price_rule_id;
    std::optional<bool> is_shortcut_menu;
    std::optional<std::vector<ProductMenuModel>> product_menus;

    static MenuModel fromJson(const Json &j);
    Json toJson() const;
};
