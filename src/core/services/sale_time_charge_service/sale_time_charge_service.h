/*
 * Declares two const time-charge queries over a date range, returning groups and totals; both take
 * the end before the start.
 */
#pragma once

#include "core/services/sale_time_charge_service/i_sale_time_charge_service.h"

class SaleTimeChargeService : public ISaleTimeChargeService
{
public:
    std::vector<TimeChargeGroupModel> getTimeChargeItems(const DateTime &end, const DateTime &start) const override;
    std::vector<TimeChargeTotalByPortoinModel> getTimeChargeTotalByPortion(
        const DateTime &end, const DateTime &start) const override;
};
