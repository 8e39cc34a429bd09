// The coupon-voucher step of the code search, kept apart so that it can forward to the bill's coupon
// lookup (onApplyCouponVoucher) in one place.

#include "core/controllers/sale_controllers/sale_controller.h"

QCoro::Task<bool> SaleController::_onSearchCouponVoucher(QString code)
{
    // No coupon lookup on the bill yet: no code counts as a usable coupon.
    Q_UNUSED(code);
    co_return true;
}
