// The phone layout's way into payment: a full-screen page instead of the dialog.

#include "core/controllers/sale_controllers/sale_controller.h"

#include "core/app/app.h"
#include "core/controllers/sale_controllers/sale_controller_support.h"
#include "core/controllers/sale_controllers/sale_payment_routes.h"

using namespace sale_support;

QCoro::Task<void> SaleController::onSmallScreenPaymentPressed()
{
    QPointer<SaleController> self(this);
    // A total below 0 is refused here too, as on the desktop.
    auto checks = paymentChecks(false);
    if (!co_await checks || !self)
        co_return;
    if (!App::checkUserPermission(QStringLiteral("payment"), App::makeOrderUser))
        co_return;
    setOrderUserActing();
    if (ui_port::isInstalled())
        ui_port::get().navigate(sale_payment_screen::name, {});
}
