#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/controllers/sale_controllers/membership_card_sale.h"
#include "core/controllers/sale_controllers/sale_controller_state.h"
#include "core/controllers/sale_controllers/sale_discount_form.h"
#include "core/controllers/sale_controllers/sale_display_feed.h"
#include "core/controllers/sale_controllers/sale_guarded_action.h"
#include "core/extensions/responsive_screen.h"
#include "core/models/clock.h"
#include "core/models/product_models/menu_model.h"
#include "core/models/product_models/product_model.h"
#include "core/models/product_models/product_modifier_model.h"
#include "core/models/product_models/product_portion_model.h"
#include "core/models/sale_models/receipt_model.h"
#include "core/models/sale_models/sale_discount_selected_model.h"
#include "core/models/sale_models/sale_model.h"
#include "core/models/sale_models/sale_more_option_model.h"
#include "core/models/sale_models/sale_payment_model.h"
#include "core/models/sale_models/sale_type_model.h"
#include "core/models/sale_models/temp_menu_config.h"
#include "core/models/table_models/table_model.h"
#include "core/models/uuid.h"
#include "core/services/sale_service/sale_menu_buttons.h"
#include "core/writes/bill_write.h"
#include "core/writes/unsettled_posts.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CustomerController;
struct SaleFreshness;
class IHistoryService;
class ISaleService;
class TablePlanController;

// The one controller of the sale screens: the open bill, the selected line, the menu grid, the
// options and the payments being entered. The sale screens and the operation controllers register it
// by type and so act on the same bill.
//
// The operations are split by concern over sale_controller_*.cpp: lifecycle (start, menus, close),
// load (opening, counting and switching bills), save (the whole-bill save and its merge check), exit
// (submit, hold, new bill, back), menu (the grid), prices, lines (adding lines and the selection),
// modifiers (the portion and modifier chooser), discount, availability (which actions the screens
// offer), and further concerns in files of their own.
//
// Lines are values in the bill: the selection is kept as the line's place in sale().sale_products,
// and selectedSaleProduct holds a copy of that line for the screens.
class SaleController : public Controller, public SaleControllerState
{
    Q_OBJECT
public:
    SaleController();
    ~SaleController() override;

    // The state the screens read is SaleControllerState (sale_controller_state.h).
    ISaleService &saleService;
    IHistoryService &historyService;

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
    // `after` names the steps of its success (bill_after_save.h), for a page that finds the post kept later.
    QCoro::Task<SaleModel> onSaveSale(SaleModel bill, std::optional<QString> errorSnackbarTitle = std::nullopt,
        bool isCloseSaleOrder = false, Json after = Json::object());
    void onUpdateSaleSummaryInformation(SaleModel &bill) const;
    bool isSaveInFlight() const { return m_saveInFlight; }
    // A bill post of this station whose answer was lost and that the server could not be asked about yet: the next
    // post of that bill asks again first, and the next page that opens tells the cashier (sale_save_reconcile.cpp).
    bool hasUnsettledSave() const;
    // What names the bill's posts among the unsettled ones: its id, or the key putNewSale gave the new bill.
    QString billPostKey(const SaleModel &bill) const;
    void putNewSale(SaleModel bill);
    // The reads just before a save (bill_write.h): the working period, the bill by its id, the table it moved to.
    bill_write::Reads saveReads(const SaleModel &bill, const QString &title) const;

    // --- the reads just before a save and before a payment (sale_save_freshness.cpp)
    // False when the bill must not be saved: it changed, closed or was deleted on another station, or the
    // working day or shift was closed. The cashier has been told under title; a changed bill was read again, a
    // closed one left, a closed working period left for the home screen.
    QCoro::Task<bool> _onCheckSaleFresh(SaleModel bill, QString title);
    // A successful save's stamp becomes that of the bill on screen, so the station's next save of it goes.
    void rememberSavedStamp(const SaleModel &saved);
    // Reads the saved bill again, with its table and sale type, in place of this station's copy; false when
    // the read failed.
    QCoro::Task<bool> _onReloadSale();
    // A bill closed or deleted elsewhere leaves: to the table plan, or at the counter for a new bill.
    void leaveClosedSale();
    // The bill goes back to the table it was read with: the table it was moved to was taken elsewhere.
    void forgetTableChange();

