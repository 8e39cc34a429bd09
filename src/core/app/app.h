#pragma once

#include "core/app/platform_ports.h"
#include "core/app/ui_port.h"
#include "core/models/auth_models/user_model.h"
#include "core/models/customer_models/customer_group_model.h"
#include "core/models/customer_models/discount_promotion_model.h"
#include "core/models/date_time.h"
#include "core/models/expense_models/expense_category_model.h"
#include "core/models/history_models/history_model.h"
#include "core/models/note_models/category_note_model.h"
#include "core/models/organisation_models/business_branch_model.h"
#include "core/models/organisation_models/outlet_model.h"
#include "core/models/organisation_models/station_model.h"
#include "core/models/product_models/menu_model.h"
#include "core/models/product_models/product_group_model.h"
#include "core/models/product_models/product_menu_model.h"
#include "core/models/product_models/product_model.h"
#include "core/models/sale_models/receipt_model.h"
#include "core/models/sale_models/sale_product_status_model.h"
#include "core/models/sale_models/sale_status_model.h"
#include "core/models/sale_models/sale_type_model.h"
#include "core/models/setting_models/config_data_model.h"
#include "core/models/setting_models/currency_model.h"
#include "core/models/setting_models/discount_code_model.h"
#include "core/models/setting_models/hour_time_charge_model.h"
#include "core/models/setting_models/language_model.h"
#include "core/models/setting_models/machine_setting_model.h"
#include "core/models/setting_models/payment_type_model.h"
#include "core/models/setting_models/popup_menu_item_model.h"
#include "core/models/setting_models/predefine_payment_amount_model.h"
#include "core/models/setting_models/price_rule_model.h"
#include "core/models/setting_models/printer_model.h"
#include "core/models/setting_models/setting_model.h"
#include "core/models/setting_models/system_feature_model.h"
#include "core/models/setting_models/tax_configuration_model.h"
#include "core/models/setting_models/tax_rule_model.h"
#include "core/models/setting_models/unit_model.h"
#include "core/models/table_models/table_group_model.h"
#include "core/models/table_models/table_plan_background_storage_model.h"
#include "core/models/working_period_models/cashier_shift_model.h"
#include "core/models/working_period_models/check_working_day_model.h"
#include "core/models/working_period_models/shift_model.h"
#include "core/models/working_period_models/working_day_model.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <optional>
#include <vector>

struct SaleProductModel;
struct SalePaymentModel;
class SocketClient;

// The terminal's global state and the helpers every screen uses. All members are static; App is
// never instantiated. Only the UI thread reads and writes it.
class App
{
public:
    App() = delete;

    // --- signed-in user, organisation and working period
    static inline UserModel currentUser;
    static inline BusinessBranchModel businessBranch;
    static inline OutletModel currentOutlet;
    static inline StationModel currentStation;
    static inline std::optional<MachineSettingModel> machineSetting;
    static inline WorkingDayModel currentWorkingDay;
    static inline CashierShiftModel currentCashierShift;
    // The ids of the working day and cashier shift the station held before the home screen's status loop cleared
    // them (a read found them closed; a read that failed clears nothing): a save made after that is checked against
    // the period its page was opened in, never against none. Noted by leavePeriod, just before the loop clears them.
    static inline QString leftWorkingDayId;
    static inline QString leftCashierShiftId;
    static void leavePeriod();

    // --- acting users of guarded areas
    static inline UserModel authUser;
    static inline QString authUserName;
    static inline UserModel makeOrderUser;
    static inline QString makeOrderUserName;
    // Who takes the order: the user the make-order gate let in, else the signed-in user. A bill, its lines and
    // their ordering never go without a name (a sale screen that closes clears the gate's user, even when
    // another sale screen has just opened).
    static QString orderTakerName();
    // Who a guarded action's record names: the acting user, else the signed-in user.
    static QString actingUserName();
    // Who a payment names: the user who authorised it, else the order taker.
    static QString paymentTakerName();
    // A pair's name, else the signed-in user's: a record never goes without a name.
    static QString orSignedIn(const QString &name);
    // Signing out ends every pair above, so no record or gate after it reads someone who has left.
    static void endActingUsers();
    static inline UserModel cashDrawerUser;
    static inline QString cashDrawerUserName;
    static inline UserModel expenseUser;
    static inline QString expenseUserName;
    static inline UserModel reportUser;
    static inline QString reportUserName;

    // --- server addresses, local preferences and languages
    static inline QString localApi;
    static inline QString serverApi;
    static inline QString wifiPassword;
    static inline bool isPrintOnLocal = true;
    static inline QString localPath;
    static inline QString defaultPrinterName = QStringLiteral("Cashier Printer");
    static inline int rootMenuId = 1;
    static inline int priceRuleId = 0;
    static inline int menuGridCount = 3;
    static inline double menuButtonHeight = 160;
    static inline QString currentLanguage = QStringLiteral("kh");
    static inline QString menuLang = QStringLiteral("en");
    // Set by every settle of a bill, read when the sale screen closes.
    static inline bool isPaymentDone = false;

