/*
 * Turns the customer list into a picker by choosing its options. The route constructor wraps the
 * callbacks found in the arguments as handlers and delegates to the main constructor, which gives
 * the base class one factory for the large view and one for the phone view. Both factories go
 * through viewOptions(), so the two layouts differ only in the large flag.
 */
#include "ui/screens/customer_screens/sale_customer_screen.h"

#include "core/app/registry.h"
#include "core/app/ui_port.h"
#include "core/controllers/customer_controller/customer_detail_controller.h"
#include "core/controllers/customer_controller/customer_picker.h"

namespace {

// The handler that hands a customer to one of the route's callbacks; none when the argument is absent.
SaleCustomerScreen::CustomerHandler routeHandler(const QVariantMap &args, const QString &name)
{
    // An argument that is absent or of another type converts to an empty callback, which ends in
    // an empty handler.
    const auto callback = args.value(name).value<UiValueCallback>();
    if (!callback)
        return {};
    return [callback](const CustomerModel &customer) { callback(customer_picker::valueOf(customer)); };
}

// Leaving by the back arrow forgets the customer pages' state, so the next picker starts afresh.
void leavePicker()
{
    if (ui_port::isInstalled())
        ui_port::get().back();
    Registry::instance().remove<CustomerDetailController>();
    Registry::instance().remove<CustomerController>();
}

} // namespace

// The factories read the two handler members, which are initialised after the base class, so they
// must not run before this constructor's initialisers are done.
SaleCustomerScreen::SaleCustomerScreen(
    CustomerHandler onCustomerPressed, CustomerHandler onSavedCustomerChanged, QWidget *parent)
    : DesktopResponsiveView([this] { return new CustomerListView(viewOptions(true)); },
        [this] { return new CustomerListView(viewOptions(false)); }, parent),
      m_onCustomerPressed(std::move(onCustomerPressed)), m_onSavedCustomerChanged(std::move(onSavedCustomerChanged))
{
    setObjectName(QStringLiteral("saleCustomerScreen"));
}

SaleCustomerScreen::SaleCustomerScreen(const QVariantMap &args, QWidget *parent)
    : SaleCustomerScreen(routeHandler(args, customer_picker::argOnCustomerPressed),
        routeHandler(args, customer_picker::argOnSavedCustomerChanged), parent)
{
}

CustomerListView::Options SaleCustomerScreen::viewOptions(bool large) const
{
    CustomerListView::Options o;
    o.bar.large = large;
    o.bar.showReload = false;
    o.bar.onBack = leavePicker;
    // The add action keeps its own copy of the handler and so does not depend on this screen still
    // existing.
    const CustomerHandler onSaved = m_onSavedCustomerChanged;
    o.bar.onAdd = [onSaved] {
        if (!onSaved)
            return;
        if (auto *c = Registry::instance().find<CustomerController>())
            c->onAddCustomerPress(onSaved, true);
    };
    o.pageWidth = std::nullopt;
    o.onSelect = m_onCustomerPressed;
    return o;
}
