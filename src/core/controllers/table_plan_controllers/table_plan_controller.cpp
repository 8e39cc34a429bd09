#include "core/controllers/table_plan_controllers/table_plan_controller.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/app/registry.h"
#include "core/controllers/app_controller/app_controller.h"
#include "core/controllers/home_controllers/home_controller.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/services/sale_service/i_sale_service.h"
#include "core/writes/kept_bill_posts.h"

#include <QPointer>
#include <algorithm>
#include <chrono>

namespace {

bool bySortOrder(const SaleTypeModel &a, const SaleTypeModel &b)
{
    return a.sort_order < b.sort_order;
}

} // namespace

TablePlanController::TablePlanController() : homeController(Registry::instance().put<HomeController>())
{
}

TablePlanController::~TablePlanController() = default;

void TablePlanController::onInit()
{
    Controller::onInit();
    [](QPointer<TablePlanController> self) -> QCoro::Task<void> {
        auto start = self->onInitState();
        co_await start;
        if (!self)
            co_return;
        self->popupMenuItems = App::windowTaskBar();
        self->isLoading = false;
    }(this);
}

void TablePlanController::onClose()
{
    m_closed = true;
    m_streamListeners = 0;
    // The home screen reads its working day and cashier shift again once the plan is gone.
    if (homeController)
        homeController->onInitState();
    Controller::onClose();
}

OutletModel TablePlanController::currentOutlet() const
{
    if (homeController && homeController->appController)
        return homeController->appController->outlet();
    return App::currentOutlet;
}

// --- start

QCoro::Task<void> TablePlanController::onInitState()
{
    QPointer<TablePlanController> self(this);
    isLoading = true;
    isTableLayout = true;

    // The selection lives on the reference list, so that it survives closing and reopening the plan.
    std::vector<SaleTypeModel> &types = App::saleTypeList;
    std::vector<SaleTypeModel *> selected;
    for (SaleTypeModel &t : types) {
        if (t.is_selected)
            selected.push_back(&t);
    }
    if (selected.empty() && !types.empty()) {
        auto first = std::min_element(types.begin(), types.end(), bySortOrder);
        first->is_selected = true;
        currentSaleType = *first;
    } else if (!selected.empty()) {
        std::stable_sort(selected.begin(), selected.end(),
            [](const SaleTypeModel *a, const SaleTypeModel *b) { return bySortOrder(*a, *b); });
        currentSaleType = *selected.front();
    }
    if (currentSaleType.is_order_use_table == false)
        isTableLayout = false;

    std::vector<SaleTypeModel> options = types;
    std::stable_sort(options.begin(), options.end(), bySortOrder);
    diningOptions = options;

    _onRanderTableLayoutPlan();
    auto backgrounds = onRebuildTableLayoutBackgrounds();
    co_await backgrounds;
    if (!self)
        co_return;

    if (!App::systemHasFeature(QStringLiteral("SHIFT_MGR"))) {
        bool sameDay = false;
        if (homeController && homeController->isWorkingDayOpened()) {
            const DateTime today = App::getDate(clock_source::now());
            const DateTime working = App::getDate(App::currentWorkingDay.working_date.value_or(DateTime()));
            sameDay = App::currentWorkingDay.working_date.has_value() && working.date() == today.date();
        }
        if (!sameDay) {
            auto check = _onCheckWorkingDay();
            co_await check;
            if (!self)
                co_return;
        }
    }
    // What became of the bill posts this station kept unsettled is told before a table is pressed.
    auto kept = kept_bill_posts::settleAll();
    co_await kept;
    if (!self)
        co_return;
    isLoading = false;
}

QCoro::Task<void> TablePlanController::_onCheckWorkingDay()
{
    QPointer<TablePlanController> self(this);
    auto check = App::onCheckWorkingDay();
    const std::optional<CheckWorkingDayModel> answer = co_await check;
    // A check that failed tells nothing of the period: the home screen keeps the one it holds.
    if (!self || !homeController || !answer)
        co_return;
    homeController->cashierShift = answer->cashier_shift.value_or(CashierShiftModel {});
    homeController->workingDay = answer->working_day.value_or(WorkingDayModel {});
}

void TablePlanController::_onRanderTableLayoutPlan()
{
    if (isTableLayout())
        publishOutletTableGroups();
}

void TablePlanController::publishOutletTableGroups()
{
    const std::optional<QString> outletId = currentOutlet().id;
    outletTableGroups.clear();
    for (const TableGroupModel &g : App::tableGroupList) {
        if (g.outlet_id == outletId)
            outletTableGroups.push_back(g);
    }
    const bool anySelected = std::any_of(
        outletTableGroups.begin(), outletTableGroups.end(), [](const TableGroupModel &g) { return g.is_selected; });
    if (!anySelected && !outletTableGroups.empty()) {
        outletTableGroups.front().is_selected = true;
        for (TableGroupModel &g : App::tableGroupList) {
            if (g.id == outletTableGroups.front().id && g.outlet_id == outletId) {
                g.is_selected = true;
                break;
            }
        }
    }
    tableGroups = outletTableGroups;
}

QCoro::Task<void> TablePlanController::onRebuildTableLayoutBackgrounds()
{
    auto build = _onRanderTablePlanBackground(0);
    co_await build;
}

// --- group selection

QCoro::Task<void> TablePlanController::onTableGroupPressed(TableGroupModel group)
{
    const bool alreadySelected = std::any_of(outletTableGroups.begin(), outletTableGroups.end(),
        [&](const TableGroupModel &g) { return g.is_selected && g.id == group.id; });
    if (alreadySelected)
        co_return;
    isLoading = true;
    for (TableGroupModel &g : outletTableGroups)
        g.is_selected = g.id == group.id;
    const std::optional<QString> outletId = currentOutlet().id;
    for (TableGroupModel &g : App::tableGroupList) {
        if (g.outlet_id == outletId)
            g.is_selected = g.id == group.id;
    }
    tableGroups = outletTableGroups;
    isLoading = false;
}

