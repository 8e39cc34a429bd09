#pragma once

#include "core/models/coupon_voucher_models/coupon_voucher_model.h"
#include "core/writes/save_check.h"
#include "core/writes/unsettled_posts.h"

#include <QCoroTask>

// The check of a refund whose outcome is not known. The server keeps a refund on the voucher's top-ups it was
// taken from: each one's refunded amount grows and is marked with the working day, cashier shift and cash drawer
// the refund was posted for. A refund is this station's when a top-up refunded since the press carries the marks
// this station posted and the voucher's refunded total grew by at least the amount (within half a unit); a refund
// made by another station meanwhile carries that station's marks, and growth alone is never taken for this one.
namespace coupon_voucher_refund_check {

inline constexpr char16_t kKind[] = u"coupon_voucher_refund";

// What the check needs of the voucher as read at the press: its refunded total and each top-up's refunded amount.
Json snapshot(const CouponVoucherModel &voucher);

// Found (the voucher as read) when the kept refund is on it; the post's body is the posted path with its query.
QCoro::Task<save_check::Answer<CouponVoucherModel>> findKept(unsettled::Post post);

} // namespace coupon_voucher_refund_check
