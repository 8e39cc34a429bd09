/*
 * Connects the customer and membership-card route names to factories for their pages, sheet and
 * dialogs. Each factory call creates a new widget, and only the detail, form and picker factories
 * pass the caller's arguments on.
 */
#include "ui/screens/customer_screens/customer_screens.h"

#include "core/controllers/customer_controller/customer_picker.h"
#include "core/controllers/customer_controller/customer_routes.h"
#include "core/controllers/sale_controllers/membership_card_routes.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/customer_screens/add_customer_screen.h"
#include "ui/screens/customer_screens/customer_detail_screen.h"
#include "ui/screens/customer_screens/customer_screen.h"
#include "ui/screens/customer_screens/membership_card_screen.h"
#include "ui/screens/customer_screens/membership_card_widget.h"
#include "ui/screens/customer_screens/sale_customer_screen.h"
#include "ui/screens/customer_screens/widgets/customer_filter_widgets.h"

void registerCustomerScreens(WidgetUi &ui)
{
    ui.registerRoute(customer_routes::customerScreen, [](const QVariantMap &) { return new CustomerScreen; });
    ui.registerRoute(
        customer_routes::customerDetail, [](const QVariantMap &args) { return new CustomerDetailScreenWidget(args); });
    // Arguments are dropped here because this page shows the customer of the controller that is
    // already live, whereas the detail route above reads an id from them.
    ui.registerRoute(
        customer_routes::customerDetailAfterSave, [](const QVariantMap &) { return new CustomerDetailScreen; });
    ui.registerRoute(
        customer_routes::addCustomer, [](const QVariantMap &args) { return new AddCustomerScreenWidget(args); });
    ui.registerSheet(customer_routes::bottomSheet, [](const QVariantMap &) { return new CustomerBottomSheetWidget; });
    ui.registerRoute(customer_picker::route, [](const QVariantMap &args) { return new SaleCustomerScreen(args); });
    // The card list is registered as a dialog too, since it opens over the card dialog;
    // MembershipCardScreen then stretches itself over the layer that holds it.
    ui.registerDialog(membership_card_routes::cardDialog, [](const QVariantMap &) { return new MembershipCardWidget; });
    ui.registerDialog(membership_card_routes::cardList, [](const QVariantMap &) { return new MembershipCardScreen; });
}
