/*
 * Describes a cashier shift as a plain record whose defaults suit a newly opened one: created now,
 * not closed and not deleted. The defaults apply to shifts built in code, not to those read from
 * JSON.
 */
#pragma once

#include "core/models/clock.h"
#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// A cashier shift inside a working day, with its opening and closing amounts.
struct CashierShiftModel
{
    std::optional<QString> id;
    std::optional<QString> created_by;
    // Taken from the shared clock source at the moment the struct is built.
    std::optional<DateTime> created_date = clock_source::now();
    std::optional<bool> is_deleted = false;
    std::optional<QString> deleted_by;
    std::optional<DateTime> deleted_date;
    std::optional<bool> status = true;
    std::optional<QString> cashier_shift_number;
    std::optional<QString> working_day_id;
    std::optional<bool> is_closed = false;
    std::optional<QString> closed_by;
    std::optional<DateTime> closed_date;
    // Starts empty rather than at 0.0, so an amount that was never entered can be recognised.
    std::optional<double> open_amount;
    std::optional<double> close_amount;
    std::optional<QString> open_note;
    std::optional<QString> close_note;
    std::optional<QString> shift_name;
    std::optional<QString> outlet_id;
    std::optional<QString> opened_station_id;
    std::optional<QString> closed_station_id;
    std::optional<QString> closed_station_name_en;
    std::optional<QString> closed_station_name_kh;
    std::optional<QString> opened_station_name_en;
    std::optional<QString> opened_station_name_kh;
    std::optional<QString> outlet_name_en;
    std::optional<QString> outlet_name_kh;
    // Has no default, unlike the working date of WorkingDayModel, so code that opens a shift must
    // set it.
    std::optional<DateTime> working_date;
    std::optional<QString> cash_drawer_id;
    std::optional<QString> cash_drawer_name;
    std::optional<QString> business_branch_name;

    // Fields whose keys are absent come back empty, even those with a default above.
    static CashierShiftModel fromJson(const Json &j);
    Json toJson() const;
};