    // --- leaving the bill: submit, hold, new bill, back (sale_controller_exit.cpp)
    QCoro::Task<void> onSubmitPressed(bool isSmallScreen = false);
    QCoro::Task<void> onHoldBillPressed(bool isSmallScreen = false);
    QCoro::Task<void> onNewBillPressed(bool isSmallScreen = false);
    QCoro::Task<void> onNavigationBackPressed(bool isSmallScreen = false);
    bool isCanSubmitOrder() const;
    bool isExistItemPendingSubmit() const;
    bool isNewBillVisibled() const;

    // --- the menu grid (sale_controller_menu.cpp)
    // What the grid shows: the sub-menu buttons, then the product buttons.
    struct MenuGrid
    {
        std::vector<SaleMenuCategoryButton> categories;
        std::vector<SaleMenuProductButton> products;
    };
    MenuGrid renderMenuCategoryList(std::optional<MyResponsiveScreen> screen, double buttonSize,
        const std::optional<std::vector<SaleProductModel>> &saleProductList = std::nullopt);
    std::vector<SaleMenuProductButton> renderMenuProductList(
        const std::optional<std::vector<SaleProductModel>> &saleProductList, std::optional<MyResponsiveScreen> screen,
        double buttonSize);
    void onMenuCategoryPressed(const MenuModel &menu);
    void onMenuShortcutPressed(const MenuModel &menu);
    void onBackPressed();
    // The grid at the root of the menu tree, priced by the root's rule, with no way back; the screens redraw it.
    void showRootMenu();
    void onSearchIconPressed();
    void onChangeMenuLanguage();
    void onMenuGridCountPressed();
    // The column count after n, by the layout last asked (currentScreen) and the station.
    static int nextMenuGridCount(int count);
    void onMenuViewSaleProductPressed();
    void onSaleChangeMenuPriceRulePressed();
    void onSaleChangeMenuPriceRuleAccepted(TempMenuConfig choice);

    // --- adding lines and the selection (sale_controller_lines.cpp)
    QCoro::Task<void> onMenuProductPressed(
        std::optional<int> menuId, ProductModel product, std::optional<MyResponsiveScreen> screen = std::nullopt);
    QCoro::Task<void> _onMenuProductPressed(
        std::optional<int> menuId, ProductModel product, std::optional<MyResponsiveScreen> screen);
    void onGeneralItemPressed(const ProductModel &product, std::optional<int> menuId);
    // Adds (or merges) a line, or re-portions the line at saleProductIndex.
    // A bill closed (paid, voided or deleted) takes no new line, whatever the road: the cashier is told and true is
    // given. Every road that adds a line asks before it opens its entry and again before the line goes on.
    bool refusesNewLine();
    void onAddSaleProduct(std::vector<ProductModifierModel> modifierGroups, std::optional<int> menuId,
        const ProductPortionModel &portion, const ProductModel &product,
        std::optional<int> saleProductIndex = std::nullopt);
    SaleProductModel onCreateNewSaleProduct(int priceRuleId, const ProductPortionModel &portion,
        const ProductModel &product, double quantity, std::vector<SaleProductModifierModel> modifiers);
    // Selects a line of sale().sale_products (by address), or clears the selection for anything else.
    void onSaleProductSelectChanged(const SaleProductModel *line);
    // The index of a line of the bill on screen; nothing when `line` is none of them (a press on a list drawn from
    // a copy of the bill replaced since, before the list is drawn again).
    std::optional<int> indexOfLine(const SaleProductModel *line) const;
    void selectSaleProductAt(std::optional<int> index);
    int selectedSaleProductIndex() const { return m_selectedIndex; }
    // The selected line in the bill, or none.
    SaleProductModel *selectedLine();
    const SaleProductModel *selectedLine() const;
    // Copies the selected line again into selectedSaleProduct after it was changed in the bill.
    void refreshSelectedSaleProduct();
    // Puts another bill on screen; the selection goes.
    void replaceSale(SaleModel bill);
    // Sends the bill to the customer displays, unless they were sent this very bill last. Displays that show
    // a payment's summary are switched back to the bill first.
    void sendSaleToDisplay();
    // The open-item dialog for an open product.
    void onOpenItemPressed(ProductModel product, std::optional<MyResponsiveScreen> screen);

