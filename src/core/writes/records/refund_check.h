#pragma once

#include "core/models/coupon_voucher_models/coupon_voucher_model.h"
#include "core/models/coupon_voucher_models/coupon_voucher_transaction_model.h"
#include "core/models/working_period_models/cashier_shift_model.h"
#include "core/writes/record_write.h"
#include "core/writes/records/record_fields.h"
#include "core/writes/save_check.h"
#include "core/writes/unsettled_posts.h"

#include <QCoroTask>

// A voucher's refund: its write and the check of a refund whose outcome is not known. The server keeps a refund on
// the voucher's top-ups it was taken from: each one's refunded amount grows (in the main currency, whatever the
// top-up's own, as the amount posted and the voucher's card), and each is marked with the working day, cashier shift
// and cash drawer of the latest refund taken from it. A refund is found by what its own post added: the top-ups
// together took exactly its amount since the press. The marks are no identity (another drawer's refund moves them),
// and growth that more than this refund explains cannot be attributed: the check says it cannot tell, the refund
// stays kept, and the cashier may set it aside. A refund of the very same amount posted for the same drawer, day and
// shift at the same time cannot be told from this one.
namespace refund_check {

inline constexpr char16_t kKind[] = u"coupon_voucher_refund";

// The refund of `amount` from the voucher `voucherId` by the drawer of `shift` in the working day `workingDayId`: the
// path it is posted to, its marks in the query.
QString pathOf(const QString &voucherId, const CashierShiftModel &shift, const QString &workingDayId, double amount);

// The refund posted to `path` (the voucher, the amount and the marks in its query, no body), kept under its dialog's
// key, with `voucher` as read at the press. The period is read first.
record_write::Write<CouponVoucherModel> refundWrite(const QString &title, const QString &path,
    const CouponVoucherModel &voucher, const QString &formKey, const QString &amount);

// Whether a kept refund is of this voucher.
bool isOfVoucher(const unsettled::Post &post, const QString &voucherId);

// Found (the voucher as read) when the kept refund is on it.
QCoro::Task<server_read::Answer<CouponVoucherModel>> findKept(unsettled::Post post);
// What a refund writes on each top-up it takes from, each field marked by who may rewrite it (record_fields.h): the
// voucher it is of; its refunded amount, grown by what each refund takes; and the marks of the working day, shift and
// drawer, which the next refund of any drawer stamps with its own.
const record_fields::Fields<CouponVoucherTransactionModel> &fields();

// Whether the last check of a kept refund could not tell whether it went through (more went out of the voucher).
bool cannotTell(const unsettled::Post &post);
// Whether a kept refund names the voucher it was posted for and an amount.
bool readsAsPost(const unsettled::Post &post);
// The marks a kept refund sets on the top-ups it takes from: the working day, cashier shift and cash drawer it was
// paid out in.
CouponVoucherTransactionModel marksOf(const unsettled::Post &post);

} // namespace refund_check
