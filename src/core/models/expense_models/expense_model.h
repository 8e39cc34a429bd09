#pragma once

#include "core/models/clock.h"
#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// An expense paid out during a cashier shift for an item of an expense category.
struct ExpenseModel
{
    std::optional<QString> id;
    std::optional<QString> business_branch_id;
    std::optional<QString> business_branch_name;
    std::optional<QString> outlet_id;
    std::optional<QString> outlet_name;
    std::optional<QString> station_id;
    std::optional<QString> station_name;
    std::optional<QString> working_day_id;
    std::optional<QString> working_day_number;
    std::optional<QString> cashier_shift_id;
    std::optional<QString> cashier_shift_number;
    std::optional<QString> cash_drawer_id;
    std::optional<QString> cash_drawer_name;
    std::optional<DateTime> expense_date;
    std::optional<QString> expense_by;
    std::optional<QString> expense_category_id;
    std::optional<QString> expense_category_name;
    std::optional<QString> expense_item_id;
    std::optional<QString> expense_item_name;
    std::optional<int> paymen_type_id;
    std::optional<QString> paymen_type;
    std::optional<int> currency_id;
    std::optional<QString> currency_name;
    std::optional<QString> currency_format;
    double amount = 0.0;
    double exchange_rate = 0.0;
    // Computed from amount and exchange_rate by get_base_currency_amount(); the writer goes through the
    // getter, so writing a record also stores the value.
    mutable double base_currency_amount = 0.0;
    std::optional<QString> note;
    std::optional<bool> is_synced = false;
    std::optional<QString> created_by;
    std::optional<DateTime> created_date = clock_source::now();
    std::optional<QString> last_modified_by = QStringLiteral("");
    std::optional<DateTime> last_modified_date = clock_source::now();
    std::optional<bool> is_deleted = false;
    std::optional<QString> deleted_by = QStringLiteral("");
    std::optional<QString> deleted_note = QStringLiteral("");
    std::optional<DateTime> deleted_date = clock_source::now();
    std::optional<QString> reference_number;
    std::optional<QString> currency_symbol;
    std::optional<bool> status = true;

    static ExpenseModel fromJson(const Json &j);
    Json toJson() const;

    // amount divided by exchange_rate, stored into base_currency_amount and returned.
    double get_base_currency_amount() const;
};
