// The phone layout's own entries: most forward to the desktop operation with the phone flag set; a tap
// on an order line selects it and opens its action sheet; two move between the menu and order screens.

#include "core/controllers/sale_controllers/sale_controller.h"

#include "core/app/app.h"
#include "core/app/ui_port.h"
#include "core/controllers/sale_controllers/sale_bill_header_routes.h"
#include "core/controllers/sale_controllers/sale_controller_support.h"
#include "core/controllers/sale_controllers/sale_routes.h"

using namespace sale_support;

void SaleController::onSmallScreenNavigationBackPressed()
{
    onNavigationBackPressed(true);
}

void SaleController::onSmallScreenSubmitOrderPressed()
{
    onSubmitPressed(true);
}

void SaleController::onSmallScreenNewBillPressed()
{
    onNewBillPressed(true);
}

void SaleController::onSmallScreenHoldBillPressed()
{
    onHoldBillPressed(true);
}

void SaleController::onSmallScreenPrintBillPressed()
{
    onPrintBillPressed(true);
}

void SaleController::onSmallScreenSaleItemPressed(const SaleProductModel *line)
{
    onSaleProductSelectChanged(line);
}

void SaleController::onSmallScreenMenuOptionPressed(const SaleProductModel *)
{
    // The sheet acts on the selected line, which the same tap has just set.
    if (ui_port::isInstalled())
        ui_port::get().showBottomSheet(sale_order_item_option_sheet::name, {});
}

QCoro::Task<void> SaleController::onOrderNewItemPressed()
{
    QPointer<SaleController> self(this);
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (!self || !ui_port::isInstalled())
        co_return;
    if (!isSaleSaved()) {
        // A new bill's menu screen lies under its order screen.
        back();
        co_return;
    }
    // The sale screen finds this controller again and, on a phone, shows its menu screen.
    QVariantMap args;
    args.insert(sale_routes::argSaleId, saleId());
    args.insert(sale_routes::argTable, json::dump(table().toJson()));
    args.insert(sale_routes::argSaleType, json::dump(saleType().toJson()));
    args.insert(sale_routes::argGuestCover, guestCover());
    ui_port::get().navigate(sale_routes::saleScreen, args);
}

QCoro::Task<void> SaleController::onViewOrderItemPressed()
{
    QPointer<SaleController> self(this);
    if (isSaleSaved() && isTableMode()) {
        // A saved bill's order screen lies under its menu screen.
        auto closing = App::onCloseSnackBar();
        co_await closing;
        if (self)
            back();
        co_return;
    }
    if (ui_port::isInstalled())
        ui_port::get().navigate(sale_routes::saleOrderItemScreen, {});
}
