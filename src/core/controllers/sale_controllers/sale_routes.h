#pragma once

#include <QString>

// Screens the sale engine opens, named after the screen class that serves them. Route arguments:
// "saleId" (text), "table" and "saleType" (JSON texts), "guestCover" (text) and, from the receipts,
// "isEdit" and "isFromSaleReceipt" (booleans).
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
