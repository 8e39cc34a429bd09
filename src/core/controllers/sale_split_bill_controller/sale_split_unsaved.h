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

// A saved bill that the split emptied takes the lines of a new bill instead of that bill being created: it is saved
// as the new bill showed them, with the new bill's discount, taxes and coupon (a coupon of its own paid nothing of
// it while it was empty).
void refillAsShown(SaleModel &saved, const SaleModel &filled);

// Before the split posts: the bill on screen, when no move touched it, is read again and marked to be saved when
// the split's copy holds changes the server does not. False when the read failed; the cashier was told.
QCoro::Task<bool> takeUnsavedChanges(QPointer<SaleSplitBillController> split);

} // namespace split_unsaved
