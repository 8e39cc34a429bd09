#pragma once

#include "core/models/sale_models/sale_product_model.h"

#include <vector>

namespace sale_park {

// The redeemed line a parked line was parked from, or -1: only a line redeemed at price 0 from the same parked
// item. Quantity that leaves the parked line (un-parked or voided) goes back to it; any other redeemed line
// keeps its quantity, or a unit would be given away and an earlier park redeemed twice.
int redeemedLineOf(const std::vector<SaleProductModel> &lines, int parkedIndex);

} // namespace sale_park
