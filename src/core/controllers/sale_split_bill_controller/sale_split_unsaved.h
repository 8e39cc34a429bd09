#pragma once

#include "core/models/sale_models/sale_model.h"

#include <QCoroTask>
#include <QPointer>

class SaleSplitBillController;

// The bill on the sale screen may hold changes not yet saved (a discount, a quantity) when the split opens over
// it. The split saves what it shows, so such a bill is saved by the split even when no line moved in or out.
namespace split_unsaved {

// The bill as shown differs from the server's copy in what the cashier changes on saved lines and on the bill:
// quantities, prices, free, portions, modifiers, voids, parks, discounts, coupon, taxes, customer.
bool differs(const SaleModel &shown, const SaleModel &saved);

// Before the split posts: the bill on screen, when no move touched it, is read again and marked to be saved when
// the split's copy holds changes the server does not. False when the read failed; the cashier was told.
QCoro::Task<bool> takeUnsavedChanges(QPointer<SaleSplitBillController> split);

} // namespace split_unsaved
