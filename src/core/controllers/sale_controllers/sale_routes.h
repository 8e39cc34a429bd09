#pragma once

#include <QString>

// Screens the sale engine opens, named after the screen class that serves them. Route arguments:
// "saleId" (text), "table" and "saleType" (JSON texts), "guestCover" (text) and, from the receipts,
// "isEdit" and "isFromSaleReceipt" (booleans). "takeOver" (boolean): the page opens in the place of the page that
// holds the sale controller, which is on its way out; the new page takes the controller over instead of borrowing
// it, or the controller would go with the page it leaves.
namespace sale_routes {
inline const QString saleScreen = QStringLiteral("SaleScreen");
inline const QString saleOrderItemScreen = QStringLiteral("SaleOrderItemScreen");
inline const QString tablePlanScreen = QStringLiteral("TablePlanScreen");

inline const QString argSaleId = QStringLiteral("saleId");
inline const QString argTable = QStringLiteral("table");
inline const QString argSaleType = QStringLiteral("saleType");
inline const QString argGuestCover = QStringLiteral("guestCover");
inline const QString argIsEdit = QStringLiteral("isEdit");
inline const QString argIsFromSaleReceipt = QStringLiteral("isFromSaleReceipt");
inline const QString argTakeOver = QStringLiteral("takeOver");
} // namespace sale_routes

// The switch-bill dialog. Arguments: "title" (translated), "sales" (JSON text of the open bills),
// "sale" (JSON text of the bill on screen, marked in the list) and "onSalePressed" (a UiValueCallback
// given the picked bill's JSON text). The dialog only reports the pick; the controller closes it.
namespace sale_switch_bill_dialog {
inline const QString name = QStringLiteral("SaleSwitchBillModalWidget");
inline const QString argTitle = QStringLiteral("title");
inline const QString argSales = QStringLiteral("sales");
inline const QString argSale = QStringLiteral("sale");
inline const QString argOnSalePressed = QStringLiteral("onSalePressed");
} // namespace sale_switch_bill_dialog

// The read-only list of the bill's products. Arguments: "title" (translated), "sale" (JSON text of the bill).
namespace sale_view_products_dialog {
inline const QString name = QStringLiteral("ViewSaleProductModalWidget");
inline const QString argTitle = QStringLiteral("title");
inline const QString argSale = QStringLiteral("sale");
} // namespace sale_view_products_dialog

// The switch of root menu and price rule. Arguments: "title" (translated), "priceRuleId" and "menuId" (the
// choice to start from), "onChanged" (a UiValueCallback given a QVariantMap with "priceRuleId" and "menuId" at
// every change), "onAccept" and "onCancel" (UiCallbacks; the controller closes the dialog).
namespace sale_switch_menu_dialog {
inline const QString name = QStringLiteral("SaleChangeMenuPriceRuleModalWidget");
inline const QString argTitle = QStringLiteral("title");
inline const QString argPriceRuleId = QStringLiteral("priceRuleId");
inline const QString argMenuId = QStringLiteral("menuId");
inline const QString argOnChanged = QStringLiteral("onChanged");
inline const QString argOnAccept = QStringLiteral("onAccept");
inline const QString argOnCancel = QStringLiteral("onCancel");
} // namespace sale_switch_menu_dialog

// The full-screen portion and modifier chooser. It draws SaleController.productPortions and
// productModifiers (portion prices with ISaleService.getPriceProduct under "priceRuleId"). Arguments: "title",
// "priceRuleId", "onPortionPressed" (a UiValueCallback given the portion's index), "onOptionPressed" (a
// UiValueCallback given a QVariantList of the group's and the option's index), "onAccept" and "onClose"
// (UiCallbacks; the controller closes the chooser when it is done).
namespace sale_chooser_dialog {
inline const QString name = QStringLiteral("SaleSelectPortionOrModifierScreen");
inline const QString argTitle = QStringLiteral("title");
inline const QString argPriceRuleId = QStringLiteral("priceRuleId");
inline const QString argOnPortionPressed = QStringLiteral("onPortionPressed");
inline const QString argOnOptionPressed = QStringLiteral("onOptionPressed");
inline const QString argOnAccept = QStringLiteral("onAccept");
inline const QString argOnClose = QStringLiteral("onClose");
} // namespace sale_chooser_dialog

