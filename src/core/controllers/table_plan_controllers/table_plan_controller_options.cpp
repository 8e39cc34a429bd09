// The end drawer of the plan: choosing a dining option, the pending-order view and its grid switch.

#include "core/controllers/table_plan_controllers/table_plan_controller.h"

#include "core/app/app.h"
#include "core/models/clock.h"

#include <QPointer>
#include <chrono>

// Clears the bills and leaves the pending view first, so that nothing of the former option is
// shown under the new one. An id that is not in the list clears the selection flags but keeps
// currentSaleType and the layout switch.
QCoro::Task<void> TablePlanController::onOptionSelectChanged(SaleTypeModel saleType)
{
    QPointer<TablePlanController> self(this);
    saleList = std::vector<SaleModel> {};
    Q_EMIT endDrawerRequested(false);
    isPendingOrderView = false;

    bool usesTables = false;
    bool chosen = false;
    for (SaleTypeModel &t : App::saleTypeList) {
        t.is_selected = false;
        if (t.id == saleType.id) {
            t.is_selected = true;
            currentSaleType = t;
            usesTables = t.is_order_use_table == true;
            chosen = true;
        }
    }
    if (chosen) {
        isTableLayout = usesTables;
        if (usesTables) {
            _onRanderTableLayoutPlan();
            // The backgrounds are built from the published table groups, so the groups have to be
            // published before this call.
            auto backgrounds = _onRanderTablePlanBackground(0);
            co_await backgrounds;
            if (!self)
                co_return;
        }
    }
    // diningOptions is a copy of the list, so the new flags show only after this assignment.
    diningOptions = App::saleTypeList;
    _onRanderTableLayoutPlan();
}

QCoro::Task<void> TablePlanController::onViewPendingInvoicePressed()
{
    QPointer<TablePlanController> self(this);
    Q_EMIT endDrawerRequested(false);
    // The view switches 150 ms after the drawer was asked to close. The plan may be closed within
    // that time, hence the check that follows.
    auto pause = clock_source::current().sleep(std::chrono::milliseconds(150));
    co_await pause;
    if (!self)
        co_return;
    // No dining option is marked while pending orders are shown. currentSaleType keeps its value
    // and still goes into the sale-screen arguments.
    for (SaleTypeModel &t : App::saleTypeList)
        t.is_selected = false;
    diningOptions = App::saleTypeList;
    isPendingOrderView = true;
    isTableLayout = false;
}

void TablePlanController::onDiningOptionDrawerPressed()
{
    Q_EMIT endDrawerRequested(true);
}

void TablePlanController::onPendingOrderGridPressed()
{
    isPendingOrderGrid = !isPendingOrderGrid();
}
