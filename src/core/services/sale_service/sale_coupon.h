#pragma once

#include "core/models/coupon_voucher_models/coupon_voucher_model.h"
#include "core/models/sale_models/sale_model.h"

#include <QString>
#include <optional>

// The coupon voucher a bill holds, as it travels with the bill's lines. The server books a voucher's use from
// the bill save bodies alone, so a bill that gives its lines away, or is deleted, must give up its coupon in the
// same body.
namespace sale_coupon {

// The bill pays part of itself with a voucher: a voucher and an amount above 0.
bool holdsCoupon(const SaleModel &bill);

// The bill holds no coupon: no voucher, no number, an amount of 0.
void dropCoupon(SaleModel &bill);

// The coupon pinned to what it pays of the bill as it stands (held to what is left after the bill's payments); a
// coupon that pays nothing is dropped. A bill about to take other lines keeps only what it showed.
void keepAsShown(SaleModel &bill);

// A merge of source into target: the translation key of why it may not go (both hold a coupon), or nothing.
std::optional<QString> mergeRefusal(const SaleModel &source, const SaleModel &target);

// The source's coupon goes to the target with the source's lines, at what it paid of the source.
void takeCoupon(SaleModel &target, const SaleModel &source);

// The voucher applied to the bill with this credit: it pays what is left to pay before any coupon (a bill that holds
// payments takes only its balance), never more than its credit, and only when what it leaves of that balance is
// nothing to pay. The text the cashier is told when it cannot (its credit falls short of that balance by more than
// half a cent, or nothing is left to pay); nothing when it is applied.
std::optional<QString> applyVoucher(SaleModel &bill, const CouponVoucherModel &voucher, double credit);

// "Not enough credit", with the credit the voucher has left.
QString notEnoughCreditText(double credit);

} // namespace sale_coupon
