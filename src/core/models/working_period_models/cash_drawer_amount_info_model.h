/*
 * Defines a cash-drawer statement row whose stored fields are optional, so that a missing value
 * can be told apart from zero or an empty text.
 */
#pragma once

#include "core/models/clock.h"
#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// One row of the cash-drawer statement.
struct CashDrawerAmountInfoModel
{
    std::optional<QString> id;
    std::optional<QString> transaction_type;
    std::optional<QString> title;
    std::optional<double> amount;
    std::optional<double> base_currency_amount;
    std::optional<int> multiplier_value;
    std::optional<int> currency_id;
    std::optional<QString> currency_name;
    std::optional<QString> currency_symbol;
    std::optional<QString> format;
    std::optional<QString> note;
    std::optional<QString> cash_deposit_to;
    std::optional<QString> created_by;
    // The clock is read each time a row is default-built, not once at program start. fromJson
    // overwrites the result.
    std::optional<DateTime> created_date = clock_source::now();
    std::optional<QString> deleted_by;
    std::optional<DateTime> deleted_date = clock_source::now();
    std::optional<QString> deleted_note;
    std::optional<double> exchange_rate;
    std::optional<bool> allow_edit;

    // The amount when an edit of the row began; kept in memory only.
    double old_amount = 0.0;

    // Leaves old_amount at 0.0; the code that starts an edit has to copy amount into it.
    static CashDrawerAmountInfoModel fromJson(const Json &j);
    Json toJson() const;
};
