#include "ui/screens/customer_screens/customer_screen.h"

#include "core/app/registry.h"
#include "core/app/ui_port.h"
#include "ui/screens/customer_screens/widgets/customer_filter_widgets.h"
#include "ui/screens/customer_screens/widgets/customer_screen_widget.h"
#include "ui/screens/customer_screens/widgets/customer_style.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/text_input/text_field_search_widget.h"
#include "ui/widgets/ui_page_center_widget.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
void closePage()
{
    if (ui_port::isInstalled())
        ui_port::get().back();
}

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
    : QWidget(parent), m_controller(Registry::instance().put<CustomerController>()), m_large(options.bar.large)
{
    const bool large = m_large;
    setObjectName(large ? QStringLiteral("customerLargeView") : QStringLiteral("customerPhoneView"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    m_bar = new CustomerAppBarWidget(m_controller, options.bar, this);
    col->addWidget(m_bar);

    auto *ground = new customer_style::LinedBackground;
    auto *groundLayout = new QVBoxLayout(ground);
    groundLayout->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(large ? 10 : 0, large ? 10 : 0, large ? 10 : 0, large ? 10 : 0);
    row->setSpacing(10);
    if (large) {
        auto *panelCard = new customer_style::Card;
        auto *pl = new QVBoxLayout(panelCard);
        pl->setContentsMargins(4, 4, 4, 6);
        m_filter = new CustomerFilterPanelWidget(panelCard);
        pl->addWidget(m_filter);
        row->addWidget(panelCard, 0);
    }
    auto *listCard = large ? static_cast<QWidget *>(new customer_style::Card) : new QWidget;
    auto *ll = new QVBoxLayout(listCard);
    ll->setContentsMargins(large ? 6 : 0, large ? 6 : 0, large ? 6 : 0, large ? 8 : 0);
    m_body = new CustomerScreenWidget(m_controller->refreshController, options.onSelect, options.onTap, listCard);
    ll->addWidget(m_body);
    row->addWidget(listCard, 1);

    UIPageCenterWidget::Params page;
    page.width = options.pageWidth;
    page.body = content;
    page.isPlain = true;
    auto *frame = new UIPageCenterWidget(page);
    groundLayout->addWidget(frame);
    m_overlay = new LoadingOverlayWidget(ground, m_controller->isLoading(), this);
    col->addWidget(m_overlay, 1);

    CustomerController *c = m_controller;
    connect(&c->isLoading, &ObservableBase::changed, this, [this] {
        if (m_controller)
            m_overlay->setBusy(m_controller->isLoading());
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
    o.bar.onAdd = [] {
        if (auto *c = Registry::instance().find<CustomerController>())
            c->onAddCustomerPress();
    };
    o.onTap = openDetail;
    return o;
}

CustomerScreen::CustomerScreen(QWidget *parent)
    : DesktopResponsiveView([] { return new CustomerListView(viewOptions(true)); },
        [] { return new CustomerListView(viewOptions(false)); }, parent)
{
    setObjectName(QStringLiteral("customerScreen"));
}
