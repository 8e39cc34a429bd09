#pragma once

#include "core/models/coupon_voucher_models/coupon_voucher_model.h"

#include <QString>
#include <optional>

struct SaleModel;

// What decides whether a voucher may pay a bill; the coupon dialog and the sale screen's code search
// share it.
namespace coupon_voucher_rules {
// Expired: not unlimited, and its expiry date (today when it has none) is before today's local midnight,
// so a voucher that expires today is good all day.
bool isExpired(const CouponVoucherModel &voucher);
// The voucher's balance, plus what this bill already took from it when the bill holds it since its
// last save.
double availableCredit(const std::optional<CouponVoucherModel> &voucher, const SaleModel &bill);
// "CouponVoucher/Code/" and the code as one path segment.
QString lookupPath(const QString &code);
// The voucher of a successful lookup's body; nothing when the body holds none.
std::optional<CouponVoucherModel> voucherOf(const QString &body);
} // namespace coupon_voucher_rules
