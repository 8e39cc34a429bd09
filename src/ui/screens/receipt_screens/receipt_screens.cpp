/*
 * Tells the given WidgetUi how to build the widget behind each receipt route and sheet. The
 * lambdas are factories, so registering creates no screen; a new one is made each time a factory
 * is called. Of the factories written here, only the sale detail reads its arguments, a sale
 * passed as JSON text.
 */
#include "ui/screens/receipt_screens/receipt_screens.h"

#include "core/controllers/home_controllers/home_routes.h"
#include "core/controllers/receipt_controllers/receipt_routes.h"
#include "core/controllers/receipt_controllers/sale_receipt_detail_controller.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/receipt_screens/close_sale_filter_widgets.h"
#include "ui/screens/receipt_screens/close_sale_screen.h"
#include "ui/screens/receipt_screens/sale_receipt_report_detail_screen.h"
#include "ui/widgets/date_range_picker_widget.h"

void registerReceiptScreens(WidgetUi &ui)
{
    ui.registerRoute(sale_receipt_detail_routes::screen, [](const QVariantMap &args) {
        SaleModel sale;
        try {
            const Json j = json::parse(args.value(sale_receipt_detail_routes::argSale).toString());
            // Valid JSON of another kind, such as an array or a number, parses without an error,
            // so it is tested here and leaves the sale empty too.
            if (j.is_object())
                sale = SaleModel::fromJson(j);
        } catch (const JsonError &) {
            // An unreadable argument shows an empty sale; nothing is read for it.
        }
        return new SaleReceiptReportDetailScreen(sale);
    });
    registerDateRangePicker(ui);
    ui.registerRoute(home_routes::closeSale, [](const QVariantMap &) { return new CloseSaleScreen; });
    ui.registerSheet(
        receipt_routes::closeSaleBottomSheet, [](const QVariantMap &) { return new CloseSaleScreenBottomSheetWidget; });
    ui.registerSheet(
        receipt_routes::voidSaleBottomSheet, [](const QVariantMap &) { return new VoidSaleScreenBottomSheetWidget; });
}
