/*
 * Converts a menu node to and from a JSON tree, thirteen keys each way, with its product
 * placements nested inside. The reader in product_fast_reader.cpp fills the same struct from the
 * same keys without a tree, so a key added here has to be added there as well.
 */
#include "core/models/product_models/menu_model.h"

MenuModel MenuModel::fromJson(const Json &j)
{
    json::requireObject(j, "MenuModel");
    MenuModel m;
    m.id = json::optInt(j, "id");
    m.parent_id = json::optInt(j, "parent_id");
    m.menu_name_en = json::optString(j, "menu_name_en");
    m.menu_name_kh = json::optString(j, "menu_name_kh");
    m.text_color = json::optString(j, "text_color");
    m.background_color = json::optString(j, "background_color");
    m.menu_path = json::optString(j, "menu_path");
    m.photo = json::optString(j, "photo");
    m.root_menu_id = json::optInt(j, "root_menu_id");
    m.is_shortcut_menu = json::optBool(j, "is_shortcut_menu");
    m.product_menus = json::optList<ProductMenuModel>(j, "product_menus");
    // Replaces the 0 a menu made in code starts with, so a menu read without the key has no sort
    // order instead of 0. The fast reader gets the same result by resetting the member before its
    // walk.
    m.sort_order = json::optInt(j, "sort_order");
    m.price_rule_id = json::optInt(j, "price_rule_id");
    return m;
}

Json MenuModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    json::put(j, "parent_id", json::write(parent_id));
    json::put(j, "menu_name_en", json::write(menu_name_en));
    json::put(j, "menu_name_kh", json::write(menu_name_kh));
    json::put(j, "text_color", json::write(text_color));
    json::put(j, "background_color", json::write(background_color));
    json::put(j, "menu_path", json::write(menu_path));
    json::put(j, "photo", json::write(photo));
    json::put(j, "root_menu_id", json::write(root_menu_id));
    json::put(j, "sort_order", json::write(sort_order));
    json::put(j, "price_rule_id", json::write(price_rule_id));
    json::put(j, "is_shortcut_menu", json::write(is_shortcut_menu));
    json::put(j, "product_menus", json::writeList(product_menus));
    return j;
}
