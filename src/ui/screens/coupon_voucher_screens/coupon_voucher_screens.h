#pragma once

class WidgetUi;

// The coupon voucher page, the voucher's add and edit page and the refund dialog.
void registerCouponVoucherScreens(WidgetUi &ui);
