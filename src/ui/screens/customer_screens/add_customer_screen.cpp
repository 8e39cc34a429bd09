/*
 * Builds the customer form page and the route widget that offers it in a large and a phone layout.
 * The route widget hands the controller its share of the route arguments, while the sale flag and
 * the save callback travel through the layout factories into the page. The page gets its
 * CustomerDetailController from the registry, passes a press of "save" on to it and shows its
 * loading state on the overlay.
 */
#include "ui/screens/customer_screens/add_customer_screen.h"

#include "core/app/registry.h"
#include "core/app/ui_port.h"
#include "core/languages/language.h"
#include "ui/screens/customer_screens/widgets/customer_screen_dialog_add_customer.h"
#include "ui/screens/customer_screens/widgets/customer_style.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/ui_page_center_widget.h"

#include <QVBoxLayout>

AddCustomerLargeScreen::AddCustomerLargeScreen(bool isFromSale, CustomerCallback onSave, bool large, QWidget *parent)
    : QWidget(parent), m_controller(Registry::instance().put<CustomerDetailController>())
{
    setObjectName(QStringLiteral("addCustomerScreen"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(customer_style::appBar(translate(m_controller->title()), {}, this));

    // The button callback holds a guarded copy, so a press after the controller is gone does
    // nothing.
    QPointer<CustomerDetailController> c = m_controller;
    m_cancel = new ButtonErrorWidget(
        translate(QStringLiteral("cancel")),
        [] {
            if (ui_port::isInstalled())
                ui_port::get().back();
        },
        5);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setFixedWidth(120);
    m_save = new ButtonSuccessWidget(
        translate(QStringLiteral("save")),
        [c, onSave, isFromSale] {
            if (c)
                c->onSaveCustomerPressed(onSave, isFromSale);
        },
        5);
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_save->setFixedWidth(120);

    auto *ground = new customer_style::LinedBackground;
    auto *gl = new QVBoxLayout(ground);
    gl->setContentsMargins(0, 0, 0, 0);
    m_form = new CustomerScreenDialogAddCustomer;
    // The large layout frames the form and keeps 10 pixels around it; the other one is plain and
    // has no margin.
    UIPageCenterWidget::Params page;
    page.width = 800;
    page.body = m_form;
    page.isPlain = !large;
    page.margin = large ? QMargins(10, 10, 10, 10) : QMargins();
    page.footerItems = { m_cancel, m_save };
    page.footerAlignment = Qt::AlignHCenter;
    gl->addWidget(new UIPageCenterWidget(page));
    m_overlay = new LoadingOverlayWidget(ground, m_controller->isLoading(), this);
    col->addWidget(m_overlay, 1);
    // The overlay got the present loading state when it was built; this connection covers later
    // changes, and having the page as context ends it with the page.
    connect(&m_controller->isLoading, &ObservableBase::changed, this, [this] {
        if (m_controller)
            m_overlay->setBusy(m_controller->isLoading());
    });
}

QVariantMap AddCustomerScreenWidget::controllerArguments(const QVariantMap &arguments)
{
    QVariantMap out;
    // Copies just the keys that are present, so a missing argument stays missing instead of
    // arriving as an invalid value. From "customerId" and "isFromSale", for example, only
    // "customerId" is passed on.
    for (const QString &key :
        { customer_routes::argCustomerId, customer_routes::argNextRoute, customer_routes::argImageFilePath }) {
        if (arguments.contains(key))
            out.insert(key, arguments.value(key));
    }
    return out;
}

// The factories capture the arguments by value, so they do not depend on the caller's map when a
// layout is built. A missing sale flag reads as false, and a missing save callback as a
// default-constructed one.
AddCustomerScreenWidget::AddCustomerScreenWidget(const QVariantMap &arguments, QWidget *parent)
    : DesktopResponsiveView(
        [arguments] {
            const bool fromSale = arguments.value(customer_routes::argIsFromSale).toBool();
            const auto onSave = arguments.value(customer_routes::argOnCustomerSave).value<CustomerCallback>();
            return new AddCustomerLargeScreen(fromSale, onSave, true);
        },
        [arguments] {
            const bool fromSale = arguments.value(customer_routes::argIsFromSale).toBool();
            const auto onSave = arguments.value(customer_routes::argOnCustomerSave).value<CustomerCallback>();
            return new AddCustomerLargeScreen(fromSale, onSave, false);
        },
        parent),
      m_controller(this, false, controllerArguments(arguments))
{
    setObjectName(QStringLiteral("addCustomerScreenWidget"));
}
