#include "core/models/setting_models/popup_menu_item_model.h"

Json PopupMenuItemModel::toJson() const
{
    Json j;
    j["iconCode"] = json::write(iconCode);
    j["isVisable"] = json::write(isVisable);
    j["key"] = json::write(key);
    return j;
}
