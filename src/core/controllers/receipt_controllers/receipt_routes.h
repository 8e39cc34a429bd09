#pragma once

#include <QString>

// Names of the receipt list's pages and sheets. The list and both sheets take no arguments: each view
// reads the one CloseSaleController (and its VoidSaleController).
namespace receipt_routes {
// The filter of narrow windows, as a bottom sheet, one per tab.
inline const QString closeSaleBottomSheet = QStringLiteral("CloseSaleScreenBottomSheetWidget");
inline const QString voidSaleBottomSheet = QStringLiteral("VoidSaleScreenBottomSheetWidget");
// What saletWidget gives: the view of the current tab.
inline const QString closeSaleView = QStringLiteral("CloseSaleSceenWidget");
inline const QString voidSaleView = QStringLiteral("VoidSaleSceenWidget");
} // namespace receipt_routes
