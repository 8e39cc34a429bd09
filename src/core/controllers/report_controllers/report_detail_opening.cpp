#include "core/controllers/report_controllers/report_detail_opening.h"

#include "core/app/registry.h"
#include "core/app/ui_port.h"
#include "core/controllers/report_controllers/report_detail_controller.h"

namespace report_detail {

ReportDetailController *open(const std::optional<QString> &workingDayId, const std::optional<QString> &number,
    const std::optional<QString> &cashierShiftId)
{
    ReportDetailController *controller = Registry::instance().put<ReportDetailController>();
    controller->onLoadInitState(workingDayId, cashierShiftId); // not awaited: the screen shows it loading
    controller->onOverrideValue(number, workingDayId, cashierShiftId);
    if (ui_port::isInstalled())
        ui_port::get().navigate(route, {});
    return controller;
}

} // namespace report_detail
