/*
 * Stacks a back bar over a customer list that takes the remaining height, and hands the selection
 * callback on to that list.
 */
#include "ui/screens/receipt_screens/sale_customer_screen.h"

#include "core/app/ui_port.h"
#include "core/languages/language.h"
#include "ui/screens/customer_screens/widgets/customer_screen_widget.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"

#include <QVBoxLayout>

SaleCustomerScreen::SaleCustomerScreen(CustomerCallback onSelect, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("saleCustomerScreen"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(new BackAppBarWidget(translate(QStringLiteral("customer")), [] {
        if (ui_port::isInstalled())
            ui_port::get().back();
    }));
    // m_controller is set up by its member initialiser before this body runs, so the list can be
    // given its refresh controller here.
    m_body = new CustomerScreenWidget(m_controller->refreshController, std::move(onSelect));
    col->addWidget(m_body, 1);
}