    // --- reference lists (each replaced whole by its loader)
    static inline std::vector<ConfigDataModel> configDataList;
    static inline std::vector<OutletModel> outletList;
    static inline std::vector<UserModel> userList;
    static inline std::vector<DiscountPromotionModel> discountPromotionList;
    static inline std::vector<SystemFeatureModel> systemFeatureList;
    static inline std::vector<SettingModel> settingList;
    static inline std::vector<HourTimeChargeModel> hourTimeChargeList;
    static inline std::vector<CategoryNoteModel> categoryNoteList;
    static inline std::vector<TableGroupModel> tableGroupList;
    static inline std::vector<PrinterModel> printerList;
    static inline std::vector<PaymentTypeModel> paymentTypeList;
    static inline std::vector<SaleTypeModel> saleTypeList;
    static inline std::vector<SaleStatusModel> saleStatusList;
    static inline std::vector<SaleProductStatusModel> saleProductStatusList;
    static inline std::vector<ProductGroupModel> productGroupList;
    static inline std::vector<UnitModel> unitList;
    static inline std::vector<DiscountCodeModel> discountCodeList;
    static inline std::vector<PredefinePaymentAmountModel> predefinedPaymentAmountList;
    static inline std::vector<CurrencyModel> currencyList;
    static inline std::vector<ExpenseCategoryModel> expenseCategoryList;
    static inline std::vector<PriceRuleModel> priceRuleList;
    static inline std::vector<TaxConfigurationModel> taxConfigurationList;
    static inline std::vector<CustomerGroupModel> customerGroupList;
    static inline std::vector<ShiftModel> shiftList;
    static inline std::vector<MenuModel> menuList;
    static inline std::vector<MenuModel> shortcutMenuList;
    static inline std::vector<ProductMenuModel> productMenuList;
    // One entry per placement; the placements of one product share its record.
    static inline std::vector<SharedRecord<ProductModel>> productList;
    static inline std::vector<TablePlanBackgroundStorageModel> tablePlanBackgroundStorageList;

    // --- tax
    static inline TaxRuleModel taxRule;
    static inline double stationTax1Rate = 0;
    static inline double stationTax1TaxableRate = 1;
    static inline double stationTax2Rate = 0;
    static inline double stationTax2TaxableRate = 1;
    static inline double stationTax3Rate = 0;
    static inline double stationTax3TaxableRate = 1;

    // --- devices
    static inline QList<IBluetoothPrinter::Device> bluetoothDevices;
    static inline QList<QPointer<SocketClient>> socketClientList;

    // --- lookups (read only; a search that finds nothing gives the documented empty result)
    static std::optional<QString> settingValue(int id);
    static bool systemHasFeature(const QString &featureCode);
    static ConfigDataModel getConfig(const QString &configType);
    static std::optional<CurrencyModel> getCurrency(std::optional<int> currencyId);
    static CurrencyModel mainCurrency();
    static std::optional<PaymentTypeModel> mainPaymentType();
    static SaleTypeModel getSaleType(const QString &saleTypeName);
    static SaleStatusModel getSaleStatus(int statusId);
    static std::optional<SaleProductStatusModel> getSaleProductStatus(int statusId);
    static std::optional<UnitModel> getUnit(int unitId);
    static std::optional<TaxConfigurationModel> getCurrentTax();
    static bool isHasTax();
    static bool isOrderStation();
    static bool orderStationAllowPayment();
    static int tipProductId();
    static bool isTipProduct();
    static bool isConfirmCloseNextDate();
    static std::vector<ReceiptModel> getReceiptList();
    static std::vector<LanguageModel> getLanguage();
    static QString printCloseReportLang();
    static QString getMenuLang(const std::optional<QString> &en, const std::optional<QString> &kh);
    static bool isWindows();
    // True once a user has signed in (the signed-in record has an id).
    static bool isSignedIn() { return currentUser.id.has_value(); }

    // --- formats
    static QString currencyFormat(int currencyId, std::optional<double> amount);
    static QString mainCurrencyFormat(std::optional<double> amount);
    static QString getCurrencyFormat(int currencyId);
    static QString getMainCurrencyFormat();
    static QString numberFormat(double value, const std::optional<QString> &format = std::nullopt);
    static QString percentFormat(double value);
    static QString dateTimeFormat(std::optional<DateTime> value = std::nullopt);
    static QString dateFormat(std::optional<DateTime> value = std::nullopt);
    static QString timeFormat(std::optional<DateTime> value = std::nullopt);
    static QString systemDateFormat(const DateTime &value);
    static DateTime getDate(const DateTime &value);
    static QString getSaleProductQauntityFormat(const SaleProductModel &line);
    static QString getValueCouponCodeFormat(const std::optional<QString> &code);

