#pragma once

#include "core/controllers/customer_controller/customer_routes.h"
#include "core/controllers/home_controllers/home_routes.h"

#include <QString>

// Names of the parked-items pages, sheets and the customer picker they open, and the arguments they read.
namespace park_item_routes {
// The two tabs' page. No arguments.
inline const QString &parkItemScreen = home_routes::parkItem;
// The detail page of one sale: "saleId" (QString).
inline const QString parkItemDetailScreen = QStringLiteral("ParkItemDetailScreen");
inline const QString redeemDetailScreen = QStringLiteral("RedeemDetailScreen");
inline const QString argSaleId = QStringLiteral("saleId");
// The phone filters of each tab.
inline const QString parkItemBottomSheet = QStringLiteral("ParkItemBottomSheetWidget");
inline const QString redeemBottomSheet = QStringLiteral("RedeemBottomSheetWidget");
} // namespace park_item_routes
