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
    m.sort_order = json::optInt(j, "sort_order");
    m.price_rule_id = json::optInt(j, "price_rule_id");
    return m;
}

Json MenuModel::toJson() const
{
    Json j;
    j["id"] = json::write(id);
    j["parent_id"] = json::write(parent_id);
    j["menu_name_en"] = json::write(menu_name_en);
    j["menu_name_kh"] = json::write(menu_name_kh);
    j["text_color"] = json::write(text_color);
    j["background_color"] = json::write(background_color);
    j["menu_path"] = json::write(menu_path);
    j["photo"] = json::write(photo);
    j["root_menu_id"] = json::write(root_menu_id);
    j["sort_order"] = json::write(sort_order);
    j["price_rule_id"] = json::write(price_rule_id);
    j["is_shortcut_menu"] = json::write(is_shortcut_menu);
    j["product_menus"] = json::writeList(product_menus);
    return j;
}
