// The coupon-voucher step of the code search, kept apart so that it forwards to the bill's coupon
// lookup (onApplyCouponVoucher) in one place.

#include "core/controllers/sale_controllers/sale_controller.h"

QCoro::Task<bool> SaleController::_onSearchCouponVoucher(QString code)
{
    auto applying = onApplyCouponVoucher(code);
    co_return co_await applying;
}
