#pragma once

#include "core/controllers/sale_controllers/sale_routes.h"

#include <QString>

// Names of the screens the home entries open. A route is named after the screen class that serves it.
namespace home_routes {
inline const QString startWorkingDay = QStringLiteral("StartWorkingDayScreen");
inline const QString closeWorkingDay = QStringLiteral("CloseWorkingDayScreen");
inline const QString startCashierShift = QStringLiteral("StartCashierShiftScreen");
inline const QString closeCashierShift = QStringLiteral("CloseCashierShiftScreen");
inline const QString cashDrawer = QStringLiteral("CashDrawerScreen");
inline const QString expense = QStringLiteral("ExpenseScreen");
inline const QString closeSale = QStringLiteral("CloseSaleScreen");
inline const QString parkItem = QStringLiteral("ParkItemScreen");
inline const QString report = QStringLiteral("ReportScreen");
inline const QString couponVoucher = QStringLiteral("CouponVoucherScreen");
inline const QString customer = QStringLiteral("CustomerScreen");
inline const QString setting = QStringLiteral("SettingScreen");
inline const QString &tablePlan = sale_routes::tablePlanScreen;
inline const QString &sale = sale_routes::saleScreen;
} // namespace home_routes

// The Wi-Fi password dialog. Arguments: "password" (the current one, shown), "onChanged" (a
// UiValueCallback given every edit as a QString), "onSave", "onPrint" and "onCancel" (UiCallbacks).
namespace home_wifi_dialog {
inline const QString name = QStringLiteral("homeWifi");
inline const QString argPassword = QStringLiteral("password");
inline const QString argOnChanged = QStringLiteral("onChanged");
inline const QString argOnSave = QStringLiteral("onSave");
inline const QString argOnPrint = QStringLiteral("onPrint");
inline const QString argOnCancel = QStringLiteral("onCancel");
} // namespace home_wifi_dialog
