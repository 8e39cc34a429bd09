/*
 * Binds the route names of the working period and the cash drawer, and one dialog name, to the
 * functions that build their widgets. Registering builds no screen: each route function makes a
 * fresh one when it is called.
 */
#include "ui/screens/cash_drawer_screens/working_period_screens.h"

#include "core/controllers/cash_drawer_controllers/cash_drawer_dialog.h"
#include "core/controllers/cash_drawer_controllers/pending_order_controller.h"
#include "core/controllers/home_controllers/home_routes.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/cash_drawer_screens/add_cash_drawer_screen_widget.h"
#include "ui/screens/cash_drawer_screens/cash_drawer_screen.h"
#include "ui/screens/cash_drawer_screens/pending_order_screen.h"
#include "ui/screens/cashier_shift_screens/close_cashier_shift_screen.h"
#include "ui/screens/cashier_shift_screens/start_cashier_shift_screen.h"
#include "ui/screens/working_day_screens/close_working_day_screen.h"
#include "ui/screens/working_day_screens/start_working_day_screen.h"

void registerWorkingPeriodScreens(WidgetUi &ui)
{
    // The argument map is left unnamed because these screens take nothing from it. The screens are
    // created without a parent, so whoever calls the function has to take them over.
    ui.registerRoute(home_routes::startWorkingDay, [](const QVariantMap &) { return new StartWorkingDayScreen; });
    ui.registerRoute(home_routes::closeWorkingDay, [](const QVariantMap &) { return new CloseWorkingDayScreen; });
    ui.registerRoute(home_routes::startCashierShift, [](const QVariantMap &) { return new StartCashierShiftScreen; });
    ui.registerRoute(home_routes::closeCashierShift, [](const QVariantMap &) { return new CloseCashierShiftScreen; });
    ui.registerRoute(pending_order_routes::screen, [](const QVariantMap &) { return new PendingOrderScreen; });
    ui.registerRoute(home_routes::cashDrawer, [](const QVariantMap &) { return new CashDrawerScreen; });
    // The builder is passed directly, without a lambda, so its signature has to stay one that
    // registerDialog accepts.
    ui.registerDialog(cash_drawer_dialog::name, buildAddCashDrawerDialog);
}
