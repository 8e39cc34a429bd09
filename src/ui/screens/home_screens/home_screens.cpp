/*
 * Ties route names to the widgets that show them. registerHomeScreens sets the factory for the
 * home page, adds the Wi-Fi dialog and the settings route, then walks the table of entry routes
 * and gives a ComingSoonScreen to those with no screen yet. A screen of its own for such a route
 * must therefore be registered before this runs.
 */
#include "ui/screens/home_screens/home_screens.h"

#include "core/controllers/home_controllers/home_routes.h"
#include "core/languages/language.h"
#include "ui/app/main_app.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/home_screens/coming_soon_screen.h"
#include "ui/screens/home_screens/home_screen.h"
#include "ui/screens/home_screens/home_wifi_modal_widget.h"
#include "ui/screens/setting_screens/setting_screen.h"

#include <QList>
#include <QPair>

namespace {
// Screens the home entries open, with the label key of the entry that opens them.
const QList<QPair<QString, QString>> &enteredScreens()
{
    // tablePlan and sale share the key "pos", so a key does not identify a route; only the first
    // string of a pair does.
    static const QList<QPair<QString, QString>> screens {
        { home_routes::startWorkingDay, QStringLiteral("start_working_day") },
        { home_routes::closeWorkingDay, QStringLiteral("close_working_day") },
        { home_routes::startCashierShift, QStringLiteral("start_cashier_shift") },
        { home_routes::closeCashierShift, QStringLiteral("close_cashier_shift") },
        { home_routes::cashDrawer, QStringLiteral("cash_drawer") },
        { home_routes::expense, QStringLiteral("expense") },
        { home_routes::closeSale, QStringLiteral("receipt") },
        { home_routes::parkItem, QStringLiteral("park_item") },
        { home_routes::report, QStringLiteral("report") },
        { home_routes::couponVoucher, QStringLiteral("coupon") },
        { home_routes::customer, QStringLiteral("customer") },
        { home_routes::tablePlan, QStringLiteral("pos") },
        { home_routes::sale, QStringLiteral("pos") },
    };
    return screens;
}
} // namespace

void registerHomeScreens(WidgetUi &ui)
{
    MainApp::screens().home = [] { return new HomeScreen; };
    ui.registerDialog(home_wifi_dialog::name, buildHomeWifiDialog);
    ui.registerRoute(home_routes::setting, [](const QVariantMap &) { return new SettingScreen; });
    for (const auto &[route, key] : enteredScreens()) {
        // Unlike the settings route above, these give way to an existing registration.
        if (ui.hasRoute(route))
            continue;
        // The factory outlives the loop, so it keeps its own copies. The key is translated when
        // the route opens, not here.
        const QString r = route;
        const QString k = key;
        ui.registerRoute(route, [r, k](const QVariantMap &) { return new ComingSoonScreen(r, translate(k)); });
    }
}