// --- lookups

QCoro::Task<bool> TablePlanController::loadSaleList(SaleTypeModel saleType)
{
    QPointer<TablePlanController> self(this);
    // The table picker may sit over a plan last shown on a dining option without tables, whose rooms were
    // never published; a sale type with tables needs them.
    if (saleType.is_order_use_table == true && tableGroups().empty())
        publishOutletTableGroups();
    const int readNo = ++m_saleListRead;
    auto read = locator().get<ISaleService>().onGetSaleListResult(currentOutlet(), true, saleType);
    SaleListResult result = co_await read;
    if (!self || readNo != m_saleListRead)
        co_return false;
    tempSaleList = std::move(result.sales);
    co_return result.isSuccess;
}

std::vector<SaleModel> TablePlanController::getSaleList(std::optional<int> tableId, bool isTemp) const
{
    const std::vector<SaleModel> &from = isTemp ? tempSaleList() : saleList();
    std::vector<SaleModel> out;
    for (const SaleModel &s : from) {
        if (s.table_id == tableId)
            out.push_back(s);
    }
    return out;
}

TableModel TablePlanController::getTable(std::optional<int> tableId) const
{
    for (const TableGroupModel &g : tableGroups()) {
        for (const TableModel &t : g.tables) {
            if (t.id == tableId)
                return t;
        }
    }
    return TableModel {};
}

std::vector<TableModel> TablePlanController::getTableList() const
{
    const std::optional<TableGroupModel> group = getTableGroupSelected();
    return group ? group->tables : std::vector<TableModel> {};
}

std::optional<TableGroupModel> TablePlanController::getTableGroupSelected() const
{
    for (const TableGroupModel &g : tableGroups()) {
        if (g.is_selected)
            return g;
    }
    return std::nullopt;
}

QString TablePlanController::getCurrentDiningOption() const
{
    for (const SaleTypeModel &t : diningOptions()) {
        if (t.is_selected && t.sale_type_name)
            return *t.sale_type_name;
        if (t.is_selected)
            break;
    }
    return translate(QStringLiteral("dine_in"));
}

// --- live loop

void TablePlanController::streamSaleList()
{
    if (m_closed)
        return;
    ++m_streamListeners;
    if (!m_streamRunning)
        runStreamSaleList();
}

void TablePlanController::cancelStreamSaleList()
{
    if (m_streamListeners > 0)
        --m_streamListeners;
}

QCoro::Task<void> TablePlanController::runStreamSaleList()
{
    QPointer<TablePlanController> self(this);
    m_streamRunning = true;
    for (;;) {
        if (!isAllowDragTable()) {
            auto pass = readSaleList();
            co_await pass;
            if (!self)
                co_return;
        }
        Q_EMIT streamSaleListEvent(allSaleList());
        if (!self)
            co_return;
        if (m_streamListeners == 0) {
            m_streamRunning = false;
            co_return;
        }
        auto wait = clock_source::current().sleep(std::chrono::seconds(1));
        co_await wait;
        if (!self)
            co_return;
        if (m_streamListeners == 0) {
            m_streamRunning = false;
            co_return;
        }
    }
}

QCoro::Task<void> TablePlanController::readSaleList()
{
    QPointer<TablePlanController> self(this);
    auto read = locator().get<ISaleService>().onGetSaleList(currentOutlet());
    std::vector<SaleModel> sales = co_await read;
    if (!self)
        co_return;
    allSaleList = sales;
    if (currentSaleType.is_order_use_table == true) {
        saleList = std::move(sales);
    } else {
        std::vector<SaleModel> shown;
        for (SaleModel &s : sales) {
            if (s.sale_type == currentSaleType.sale_type_name)
                shown.push_back(std::move(s));
        }
        saleList = std::move(shown);
    }
    // Only a read that found the shift closed sends the plan away: a home screen gone (signed out) or not read yet
    // tells nothing of the shift.
    if (homeController && homeController->isCashierShiftFoundClosed()) {
        auto leave = leaveClosedShift();
        co_await leave;
    }
}

QCoro::Task<void> TablePlanController::leaveClosedShift()
{
    // The home screen clears its period only when a read found it closed, never for a read that failed. The plan
    // goes with its pages (this controller with it), so what the cashier is told is decided first.
    const QString told = homeController && !homeController->isWorkingDayOpened()
        ? QStringLiteral("working_day_closed_pages_left")
        : QStringLiteral("cashier_shift_closed_pages_left");
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (!ui_port::isInstalled())
        co_return;
    IUi &ui = ui_port::get();
    bool left = false;
    // The dialogs and sheets open over the plan and its pages first; one that opens while the pages close (what a
    // road of several posts cut by the closed shift became) is for the screen the station goes to.
    while (Registry::instance().isRegistered<TablePlanController>() && (ui.isDialogOpen() || ui.isBottomSheetOpen())) {
        if (ui.isDialogOpen())
            ui.closeDialog();
        else
            ui.closeBottomSheet();
        left = true;
        auto pause = clock_source::current().sleep(std::chrono::milliseconds(50));
        co_await pause;
    }
    while (Registry::instance().isRegistered<TablePlanController>()) {
        // Nothing left above the home screen: the plan was not opened as a page.
        if (ui.currentRoute().isEmpty())
            break;
        ui.back();
        left = true;
        auto pause = clock_source::current().sleep(std::chrono::milliseconds(50));
        co_await pause;
    }
    if (left)
        App::notice(translate(QStringLiteral("pos")), translate(told));
}
