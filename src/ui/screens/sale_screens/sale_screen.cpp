/*
 * Hosts one of two layouts for the sale page and swaps them when the width crosses the desktop
 * threshold, while both controllers stay in place. The constructor and the resize and show
 * handlers call choose(), which keeps the current view unless the wanted kind has changed. A
 * scanned code passes the checks in onBarcodeScanned, goes out as codeScanned and comes back
 * through the constructor's own connection to the controller's product search.
 */
#include "ui/screens/sale_screens/sale_screen.h"

#include "core/app/ui_port.h"
#include "core/controllers/sale_controllers/sale_routes.h"
#include "core/extensions/responsive_screen.h"
#include "ui/screens/sale_screens/sale_large_screen.h"
#include "ui/screens/sale_screens/sale_small_screen.h"
#include "ui/widgets/barcode_listener.h"
#include "ui/widgets/clear_layout.h"

#include <QVBoxLayout>

namespace {
// Whether the route being built takes the live controllers over (sale_routes::argTakeOver).
bool routeTakesSaleOver()
{
    return ui_port::isInstalled() && ui_port::get().currentArguments().value(sale_routes::argTakeOver).toBool();
}
} // namespace

SaleScreen::SaleScreen(QWidget *parent)
    : QWidget(parent), m_controller(this, routeTakesSaleOver()), m_orderItems(this, routeTakesSaleOver())
{
    setObjectName(QStringLiteral("saleScreen"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    m_barcode = new BarcodeListener([this](const QString &code) { onBarcodeScanned(code); }, this);
    connect(this, &SaleScreen::codeScanned, this, [this](const QString &code) {
        if (m_controller)
            m_controller->onSearchProductSubmitted(code, MyResponsiveScreen { double(width()), this });
    });
    choose();
}

// This body runs before the members are destroyed and before QWidget deletes its children, so
// without the explicit delete the view would outlive m_controller.
SaleScreen::~SaleScreen()
{
    // The layouts go before their controller leaves the registry.
    delete m_view.data();
}

SaleLargeScreen *SaleScreen::largeScreen() const
{
    return qobject_cast<SaleLargeScreen *>(m_view.data());
}

SaleSmallScreen *SaleScreen::smallScreen() const
{
    return qobject_cast<SaleSmallScreen *>(m_view.data());
}

void SaleScreen::onBarcodeScanned(const QString &code)
{
    if (code.isEmpty() || !m_controller || !m_controller->isScanEnabled() || !isVisible())
        return;
    Q_EMIT codeScanned(code);
}

void SaleScreen::choose()
{
    // Asked at every build, so that the controller's window-dependent steps see this screen.
    const bool large = MyResponsiveScreen { double(width()), this }.getDesktop();
    // m_large means nothing until a view exists, so m_view is tested first. Going from 1200 to 900
    // wide keeps the view; going from 900 to 700 replaces it.
    if (m_view && m_large == large)
        return;
    // This runs in a show or a layout pass.
    retireWidget(m_view);
    m_large = large;
    if (large)
        m_view = new SaleLargeScreen(m_controller, this);
    else
        m_view = new SaleSmallScreen(m_controller, this);
    layout()->addWidget(m_view);
}

void SaleScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    choose();
}

void SaleScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    choose();
}
