#pragma once

#include "core/models/date_time.h"
#include "core/models/sale_models/time_charge_model.h"

#include <vector>

// Cuts a check-in to check-out span into charged segments by the hour table (App::hourTimeChargeList):
// one portion of the time-charge product and whole minutes per segment. Holds no state; a segment that
// no point closes is measured to the current time of the clock.
class ISaleTimeChargeService
{
public:
    virtual ~ISaleTimeChargeService() = default;

    // The segments of the span, in the order they were opened. The end comes first; both in local time.
    virtual std::vector<TimeChargeGroupModel> getTimeChargeItems(const DateTime &end, const DateTime &start) const = 0;
    // Those segments' minutes summed per portion, in the order of each portion's first segment.
    virtual std::vector<TimeChargeTotalByPortoinModel> getTimeChargeTotalByPortion(
        const DateTime &end, const DateTime &start) const = 0;
};
