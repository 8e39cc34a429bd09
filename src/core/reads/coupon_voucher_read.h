#pragma once

#include "core/models/coupon_voucher_models/coupon_voucher_model.h"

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

// Whether a saved top-up of the voucher read now differs from the one read before: its balance, or its
// being there at all.
bool balancesChanged(
    const std::vector<CouponVoucherTransactionModel> &before, const std::vector<CouponVoucherTransactionModel> &now);

} // namespace coupon_voucher_read
