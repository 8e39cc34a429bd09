#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// One entry of the sale screen's menu of more options; the screen dispatches on `key`. Written only.
struct SaleMoreOptionModel
{
    QString key;
    QString title; // already translated
    std::optional<bool> isVisibled = true;
    std::optional<int> iconCode; // code point in the icon font

    Json toJson() const;
};
