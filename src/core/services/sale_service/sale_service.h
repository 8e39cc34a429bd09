#pragma once

#include "core/services/sale_service/i_sale_service.h"

struct ODATAGETResponse;

// Bills read from and built for the server (sale_service.cpp), the save body and kitchen print
// queues (sale_service_submit.cpp), prices and menu buttons (sale_service_prices.cpp), new lines'
// ordering and modifiers (sale_service_lines.cpp), print requests and the over-working-day prompt
// (sale_service_print.cpp), the quick-pay payment (sale_service_payment.cpp), notes
// (sale_service_note.cpp), the more-options entries (sale_service_more_option.cpp).
class SaleService : public ISaleService
{
public:
    QCoro::Task<SaleModel> onCreateSale(
        std::optional<int> guestCover, SaleTypeModel saleType, TableModel table) override;
    QCoro::Task<SaleModel> onLoadSale(
        std::optional<CashierShiftModel> cashierShift, bool isEdit, QString saleId) override;
    QCoro::Task<LoadSaleResult> onLoadSaleResult(
        std::optional<CashierShiftModel> cashierShift, bool isEdit, QString saleId) override;
    QCoro::Task<std::vector<SaleModel>> onGetSaleList(OutletModel outlet, bool isIncludeInvoicePrinted = true,
        std::optional<SaleTypeModel> saleType = std::nullopt, std::optional<TableModel> table = std::nullopt) override;
    QCoro::Task<SaleListResult> onGetSaleListResult(OutletModel outlet, bool isIncludeInvoicePrinted = true,
        std::optional<SaleTypeModel> saleType = std::nullopt, std::optional<TableModel> table = std::nullopt) override;

    QString submitSaleData(bool isCloseSale, const QString &oldSaleTypeName, const TableModel &oldTable,
        const SaleModel &sale, const QString &saleTypeName, const TableModel &table) override;
    void saleProductPrintQueue(const QString &oldSaleTypeName, const QString &oldTableName, const ProductModel &product,
        SaleProductModel &line, const QString &saleTypeName, const QString &tableName,
        std::optional<QString> sessionId = std::nullopt) override;
    QString getSaleProductModifierItems(const std::optional<std::vector<SaleProductModifierModel>> &modifiers) override;

    double getPriceProduct(const std::optional<QString> &prices, int priceRuleId) override;
    QString getProductPrice(const std::optional<QString> &prices, int priceRuleId) override;
    std::vector<SaleMenuProductButton> getMenuProductList(std::function<bool()> isPrinted, bool isSearch,
        std::function<void(const ProductModel &, std::optional<int>)> onPressed, int priceRuleId,
        const std::vector<ProductMenuModel> &placements,
        const std::optional<std::vector<SaleProductModel>> &saleProductList, double buttonSize) override;
    SaleOrderModel getSaleOrder(const std::vector<SaleProductModel> &lines) override;
    std::vector<SaleProductModifierModel> getSaleProductModifiers(
        const std::vector<ProductModifierModel> &modifierGroups) override;

    QCoro::Task<PrintOutcome> onOpenCashDrawer() override;
    QCoro::Task<PrintOutcome> onPrintToKitchen(QString saleId) override;
    QCoro::Task<PrintOutcome> onPaymentPrint(SaleModel sale) override;
    QCoro::Task<PrintOutcome> onParkSlipPrint(
        QString note, SaleModel sale, bool isRePrint = false, std::optional<QString> by = std::nullopt) override;
    QCoro::Task<PrintOutcome> onRequestPrintBill(
        ReceiptModel receipt, SaleModel sale, std::optional<QString> by = std::nullopt) override;
    QCoro::Task<PrintOutcome> onRePrintReceipt(QString note, QString receiptName, SaleModel sale) override;
    QCoro::Task<PrintOutcome> onPrintDeletedBill(QString note, SaleModel sale) override;
    QCoro::Task<PrintOutcome> onPrintWaitingOrder(QString saleId) override;
    QCoro::Task<PrintOutcome> onPrintCouponVoucherReceipt(CouponVoucherTransactionModel transaction) override;
    SalePaymentModel onAddSalePaymentQuickPay(const SaleModel &sale) override;
    void onConfirmCloseWorkingDay(UiCallback onContinue) override;
    QCoro::Task<std::vector<NoteModel>> onGetNote(int categoryNoteId, int productId = 0) override;
    std::vector<SaleMoreOptionModel> onGetSaleMoreOption() override;

    // The query text of the open-bill list; empty when the outlet id cannot go into a filter.
    static QString saleListQuery(const OutletModel &outlet, bool isIncludeInvoicePrinted,
        const std::optional<SaleTypeModel> &saleType, const std::optional<TableModel> &table);
    // The open-bill list of a reply read undecoded: a failed read gives its message, an unreadable reply
    // that of a failed read, bills of the wrong shape "error".
    static SaleListResult saleListFromReply(const ODATAGETResponse &reply);
};
