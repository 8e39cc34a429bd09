/*
 * Tells the UI which widget to build for the routes and sheets around parked items. Each entry
 * pairs a route name with a factory that is run with the arguments of the opening call, so no page
 * is built here. The factories return widgets without a parent, which leaves placing them to the
 * code that opens the route.
 */
#include "ui/screens/park_item_screens/park_item_screens.h"

#include "core/controllers/park_item_controllers/park_item_routes.h"
#include "core/controllers/sale_redeem_controllers/redeem_popup_routes.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/park_item_screens/park_item_detail_screen.h"
#include "ui/screens/park_item_screens/park_item_screen.h"
#include "ui/screens/park_item_screens/redeem_screens/redeem_popup_widget.h"
#include "ui/screens/park_item_screens/widgets/park_item_filter_widgets.h"
#include "ui/widgets/date_range_picker_widget.h"

void registerParkItemScreens(WidgetUi &ui)
{
    registerDateRangePicker(ui);
    ui.registerRoute(park_item_routes::parkItemScreen, [](const QVariantMap &) { return new ParkItemScreen; });
    // The sale id travels in the argument map. If it is missing, QVariantMap gives an invalid
    // value and the page receives an empty string.
    ui.registerRoute(park_item_routes::parkItemDetailScreen, [](const QVariantMap &args) {
        return new ParkItemDetailScreen(args.value(park_item_routes::argSaleId).toString());
    });
    ui.registerRoute(park_item_routes::redeemDetailScreen, [](const QVariantMap &args) {
        return new RedeemDetailScreen(args.value(park_item_routes::argSaleId).toString());
    });
    ui.registerSheet(
        park_item_routes::parkItemBottomSheet, [](const QVariantMap &) { return new ParkItemBottomSheetWidget; });
    ui.registerSheet(
        park_item_routes::redeemBottomSheet, [](const QVariantMap &) { return new RedeemBottomSheetWidget; });
    // The sale screen's redeem page.
    ui.registerRoute(redeem_popup_screen::route, buildRedeemPopup);
}
