/*
 * Holds one currency as a record of optional fields, filled by fromJson and written by toJson; a
 * record made in code starts with all of them absent.
 */
#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// A currency of the site. An amount in it divided by exchange_rate gives main-currency units.
struct CurrencyModel
{
    std::optional<int> id;
    std::optional<QString> currency_name_en;
    std::optional<QString> currency_name_kh;
    std::optional<QString> currency_format;
    // At a rate of 4000, an amount of 8000 is 8000 / 4000 = 2 main-currency units.
    std::optional<double> exchange_rate;
    std::optional<double> exchange_rate_input;
    std::optional<double> change_exchange_rate;
    std::optional<double> change_exchange_rate_input;
    std::optional<bool> is_main;
    std::optional<bool> is_base_exchange_currency;
    std::optional<QString> symbol;
    std::optional<bool> is_prefix_symbol;
    std::optional<bool> is_show_in_bill;
    std::optional<int> sort;

    static CurrencyModel fromJson(const Json &j);
    Json toJson() const;
};
