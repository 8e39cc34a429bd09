/*
 * Points the one registered report controller at a record and then shows its screen. Both openers
 * share the pointing step and differ in what follows: open returns the controller at once, while
 * openUntilLeft waits for the navigation to complete.
 */
#include "core/controllers/report_controllers/report_detail_opening.h"

#include "core/app/registry.h"
#include "core/app/ui_port.h"
#include "core/controllers/report_controllers/report_detail_controller.h"

namespace report_detail {

namespace {

// The live controller pointed at the record before its screen is pushed.
ReportDetailController *pointed(const std::optional<QString> &workingDayId, const std::optional<QString> &number,
    const std::optional<QString> &cashierShiftId)
{
    ReportDetailController *controller = Registry::instance().put<ReportDetailController>();
    controller->onLoadInitState(workingDayId, cashierShiftId); // not awaited: the screen shows it loading
    // Follows the load call, so these values are set on top of whatever that call has set by then.
    controller->onOverrideValue(number, workingDayId, cashierShiftId);
    return controller;
}

} // namespace

ReportDetailController *open(const std::optional<QString> &workingDayId, const std::optional<QString> &number,
    const std::optional<QString> &cashierShiftId)
{
    ReportDetailController *controller = pointed(workingDayId, number, cashierShiftId);
    // Without an installed UI the controller is still pointed and returned; only the navigation is
    // skipped.
    if (ui_port::isInstalled())
        ui_port::get().navigate(route, {});
    return controller;
}

QCoro::Task<void> openUntilLeft(
    std::optional<QString> workingDayId, std::optional<QString> number, std::optional<QString> cashierShiftId)
{
    pointed(workingDayId, number, cashierShiftId);
    if (!ui_port::isInstalled())
        co_return;
    auto shown = ui_port::get().navigate(route, {});
    co_await shown;
}

} // namespace report_detail
