/*
 * Connects the report list and report detail routes to factories that build a new screen on each
 * call and ignore the route arguments, and gives the detail screen a factory for its receipts
 * view.
 */
#include "ui/screens/report_screens/report_screens.h"

#include "core/controllers/home_controllers/home_routes.h"
#include "core/controllers/report_controllers/report_detail_opening.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/report_screens/report_detail_screen.h"
#include "ui/screens/report_screens/report_screen.h"
#include "ui/screens/report_screens/sale_receipt_working_day_widget.h"

void registerReportScreens(WidgetUi &ui)
{
    ui.registerRoute(home_routes::report, [](const QVariantMap &) { return new ReportScreen; });
    ui.registerRoute(report_detail::route, [](const QVariantMap &) { return new ReportDetailScreen; });
    ReportDetailScreen::setReceiptsViewFactory([] { return new SaleReceiptWorkingDayWidget; });
}
