#pragma once

#include "core/controllers/sale_controllers/sale_routes.h"

#include <QString>

// Screens and dialogs the table plan opens by name through the Ui port. A route is named after the
// screen class that serves it.
namespace table_plan_routes {
inline const QString &tablePlan = sale_routes::tablePlanScreen;
// Arguments "saleId", "table" (TableModel JSON text), "saleType" (SaleTypeModel JSON text), "guestCover".
inline const QString &sale = sale_routes::saleScreen;
// The phone page of an existing bill's order lines; the same arguments.
inline const QString &saleOrderItem = sale_routes::saleOrderItemScreen;
// The phone page of a table's bills. Argument "table" (TableModel JSON text).
inline const QString chooseBill = QStringLiteral("TablePlanChooseBillScreen");
} // namespace table_plan_routes

// The guest cover keypad in a dialog that a tap outside does not close. Arguments: "title"; "text"
// (the starting text); "textSource" (a std::function<QString()> giving the owner's text now) and
// "changed" (a QObject* whose changed() signal tells the keypad to redraw); "onKey" (a UiValueCallback
// given the digit as a QString); "onClear", "onAccept" and "onCancel" (UiCallbacks).
namespace guest_cover_dialog {
inline const QString name = QStringLiteral("GuestCoverModalWidget");
inline const QString argTitle = QStringLiteral("title");
inline const QString argText = QStringLiteral("text");
inline const QString argTextSource = QStringLiteral("textSource");
inline const QString argChanged = QStringLiteral("changed");
inline const QString argOnKey = QStringLiteral("onKey");
inline const QString argOnClear = QStringLiteral("onClear");
inline const QString argOnAccept = QStringLiteral("onAccept");
inline const QString argOnCancel = QStringLiteral("onCancel");
} // namespace guest_cover_dialog

// The choice among a table's bills, in a dialog that a tap outside does not close. Arguments: "title";
// "table" (TableModel JSON text); "onSalePressed" (a UiValueCallback given the chosen bill's id as a
// QString, empty for a new bill). The bills are the table plan's tableSaleList.
namespace choose_sale_dialog {
inline const QString name = QStringLiteral("ChooseSaleModalWidget");
inline const QString argTitle = QStringLiteral("title");
inline const QString argTable = QStringLiteral("table");
inline const QString argOnSalePressed = QStringLiteral("onSalePressed");
} // namespace choose_sale_dialog

// The table editors. All tables: "title", "tableGroups" (the plan's rooms as a JSON text list),
// "onSaved" (a UiValueCallback given the edited rooms as a JSON text list). One table: "title",
// "table" (TableModel JSON text), "onSaved" (a UiValueCallback given the confirmed table as JSON text).
namespace table_modify_dialog {
inline const QString listName = QStringLiteral("TableModifyListWidget");
inline const QString singleName = QStringLiteral("TableModifySingleWidget");
inline const QString argTitle = QStringLiteral("title");
inline const QString argTable = QStringLiteral("table");
inline const QString argOnSaved = QStringLiteral("onSaved");
inline const QString argTableGroups = QStringLiteral("tableGroups");
} // namespace table_modify_dialog
