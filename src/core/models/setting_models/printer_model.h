/*
 * Holds one printer as optional fields, filled by fromJson and written by toJson; any of them may
 * be absent.
 */
#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// A network printer of the site.
struct PrinterModel
{
    std::optional<int> id;
    std::optional<QString> printer_name;
    std::optional<QString> ip_address;
    std::optional<int> port;
    std::optional<int> group_item_type_id;
    std::optional<bool> allow_choose;

    static PrinterModel fromJson(const Json &j);
    Json toJson() const;
};
