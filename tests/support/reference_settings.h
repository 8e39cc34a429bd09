#pragma once

#include "core/app/app.h"

#include <QString>

namespace reference_settings {

// Sets a server setting of the loaded reference data, adding it when the server has none.
inline void set(int id, const QString &value)
{
    for (SettingModel &s : App::settingList) {
        if (s.id == id) {
            s.setting_value = value;
            return;
        }
    }
    SettingModel s;
    s.id = id;
    s.setting_value = value;
    App::settingList.push_back(s);
}

} // namespace reference_settings
