// The report detail's sale-product summaries and the shifts of its working day.

#include "core/app/app.h"
#include "core/controllers/report_controllers/report_detail_controller.h"
#include "core/controllers/report_controllers/report_period.h"
#include "core/extensions/sql_literal.h"
#include "core/services/api_service/api.h"

#include <QPointer>

namespace {

// An absent reply becomes "[]" and an unreadable one is caught, so the caller gets a list in both
// cases and needs no error path.
std::vector<SaleProductReportModel> saleProductRows(const std::optional<QString> &reply)
{
    try {
        return json::listFromText<SaleProductReportModel>(reply.value_or(QStringLiteral("[]")));
    } catch (const JsonError &) {
        return {}; // a body that is not a list of rows counts as none
    }
}


// The strings and the pointer are taken by value because the two callers are plain functions that
// return the task while it may still be waiting. self is used untested up to the first wait, so
// callers have to pass a live controller.
QCoro::Task<void> loadSaleProductPair(
    QPointer<ReportDetailController> self, QString id, QString summaryProcedure, QString focProcedure)
{
    self->isLoading = true;
    // Set before the reads and not taken back, so an absent or unreadable reply also leaves the
    // tab marked as loaded.
    self->isSaleProductLoaded = true;
    // Both lists are emptied first, so rows of the report shown before do not stay up during the
    // wait.
    self->saleProductSummaryList = std::vector<SaleProductReportModel>();
    self->saleProductFOCList = std::vector<SaleProductReportModel>();
    const QString parameter = sql_literal::quoted(id);
    auto first = API::STORE_PROCEDURE(summaryProcedure, parameter);
    const std::optional<QString> summary = co_await first;
    if (!self)
        co_return;
    // The summary rows are published before the FOC procedure is called; isLoading stays on until
    // both are in.
    self->saleProductSummaryList = saleProductRows(summary);
    auto second = API::STORE_PROCEDURE(focProcedure, parameter);
    const std::optional<QString> foc = co_await second;
    if (!self)
        co_return;
    self->saleProductFOCList = saleProductRows(foc);
    self->isLoading = false;
}

} // namespace

QCoro::Task<void> ReportDetailController::loadSaleProduct()
{
    return loadSaleProductPair(this, workingDayId().value_or(QString()),
        QStringLiteral("sp_get_working_day_sale_product_summary"),
        QStringLiteral("sp_get_working_day_foc_sale_product_summary"));
}

QCoro::Task<void> ReportDetailController::loadCashierShiftSaleProduct()
{
    return loadSaleProductPair(this, cashierShiftId().value_or(QString()),
        QStringLiteral("sp_get_cashier_shift_sale_product_summary"),
        QStringLiteral("sp_get_cashier_shift_foc_sale_product_summary"));
}

QCoro::Task<void> ReportDetailController::loadCashierShift()
{
    QPointer<ReportDetailController> self(this);
    isLoading = true;
    const QString dayId = workingDayId().value_or(QString());
    const QString drawerId = App::currentStation.cash_drawer_id.value_or(QString());
    bool read = false;
    // Both ids go into the filter unquoted: anything but a UUID or a number is not read.
    if (API::isSafeId(dayId) && API::isSafeId(drawerId)) {
        auto get = API::ODATA_GET(App::localApi,
            QStringLiteral("CashierShift?$filter=working_day_id eq ") + dayId
                + QStringLiteral(" and cash_drawer_id eq ") + drawerId + report_period::filterAndOrder());
        const ODATAGETResponse r = co_await get;
        if (!self)
            co_return;
        if (r.isSuccess && r.value) {
            try {
                // If the conversion throws, none of these three assignments happens, so the list
                // and the day it is recorded for stay in step.
                cashierShiftList = json::toList<CashierShiftModel>(*r.value, "value");
                m_cashierShiftListDayId = dayId;
                read = true;
            } catch (const JsonError &) {
                // An unreadable list counts as a failed read.
            }
        }
    }
    // A failed read keeps the shifts only when they are this day's.
    if (!read && m_cashierShiftListDayId != dayId) {
        // With the shifts of day 7 held, a failed read for day 7 keeps them; a failed read for day
        // 8 empties the list and forgets the day.
        cashierShiftList = std::vector<CashierShiftModel>();
        m_cashierShiftListDayId.reset();
    }
    // Also set after a failed read.
    isCashierShiftLoaded = true;
    isLoading = false;
}
