/*
 * Builds the customer list page in its two layouts and supplies the actions of the list route. The
 * view joins an app bar, an optional filter panel and the list body around the CustomerController
 * from the registry. The route's options decide what the back button, the add button and a tapped
 * row do, so another user of the view can pass different handlers.
 */
#include "ui/screens/customer_screens/customer_screen.h"

#include "core/app/registry.h"
#include "core/app/ui_port.h"
#include "ui/screens/customer_screens/widgets/customer_filter_widgets.h"
#include "ui/screens/customer_screens/widgets/customer_screen_widget.h"
#include "ui/widgets/loading_overlay_widget.h"

#include <QVBoxLayout>

namespace {
void closePage()
{
    if (ui_port::isInstalled())
        ui_port::get().back();
}

// Opens the detail route for a tapped customer. A customer without an id is passed with an empty
// one, so both keys are present in the arguments.
void openDetail(const CustomerModel &customer)
{
    if (!ui_port::isInstalled())
        return;
    QVariantMap args;
    args.insert(customer_routes::argCustomerId, customer.id.value_or(QString()));
    args.insert(customer_routes::argNextRoute, QString());
    ui_port::get().navigate(customer_routes::customerDetail, args);
}
} // namespace

CustomerListView::CustomerListView(const Options &options, QWidget *parent)
    : ListPageFrame(parent), m_controller(Registry::instance().put<CustomerController>()), m_large(options.bar.large)
{
    const bool large = m_large;
    setObjectName(large ? QStringLiteral("customerLargeView") : QStringLiteral("customerPhoneView"));
    m_bar = new CustomerAppBarWidget(m_controller, options.bar, this);
    addAppBar(m_bar);

    Page page;
    page.margins = large ? QMargins(10, 10, 10, 10) : QMargins();
    page.width = options.pageWidth;
    page.shrinks = false;
    // Sets the overlay's starting state; the connection at the end of the constructor follows
    // later changes.
    page.busy = m_controller->isLoading();
    addPage(page);
    // Only the large layout has a filter panel; in the phone layout m_filter stays null, and
    // filterPanel() returns null.
    if (large) {
        QVBoxLayout *panelCard = addBox(true, QMargins(4, 4, 4, 6), 0);
        m_filter = new CustomerFilterPanelWidget(panelCard->parentWidget());
        panelCard->addWidget(m_filter);
    }
    QVBoxLayout *listCard = addBox(large, large ? QMargins(6, 6, 6, 8) : QMargins(), 1);
    m_body = new CustomerScreenWidget(
        m_controller->refreshController, options.onSelect, options.onTap, listCard->parentWidget());
    listCard->addWidget(m_body);

    connect(&m_controller->isLoading, &ObservableBase::changed, this, [this] {
        if (m_controller)
            overlay()->setBusy(m_controller->isLoading());
    });
}

TextFieldSearchWidget *CustomerListView::searchField() const
{
    return m_bar->searchField();
}

CustomerAppBarActionButtonWidget *CustomerListView::action(const QString &key) const
{
    return m_bar->action(key);
}

CustomerListView::Options CustomerScreen::viewOptions(bool large)
{
    CustomerListView::Options o;
    o.bar.large = large;
    o.bar.onBack = closePage;
    // The controller is looked up at the press rather than captured, so nothing happens once it
    // has left the registry.
    o.bar.onAdd = [] {
        if (auto *c = Registry::instance().find<CustomerController>())
            c->onAddCustomerPress();
    };
    // Only onTap is set; onSelect stays empty for this route.
    o.onTap = openDetail;
    return o;
}

// The factories call the static viewOptions() and capture nothing, so each layout gets freshly
// built options and does not depend on this object's state.
CustomerScreen::CustomerScreen(QWidget *parent)
    : DesktopResponsiveView([] { return new CustomerListView(viewOptions(true)); },
        [] { return new CustomerListView(viewOptions(false)); }, parent)
{
    setObjectName(QStringLiteral("customerScreen"));
}
