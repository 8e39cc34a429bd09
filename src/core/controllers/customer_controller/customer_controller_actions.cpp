/*
 * Handles the customer list's bottom sheet, its window menu and the way to the form for a new
 * customer. The add runs in two steps: onAddCustomerPress settles whether the user may add, by
 * authorization or by permission, and _onAddCustomerPress opens the form. The second step makes no
 * check of its own, so callers should come through the first. Without an installed UI, neither the
 * sheet nor the form opens.
 */
#include "core/controllers/customer_controller/customer_controller.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/constants/icon_codes.h"
#include "core/controllers/widget_controllers/window_menu.h"
#include "core/languages/language.h"
#include "core/services/api_service/api.h"
#include "core/services/app_service/i_app_service.h"

#include <QPointer>
#include <QVariantMap>

void CustomerController::onOpenBottomSheetClick()
{
    if (ui_port::isInstalled())
        ui_port::get().showBottomSheet(customer_routes::bottomSheet, {});
}

void CustomerController::loadPopupMenuItem()
{
    PopupMenuItemModel sync;
    sync.iconCode = icon_code::sync;
    sync.isVisable = true;
    sync.key = QStringLiteral("synchronize");
    // Built in a local list and assigned once, so `popupMenuItems` changes a single time, with the
    // synchronize entry ahead of the app's own.
    std::vector<PopupMenuItemModel> items { sync };
    for (const PopupMenuItemModel &item : App::windowTaskBar())
        items.push_back(item);
    popupMenuItems = items;
}

QCoro::Task<void> CustomerController::onPopupSelected(PopupMenuItemModel item)
{
    QPointer<CustomerController> self(this);
    // An item without a key becomes an empty string, matches no branch and does nothing.
    const QString key = item.key.value_or(QString());
    if (key == QStringLiteral("synchronize")) {
        // Stays set across both the synchronization and the refresh after it. The pointer is
        // tested after each wait, because the page may close during either.
        isLoading = true;
        auto sync = window_menu::synchronize(QStringLiteral("SendSyncRemoteDataRequest"));
        co_await sync;
        if (!self)
            co_return;
        auto refresh = customerOnRefresh();
        co_await refresh;
        if (self)
            isLoading = false;
    } else if (key == QStringLiteral("minimize")) {
        locator().get<IAppService>().onWindowMinimize();
    } else if (key == QStringLiteral("exit")) {
        locator().get<IAppService>().onWindowClose();
    }
}

QCoro::Task<void> CustomerController::onAddCustomerPress(CustomerCallback customer, bool isFromSale)
{
    QPointer<CustomerController> self(this);
    // Starts from the signed-in user, replacing whichever user was set here before.
    App::authUser = App::currentUser;
    App::authUserName = App::currentUser.username.value_or(QString());
    // On this path the form is opened by the callback, and the task ends without waiting for it.
    // The callback therefore tests that the controller still exists.
    if (App::settingValue(69) == QStringLiteral("1")) {
        App::authorized(
            [self, customer, isFromSale] {
                if (self)
                    self->_onAddCustomerPress(customer, isFromSale);
            },
            QStringLiteral("add_customer"));
        co_return;
    }
    if (App::checkUserPermission(QStringLiteral("add_customer"))) {
        auto open = _onAddCustomerPress(customer, isFromSale);
        co_await open;
    }
}

QCoro::Task<void> CustomerController::_onAddCustomerPress(CustomerCallback customer, bool isFromSale)
{
    if (!ui_port::isInstalled())
        co_return;
    if (isFromSale) {
        QVariantMap args;
        args.insert(customer_routes::argIsFromSale, true);
        // Wrapped so that the form receives a callback it can call even when the caller gave none.
        CustomerCallback onSave = [customer](const CustomerModel &saved) {
            if (customer)
                customer(saved);
        };
        args.insert(customer_routes::argOnCustomerSave, QVariant::fromValue(onSave));
        // A null id reads as an empty string through toString(), so there is no customer to load,
        // while the map itself is not empty.
        args.insert(customer_routes::argCustomerId, QVariant());
        args.insert(customer_routes::argNextRoute, QStringLiteral("customer_detail"));
        ui_port::get().navigate(customer_routes::addCustomer, args);
    } else {
        ui_port::get().navigate(customer_routes::addCustomer, {});
    }
    co_return;
}
