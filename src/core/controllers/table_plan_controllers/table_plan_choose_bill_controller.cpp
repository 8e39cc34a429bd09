// The bills of one table: the snapshot, what the views offer, a new bill, closing and the phone's
// choice of one bill.

#include "core/controllers/table_plan_controllers/table_plan_choose_bill_controller.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/app/payment_basis.h"
#include "core/app/registry.h"
#include "core/app/ui_port.h"
#include "core/controllers/table_plan_controllers/table_plan_controller.h"
#include "core/controllers/table_plan_controllers/table_plan_routes.h"
#include "core/models/json_codec.h"
#include "core/models/uuid.h"
#include "core/services/history_service/i_history_service.h"
#include "core/services/sale_service/i_sale_service.h"

#include <algorithm>

TablePlanChooseBillController::TablePlanChooseBillController()
    : saleService(locator().get<ISaleService>()), historyService(locator().get<IHistoryService>())
{
}

TablePlanChooseBillController::~TablePlanChooseBillController() = default;

// The plan controller must be held before onInitState, which copies its bill list. The task is not
// awaited: it starts at once and has no suspension point, so sales is filled when onInit returns.
void TablePlanChooseBillController::onInit()
{
    tablePlanController = Registry::instance().hold<TablePlanController>(this);
    auto start = onInitState();
    Q_UNUSED(start);
}

QCoro::Task<void> TablePlanChooseBillController::onInitState()
{
    isLoading = true;
    sales = tablePlanController ? tablePlanController->tableSaleList() : std::vector<SaleModel> {};
    isLoading = false;
    co_return;
}

TableModel TablePlanChooseBillController::table() const
{
    return tablePlanController ? tablePlanController->selectedTable() : TableModel {};
}

double TablePlanChooseBillController::getTotalAmount() const
{
    return payment_basis::shownTotal(sales());
}

// One matching bill is enough, so a table with one unprinted bill at status 1 and one printed bill
// offers both print and cancel print.
bool TablePlanChooseBillController::isShowPrintIcon() const
{
    const std::vector<SaleModel> &list = sales();
    return std::any_of(
        list.begin(), list.end(), [](const SaleModel &s) { return s.is_print_invoice == false && s.status_id == 1; });
}

bool TablePlanChooseBillController::isShowCancelPrintIcon() const
{
    const std::vector<SaleModel> &list = sales();
    return std::any_of(list.begin(), list.end(), [](const SaleModel &s) { return s.is_print_invoice == true; });
}

bool TablePlanChooseBillController::isCheckInTable() const
{
    return table().require_check_in == true && App::systemHasFeature(QStringLiteral("CHIO"));
}

bool TablePlanChooseBillController::canPayAll() const
{
    // Without a cash payment type of the main currency no quick payment can be built.
    if (!App::mainPaymentType())
        return false;
    if (isCheckInTable())
        return false;
    const std::vector<SaleModel> &list = sales();
    // Statuses 1 and 3 are the ones markPrinted sets for an unprinted and a printed bill; a single
    // such bill makes the action available.
    return std::any_of(
        list.begin(), list.end(), [](const SaleModel &s) { return s.status_id == 1 || s.status_id == 3; });
}

// This changes the user for the whole application, and nothing here puts the former one back.
void TablePlanChooseBillController::setOrderUserActing()
{
    App::authUser = App::makeOrderUser;
    App::authUserName = App::orSignedIn(App::makeOrderUserName);
}

// Only checks isProcessing and does not set it; that is left to the caller. The view can close
// during the await and take the controller along, hence the second check through self.
QCoro::Task<bool> TablePlanChooseBillController::beginAction()
{
    QPointer<TablePlanChooseBillController> self(this);
    if (isProcessing())
        co_return false;
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (!self)
        co_return false;
    setOrderUserActing();
    co_return true;
}

// An open dialog is closed first; the route is looked at only when there is none, so one call
// never closes both.
void TablePlanChooseBillController::closeTopView()
{
    if (!ui_port::isInstalled())
        return;
    IUi &ui = ui_port::get();
    if (ui.isDialogOpen())
        ui.closeDialog();
    else if (ui.currentRoute() == table_plan_routes::chooseBill)
        ui.back();
}

// Status and flag change together: printed gives 3 and true, not printed gives 1 and false. The
// lists are changed through raw(), so the caller has to refresh them for the views to follow.
void TablePlanChooseBillController::markPrinted(std::vector<SaleModel> &list, const QString &saleId, bool printed)
{
    for (SaleModel &s : list) {
        if (s.id == saleId) {
            s.status_id = printed ? 3 : 1;
            s.is_print_invoice = printed;
        }
    }
}

void TablePlanChooseBillController::markPrinted(const QString &saleId, bool printed)
{
    if (tablePlanController)
        markPrinted(tablePlanController->tableSaleList.raw(), saleId, printed);
    markPrinted(sales.raw(), saleId, printed);
}

QCoro::Task<void> TablePlanChooseBillController::onBack()
{
    auto closing = App::onCloseSnackBar();
    co_await closing;
    // closeTopView is static and no member is used after the await, so the controller may already
    // be gone here.
    closeTopView();
}

QCoro::Task<void> TablePlanChooseBillController::onNewBillPressed()
{
    // Plan and table are taken before onBack, because closing the view can destroy this
    // controller; after the await only these locals may be used.
    QPointer<TablePlanController> plan = tablePlanController;
    const TableModel pressed = table();
    auto back = onBack();
    co_await back;
    if (plan)
        plan->onTableCheckInPressed(pressed);
}

void TablePlanChooseBillController::onSmallScreenSalePressed(const SaleModel &sale, const TableModel &table)
{
    if (!ui_port::isInstalled())
        return;
    const SaleTypeModel saleType = App::getSaleType(sale.sale_type.value_or(QString()));
    // A bill without an id gets the empty id, which leads to the sale page below; a bill with a
    // real id opens its order page. The arguments are complete before back(), so sale and table
    // are not needed once this page has gone.
    const QString id = sale.id.value_or(uuid::kEmpty);
    QVariantMap args;
    args.insert(QStringLiteral("saleId"), id);
    args.insert(QStringLiteral("table"), json::dump(table.toJson()));
    args.insert(QStringLiteral("saleType"), json::dump(saleType.toJson()));
    args.insert(QStringLiteral("guestCover"), QString::number(sale.guest_cover.value_or(0)));
    IUi &ui = ui_port::get();
    // The bill's page takes the place of this one.
    if (ui.currentRoute() == table_plan_routes::chooseBill)
        ui.back();
    ui.navigate(uuid::isEmpty(id) ? table_plan_routes::sale : table_plan_routes::saleOrderItem, args);
}
