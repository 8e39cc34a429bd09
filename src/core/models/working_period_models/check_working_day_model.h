#pragma once

#include "core/models/json_codec.h"
#include "core/models/working_period_models/cashier_shift_model.h"
#include "core/models/working_period_models/working_day_model.h"

#include <QString>
#include <optional>

// The working day and cashier shift pair of the "CheckWorkingDay" call.
struct CheckWorkingDayModel
{
    std::optional<WorkingDayModel> working_day;
    std::optional<CashierShiftModel> cashier_shift;

    static CheckWorkingDayModel fromJson(const Json &j);
    Json toJson() const;
};
