#pragma once

#include "core/app/observable.h"
#include "core/models/clock.h"
#include "core/models/product_models/menu_model.h"
#include "core/models/product_models/product_model.h"
#include "core/models/product_models/product_modifier_model.h"
#include "core/models/product_models/product_portion_model.h"
#include "core/models/sale_models/sale_model.h"
#include "core/models/sale_models/sale_more_option_model.h"
#include "core/models/sale_models/sale_payment_model.h"
#include "core/models/sale_models/sale_type_model.h"
#include "core/models/table_models/table_model.h"
#include "core/models/uuid.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class CustomerController;
class TablePlanController;

// What the sale controller holds for its screens: the open bill, its table and sale type, the menu grid, the
// selected line, the options and the payments being entered, in the order the screens declare their fields.
// The screens observe these; the operations of SaleController change them.
struct SaleControllerState
{
    Observable<bool> isScanEnabled { true };
    QPointer<TablePlanController> tablePlanController;
    QPointer<CustomerController> customerController;
    Observable<QString> checkInDurationText;
    Observable<bool> isLoading { true };
    Observable<QString> saleId { uuid::kEmpty };
    Observable<int> totalBill { 0 };
    Observable<SaleModel> sale;
    Observable<std::optional<SaleModel>> mergeSale;
    Observable<SaleTypeModel> saleType;
    Observable<SaleTypeModel> oldSaleType;
    Observable<TableModel> table;
    Observable<TableModel> oldTable;
    // The open bills the picker showed on the table the bill was moved to (change of table, move, sale type); read
    // again before the save. tableBillsSeen: those the screen last counted, read again before the next check-in.
    std::optional<QStringList> movedTableSeen;
    QStringList tableBillsSeen;
    // The bill on screen before a merge made it the merged-away bill: put back should the target close first.
    std::optional<SaleModel> mergeSourceAsRead;
    // What the cashier pressed for the merge waiting: bill_road::kMerge (merge bills) or kMove (merge table).
    QString mergePressed;
    Observable<bool> isEdit { false };
    Observable<bool> isSubMenu { false };
    Observable<bool> isFromSaleReceipt { false };
    Observable<int> rootMenuId { 1 };
    Observable<int> priceRuleId { 0 };
    int defaultPriceRuleId = 0;
    Observable<DateTime> checkOutDate { clock_source::now() };
    Observable<QString> searchKeyword;
    Observable<bool> isShortcutMenu { false };
    Observable<QString> quantityInput;
    Observable<QString> guestCover;
    Observable<bool> hasPortionOrModifier { false };
    Observable<double> paymentBalance { 0.0 };
    Observable<bool> isClosed { false };
    Observable<std::optional<SaleProductModel>> selectedSaleProduct;
    Observable<std::vector<ProductPortionModel>> productPortions;
    Observable<std::vector<ProductModifierModel>> productModifiers;
    Observable<std::vector<MenuModel>> shortcutMenus;
    Observable<std::vector<MenuModel>> menus;
    Observable<std::vector<SaleMoreOptionModel>> moreOptions;
    Observable<std::vector<SalePaymentModel>> payments;
    std::vector<int> menuHistory;
    int currentMenuId = 0;
    QString sessionId;
    std::optional<ProductModel> lastProduct;
    Observable<bool> isSearchVisible { false };
    // The saved bill named by saleId could not be read: there is no bill to edit, and nothing saves.
    Observable<bool> isLoadFailed { false };
    // The server is being asked whether a post of the bill whose answer was lost went through: no post of the
    // bill starts meanwhile, and the screens disable submit, hold, new bill, print, payment and leaving.
    Observable<bool> isCheckingSaveOutcome { false };
};
