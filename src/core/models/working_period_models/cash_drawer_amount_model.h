#pragma once

#include "core/models/clock.h"
#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// One cash amount of a working day or shift in one currency, of one movement type
// ("Starting Amount", "Cash In", "Cash Out", "Cash Deposit", "Closed Amount", "Differential Amount").
struct CashDrawerAmountModel
{
    // The amount as typed in the entry field; kept in memory only.
    QString amount_text;

    std::optional<QString> id;
    std::optional<QString> working_day_id;
    std::optional<QString> created_by;
    std::optional<DateTime> created_date = clock_source::now();
    std::optional<QString> last_modified_by;
    std::optional<DateTime> last_modified_date = clock_source::now();
    std::optional<bool> is_deleted = false;
    std::optional<QString> deleted_by;
    std::optional<DateTime> deleted_date;
    std::optional<bool> status = true;
    std::optional<QString> business_branch_id;
    std::optional<QString> cashier_shift_id;
    std::optional<QString> outlet_id;
    std::optional<QString> cash_drawer_id;
    std::optional<int> currency_id;
    std::optional<QString> currency_name;
    std::optional<QString> format;
    std::optional<double> exchange_rate;
    std::optional<QString> transaction_type_name;
    std::optional<double> amount = 0.0;
    std::optional<double> base_currency_amount = 0.0;
    std::optional<QString> base_currency_format;
    std::optional<int> multiplier_value = 1;
    std::optional<QString> cash_deposit_to;
    std::optional<QString> note;

    static CashDrawerAmountModel fromJson(const Json &j);
    Json toJson() const;
};
