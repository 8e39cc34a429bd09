/*
 * Builds the customer detail page and the two route widgets that show it, one opened with
 * arguments and one used after a save. The page, the route widgets and the information card work
 * around a shared CustomerDetailController, which the page takes from the registry. Changes of its
 * loading state drive the overlay, and changes of its current customer switch the edit and delete
 * buttons, whose presses go back to the controller.
 */
#include "ui/screens/customer_screens/customer_detail_screen.h"

#include "core/app/registry.h"
#include "core/app/ui_port.h"
#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "ui/screens/customer_screens/widgets/customer_detail_info_screen_widget.h"
#include "ui/screens/customer_screens/widgets/customer_style.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/ui_page_center_widget.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

CustomerDetailLargeSreen::CustomerDetailLargeSreen(QWidget *parent)
    : QWidget(parent), m_controller(Registry::instance().put<CustomerDetailController>())
{
    setObjectName(QStringLiteral("customerDetailScreen"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // Both action callbacks keep this guarded pointer, since the back button takes the controller
    // out of the registry and a later press must not reach a deleted object.
    QPointer<CustomerDetailController> c = m_controller;
    QWidget *bar = customer_style::appBar(
        translate(QStringLiteral("customer")),
        [] {
            // Going back depends on an installed UI port; the removal below happens either way.
            if (ui_port::isInstalled())
                ui_port::get().back();
            // The next detail page starts afresh.
            Registry::instance().remove<CustomerDetailController>();
        },
        this);
    // Found by object name, so the name must match the one the app bar gives its back button;
    // otherwise this stays null.
    m_back = bar->findChild<TapSurface *>(QStringLiteral("backButton"));
    m_edit = appBarIconButton(
        QStringLiteral("edit"),
        [c] {
            if (c)
                c->onLoadEditCustomer();
        },
        bar);
    m_edit->setObjectName(QStringLiteral("editButton"));
    m_edit->setToolTip(translate(QStringLiteral("edit")));
    m_delete = appBarIconButton(
        QStringLiteral("delete"),
        [c] {
            if (c)
                c->showConfirmDelete();
        },
        bar);
    m_delete->setObjectName(QStringLiteral("deleteButton"));
    m_delete->setToolTip(translate(QStringLiteral("delete")));
    // The bar must already have a layout here. Edit is added before delete, which sets their
    // order.
    bar->layout()->addWidget(m_edit);
    bar->layout()->addWidget(m_delete);
    col->addWidget(bar);

    auto *ground = new customer_style::LinedBackground;
    auto *gl = new QVBoxLayout(ground);
    gl->setContentsMargins(0, 0, 0, 0);
    auto *card = new customer_style::Card;
    auto *cl = new QVBoxLayout(card);
    cl->setContentsMargins(6, 6, 6, 8);
    m_info = new CustomerDetailInfoScreenWidget(card);
    cl->addWidget(m_info);
    UIPageCenterWidget::Params page;
    page.width = 800;
    page.body = card;
    page.isPlain = true;
    page.padding = QMargins(10, 10, 10, 10);
    gl->addWidget(new UIPageCenterWidget(page));
    m_overlay = new LoadingOverlayWidget(ground, m_controller->isLoading(), this);
    col->addWidget(m_overlay, 1);

    // Follows changes after the overlay's starting value; the check covers a controller that went
    // before the page.
    connect(&m_controller->isLoading, &ObservableBase::changed, this, [this] {
        if (m_controller)
            m_overlay->setBusy(m_controller->isLoading());
    });
    // The signal reports changes only, so the direct call below sets the buttons for a customer
    // that is loaded already or still absent.
    connect(&m_controller->currentCustomer, &ObservableBase::changed, this, &CustomerDetailLargeSreen::updateActions);
    updateActions();
}

// A controller that is gone counts as no customer, so both buttons are then disabled. The glyph is
// dimmed by hand to an alpha of 100 out of 255, about 39 percent. The cast is unchecked: the first
// QLabel found in each button has to be an IconLabel.
void CustomerDetailLargeSreen::updateActions()
{
    // Edit and delete wait for a loaded customer.
    const bool loaded = m_controller && m_controller->hasCustomer();
    for (TapSurface *b : { m_edit, m_delete }) {
        b->setEnabled(loaded);
        // The button's one label is its glyph.
        if (auto *glyph = static_cast<IconLabel *>(b->findChild<QLabel *>()))
            glyph->setColor(loaded ? QColor(Qt::white) : QColor(255, 255, 255, 100));
    }
}

// Both factories build the same page, so the window's width does not change its content; the
// arguments go to the controller alone.
CustomerDetailScreenWidget::CustomerDetailScreenWidget(const QVariantMap &arguments, QWidget *parent)
    : DesktopResponsiveView(
        [] { return new CustomerDetailLargeSreen; }, [] { return new CustomerDetailLargeSreen; }, parent),
      m_controller(this, false, arguments)
{
    setObjectName(QStringLiteral("customerDetailScreenWidget"));
}

// Takes no arguments: m_controller comes from its initializer in the class.
CustomerDetailScreen::CustomerDetailScreen(QWidget *parent)
    : DesktopResponsiveView(
        [] { return new CustomerDetailLargeSreen; }, [] { return new CustomerDetailLargeSreen; }, parent)
{
    setObjectName(QStringLiteral("customerDetailAfterSave"));
}
