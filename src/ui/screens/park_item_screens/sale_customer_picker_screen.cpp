/*
 * Presents the customer list as a full page with a back arrow and passes the picked customer to a
 * callback from the route arguments. The page does not close itself after a pick.
 */
#include "ui/screens/park_item_screens/sale_customer_picker_screen.h"

#include "core/app/ui_port.h"
#include "core/controllers/park_item_controllers/park_item_routes.h"
#include "core/languages/language.h"
#include "ui/screens/customer_screens/widgets/customer_screen_widget.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"

#include <QVBoxLayout>

SaleCustomerPickerScreen::SaleCustomerPickerScreen(const QVariantMap &args, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("saleCustomerScreen"));
    setAutoFillBackground(true);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(new BackAppBarWidget(
        translate(QStringLiteral("customer")),
        [] {
            // Without an installed UI port there is nothing to go back in, so the tap does
            // nothing.
            if (ui_port::isInstalled())
                ui_port::get().back();
        },
        this));
    // Taken out as a copy that the lambda keeps, since args need not live longer than this
    // constructor. A missing argument yields an empty callback, which the test below skips.
    const CustomerCallback onPicked = args.value(park_item_routes::argOnCustomerPressed).value<CustomerCallback>();
    m_list = new CustomerScreenWidget(m_controller->refreshController, [onPicked](const CustomerModel &customer) {
        if (onPicked)
            onPicked(customer);
    });
    col->addWidget(m_list, 1);
}
