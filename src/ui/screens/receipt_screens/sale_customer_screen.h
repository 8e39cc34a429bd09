#pragma once

#include "core/controllers/customer_controller/customer_controller.h"
#include "core/controllers/customer_controller/customer_routes.h"
#include "ui/app/page_controller.h"

#include <QWidget>

class CustomerScreenWidget;

// The customer picker page that the receipt filters open: the customer list whose row tap hands the
// customer to the opener's callback; the opener closes the page.
class SaleCustomerScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SaleCustomerScreen(CustomerCallback onSelect, QWidget *parent = nullptr);
    CustomerScreenWidget *body() const { return m_body; }

private:
    PageController<CustomerController> m_controller { this, false };
    CustomerScreenWidget *m_body = nullptr;
};
