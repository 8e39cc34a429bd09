#pragma once

#include "core/controllers/customer_controller/customer_controller.h"
#include "ui/app/page_controller.h"

#include <QVariantMap>
#include <QWidget>

class CustomerScreenWidget;

// The customer picker as a full page: the customer list whose row tap hands the customer to the opener's
// "onCustomerPressed"; the opener closes the page.
class SaleCustomerPickerScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SaleCustomerPickerScreen(const QVariantMap &args, QWidget *parent = nullptr);
    CustomerScreenWidget *list() const { return m_list; }

private:
    PageController<CustomerController> m_controller { this, false };
    CustomerScreenWidget *m_list = nullptr;
};
