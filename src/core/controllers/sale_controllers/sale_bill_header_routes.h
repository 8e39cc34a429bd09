#pragma once

#include <QString>

// Dialogs and screens through which the bill changes table or sale type, is merged or split, and the
// phone layout's sheet of line actions. Each is opened by name through the Ui port.

// The table chooser. Arguments: "title" (translated), "table" (TableModel JSON text of the starting table;
// an empty table for none), "saleType" (SaleTypeModel JSON text: the open bills it reads are of this type),
// "isChangeLockTable" (a table with open bills is locked unless it is the starting table),
// "isMergeLockTable" (a table without open bills is locked), and "onSelected" (a UiValueCallback given a
// QVariantMap with "table", the tapped table's JSON text, and "sales", the JSON text of that table's open
// bills). The chooser only reports the tap; whoever opened it closes it.
namespace sale_select_table_dialog {
inline const QString name = QStringLiteral("SaleSelectTableModalWidget");
inline const QString argTitle = QStringLiteral("title");
inline const QString argTable = QStringLiteral("table");
inline const QString argSaleType = QStringLiteral("saleType");
inline const QString argIsChangeLockTable = QStringLiteral("isChangeLockTable");
inline const QString argIsMergeLockTable = QStringLiteral("isMergeLockTable");
inline const QString argOnSelected = QStringLiteral("onSelected");
inline const QString selectedTable = QStringLiteral("table");
inline const QString selectedSales = QStringLiteral("sales");
} // namespace sale_select_table_dialog

// The change of sale type: "title" (translated); the body registers SaleChangeSaleTypeController.
namespace sale_change_sale_type_dialog {
inline const QString name = QStringLiteral("SaleChangeSaleTypeModalWidget");
inline const QString argTitle = QStringLiteral("title");
} // namespace sale_change_sale_type_dialog

// The merge of another bill into this one: "title" (translated); the body finds SaleController and runs
// SaleMergeBillController.
namespace sale_merge_bill_dialog {
inline const QString name = QStringLiteral("SaleMergeBillModalWidget");
inline const QString argTitle = QStringLiteral("title");
} // namespace sale_merge_bill_dialog

// The bills of the table picked for a merge: "title" (translated), "isCurrentSale" (one of the bills is
// the bill on screen), "sales" (JSON text of the table's open bills) and "table" (TableModel JSON text).
// The body registers SaleMergeTableController and starts it with the bills and the table.
namespace sale_merge_table_dialog {
inline const QString name = QStringLiteral("SaleMergeTableModalWidget");
inline const QString argTitle = QStringLiteral("title");
inline const QString argIsCurrentSale = QStringLiteral("isCurrentSale");
inline const QString argSales = QStringLiteral("sales");
inline const QString argTable = QStringLiteral("table");
} // namespace sale_merge_table_dialog

// The split-bill screen, full screen and without arguments; it runs SaleSplitBillController.
namespace sale_split_bill_screen {
inline const QString route = QStringLiteral("SaleSplitBillScreen");
} // namespace sale_split_bill_screen

// The phone layout's line actions, a bottom sheet without arguments over the selected line of the
// registered SaleController.
namespace sale_order_item_option_sheet {
inline const QString name = QStringLiteral("SaleOrderItemOptionWidget");
} // namespace sale_order_item_option_sheet
