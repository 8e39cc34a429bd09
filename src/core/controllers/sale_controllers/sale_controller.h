#pragma once

#include "core/app/controller.h"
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

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <optional>
#include <vector>

class CustomerController;
class IHistoryService;
class ISaleService;
class TablePlanController;

// What one post of a bill to "Sale/Save" gave.
struct SavePost
{
    bool isSuccess = false;
    SaleModel sale;
    QString message;
};

// The one controller of the sale screens: the open bill, the selected line, the menu grid, the
// options and the payments being entered. The sale screens and the operation controllers register it
// by type and so act on the same bill.
//
// The operations are split by concern over sale_controller_*.cpp: lifecycle (start, menus, close),
// load (opening, counting and switching bills), save (the whole-bill save and its merge check), exit
// (submit, hold, new bill, back), and the later concerns in files of their own.
class SaleController : public Controller
{
    Q_OBJECT
public:
    SaleController();
    ~SaleController() override;

    // --- state (declaration order of the screens' fields)
    Observable<bool> isScanEnabled { true };
    QPointer<TablePlanController> tablePlanController;
    QPointer<CustomerController> customerController;
    ISaleService &saleService;
    IHistoryService &historyService;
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

    // --- lifecycle (sale_controller_lifecycle.cpp)
    void onInit() override;
    void onClose() override;
    // The start: route arguments, menus, sale type, then the bill. Also run again by the phone
    // layout's new bill with the new route arguments.
    QCoro::Task<void> onInitState();
    // The second start step once a saved bill has loaded: its table, sale type and price rules.
    void _onCheckInitLoad();
    void loadMenuShortcut();
    QCoro::Task<void> _onMenuReloadData();
    // The price rule of a menu of `menus`: its own when set and not 0, else defaultPriceRuleId.
    int getMenuPriceRule(std::optional<int> menuId) const;
    // The route arguments of the sale screen this controller serves.
    QVariantMap routeArguments() const;

    // --- opening, counting and switching bills (sale_controller_load.cpp)
    // Opens the bill named by saleId into sale; false when a saved bill could not be read (the error
    // has been shown and sale is left as it was).
    QCoro::Task<bool> onLoadSale();
    QCoro::Task<void> loadTotalBill();
    QCoro::Task<void> onSwitchBillPressed(bool isPhoneScreen = false);
    QCoro::Task<void> _createdNewSale();
    bool isSwitchBillVisibled() const;

    // --- the whole-bill save (sale_controller_save.cpp)
    // Saves the bill as the server stores it; a bill with the all-zero id when nothing was saved.
    // Does not change sale. A call while another save is on its way posts nothing.
    QCoro::Task<SaleModel> onSaveSale(
        SaleModel bill, std::optional<QString> errorSnackbarTitle = std::nullopt, bool isCloseSaleOrder = false);
    QCoro::Task<bool> _onSubmitCheckExistMergeSale();
    void onUpdateSaleSummaryInformation(SaleModel &bill) const;
    bool isSaveInFlight() const { return m_saveInFlight; }

    // --- leaving the bill: submit, hold, new bill, back (sale_controller_exit.cpp)
    QCoro::Task<void> onSubmitPressed(bool isSmallScreen = false);
    QCoro::Task<void> onHoldBillPressed(bool isSmallScreen = false);
    QCoro::Task<void> onNewBillPressed(bool isSmallScreen = false);
    QCoro::Task<void> onNavigationBackPressed(bool isSmallScreen = false);
    bool isCanSubmitOrder() const;
    bool isExistItemPendingSubmit() const;
    bool isNewBillVisibled() const;

    // --- more options (sale_controller_more_options.cpp)
    void _loadSaleMoreOption();

    // --- check-in tables (sale_controller_check_in.cpp)
    bool getIsCheckInTable() const;
    // The elapsed time of a check-in bill, once a second until the controller closes.
    QCoro::Task<void> getCheckInDuration();

    // --- helpers shared by the concerns
    bool isSaleSaved() const { return !uuid::isEmpty(sale().id.value_or(QString())); }
    static bool isTableMode();
    // A copy made through the record's JSON form.
    static SaleModel copyOf(const SaleModel &bill);
    // Some line of the bill is in a status that still sends to the kitchen (not yet sent).
    static bool hasItemNotYetSent(const SaleModel &bill);
    // The guest count text as a number; nothing when it is not one. "" reads as 0 when emptyIsZero.
    std::optional<int> parsedGuestCover(bool emptyIsZero) const;

private:
    QCoro::Task<void> start();
    QCoro::Task<void> onSwitchBillPicked(SaleModel picked, bool isPhoneScreen);
    QCoro::Task<void> switchTo(QString pickedId, SaleModel picked, bool isPhoneScreen);
    // A fresh bill on the same table and sale type (hold and new bill).
    QCoro::Task<void> startFreshSale(std::optional<int> guests);
    QCoro::Task<void> submit(bool isSmallScreen);
    QCoro::Task<void> newBill(bool isSmallScreen);
    QCoro::Task<void> checkInNewSale(SaleModel bill);
    void leaveToTablePlan();
    // Posts a save body to "Sale/Save?is_edit=".
    QCoro::Task<SavePost> postSale(QString body, bool isEditFlag);

    bool m_saveInFlight = false;
    bool m_exitInFlight = false;
};
