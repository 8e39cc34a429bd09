/*
 * Ties each route, dialog and sheet name that the sale opens to a factory for its widget, so that
 * whoever opens a name needs no knowledge of the widget class behind it.
 */
#include "ui/screens/sale_screens/sale_screens.h"

#include "core/controllers/sale_controllers/sale_bill_header_routes.h"
#include "core/controllers/sale_controllers/sale_routes.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/sale_screens/sale_order_item_option_widget.h"
#include "ui/screens/sale_screens/sale_order_item_screen.h"
#include "ui/screens/sale_screens/sale_screen.h"
#include "ui/screens/sale_screens/sale_select_portion_or_modifier_screen.h"

void registerSaleScreens(WidgetUi &ui)
{
    ui.registerRoute(sale_routes::saleScreen, [](const QVariantMap &) { return new SaleScreen; });
    // Only the chooser reads its arguments: its title, price rule and handlers travel in the map.
    ui.registerFullScreenDialog(
        sale_chooser_dialog::name, [](const QVariantMap &args) { return new SaleSelectPortionOrModifierScreen(args); });
    // The phone's bill page and its line sheet.
    ui.registerRoute(sale_routes::saleOrderItemScreen, [](const QVariantMap &) { return new SaleOrderItemScreen; });
    ui.registerSheet(
        sale_order_item_option_sheet::name, [](const QVariantMap &) { return new SaleOrderItemOptionWidget; });
}
