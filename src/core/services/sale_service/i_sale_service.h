#pragma once

#include "core/models/coupon_voucher_models/coupon_voucher_transaction_model.h"
#include "core/models/note_models/note_model.h"
#include "core/models/organisation_models/outlet_model.h"
#include "core/models/product_models/product_model.h"
#include "core/models/sale_models/receipt_model.h"
#include "core/models/sale_models/sale_model.h"
#include "core/models/sale_models/sale_more_option_model.h"
#include "core/models/sale_models/sale_payment_model.h"
#include "core/models/sale_models/sale_type_model.h"
#include "core/models/table_models/table_model.h"
#include "core/models/working_period_models/cashier_shift_model.h"
#include "core/services/print_service/print_request.h"
#include "core/services/sale_service/sale_menu_buttons.h"

#include "core/app/ui_port.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// A read of one saved bill: the bill, or, when the read failed, a new bill with the all-zero id and
// the reply's message key.
struct LoadSaleResult
{
    SaleModel sale;
    bool isSuccess = false;
    QString message;
    // The status the failed read answered (0 when none came), so that what could not be read says what it answered.
    int statusCode = 0;
};

// A read of open bills: the bills, or, when the read failed, none and the reply's message key.
struct SaleListResult
{
    std::vector<SaleModel> sales;
    bool isSuccess = false;
    QString message;
};

// The sale engine's server side and the whole-bill save body. Holds no state: every input comes from
// the arguments and App, every result is returned.
class ISaleService
{
public:
    virtual ~ISaleService() = default;

    // --- bills
    // A new, unsaved bill (all-zero id) for the sale type and table, stamped with the current outlet,
    // station, working day and cashier shift. Reloads the station's tax rates first; posts nothing.
    virtual QCoro::Task<SaleModel> onCreateSale(std::optional<int> guestCover, SaleTypeModel saleType, TableModel table)
        = 0;
    // The saved bill with its customer, lines and payments not deleted; a new all-zero bill when the
    // read fails. isEdit reopens a closed receipt for editing.
    virtual QCoro::Task<SaleModel> onLoadSale(
        std::optional<CashierShiftModel> cashierShift, bool isEdit, QString saleId)
        = 0;
    // The same read, telling a failed read apart from a bill and giving the reply's message key.
    virtual QCoro::Task<LoadSaleResult> onLoadSaleResult(
        std::optional<CashierShiftModel> cashierShift, bool isEdit, QString saleId)
        = 0;
    // The open bills of the outlet, optionally of one sale type (and of one table when that type uses
    // tables); empty when the read fails.
    virtual QCoro::Task<std::vector<SaleModel>> onGetSaleList(OutletModel outlet, bool isIncludeInvoicePrinted = true,
        std::optional<SaleTypeModel> saleType = std::nullopt, std::optional<TableModel> table = std::nullopt)
        = 0;
    // The same read, telling a failed read apart from an outlet without open bills.
    virtual QCoro::Task<SaleListResult> onGetSaleListResult(OutletModel outlet, bool isIncludeInvoicePrinted = true,
        std::optional<SaleTypeModel> saleType = std::nullopt, std::optional<TableModel> table = std::nullopt)
        = 0;

    // --- save body and kitchen print queues
    // The JSON text posted to "Sale/Save": a copy of the bill stamped with the working period, station
    // and order user, closed when asked, with the bill discount spread over the lines, the lines moved
    // to their submitted status and the kitchen print queues built. The caller's bill is not changed
    // (beyond the totals its writer stores).
    virtual QString submitSaleData(bool isCloseSale, const QString &oldSaleTypeName, const TableModel &oldTable,
        const SaleModel &sale, const QString &saleTypeName, const TableModel &table)
        = 0;
    // Replaces the line's kitchen print queue: one entry per printer of the product.
    virtual void saleProductPrintQueue(const QString &oldSaleTypeName, const QString &oldTableName,
        const ProductModel &product, SaleProductModel &line, const QString &saleTypeName, const QString &tableName,
        std::optional<QString> sessionId = std::nullopt)
        = 0;
    // The modifiers' names joined by ", "; "" for none.
    virtual QString getSaleProductModifierItems(const std::optional<std::vector<SaleProductModifierModel>> &modifiers)
        = 0;

    // --- prices (a portion's "prices" text under a price rule)
    // The price under the rule, else the first price; 0 without prices. Prices that cannot be read give no
    // number (NaN), so the product is refused like one with a price past the range, never sold at 0.
    virtual double getPriceProduct(const std::optional<QString> &prices, int priceRuleId) = 0;
    // The same price in the main currency's format.
    virtual QString getProductPrice(const std::optional<QString> &prices, int priceRuleId) = 0;

