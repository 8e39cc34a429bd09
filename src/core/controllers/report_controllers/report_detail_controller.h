#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/models/sale_models/sale_model.h"
#include "core/models/sale_models/sale_product_report_model.h"
#include "core/models/sale_models/sale_status_model.h"
#include "core/models/sale_models/sale_type_model.h"
#include "core/models/setting_models/popup_menu_item_model.h"
#include "core/models/working_period_models/cashier_shift_model.h"
#include "core/models/working_period_models/transaction_model.h"
#include "core/models/working_period_models/working_day_model.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class IReportPrintService;

// The report detail of one working day or one cashier shift: its summary, sale receipts, sales by
// product and (for a day) its cashier shifts, one tab each. One live instance serves every report
// opened while it lives; an opener points it at a day or shift (report_detail::open) and the summary
// loads at once. The other tabs load when they are chosen.
class ReportDetailController : public Controller
{
    Q_OBJECT
public:
    ReportDetailController();

    IReportPrintService &reportPrintService;
    // The ids and number as the opener passed them.
    Observable<std::optional<QString>> reportWorkingDayId;
    Observable<std::optional<QString>> reportCashierShiftId; // set: a cashier-shift report
    Observable<std::optional<QString>> reportNumber;
    Observable<bool> isLoading { true };
    // The ids every loader queries; read again after each wait.
    Observable<std::optional<QString>> workingDayId;
    Observable<std::optional<QString>> cashierShiftId;
    Observable<int> tabIndex { 0 };
    Observable<bool> isSummaryLoaded { false };
    Observable<bool> isSaleReceiptLoaded { false };
    Observable<bool> isSaleProductLoaded { false };
    Observable<bool> isCashierShiftLoaded { false };
    Observable<std::optional<WorkingDayModel>> workingDay;
    Observable<std::optional<CashierShiftModel>> cashierShift;
    Observable<bool> canViewSaleReceipt { false };
    Observable<std::vector<PopupMenuItemModel>> popupMenuItems;
    Observable<std::vector<TransactionModel>> summaryList;
    Observable<std::vector<CashierShiftModel>> cashierShiftList;
    Observable<std::vector<SaleProductReportModel>> saleProductSummaryList;
    Observable<std::vector<SaleProductReportModel>> saleProductFOCList;
    Observable<std::vector<SaleModel>> saleList;
    Observable<double> totalAmount { 0.0 };
    Observable<double> totalOrder { 0.0 };
    Observable<double> totalFOC { 0.0 };
    Observable<double> totalVoid { 0.0 };
    Observable<std::optional<SaleStatusModel>> selectedSaleStatus;
    Observable<std::vector<SaleStatusModel>> saleStatusFilterList;
    Observable<std::optional<SaleTypeModel>> selectedSaleType;
    Observable<std::vector<SaleTypeModel>> saleTypeFilterList;
    const QStringList tabKeys { QStringLiteral("summary_information"), QStringLiteral("sale_receipt"),
        QStringLiteral("sale_product"), QStringLiteral("cashier_shift") };

    void onInit() override;

    // Points the report at a working day, and at one of its shifts when a shift id is given, then
    // loads the summary. Openers start it without waiting.
    QCoro::Task<void> onLoadInitState(
        std::optional<QString> workingDayId, std::optional<QString> tempCashierShiftId = std::nullopt);
    // Points the report again, at once, with the number the title shows.
    void onOverrideValue(const std::optional<QString> &number, const std::optional<QString> &workingDayId,
        const std::optional<QString> &cId = std::nullopt);
    // Empties the five id and number holders.
    void emptyData();
    // Back to the summary tab with nothing loaded, then the summary of the day or of the shift.
    QCoro::Task<void> onInitState();
    QCoro::Task<void> loadSummaryReport();
    QCoro::Task<void> loadCashierShiftSummaryReport();

    // Tabs (report_detail_controller_tabs.cpp). The receipts tab asks for its permission on every
    // visit; the sale-product and shift tabs load on their first visit after a start of a report.
    QCoro::Task<void> onReportDetailChangedIndex(int index);
    // Reloads the tab on show, whatever its loaded flag.
    QCoro::Task<void> onRefresh();
    bool canReloadData() const;
    bool canPrint() const;
    void onPopupSelected(const PopupMenuItemModel &item);

    // Receipts (report_detail_controller_receipts.cpp): every sale of the day, or of the shift, with both
    // filters back to "all".
    QCoro::Task<void> loadSaleReceipt();
    void onSaleStatusFilter(const SaleStatusModel &status);
    void onSaleTypeFilter(const SaleTypeModel &saleType);
    void totalAmountUpdate();
    void totalOrderUpdate();
    void totalFOCUpdate();
    void totalVoidUpdate();
    // The receipts of the filters that are neither FOC nor deleted, highest sale number first; sales
    // without a number come last.
    std::vector<SaleModel> saleOrderList() const;

    // Sale products and shifts (report_detail_controller_loads.cpp).
    QCoro::Task<void> loadSaleProduct();
    QCoro::Task<void> loadCashierShiftSaleProduct();
    QCoro::Task<void> loadCashierShift();

    // The footers of the sale-product tab (report_detail_controller_sale_product.cpp): over the summary
    // rows whose "is_free" equals isFree, or over every FOC row.
    QString getSaleProductSummaryTotalQuantity(bool isFree = false) const;
    QString getSaleProductSummarySubTotal(bool isFree = false) const;
    double getSaleProductSummaryItemDiscount(bool isFree = false) const;
    double getSaleProductSummarySaleDiscount(bool isFree = false) const;
    double getSaleProductSummaryTax1Amount(bool isFree = false) const;
    double getSaleProductSummaryTax2Amount(bool isFree = false) const;
    double getSaleProductSummaryTax3Amount(bool isFree = false) const;
    QString getSaleProductSummaryTotalAmount(bool isFree = false) const;
    bool isSaleProductSummaryShowSubTotal(bool isFree = false) const;
    QString getSaleProductFOCTotalQuantity() const;
    QString getSaleProductFOCSubTotal() const;
    double getSaleProductFOCItemDiscount() const;
    double getSaleProductFOCSaleDiscount() const;
    double getSaleProductFOCTax1Amount() const;
    double getSaleProductFOCTax2Amount() const;
    double getSaleProductFOCTax3Amount() const;
    QString getSaleProductFOCTotalAmount() const;
    bool isSaleProductFOCShowSubTotal() const;

    // Printing (report_detail_controller_print.cpp): the report of the tab on show, in the language
    // picked in a dialog, once the day's or shift's record has loaded.
    QCoro::Task<void> onPrintPressed();
    // The report user acts for the print (the signed-in user when there is none).
    void _onGetAuthUserReport();
    enum class PrintReport { Summary, SaleTransaction, SaleProduct };
    void _onPrintChooseLanguage(PrintReport report);

private:
    // A record is kept only for the id the report points at now, so nothing shows or prints another
    // day's or shift's record.
    void dropRecordsOfOtherIds();
    // Runs the print of a report in a language with the record loaded for this report.
    void printReport(PrintReport report, const QString &language);
    // The ids the receipts and the shifts were last loaded for: a failed read for other ids must not
    // leave another report's rows.
    std::optional<std::pair<QString, QString>> m_saleListIds;
    std::optional<QString> m_cashierShiftListDayId;
    // The summary rows of a procedure reply; an absent or unreadable reply gives none.
    static std::vector<TransactionModel> summaryRows(const std::optional<QString> &reply);
};
