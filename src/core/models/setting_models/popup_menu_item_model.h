#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// One entry of a screen's window menu; built in code, written only.
struct PopupMenuItemModel
{
    int iconCode = 0; // code point in the "MaterialIcons" font
    std::optional<bool> isVisable; // the entry can be picked (key spelt so)
    std::optional<QString> key; // translation key of the label and the action the menu handler matches

    Json toJson() const;
};