    // --- bill lines
    // One product button per placement, in placement order. A press on a printed bill is refused but
    // for the tip product; otherwise onPressed gets the product and the placement's menu. isPrinted is
    // asked at each press: the bill on screen may have changed since the grid was drawn.
    virtual std::vector<SaleMenuProductButton> getMenuProductList(std::function<bool()> isPrinted, bool isSearch,
        std::function<void(const ProductModel &, std::optional<int>)> onPressed, int priceRuleId,
        const std::vector<ProductMenuModel> &placements,
        const std::optional<std::vector<SaleProductModel>> &saleProductList, double buttonSize)
        = 0;
    // The ordering a new line joins: that of the first line still open for more quantity, else a new one.
    virtual SaleOrderModel getSaleOrder(const std::vector<SaleProductModel> &lines) = 0;
    // The marked options of the modifier groups as a line's modifiers, groups and options by sort order.
    virtual std::vector<SaleProductModifierModel> getSaleProductModifiers(
        const std::vector<ProductModifierModel> &modifierGroups)
        = 0;

    // --- print requests. Each gives where its request ended up; callers that report success
    // report "print_error" instead when the request never reached the watcher folder or the server.
    // {"action": "open_cashdrawer", "default_printer_name"}.
    virtual QCoro::Task<PrintOutcome> onOpenCashDrawer() = 0;
    // {"action": "print_to_kitchen", "sale_id"}: the kitchen tickets of the saved bill.
    virtual QCoro::Task<PrintOutcome> onPrintToKitchen(QString saleId) = 0;
    // {"action": "print_receipt", "default_printer_name", "sale_id", "receipt_name", "copies"}: the bill's
    // own receipt layout ("pos_invoice"), else the first of server setting 18. Nothing at all without either.
    virtual QCoro::Task<PrintOutcome> onPaymentPrint(SaleModel sale) = 0;
    // {"action": "print_park", "default_printer_name", "sale_id", "receipt_name": "Park Item Receipt",
    // "is_reprint"}; the note goes only into the history entry, named for `by` when given (a post found later).
    virtual QCoro::Task<PrintOutcome> onParkSlipPrint(
        QString note, SaleModel sale, bool isRePrint = false, std::optional<QString> by = std::nullopt)
        = 0;
    // {"action": "print_request_bill", "default_printer_name", "sale_id", "receipt_name", "copies"}; its history
    // entry names `by` when given.
    virtual QCoro::Task<PrintOutcome> onRequestPrintBill(
        ReceiptModel receipt, SaleModel sale, std::optional<QString> by = std::nullopt)
        = 0;
    // {"action": "reprint_receipt", "default_printer_name", "sale_id", "receipt_name", "copies": "1"}; shows
    // its own outcome.
    virtual QCoro::Task<PrintOutcome> onRePrintReceipt(QString note, QString receiptName, SaleModel sale) = 0;
    // {"action": "print_deleted_sale_order", "default_printer_name", "sale_id", "receipt_name": "Deleted Sale Order"}.
    virtual QCoro::Task<PrintOutcome> onPrintDeletedBill(QString note, SaleModel sale) = 0;
    // {"action": "print_waiting_order", "default_printer_name", "sale_id", "receipt_name": "Waiting Order"}.
    virtual QCoro::Task<PrintOutcome> onPrintWaitingOrder(QString saleId) = 0;
    // {"action": "print_coupon_voucher_receipt", "default_printer_name", "id", "receipt_name": "Coupon Voucher
    // Receipt"}.
    virtual QCoro::Task<PrintOutcome> onPrintCouponVoucherReceipt(CouponVoucherTransactionModel transaction) = 0;

    // --- payments
    // The bill's balance (never a payment it already holds) in cash of the main currency; a payment without an
    // id when there is no main cash payment type.
    virtual SalePaymentModel onAddSalePaymentQuickPay(const SaleModel &sale) = 0;

    // --- notes
    // The notes of a category, of one product when productId is 1 or more; empty when the read fails.
    virtual QCoro::Task<std::vector<NoteModel>> onGetNote(int categoryNoteId, int productId = 0) = 0;

    // --- the over-working-day prompt: the working day has run past its closing time; "yes" goes on.
    virtual void onConfirmCloseWorkingDay(UiCallback onContinue) = 0;

    // --- the sale screen's more-options entries (sale_service_more_option.cpp): a fresh list, every entry
    // visible, of the entries the settings and features offer, titles translated.
    virtual std::vector<SaleMoreOptionModel> onGetSaleMoreOption() = 0;

    // The product of the first menu placement of this product id (an empty product when the placement
    // carries none); nothing when no placement names it. Kitchen print queues are built from it.
    static std::optional<ProductModel> placedProduct(std::optional<int> productId);
    // A bill read from the server brings no print queues: gives fresh ones to the lines that still print (a
    // status that sends to printers, not parked, not stored as deleted: a void already went out with the save
    // that deleted its line). Every queue carries the session id, or each line a new one when none is given.
    void requeuePrintableLines(SaleModel &bill, const QString &saleTypeName, const QString &tableName,
        std::optional<QString> sessionId = std::nullopt);
};
