#pragma once

#include "core/models/coupon_voucher_models/coupon_voucher_model.h"
#include "core/writes/record_write.h"
#include "core/writes/save_check.h"
#include "core/writes/unsettled_posts.h"

#include <QCoroTask>

// A voucher's refund: its write and the check of a refund whose outcome is not known. The server keeps a refund on
// the voucher's top-ups it was taken from: each one's refunded amount grows and is marked with the working day,
// cashier shift and cash drawer the refund was posted for. A refund is this station's when a top-up refunded since
// the press carries the marks this station posted, and those top-ups together took exactly the amount (within half a
// unit); a refund made by another station meanwhile carries that station's marks, and growth alone, or a refund of
// another amount, is never taken for this one. The wire carries nothing more of this station's: a refund of the very
// same amount posted for the same drawer, day and shift at the same time cannot be told from this one, and when more
// than this refund's amount went out with its marks the check says it cannot tell (the refund stays kept).
namespace refund_check {

inline constexpr char16_t kKind[] = u"coupon_voucher_refund";

// The refund posted to `path` (the voucher, the amount and the marks in its query, no body), kept under its dialog's
// key, with `voucher` as read at the press. The period is read first.
record_write::Write<CouponVoucherModel> refundWrite(const QString &title, const QString &path,
    const CouponVoucherModel &voucher, const QString &formKey, const QString &amount);

// Whether a kept refund is of this voucher.
bool isOfVoucher(const unsettled::Post &post, const QString &voucherId);

// Found (the voucher as read) when the kept refund is on it.
QCoro::Task<server_read::Answer<CouponVoucherModel>> findKept(unsettled::Post post);
// Whether a kept refund names the voucher it was posted for and an amount.
bool readsAsPost(const unsettled::Post &post);

} // namespace refund_check
