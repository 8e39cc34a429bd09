#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// A station (terminal place) of an outlet. The defaults also stand for a missing or null key.
struct StationModel
{
    std::optional<QString> id;
    std::optional<QString> station_name_kh;
    std::optional<QString> station_name_en;
    bool status = true;
    bool is_deleted = false;
    bool is_already_config = false;
    std::optional<bool> is_order_station; // no default; set only when true
    std::optional<QString> cash_drawer_id;
    std::optional<QString> cash_drawer_name;
    bool order_station_allow_payment = false;
    bool is_terminal_pos = false;

    static StationModel fromJson(const Json &j);
    Json toJson() const;
};