    // --- the portion and modifier chooser (sale_controller_modifiers.cpp)
    void _onModifierPortionSelectionModal(std::optional<int> menuId, ProductPortionModel portion, ProductModel product,
        std::vector<ProductModifierModel> modifierGroups, std::optional<int> saleProductIndex = std::nullopt);
    void onPortionPressed(int portionIndex);
    void onModifierOptionPressed(int groupIndex, int optionIndex);
    // The chooser's accept; false when it refused and stays open.
    QCoro::Task<bool> onModifierPortionAccepted(
        std::optional<int> menuId, ProductModel product, std::optional<int> saleProductIndex);
    QCoro::Task<void> onModifierPortionClosed();
    void onModifyPressed();
    bool isModifyVisibled() const;

    // --- which actions the screens offer (sale_controller_availability.cpp)
    bool isInvoicePrinted() const;
    bool getIsCheckInTable() const;
    bool isCanVoidItem() const;
    bool isVoidedDisabled() const;
    bool isCanChangeQuantity() const;
    bool isDisableQuantity() const;
    bool isDisablePrice() const;
    bool isFreeVisibled() const;
    bool isDisableFree() const;
    bool isRemoveFreeVisibled() const;
    bool isDisableRemoveFree() const;
    bool isDisableDiscountOnItem() const;
    bool isVisibledParkItem() const;
    bool isDisableParkItem() const;
    bool isVisibledRemoveParkItem() const;
    bool isEnableRemoveParkItem() const;
    // True when redeeming is NOT available.
    bool isCanRedeemItem() const;
    // True when re-ordering is NOT available.
    bool isCanReOrder() const;
    bool isNoteItemDisabled() const;
    bool isKitchenMessageVisibled() const;
    bool isDiscountBillDisabled() const;
    bool isDisablePayment() const;
    bool isAllowPayment() const;
    bool isAllowQuickPayment() const;
    bool isDisablePrintBill() const;
    bool isCheckOutVisibled() const;
    // True when no check-out is outstanding.
    bool isNotCheckedOut() const;
    bool canChangeTable() const;
    bool canChangeSaleType() const;
    bool getApplyCouponVoucher() const;
    bool isItemCanDrag() const;
    bool isVisibledSubmitSmallScreen() const;
    int getCountSaleProduct() const;
    std::optional<SaleProductModel> getLastSaleProductOrder() const;
    bool isTimeChargeItem() const;

    // --- the steps every guarded action shares (sale_guarded_action.cpp); the rows of
    // guarded_actions::spec say which an action has
    // Closes an open bottom sheet and waits until a queued snackbar has closed, as the row says.
    QCoro::Task<void> guardedOpening(const GuardedActionSpec &spec);
    // The number pad, titled and preset by the row; onAccept gets every number accepted (the pad stays
    // open on a number of 0 or less unless the action closes it).
    void guardedNumberDialog(const GuardedActionSpec &spec, double presetValue, std::function<void(double)> onAccept);
    // The order user (else the signed-in user) becomes the acting user.
    static void guardedActingUser(const GuardedActionSpec &spec);
    // The PIN dialog when the row's setting is "1", else the order user's permission; then(byPin) runs
    // once the gate is passed, never after a refusal or a dismissed PIN dialog.
    void guardedGate(const GuardedActionSpec &spec, std::function<void(bool byPin)> then);
    // The required reason from the note picker when the row's setting is "1"; change gets the chosen
    // text, or nothing when no reason is asked. Leaving the picker ends the action.
    void guardedReason(const GuardedActionSpec &spec, std::function<void(std::optional<QString> reason)> change);
    // Pops the reason picker when it is on top (for the rows whose change pops it itself).
    static void closeGuardedReasonPicker();
    // Acting user, gate and reason in order, then the change.
    void runGuardedSteps(const GuardedActionSpec &spec, std::function<void(std::optional<QString> reason)> change);
    // Appends a line's history entry to the bill, by the acting user, saved with the bill.
    void addGuardedLineHistory(const QString &title, const QString &sentence, const QString &note, double amount,
        const SaleProductModel &line);
    // The bill is redrawn and sent to the customer displays.
    void redrawGuardedChange();

