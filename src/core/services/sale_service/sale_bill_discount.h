#pragma once

#include "core/models/sale_models/sale_model.h"

// The bill discount spread over the lines that take it: a share in percent of each line's sub-total (a
// discount base of 0 or less gives no share). Without a bill discount every line's share is cleared, with
// its code and note too when clearsCodes is set (a merge: the lines came from another bill).
void spreadBillDiscount(SaleModel &bill, bool clearsCodes = false);
