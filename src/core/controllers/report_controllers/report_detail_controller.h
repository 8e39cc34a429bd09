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

private:
    // A record is kept only for the id the report points at now, so nothing shows or prints another
    // day's or shift's record.
    void dropRecordsOfOtherIds();
    // The summary rows of a procedure reply; an absent or unreadable reply gives none.
    static std::vector<TransactionModel> summaryRows(const std::optional<QString> &reply);
};
