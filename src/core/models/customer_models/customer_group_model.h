/*
 * Declares a customer group whose fields are all optional and start unset, with its JSON
 * conversions.
 */
#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// A customer group.
struct CustomerGroupModel
{
    std::optional<int> id;
    std::optional<QString> customer_group_name_en;
    std::optional<QString> customer_group_name_kh;

    static CustomerGroupModel fromJson(const Json &j);
    Json toJson() const;
};
