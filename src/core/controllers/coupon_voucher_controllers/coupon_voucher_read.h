#pragma once

#include "core/models/coupon_voucher_models/coupon_voucher_model.h"
#include "core/writes/save_check.h"
#include "core/writes/unsettled_posts.h"

#include <QCoroTask>
#include <QString>
#include <optional>
#include <vector>

// One read of a voucher: the voucher, or the message of the failure. Outside any anonymous namespace, as it
// lives in the coroutine frames of the controllers.
struct CouponVoucherRead
{
    std::optional<CouponVoucherModel> voucher;
    QString message = QStringLiteral("bad_request");
    int statusCode = 0;
};

namespace coupon_voucher_read {

// A voucher read by a path such as wholePath's.
QCoro::Task<CouponVoucherRead> read(QString path);
// The voucher of this id with every one of its top-ups; the id must be one (API::isSafeId).
QString wholePath(const QString &id);

// The check of a voucher save whose outcome is not known. `sent` is the voucher as posted, `known` the ids
// of the top-ups it held that were saved before: the save went through when the server holds the voucher
// (found by its id, a new one by its code) with a new top-up for each one that was sent unsaved, and the
// sent changes of the saved ones.
QCoro::Task<save_check::Answer<CouponVoucherModel>> findSaved(CouponVoucherModel sent, std::vector<QString> known);

// A voucher save kept until it is settled: the voucher as posted, the ids of `known` in its context.
inline constexpr char16_t kKind[] = u"coupon_voucher";
unsettled::Post postOf(const QString &key, const CouponVoucherModel &sent, const std::vector<QString> &known);
// findSaved over a kept post.
QCoro::Task<save_check::Answer<CouponVoucherModel>> findKept(unsettled::Post post);

// The check of a voucher's delete whose outcome is not known: found (the voucher as the page held it) when the
// server holds it deleted or no longer has it.
QCoro::Task<save_check::Answer<CouponVoucherModel>> findDeleted(CouponVoucherModel voucher);

// Whether a saved top-up of the voucher read now differs from the one read before: its balance, or its
// being there at all.
bool balancesChanged(
    const std::vector<CouponVoucherTransactionModel> &before, const std::vector<CouponVoucherTransactionModel> &now);

} // namespace coupon_voucher_read
