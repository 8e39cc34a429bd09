#pragma once

class WidgetUi;

// The coupon voucher page, the voucher's add and edit page and the refund dialog; the sale's coupon dialog.
void registerCouponVoucherScreens(WidgetUi &ui);