    // --- voiding a line (sale_controller_void.cpp)
    QCoro::Task<void> onVoidItemPressed();
    QCoro::Task<void> _onVoidItemAuth(double quantity);
    void _onVoidItemCheckNote(double quantity);
    void _onVoidItemPressed(const QString &reason, double quantity);
    // Voids the line at saleProductIndex (else the selected one) whole; the selection goes.
    void _onVoidAllSaleProductSelected(const QString &reason, std::optional<int> saleProductIndex = std::nullopt);
    void addVoidItemToHistory(const SaleProductModel &line, const QString &reason);

    // --- quantity and price of a line (sale_controller_quantity_price.cpp)
    QCoro::Task<void> onChangeQuantityPressed();
    void _onChangeQuantityNote(double quantity);
    // The reason, when one was asked, is kept in the history entry's note.
    void _onChangeQuantity(double quantity, const QString &reason = QString());
    void addChangeQuantityItemToHistory(const SaleProductModel &line, const QString &reason = QString());
    QCoro::Task<void> onChangePricePressed();
    void _onChangePriceNote(double price);
    void _onChangePricePressed(double price, const QString &reason);

    // --- the bill's tax setting (sale_controller_tax_setting.cpp)
    void onSaleChangeTaxSettingPressed();
    void _onSaleChangeTaxSettingConfirm();
    // edited: the form's latest copy of the bill; nothing while no tax was toggled.
    void _onSaleChangeTaxNote(std::optional<SaleModel> edited);
    QCoro::Task<void> _onSaleTaxValueChanged(std::optional<SaleModel> edited, std::optional<QString> reason);

    // --- park and remove park (sale_controller_park.cpp)
    QCoro::Task<void> onParkItemPressed();
    // The park confirmation with the default expiry; its accept runs _onParkItemProcess.
    void _onParkItemPressed();
    QCoro::Task<void> _onParkItemProcess(DateTime expiry, QString note);
    QCoro::Task<void> onRemoveParkItemPressed();
    void _onRemoveParkItemPressed();
    // The same day of the next month at 00:00; a day past the end of that month runs on into the next.
    static DateTime defaultParkExpiry(const DateTime &now);

    // --- re-order and redeem (sale_controller_reorder_redeem.cpp)
    void onReOrderPressed();
    void _onReOrderPressed(double quantity);
    QCoro::Task<void> onRedeemPressed();
    // A parked line picked in the redeem list joins the bill as a redeem line at price 0.
    void onRedeemSaleProductPressed(const SaleProductModel &parked);

    // --- payment and quick payment (sale_controller_payment.cpp)
    // The payment button when the bill may be paid here: the checks, the permission, then the dialog.
    QCoro::Task<void> onPaymentPressed();
    // The payment button otherwise: the total in every currency, read only.
    void onPaymentModalPressed();
    // Settles the bill with `payments` as the press finds them: the closed save, then the kitchen ticket, the receipt
    // ("print"), the park-item receipt, the cash drawer and the history. A press while a settle runs does nothing.
    QCoro::Task<void> onPaymentProcces(QString printOption, bool isQuickPayment = false, bool isSmallScreen = false);
    QCoro::Task<void> onQuickPaymentPressed();
    // `payments` live while the payment page is open; this ends them unsaved, the bill's whole balance left to pay.
    void endEnteredPayments();
    // One line of the total-only dialog.
    struct CurrencyTotal
    {
        QString text;
        bool isMain = false;
    };
    // The bill's total in the main currency, then in each currency that is not main, in list order.
    std::vector<CurrencyTotal> getTotalInCurrencies() const;
    // The phone layout's payment: the same checks and permission, then the payment page
    // (sale_controller_payment_page.cpp).
    QCoro::Task<void> onSmallScreenPaymentPressed();

    // --- print bill and cancel print (sale_controller_print_bill.cpp)
    QCoro::Task<void> onPrintBillPressed(bool isSmallScreen = false);
    QCoro::Task<void> _onPrintBillPressed(bool isSmallScreen);
    QCoro::Task<void> _processPrintBill(bool isSmallScreen, ReceiptModel receipt);
    QCoro::Task<void> onCancelPrintBillPressed();
    void _onCancelPrintBillNote();
    QCoro::Task<void> _onCancelPrintBillProcessing(QString note);