    // --- feedback, dialogs and guards (texts are already translated by the caller)
    // A text that tells the cashier keyed work was not saved (saysUnsavedWork) is never a snackbar, whichever of
    // these is asked: it is a notice.
    static void alert(const QString &title, const QString &message);
    static void warning(const QString &title, const QString &message);
    static void error(const QString &title, const QString &message);
    // A message that stays until the cashier closes it (the Ui port's notice).
    static void notice(const QString &title, const QString &message);
    static QCoro::Task<void> onCloseSnackBar();
    static void onCloseDialog();
    static void onCloseBottomSheet();
    static void confirmDialogBox(const QString &message, UiCallback onConfirm, const QString &title,
        std::optional<QList<DialogAction>> actions = std::nullopt, bool canConfirm = true);
    // The same dialog with its choices one below the other, full width, each buttonHeight high; a dismissible one
    // also closes by a tap beside it, Escape or Back, running none of them.
    static void choiceDialogBox(const QString &message, const QString &title, const QList<DialogAction> &actions,
        int buttonHeight = 40, bool dismissible = false);
    static QString textTranslate(const std::optional<QString> &en, const std::optional<QString> &kh);
    static std::vector<PopupMenuItemModel> windowTaskBar();
    static bool checkUserPermission(
        const QString &optionName, const std::optional<UserModel> &user = std::nullopt, bool hideAlert = false);
    static void authorized(UiCallback onAuthorized, const QString &optionName);

    // --- working day without shift management: the server's current day and shift for this station,
    // kept in currentWorkingDay and currentCashierShift; nothing when the call or its reply failed.
    static QCoro::Task<std::optional<CheckWorkingDayModel>> onCheckWorkingDay();

    // --- history (app_history.cpp)
    // The named arguments of saveHistory; an argument not given leaves its field null (amount 0).
    struct SaveHistoryOptions
    {
        std::optional<double> amount;
        std::optional<QString> cashierShiftId;
        std::optional<QString> currencyFormat;
        std::optional<QString> customerId;
        std::optional<QString> documentNumber;
        std::optional<QString> expenseId;
        std::optional<QString> expenseItem;
        std::optional<QString> note;
        std::optional<QString> saleId;
        std::optional<QString> salePayments;
        std::optional<QString> saleProducts;
        std::optional<QString> shiftName;
        std::optional<QString> tableName;
        std::optional<QString> url;
        std::optional<QString> workingDayId;
    };
    // The named arguments of createHistoryRecord (oldAmount 0 when not given).
    struct HistoryRecordArgs
    {
        std::optional<double> amount;
        std::optional<QString> cashierShiftId;
        std::optional<QString> createdBy;
        std::optional<QString> currencyFormat;
        std::optional<QString> customerId;
        std::optional<QString> description;
        std::optional<QString> documentNumber;
        std::optional<QString> saleId;
        std::optional<QString> shiftName;
        std::optional<QString> tableName;
        std::optional<QString> title;
        std::optional<DateTime> transactionDate;
        std::optional<QString> url;
        std::optional<QString> workingDayId;
        std::optional<QString> note;
        std::optional<double> oldAmount;
        std::optional<int> productId;
        std::optional<QString> saleProductId;
        std::optional<QString> saleProducts;
    };
    // Builds an entry and posts it to "History/Save"; completes once the server has answered.
    // Callers start it and never wait: a lost entry is not reported.
    static QCoro::Task<void> saveHistory(std::optional<QString> createdBy, std::optional<QString> description,
        std::optional<QString> title, std::optional<DateTime> transactionDate, SaveHistoryOptions options = {});
    // Builds an entry for a bill's histories list, saved with the bill.
    static HistoryModel createHistoryRecord(const HistoryRecordArgs &args);
    // "- name portion modifiers x qty = total" per active line, joined by "^". Stores the lines' totals.
    static QString getStringOfSaleProducts(const std::vector<SaleProductModel> &lines);
    // {"received":[...],"changed":[...]} of the payments made at the terminal, or "{}".
    static QString getHistorySalePaymentData(const std::vector<SalePaymentModel> &payments);
    // A change in main-currency units as it is given in a currency: at the currency's change rate when the
    // change arose on a payment in the main currency, else at its exchange rate (a missing rate counts as 1).
    // `giverCurrencyId` is the currency of the first payment that gave change.
    static double changeInCurrency(const CurrencyModel &currency, double change, std::optional<int> giverCurrencyId);

    // Back to the start-up values (tests).
    static void resetForTests();
};
