#pragma once

#include "core/models/coupon_voucher_models/coupon_voucher_model.h"
#include "core/writes/record_write.h"
#include "core/writes/save_check.h"
#include "core/writes/unsettled_posts.h"

#include <QCoroTask>

// A voucher's refund: its write and the check of a refund whose outcome is not known. The server keeps a refund on
// the voucher's top-ups it was taken from: each one's refunded amount grows and is marked with the working day,
// cashier shift and cash drawer the refund was posted for. A refund is this station's when a top-up refunded since
// the press carries the marks this station posted and the voucher's refunded total grew by at least the amount
// (within half a unit); a refund made by another station meanwhile carries that station's marks, and growth alone
// is never taken for this one.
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

} // namespace refund_check
