#pragma once

#include "core/models/sale_models/sale_model.h"

// The bill discount spread over the lines that take it (SaleModel::spreadBillDiscount): a share in percent of
// each line's sub-total. Without a bill discount every line's share is cleared, with its code and note too when
// clearsCodes is set (a merge: the lines came from another bill).
void spreadBillDiscount(SaleModel &bill, bool clearsCodes = false);

// The active lines whose amount discount is above their sub-total (a lower quantity, price or portion, a free
// line): each applies only its sub-total and keeps the value as typed, so the line charged again is what it was.
int heldLineDiscounts(const SaleModel &bill);

// The bill's amount discount is more than its discountable amount: the bill takes only the discountable amount.
bool isBillDiscountHeld(const SaleModel &bill);

// Discounts a bill came with (a saved bill as read, a table's default on a new bill) whose value no station could
// have saved are not applied: a value that is not a number or below 0, a percent above 100. An amount above what
// it applies to is held to it, as on the screen. True when one was dropped.
bool dropDiscountsOutOfBounds(SaleModel &bill);

// A line cut in two: `kept` holds the quantity that stays, `part` (a copy of the line, or none when the part
// leaves the bill's amounts, as a voided unsaved part does) the quantity cut off. An amount discount is shared
// between them in proportion to quantity; a free part keeps its share as typed and applies none of it while free.
void shareAmountDiscount(SaleProductModel &kept, SaleProductModel *part, double partQuantity);

// A part of a cut line joins a line of the same origin: the quantity, and with it the part's share of an amount
// discount, go back to that line.
void joinPart(SaleProductModel &into, const SaleProductModel &part);
