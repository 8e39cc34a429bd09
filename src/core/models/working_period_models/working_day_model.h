/*
 * Defines a working day that owns its shifts and cash amounts by value, so copying a day copies
 * both lists as well. Its defaults describe a day being opened now, and fromJson replaces them
 * with what the JSON holds.
 */
#pragma once

#include "core/models/clock.h"
#include "core/models/json_codec.h"
#include "core/models/working_period_models/cash_drawer_amount_model.h"
#include "core/models/working_period_models/cashier_shift_model.h"

#include <QString>
#include <optional>
#include <vector>

// A working day of a cash drawer with its cashier shifts and its starting amounts.
struct WorkingDayModel
{
    std::optional<QString> id;
    std::optional<QString> business_branch_id;
    std::optional<QString> business_branch_name_en;
    std::optional<QString> business_branch_name_kh;
    std::optional<QString> created_by;
    // created_date, working_date and last_modified_date each read the clock on their own, so they
    // may differ slightly in a new day; do not compare them for equality.
    std::optional<DateTime> created_date = clock_source::now();
    std::optional<bool> is_deleted = false;
    std::optional<QString> deleted_by;
    std::optional<DateTime> deleted_date;
    std::optional<bool> status = true;
    std::optional<QString> outlet_id;
    std::optional<DateTime> working_date = clock_source::now();
    std::optional<bool> is_closed = false;
    std::optional<QString> closed_by;
    std::optional<DateTime> closed_date;
    std::optional<QString> close_note;
    std::optional<QString> open_note;
    std::optional<QString> working_day_number;
    std::optional<QString> opened_station_id;
    std::optional<QString> closed_station_id;
    std::optional<QString> closed_station_name_en;
    std::optional<QString> closed_station_name_kh;
    // The field name repeats the JSON key letter for letter, "opended" included.
    std::optional<QString> opended_station_name_en;
    std::optional<QString> opended_station_name_kh;
    std::optional<QString> outlet_name_en;
    std::optional<QString> outlet_name_kh;
    std::optional<QString> cash_drawer_id;
    std::optional<QString> last_modified_by;
    std::optional<DateTime> last_modified_date = clock_source::now();
    std::optional<QString> cash_drawer_name;
    // Not tied to the size of cashier_shifts; code that adds a shift has to raise it itself.
    std::optional<int> total_cashier_shifts = 0;
    // A new day holds an empty vector, ready for push_back through the optional. After fromJson
    // the optional itself may be empty, and dereferencing it then is undefined behaviour.
    std::optional<std::vector<CashierShiftModel>> cashier_shifts = std::vector<CashierShiftModel> {};
    std::optional<std::vector<CashDrawerAmountModel>> cash_drawer_amounts = std::vector<CashDrawerAmountModel> {};

    static WorkingDayModel fromJson(const Json &j);
    Json toJson() const;
};
