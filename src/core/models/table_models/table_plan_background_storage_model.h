#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// The station's background choice for one table group, kept in the local store "appSetting".
struct TablePlanBackgroundStorageModel
{
    std::optional<int> id; // the table group's id
    QString background = QString(); // a network address or a built-in picture path
    bool isNetworkImage = true;

    static TablePlanBackgroundStorageModel fromJson(const Json &j);
    Json toJson() const;
};