    // --- delete bill (sale_controller_delete.cpp)
    void onDeleteSalePressed();
    void _onDeleteBillConfirm();
    void _onDeleteBillNote();
    QCoro::Task<void> _onDeleteBillProcess(QString note = QString());

    // --- more options (sale_controller_more_options.cpp)
    void _loadSaleMoreOption();

    // --- check-in tables (sale_controller_check_in.cpp)
    // The elapsed time of a check-in bill, once a second until the controller closes. A second start
    // while it runs does nothing.
    QCoro::Task<void> getCheckInDuration();
    // One pass of that loop: checkInDurationText, then the quantities of the time-charge lines.
    void updateCheckInDuration();

    // --- check-out of a check-in bill (sale_controller_check_out.cpp); the dialog is
    // sale_check_out_dialog (sale_check_out_routes.h)
    QCoro::Task<void> onCheckOutPressed();
    QCoro::Task<void> onCheckOutBackPressed();
    QCoro::Task<void> onConfirmCheckOutPressed();
    // Adds a line of the time-charge product for every portion the span gives minutes and that has none
    // yet, and voids the time-charge lines of the other portions.
    void onCheckOutCheckItemCharge(const DateTime &checkOut, const DateTime &checkIn);
    QCoro::Task<void> onCancelCheckOutPressed();

    // --- free and remove free (sale_controller_free.cpp)
    QCoro::Task<void> onFreePressed();
    QCoro::Task<void> onRemoveFreePressed();
    // The reason step of both; quantity is the part of the line made free, 0 for the whole line.
    void _onFreekNote(bool isRemove = false, double quantity = 0);
    void _onFreeProcessing(const QString &reason, double quantity = 0);
    void _onRemoveFreeProcessing(const QString &reason);

private:
    bool m_checkInLoopRunning = false;
    // The bill's check-in moment when the check-out dialog opened: leaving the dialog restores it.
    std::optional<std::optional<DateTime>> m_checkInBeforeCheckOut;

public:
    // --- helpers shared by the concerns
    bool isSaleSaved() const { return !uuid::isEmpty(sale().id.value_or(QString())); }
    static bool isTableMode();
    // A copy made through the record's JSON form.
    static SaleModel copyOf(const SaleModel &bill);
    // A copy of the bill with the payments its open payment page entered, not saved yet, among its own.
    SaleModel copyWithPayments() const;
    // Some line of the bill is in a status that still sends to the kitchen (not yet sent).
    static bool hasItemNotYetSent(const SaleModel &bill);
    // The guest count text as a number; nothing when it is not one. "" reads as 0 when emptyIsZero.
    std::optional<int> parsedGuestCover(bool emptyIsZero) const;

    // --- open items (sale_controller_open_item.cpp); onOpenItemPressed opens the entry
    // What the open-item entry handed over last: the name, whether it is a saved name, the price text.
    QString openItemName;
    bool isOpenItemNameExist = false;
    QString openItemPrice;
    bool isOpenItemPage = false; // the entry is the full page, not the dialog
    bool isOpenItemAccepting = false; // an accept is on its way: further presses do nothing
    // Makes the open item's line from the copy and what was handed over; the entry stays open on a refusal.
    QCoro::Task<void> _onOpenItemAcceptPressed(ProductModel product, bool isNameExist, QString name, QString price);
    QCoro::Task<void> openItemModalClose();

    // --- line note, seats and kitchen messages (sale_controller_notes.cpp)
    void onItemNotePressed();
    // isSaleSeat: the bill's seat, else the selected line's.
    QCoro::Task<void> onSeatNumberPressed(bool isSaleSeat);
    bool isSeatNumberVisibled() const;
    bool isSeatNumberDisabled() const;
    QCoro::Task<void> onKitchenMessagePressed();
    // What the kitchen-message page hands back once a message went out: it joins the bill's messages.
    void addKitchenMessage(const QString &message);

