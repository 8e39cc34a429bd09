#pragma once

#include "core/models/coupon_voucher_models/coupon_voucher_model.h"

#include <QMetaType>
#include <QString>

Q_DECLARE_METATYPE(CouponVoucherTransactionModel)

// Names of the coupon voucher pages and dialogs, and the arguments they read.
namespace coupon_voucher_routes {
// The page with the coupon, refund and deleted tabs. No arguments.
inline const QString couponVoucherScreen = QStringLiteral("CouponVoucherScreen");
// A voucher's add and edit page: "couponVoucherId" (empty or absent for a new voucher) and "couponNumber".
inline const QString addEditTransaction = QStringLiteral("CouponVoucherAddEditTransactionScreen");
inline const QString argCouponVoucherId = QStringLiteral("couponVoucherId");
inline const QString argCouponNumber = QStringLiteral("couponNumber");
// The refund dialog: "transaction" (CouponVoucherTransactionModel), "value" (the initial amount text),
// "onValueChanged" (UiValueCallback given each amount text), "onAccept" and "onCancel" (UiCallbacks).
inline const QString refundDialog = QStringLiteral("CouponVoucherRefundModal");
inline const QString argTransaction = QStringLiteral("transaction");
inline const QString argValue = QStringLiteral("value");
inline const QString argOnValueChanged = QStringLiteral("onValueChanged");
inline const QString argOnAccept = QStringLiteral("onAccept");
inline const QString argOnCancel = QStringLiteral("onCancel");
} // namespace coupon_voucher_routes
