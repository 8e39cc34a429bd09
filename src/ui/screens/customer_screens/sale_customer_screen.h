#pragma once

#include "core/controllers/customer_controller/customer_controller.h"
#include "ui/app/page_controller.h"
#include "ui/layouts/desktop_responsive_view.h"
#include "ui/screens/customer_screens/customer_screen.h"

#include <QVariantMap>
#include <functional>

// The customer picker (see customer_picker.h): the customer list under a bar of its own. A row's tap
// goes to onCustomerPressed and never closes the page (the opener does); a customer saved through the
// add form goes to onSavedCustomerChanged, and without it the add action does nothing. Large from 800
// logical pixels: search field and filter column; phone below: filter sheet and search toggle.
class SaleCustomerScreen : public DesktopResponsiveView
{
    Q_OBJECT
public:
    using CustomerHandler = std::function<void(const CustomerModel &)>;

    explicit SaleCustomerScreen(
        CustomerHandler onCustomerPressed, CustomerHandler onSavedCustomerChanged = {}, QWidget *parent = nullptr);
    // The route's form: the "onCustomerPressed" and "onSavedCustomerChanged" callbacks of customer_picker.h.
    explicit SaleCustomerScreen(const QVariantMap &args, QWidget *parent = nullptr);

    CustomerController *customerController() const { return m_customerController.get(); }
    CustomerListView *view() const { return qobject_cast<CustomerListView *>(currentView()); }

private:
    CustomerListView::Options viewOptions(bool large) const;

    CustomerHandler m_onCustomerPressed;
    CustomerHandler m_onSavedCustomerChanged;
    PageController<CustomerController> m_customerController { this, false };
};
