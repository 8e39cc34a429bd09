#pragma once

#include <QString>

// Dialogs and pages through which the bill gets a discount, a customer or a coupon voucher.

// The discount dialog of the large layout, which a tap outside does not close. Arguments: "title"
// (translated), "saleProduct" (JSON text of the line being discounted; absent for the bill),
// "onChanged" (a UiValueCallback the form calls with its DiscountSelection, see discount_controller.h,
// when it opens and after every press), "onAccept" and "onCancel" (UiCallbacks of the "cancel" and
// "accept" footer; the controller closes the dialog). The form registers DiscountController.
namespace sale_discount_dialog {
inline const QString name = QStringLiteral("DiscountModalWidget");
inline const QString argTitle = QStringLiteral("title");
inline const QString argSaleProduct = QStringLiteral("saleProduct");
inline const QString argOnChanged = QStringLiteral("onChanged");
inline const QString argOnAccept = QStringLiteral("onAccept");
inline const QString argOnCancel = QStringLiteral("onCancel");
} // namespace sale_discount_dialog

// The phone layout's discount page, a bottom sheet. Arguments as the dialog's, without "title" and
// "onCancel": "saleProduct", "onChanged" and "onAccept" (its accept bar). Dragged down or tapped
// beside, it closes and applies nothing.
namespace sale_discount_sheet {
inline const QString name = QStringLiteral("DiscountWidget");
inline const QString argSaleProduct = QStringLiteral("saleProduct");
inline const QString argOnChanged = QStringLiteral("onChanged");
inline const QString argOnAccept = QStringLiteral("onAccept");
} // namespace sale_discount_sheet

// The customer picker: customer_picker.h in the customer controllers.

// The coupon-voucher dialog: an empty "title" and the voucher entry, which registers
// SaleApplyCouponVoucherController and closes the dialog on a successful accept.
namespace sale_coupon_voucher_dialog {
inline const QString name = QStringLiteral("ApplyCouponVoucherWidget");
inline const QString argTitle = QStringLiteral("title");
} // namespace sale_coupon_voucher_dialog
