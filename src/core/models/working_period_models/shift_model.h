#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// A named shift that the server defines (for example a morning shift).
struct ShiftModel
{
    std::optional<int> id;
    std::optional<QString> shift_name;
    std::optional<int> sort_order;

    static ShiftModel fromJson(const Json &j);
    Json toJson() const;
};
