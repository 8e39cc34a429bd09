#pragma once

#include "core/controllers/customer_controller/customer_controller.h"
#include "ui/app/page_controller.h"

#include <QVariantMap>
#include <QWidget>

class CustomerScreenWidget;

// The customer picker as a full page (see customer_picker.h): the customer list whose row tap hands the
// customer to the opener's "onCustomerPressed"; the opener closes the page.
class SaleCustomerScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SaleCustomerScreen(const QVariantMap &args, QWidget *parent = nullptr);
    CustomerScreenWidget *list() const { return m_list; }

private:
    PageController<CustomerController> m_controller { this, false };
    CustomerScreenWidget *m_list = nullptr;
};
