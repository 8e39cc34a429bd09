/*
 * Ties the kitchen-message route to the function that builds its page from the route's arguments.
 */
#include "ui/screens/kitchen_message_screens/kitchen_message_screens.h"

#include "core/controllers/sale_controllers/sale_routes.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/kitchen_message_screens/sale_kitchen_message_screen.h"

void registerKitchenMessageScreens(WidgetUi &ui)
{
    ui.registerRoute(sale_kitchen_message_screen::route, SaleKitchenMessageScreen::fromArgs);
}
