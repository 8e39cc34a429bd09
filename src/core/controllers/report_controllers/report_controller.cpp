/*
 * Keeps two report lists, working days and cashier shifts, and reads both through one template
 * coroutine that differs only in query, target list and loaded flag. tabIndex decides which list a
 * start, a reload or a pull-down reads, and the loaded flags stop a tab from reading again merely
 * because it is chosen. isLoading is shared by both lists and is switched on and off around each
 * read. Because the controller can be destroyed during a wait, the coroutines hold a QPointer and
 * test it before they touch members again. Row taps and the grouping of shifts are static and use
 * only their arguments.
 */
#include "core/controllers/report_controllers/report_controller.h"

#include "core/app/app.h"
#include "core/controllers/report_controllers/report_detail_opening.h"
#include "core/controllers/report_controllers/report_period.h"
#include "core/controllers/widget_controllers/window_menu.h"
#include "core/services/api_service/api.h"

#include <QPointer>
#include <algorithm>

void ReportController::onInit()
{
    Controller::onInit();
    popupMenuItems = App::windowTaskBar();
    // The pointer is passed as a parameter, not captured: parameters are copied into the
    // coroutine's frame, while captures would die with the temporary lambda at the end of this
    // statement. isLoading is cleared here too, since it starts as true and onInitState() may find
    // nothing to read.
    [](QPointer<ReportController> self) -> QCoro::Task<void> {
        auto start = self->onInitState();
        co_await start;
        if (self)
            self->isLoading = false;
    }(this);
}

QCoro::Task<void> ReportController::onInitState()
{
    if (tabIndex() == 0 && !isWorkingDayLoaded()) {
        auto load = loadWorkingDayReport();
        co_await load;
    }
}

// The query is taken by value because the callers are plain functions whose temporary string is
// gone once they return the task. The list and loaded references point to members of this
// controller, so they may be used after the wait only once self has been tested.
template <class T>
QCoro::Task<void> ReportController::loadList(QString query, Observable<std::vector<T>> &list, Observable<bool> &loaded)
{
    QPointer<ReportController> self(this);
    isLoading = true;
    // The drawer's id goes into the filter unquoted: anything but a UUID or a number is not read.
    const QString drawerId = App::currentStation.cash_drawer_id.value_or(QString());
    if (API::isSafeId(drawerId)) {
        auto read = API::ODATA_GET(App::localApi, query + drawerId + report_period::filterAndOrder());
        const ODATAGETResponse r = co_await read;
        if (!self)
            co_return;
        if (r.isSuccess && r.value) {
            try {
                list = json::toList<T>(*r.value, "value");
            } catch (const JsonError &) {
                // An unreadable list counts as a failed read: the rows shown stay.
            }
        }
    }
    // Set on every path that reaches here, also for a refused id or a failed read, so choosing the
    // tab again does not repeat the read; a reload does.
    loaded = true;
    isLoading = false;
}

QCoro::Task<void> ReportController::loadWorkingDayReport()
{
    return loadList(QStringLiteral("Workingday?$expand=cashier_shifts&$filter=cash_drawer_id eq "), workingDayList,
        isWorkingDayLoaded);
}

QCoro::Task<void> ReportController::loadCashierShiftReport()
{
    return loadList(QStringLiteral("CashierShift?$filter=cash_drawer_id eq "), cashierShiftList, isCashierShiftLoaded);
}

QCoro::Task<void> ReportController::onRefresh()
{
    QPointer<ReportController> self(this);
    isLoading = true;
    auto load = tabIndex() != 0 ? loadCashierShiftReport() : loadWorkingDayReport();
    co_await load;
    if (self)
        isLoading = false;
}

QCoro::Task<void> ReportController::onSmartRefresher()
{
    auto refresh = tabIndex() != 0 ? cashierShiftOnRefresh() : workingDayOnRefresh();
    co_await refresh;
}

// The pull-down is ended after failed reads as well, because loadList() returns normally for them.
QCoro::Task<void> ReportController::workingDayOnRefresh()
{
    QPointer<ReportController> self(this);
    isLoading = true;
    auto load = loadWorkingDayReport();
    co_await load;
    if (!self)
        co_return;
    refreshController.loadComplete();
    refreshController.refreshCompleted();
    isLoading = false;
}

QCoro::Task<void> ReportController::cashierShiftOnRefresh()
{
    QPointer<ReportController> self(this);
    isLoading = true;
    auto load = loadCashierShiftReport();
    co_await load;
    if (!self)
        co_return;
    refreshController.loadComplete();
    refreshController.refreshCompleted();
    isLoading = false;
}

// On the first visit of the shifts, the title and tabIndex change only after the read has ended,
// so the previous tab stays on show meanwhile.
QCoro::Task<void> ReportController::onCurrentIndexSelected(int index)
{
    QPointer<ReportController> self(this);
    if (index == 1 && !isCashierShiftLoaded()) {
        auto load = loadCashierShiftReport();
        co_await load;
        if (!self)
            co_return;
    }
    reportTitle = index != 0 ? QStringLiteral("cashier_shift_report") : QStringLiteral("working_day_report");
    tabIndex = index;
}

void ReportController::onPopupSelected(const PopupMenuItemModel &item)
{
    window_menu::onPopupSelected(item);
}

void ReportController::onWorkingDayPressed(const WorkingDayModel &day)
{
    report_detail::open(day.id, day.working_day_number);
}

void ReportController::onCashierShiftPressed(const CashierShiftModel &shift)
{
    report_detail::open(shift.working_day_id, shift.cashier_shift_number, shift.id);
}

// dayIds and groups grow together, so a position in one is the same group in the other. Shifts of
// days A, B, A give dayIds {A, B}, with the first and third shift in group 0 and the second in
// group 1. Shifts without a day id share one group under the empty id.
std::vector<ReportController::CashierShiftGroupData> ReportController::groupCashierShifts(
    const std::vector<CashierShiftModel> &shifts, const std::vector<WorkingDayModel> &workingDays)
{
    std::vector<CashierShiftGroupData> groups;
    std::vector<QString> dayIds;
    for (const CashierShiftModel &shift : shifts) {
        const QString dayId = shift.working_day_id.value_or(QString());
        auto it = std::find(dayIds.begin(), dayIds.end(), dayId);
        if (it != dayIds.end()) {
            groups[std::size_t(it - dayIds.begin())].shifts.push_back(shift);
            continue;
        }
        dayIds.push_back(dayId);
        // A day outside the loaded list (opened since, or its load failed) keeps the bare heading.
        QString title = QStringLiteral("Working Day #");
        for (const WorkingDayModel &day : workingDays) {
            if (day.id.value_or(QString()) == dayId) {
                title += day.working_day_number.value_or(QString());
                break;
            }
        }
        groups.push_back({ title, { shift } });
    }
    return groups;
}
