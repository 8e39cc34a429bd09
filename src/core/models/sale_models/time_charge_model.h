#pragma once

#include "core/models/date_time.h"

#include <optional>

// In-memory records of the hourly time charge of a check-in table; they never leave the terminal.

// One hour mark: the portion the hourly table gives this hour and whether it is a break point.
struct TimeChargeModel
{
    DateTime dateTime;
    int portionId = 0;
    bool isBreakPoint = false;
};

// A span charged at one portion; endDate is absent while the span still runs.
struct TimeChargeGroupModel
{
    DateTime startDate;
    std::optional<DateTime> endDate;
    int portionId = 0;
    int minutes = 0; // whole minutes of the span, remainder dropped
};

// The minutes of all spans of one portion.
struct TimeChargeTotalByPortoinModel
{
    int portionId = 0;
    int totalMinutes = 0;
};