// The open-item dialog of an open product (a tap outside does not close it). Arguments: "title"
// (translated), "productId", "onNameChanged" (a UiValueCallback given a QVariantList of the name flag, a
// bool, and the name), "onPriceChanged" (a UiValueCallback given the price text), and the footer's
// UiCallbacks "onDelete" (shown while the name flag last handed over is true), "onCancel" and "onAccept";
// the controller closes the dialog.
namespace sale_open_item_dialog {
inline const QString name = QStringLiteral("SaleOpenItemModalWidget");
inline const QString argTitle = QStringLiteral("title");
inline const QString argProductId = QStringLiteral("productId");
inline const QString argOnNameChanged = QStringLiteral("onNameChanged");
inline const QString argOnPriceChanged = QStringLiteral("onPriceChanged");
inline const QString argOnDelete = QStringLiteral("onDelete");
inline const QString argOnCancel = QStringLiteral("onCancel");
inline const QString argOnAccept = QStringLiteral("onAccept");
} // namespace sale_open_item_dialog

// The bill's tax setting: a dialog titled "title" (translated) over the tax form. Arguments: "sale"
// (JSON text of the open bill; the form toggles the three tax flags of its own copy), "onChanged" (a
// UiValueCallback given the JSON text of the form's copy after every toggle), "onAccept" and "onCancel"
// (UiCallbacks of the centred "cancel" and "accept" footer; the controller closes the dialog).
namespace sale_tax_setting_dialog {
inline const QString name = QStringLiteral("SaleChangeSaleTaxSettingModalWidget");
inline const QString argTitle = QStringLiteral("title");
inline const QString argSale = QStringLiteral("sale");
inline const QString argOnChanged = QStringLiteral("onChanged");
inline const QString argOnAccept = QStringLiteral("onAccept");
inline const QString argOnCancel = QStringLiteral("onCancel");
} // namespace sale_tax_setting_dialog

// The payment dialog: the payment entry over SaleController.payments and paymentBalance, with the buttons
// "cancel" (closes it), "payment_with_print" and "payment_without_print". A tap outside does not close it.
// Arguments: "title" (translated), "onPaymentWithPrint" and "onPaymentWithoutPrint" (UiCallbacks; the settle
// closes the dialog).
namespace sale_payment_dialog {
inline const QString name = QStringLiteral("SalePaymentModalWidget");
inline const QString argTitle = QStringLiteral("title");
inline const QString argOnPaymentWithPrint = QStringLiteral("onPaymentWithPrint");
inline const QString argOnPaymentWithoutPrint = QStringLiteral("onPaymentWithoutPrint");
} // namespace sale_payment_dialog

// The bill's total in every currency, read only and without buttons. Arguments: "title" (translated) and
// "totals" (a QVariantList of QVariantMaps with "text", the formatted amount, and "isMain": the main
// currency's line comes first and is drawn larger).
namespace sale_total_amount_dialog {
inline const QString name = QStringLiteral("SaleTotalAmountModalWidget");
inline const QString argTitle = QStringLiteral("title");
inline const QString argTotals = QStringLiteral("totals");
inline const QString argText = QStringLiteral("text");
inline const QString argIsMain = QStringLiteral("isMain");
} // namespace sale_total_amount_dialog

// The full-screen open-item page of tablets and phones. Arguments: "title" (translated), "product" (JSON
// text of the open product's copy), "onNameChanged" and "onPriceChanged" as for the dialog, and "onAccept"
// (a UiCallback; the page hands the price over before it). The controller pops the page.
namespace sale_open_item_screen {
inline const QString route = QStringLiteral("SaleOpenItemScreen");
inline const QString argTitle = QStringLiteral("title");
inline const QString argProduct = QStringLiteral("product");
inline const QString argOnNameChanged = QStringLiteral("onNameChanged");
inline const QString argOnPriceChanged = QStringLiteral("onPriceChanged");
inline const QString argOnAccept = QStringLiteral("onAccept");
} // namespace sale_open_item_screen

// The kitchen-message page. Arguments: "kitchenMessageText" (the bill's messages so far, "" for none) and
// "onAccept" (a UiValueCallback given the sent message's text, run only once the request was handed over).
namespace sale_kitchen_message_screen {
inline const QString route = QStringLiteral("SaleKitchenMessageScreen");
inline const QString argKitchenMessageText = QStringLiteral("kitchenMessageText");
inline const QString argOnAccept = QStringLiteral("onAccept");
} // namespace sale_kitchen_message_screen
