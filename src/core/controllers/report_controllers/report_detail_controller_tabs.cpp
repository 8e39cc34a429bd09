// The report detail's tabs: what each one loads when it is chosen, the receipts' permission step, the
// reload of the tab on show and the conditions of the title-bar buttons.

#include "core/app/app.h"
#include "core/controllers/report_controllers/report_detail_controller.h"
#include "core/controllers/widget_controllers/window_menu.h"

#include <QPointer>

namespace {

// Controls what happens when a tab is chosen, refreshed or asked about its buttons. Choosing tab 2
// or 3 loads data only if it is not loaded yet, while onRefresh reads again each time. Tab 1 goes
// through a permission step whose result, canViewSaleReceipt, also decides whether reload and
// print are offered there. The step shares the acting, ordering and report users with the rest of
// the program through App.
const QString kViewClosedReceipt = QStringLiteral("view_closed_reciept");

QString reportUserNameOrSignedIn()
{
    return App::orSignedIn(App::reportUserName);
}

} // namespace

// tabIndex changes after an awaited load, so the former tab stays current until the data is in.
QCoro::Task<void> ReportDetailController::onReportDetailChangedIndex(int index)
{
    QPointer<ReportDetailController> self(this);
    switch (index) {
    case 0:
        tabIndex = 0;
        break;
    case 1: {
        // Cleared on each choice of this tab, so an earlier permission does not carry over.
        canViewSaleReceipt = false;
        // The report user acts, and orders, for the receipts.
        App::makeOrderUser = App::reportUser;
        App::makeOrderUserName = App::reportUserName;
        App::authUser = App::reportUser;
        App::authUserName = reportUserNameOrSignedIn();
        if (App::settingValue(16) == QStringLiteral("1")) {
            App::authorized(
                [self] {
                    // These users belong to App and are updated even when the controller is gone;
                    // only the steps after the check need it.
                    App::makeOrderUser = App::authUser;
                    App::reportUser = App::authUser;
                    App::makeOrderUserName = App::authUserName;
                    App::reportUserName = App::authUserName;
                    if (!self)
                        return;
                    self->canViewSaleReceipt = true;
                    self->loadSaleReceipt(); // not awaited: the dialog closes first
                },
                kViewClosedReceipt);
        } else if (App::checkUserPermission(kViewClosedReceipt, App::reportUser)) {
            // Without this permission the tab still opens, but no receipts are loaded and the flag
            // stays false.
            canViewSaleReceipt = true;
            auto load = loadSaleReceipt();
            co_await load;
            if (!self)
                co_return;
        }
        tabIndex = 1;
        break;
    }
    case 2:
        // The shift id picks the loader, so a shift report never loads the whole day's products
        // here.
        if (!isSaleProductLoaded()) {
            auto load = cashierShiftId() ? loadCashierShiftSaleProduct() : loadSaleProduct();
            co_await load;
            if (!self)
                co_return;
        }
        tabIndex = 2;
        break;
    case 3:
        if (!isCashierShiftLoaded()) {
            auto load = loadCashierShift();
            co_await load;
            if (!self)
                co_return;
        }
        tabIndex = 3;
        break;
    default:
        break;
    }
}

QCoro::Task<void> ReportDetailController::onRefresh()
{
    QPointer<ReportDetailController> self(this);
    isLoading = true;
    switch (tabIndex()) {
    case 0: {
        auto load = cashierShiftId() ? loadCashierShiftSummaryReport() : loadSummaryReport();
        co_await load;
        break;
    }
    case 1: {
        auto load = loadSaleReceipt();
        co_await load;
        break;
    }
    case 2: {
        auto load = cashierShiftId() ? loadCashierShiftSaleProduct() : loadSaleProduct();
        co_await load;
        break;
    }
    case 3: {
        auto load = loadCashierShift();
        co_await load;
        break;
    }
    default:
        break;
    }
    // The controller may have gone during any of the loads above.
    if (self)
        isLoading = false;
}

bool ReportDetailController::canReloadData() const
{
    return !(tabIndex() == 1 && !canViewSaleReceipt());
}

bool ReportDetailController::canPrint() const
{
    // Tab 3 has no report in onPrintPressed.
    if (tabIndex() == 3)
        return false;
    if (tabIndex() == 1)
        return canViewSaleReceipt();
    return true;
}

void ReportDetailController::onPopupSelected(const PopupMenuItemModel &item)
{
    window_menu::onPopupSelected(item);
}
