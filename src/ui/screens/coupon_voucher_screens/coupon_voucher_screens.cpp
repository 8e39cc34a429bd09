/*
 * Ties the coupon voucher route and dialog names to functions that build their widgets, so other
 * code can open them by name alone.
 */
#include "ui/screens/coupon_voucher_screens/coupon_voucher_screens.h"

#include "core/controllers/coupon_voucher_controllers/coupon_voucher_routes.h"
#include "core/controllers/sale_controllers/sale_bill_dialog_routes.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/coupon_voucher_screens/apply_coupon_voucher_widget.h"
#include "ui/screens/coupon_voucher_screens/coupon_voucher_add_edit_transaction_screen.h"
#include "ui/screens/coupon_voucher_screens/coupon_voucher_screen.h"
#include "ui/screens/coupon_voucher_screens/widgets/coupon_voucher_refund_widgets.h"

// Has to run before any of these names is opened.
void registerCouponVoucherScreens(WidgetUi &ui)
{
    ui.registerRoute(
        coupon_voucher_routes::couponVoucherScreen, [](const QVariantMap &) { return new CouponVoucherScreen; });
    // The arguments go on to the screen's constructor, while the list page's route ignores its
    // own.
    ui.registerRoute(coupon_voucher_routes::addEditTransaction,
        [](const QVariantMap &args) { return new CouponVoucherAddEditTransactionScreen(args); });
    ui.registerDialog(coupon_voucher_routes::refundDialog, buildCouponVoucherRefundDialog);
    // The sale's coupon dialog.
    ui.registerDialog(
        sale_coupon_voucher_dialog::name, [](const QVariantMap &) { return new ApplyCouponVoucherWidget; });
}