    // --- the code search of the search field and the barcode scanner (sale_controller_code_search.cpp)
    QCoro::Task<void> onSearchProductSubmitted(QString code, std::optional<MyResponsiveScreen> screen = std::nullopt);
    // The coupon-voucher step of the code search: true when the code is not a usable coupon.
    QCoro::Task<bool> _onSearchCouponVoucher(QString code);

    // --- the bill's header: table, sale type, guests and note (sale_controller_bill_header.cpp); merge
    // and split openers (sale_controller_merge_split.cpp). Header changes stay in memory until the next save.
    void onChangeTablePressed();
    // The table picked in the change-table chooser: price rules, table fields, then the bill count.
    QCoro::Task<void> _onChangeTableSelected(TableModel picked);
    void onSaleTypePressed();
    QCoro::Task<void> onChangeGuestCoverPressed();
    void _onSaleNotePressed();
    void onRemoveSaleNotePressed();
    void _onMergeTablePressed();
    void _onMergeBillPressed();
    void _onSplitBillPressed();

    // --- the more-options menus (sale_controller_more_options.cpp); _loadSaleMoreOption above
    // The visible entries of the phone order screen; rewrites the flags of moreOptions in place.
    std::vector<SaleMoreOptionModel> getMenuOptionSaleOrderItemSmallScreen();
    // The entries of the phone menu screen, a fresh list (the screen shows those flagged visible).
    std::vector<SaleMoreOptionModel> getMenuOptionSaleSmallScreen() const;
    // Runs the operation of the entry's key; any other key does nothing.
    void onSaleMoreOptionPressed(const SaleMoreOptionModel &option);

    // --- the phone layout's actions (sale_controller_phone.cpp); the payment is onSmallScreenPaymentPressed
    void onSmallScreenNavigationBackPressed();
    void onSmallScreenSubmitOrderPressed();
    void onSmallScreenNewBillPressed();
    void onSmallScreenHoldBillPressed();
    void onSmallScreenPrintBillPressed();
    // A tap on an order line: it becomes the selected line, then its action sheet opens.
    void onSmallScreenSaleItemPressed(const SaleProductModel *line);
    void onSmallScreenMenuOptionPressed(const SaleProductModel *line);
    QCoro::Task<void> onOrderNewItemPressed();
    QCoro::Task<void> onViewOrderItemPressed();

Q_SIGNALS:
    // The grid's menu, language or column count changed: the screens draw the grid again.
    void menuGridChanged();

private:
    QCoro::Task<void> start();
    QCoro::Task<void> onSwitchBillPicked(SaleModel picked, bool isPhoneScreen);
    QCoro::Task<void> switchTo(QString pickedId, SaleModel picked, bool isPhoneScreen);
    // A fresh bill on the same table and sale type (hold and new bill).
    QCoro::Task<void> startFreshSale(std::optional<int> guests);
    QCoro::Task<void> submit(bool isSmallScreen);
    QCoro::Task<void> newBill(bool isSmallScreen);
    // Checks in the fresh bill of a check-in table; when it fails the screen shows the bill left, previousId (as
    // the server holds it when it was just saved).
    QCoro::Task<void> checkInNewSale(SaleModel bill, QString previousId);
    void leaveToTablePlan();
    // The bill's road ends: its own pages close, counted from what is open, down to the page it was opened from (the
    // table plan, a receipt); at the counter the sale screen stays for the next bill.
    void leaveBillPages();
    QCoro::Task<void> onSaleFoundStale(SaleFreshness verdict, QString title, bool isMerge = false);
    // A write of this bill as the sale screen posts it, with `body` as its body.
    bill_write::Write billWrite(QString title, QString kind, const SaleModel &bill, QString body);
    // What the screen does with the outcome of a write of the bill posted as `body`: the bill as saved, or the
    // all-zero id when nothing was saved (the cashier has been told why).
    QCoro::Task<SaleModel> onBillWritten(bill_write::Outcome written, QString body, QString title);
    // A pending merge saved: the merged-away bill, then `target` as `body`, one road (sale_controller_merge_save.cpp).
    QCoro::Task<SaleModel> saveMerge(SaleModel target, QString body, QString title, Json after);
    QString m_mergeRoad; // its intent (bill_road.h) while one of its posts is not known
    QCoro::Task<void> onChangeQuantityAccepted(double quantity);

