#include "ui/screens/customer_screens/sale_customer_screen.h"

#include "core/app/ui_port.h"
#include "core/controllers/customer_controller/customer_picker.h"
#include "core/languages/language.h"
#include "ui/screens/customer_screens/widgets/customer_screen_widget.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"

#include <QVBoxLayout>

SaleCustomerScreen::SaleCustomerScreen(const QVariantMap &args, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("saleCustomerScreen"));
    setAutoFillBackground(true);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(new BackAppBarWidget(
        translate(QStringLiteral("customer")),
        [] {
            if (ui_port::isInstalled())
                ui_port::get().back();
        },
        this));
    const auto onPicked = args.value(customer_picker::argOnCustomerPressed).value<UiValueCallback>();
    m_list = new CustomerScreenWidget(m_controller->refreshController, [onPicked](const CustomerModel &customer) {
        if (onPicked)
            onPicked(customer_picker::valueOf(customer));
    });
    col->addWidget(m_list, 1);
}
