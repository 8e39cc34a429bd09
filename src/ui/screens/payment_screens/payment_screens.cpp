/*
 * Ties the names of the payment dialogs, page and sheets to functions that build their widgets, so
 * they can be opened by name alone. Nothing is built during registration: each call of a builder
 * makes a new widget without a parent, and the dialogs and sheets get the opener's argument map.
 */
#include "ui/screens/payment_screens/payment_screens.h"

#include "core/controllers/sale_controllers/sale_payment_routes.h"
#include "core/controllers/sale_controllers/sale_routes.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/payment_screens/sale_payment_entry_dialogs.h"
#include "ui/screens/payment_screens/sale_payment_modal_widget.h"
#include "ui/screens/payment_screens/sale_payment_screen.h"

void registerPaymentScreens(WidgetUi &ui)
{
    ui.registerDialog(
        sale_payment_dialog::name, [](const QVariantMap &args) { return new SalePaymentModalWidget(args); });
    ui.registerDialog(sale_payment_fee_dialog::name, buildSalePaymentFeeDialog);
    ui.registerDialog(
        sale_payment_room_dialog::name, [](const QVariantMap &args) { return new SalePaymentRoomModalWidget(args); });
    // The page takes no arguments, so whatever the map holds is dropped here.
    ui.registerRoute(sale_payment_screen::name, [](const QVariantMap &) { return new SalePaymentScreen; });
    ui.registerSheet(sale_payment_currency_sheet::changeName,
        [](const QVariantMap &args) { return new SalePaymentChangeCurrecyWidget(args); });
    ui.registerSheet(sale_payment_currency_sheet::remainingName,
        [](const QVariantMap &args) { return new SalePaymentRemainingCurrecyWidget(args); });
}