    // The checks that come before both payment buttons; false when one failed (its warning shown).
    QCoro::Task<bool> paymentChecks(bool isQuickPayment);
    void onQuickPaymentConfirmed();
    QCoro::Task<void> onReceiptPicked(bool isSmallScreen, ReceiptModel receipt);

    // --- posts whose answer was lost (sale_save_reconcile.cpp)
    // A later post of the bill (`body`) found the kept one (`earlier`) saved as `saved`: true when that copy holds
    // this post too. Else the screen takes it with what was typed here since, unsaved (sale_controller_stale.cpp).
    bool takeEarlierSave(const SaleModel &saved, const QString &body, const QString &earlier, const QString &title);
    QString m_newBillKey; // the new bill's key among the unsettled posts (bill_write.h)

    bool m_saveInFlight = false;
    bool m_exitInFlight = false;
    bool m_paymentInFlight = false;
    bool m_printBillInFlight = false;
    bool m_cancelPrintInFlight = false;
    bool m_deleteInFlight = false;
    int m_selectedIndex = -1;
    SaleDisplayFeed m_display; // what the customer displays were sent
    TempMenuConfig m_pendingMenuConfig;
    // The tax form's latest copy of the bill while its dialog is open; nothing until a toggle.
    std::optional<SaleModel> m_taxSettingEdited;
    // The quantity the park pad gave, for the park or un-park step once the gate has passed.
    double m_parkQuantity = 0;
    // After every change of the bill: the bill discount spread into the lines, and the cashier told once when a
    // change pushed a discount past what it applies to (a bill that is put on screen is not a change). Every
    // discount is held by the computation itself and keeps its typed value; m_lineDiscountsHeld and
    // m_billDiscountHeld say how it stood last time.
    void holdDiscountsWithinBases();
    int m_lineDiscountsHeld = 0;
    bool m_billDiscountHeld = false;
    bool m_puttingSaleOnScreen = false;
    void onParkQuantityAccepted(double quantity, bool isRemove);

public:
    // --- discounts on the bill and on lines (sale_controller_discount.cpp, sale_controller_discount_openers.cpp)
    void onBillDiscountPressed();
    QCoro::Task<void> onDiscountItemPressed();
    QCoro::Task<void> onSmallScreenBillDiscountPressed();
    QCoro::Task<void> onSmallScreenDiscountItemPressed();
    // The discount dialog or sheet for the line at saleProductIndex, or for the bill without one.
    void _onDiscount(std::optional<int> saleProductIndex);
    QCoro::Task<void> _smallScreenDiscount(std::optional<int> saleProductIndex);
    void _onDiscountModalClosed();
    void _onDiscountConfirmNote(std::optional<SaleDiscountSelectedModel> choice, std::optional<int> saleProductIndex);
    // Applies a chosen discount to the bill, to its lines of the chosen product groups, or to the line at
    // saleProductIndex; isBack closes the dialog after. False when it was refused (an amount above what can
    // be discounted); the dialog then stays open.
    bool onDiscountConfirm(std::optional<SaleDiscountSelectedModel> choice,
        std::optional<QString> discountNote = std::nullopt, bool isBack = true,
        std::optional<int> saleProductIndex = std::nullopt);

    // --- customer, membership card and coupon voucher (sale_controller_customer.cpp,
    // sale_controller_membership_card.cpp)
    void onSearchCustomerPressed();
    void onRemoveCustomerPressed();
    void onMembershipCardPressed();
    QCoro::Task<void> onApplyCouponVoucherPressed();
    QCoro::Task<void> onRemoveCouponPressed();
    // A code the product search did not find: true when it is no usable coupon (the search then says no
    // product has it), false when it was handled as a coupon.
    QCoro::Task<bool> onApplyCouponVoucher(QString code);
    // Puts the customer (or none) on the bill; another customer drops a membership-card discount when asked.
    void applyCustomer(const std::optional<CustomerModel> &customer, bool dropsOtherCard);

private:
    void installMembershipCardSale();
    void uninstallMembershipCardSale();
    SaleDiscountForm m_discountForm;
    quint64 m_couponLookupSeq = 0;
    std::unique_ptr<IMembershipCardSale> m_membershipCardSale;
};
