/*
 * Writes a window menu entry to JSON, with member names and keys spelt alike.
 */
#include "core/models/setting_models/popup_menu_item_model.h"

Json PopupMenuItemModel::toJson() const
{
    Json j;
    json::put(j, "iconCode", json::write(iconCode));
    json::put(j, "isVisable", json::write(isVisable));
    json::put(j, "key", json::write(key));
    return j;
}
