#include "ui/screens/report_screens/report_screens.h"

#include "core/controllers/report_controllers/report_detail_opening.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/report_screens/report_detail_screen_stand_in.h"

void registerReportScreens(WidgetUi &ui)
{
    if (!ui.hasRoute(report_detail::route))
        ui.registerRoute(report_detail::route, [](const QVariantMap &) { return new ReportDetailScreenStandIn; });
}
