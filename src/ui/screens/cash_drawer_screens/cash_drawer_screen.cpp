/*
 * Shows the cash drawer as a page of key figures and movement cards, and swaps between a large and
 * a small page as the width changes. A page builds its app bar and overlay once; rebuild() then
 * replaces everything under the overlay when the loading flag, the movements or the width class
 * changes. Those changes go through m_rebuildCall instead of calling rebuild() directly. The pages
 * take their controller from the registry, and the route's destructor removes it there.
 */
#include "ui/screens/cash_drawer_screens/cash_drawer_screen.h"

#include "core/app/registry.h"
#include "core/app/ui_port.h"
#include "core/constants/app_colors.h"
#include "core/controllers/cash_drawer_controllers/cash_drawer_controller.h"
#include "core/extensions/responsive_screen.h"
#include "core/languages/language.h"
#include "ui/layouts/window_app_bar.h"
#include "ui/screens/cash_drawer_screens/cash_drawer_card_widget.h"
#include "ui/screens/cash_drawer_screens/cash_drawer_kpi_widget.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/ui_page_center_widget.h"
#include "ui/widgets/window_menu_button_widget.h"

#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// A row's currency circle and its long by-line show on screens wider than this.
constexpr int kWideRowsAbove = 500;

// What sets one movement card apart. The multiplier is the sign handed to onAddCashDrawerAmount: 1
// for money put into the drawer, -1 for money taken out.
struct CardSpec
{
    QString type;
    QColor color;
    int multiplier;
};

// The cards appear on the panel in this order.
QList<CardSpec> cards()
{
    return { { cash_drawer::cashIn, cashInColor(), 1 }, { cash_drawer::cashOut, cashOutColor(), -1 },
        { cash_drawer::cashDeposit, cashDepositColor(), -1 } };
}
} // namespace

CashDrawerPageWidget::CashDrawerPageWidget(bool isLarge, QWidget *parent)
    : QWidget(parent), m_controller(Registry::instance().put<CashDrawerController>()), m_large(isLarge)
{
    setObjectName(isLarge ? QStringLiteral("cashDrawerLargeScreen") : QStringLiteral("cashDrawerSmallScreen"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, lightColor());
    setPalette(pal);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // The route's destructor body removes the controller before QWidget destroys the child pages,
    // so callbacks hold a guarded pointer and test it instead of keeping a raw one.
    QPointer<CashDrawerController> c = m_controller;
    m_appBar = windowAppBar(
        translate(QStringLiteral("cash_drawer")),
        [] {
            if (ui_port::isInstalled())
                ui_port::get().back();
        },
        m_controller->popupMenuItems,
        [c](const PopupMenuItemModel &item) {
            if (c)
                c->onPopupSelected(item);
        },
        this);
    col->addWidget(m_appBar);
    m_overlay = new LoadingOverlayWidget(nullptr, m_controller->isLoading(), this);
    col->addWidget(m_overlay, 1);

    connect(&m_controller->isLoading, &ObservableBase::changed, this, [this] { m_rebuildCall.request(); });
    connect(&m_controller->cashDrawerAmountInfos, &ObservableBase::changed, this, [this] { m_rebuildCall.request(); });
    // The first build runs directly, so the page has its content as soon as it is constructed.
    rebuild();
}

// Packs the two width tests into one number: 500 gives 0, 501 gives 2 and 720 gives 3. Any new
// width-dependent choice in buildPanel() needs its own bit here, or a resize will not redraw it.
int CashDrawerPageWidget::layoutKey() const
{
    const int w = width();
    return (w >= CashDrawerKpiWidget::kThreeAcrossFrom ? 1 : 0) + (w > kWideRowsAbove ? 2 : 0);
}

void CashDrawerPageWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only crossing a threshold costs a rebuild: going from 600 to 700 keeps key 2, going from 700
    // to 720 changes it to 3.
    if (layoutKey() != m_builtKey)
        m_rebuildCall.request();
}

WindowMenuButtonWidget *CashDrawerPageWidget::windowMenu() const
{
    return m_appBar->findChild<WindowMenuButtonWidget *>();
}

// Looks the card up by object name in the current page. The result belongs to that page, so it
// must not be kept across a rebuild.
CashDrawerCardWidget *CashDrawerPageWidget::card(const QString &transactionType) const
{
    return m_page
        ? m_page->findChild<CashDrawerCardWidget *>(QStringLiteral("card_") + cash_drawer::titleKey(transactionType))
        : nullptr;
}

QWidget *CashDrawerPageWidget::kpi() const
{
    if (!m_page)
        return nullptr;
    if (auto *k = m_page->findChild<CashDrawerKpiWidget *>())
        return k;
    return m_page->findChild<CashDrawerSmallKpiWidget *>();
}

void CashDrawerPageWidget::rebuild()
{
    if (!m_controller)
        return;
    // The offset has to be read before setChild() puts the new page in place of the old one. On
    // the first build there is no old page and it stays 0.
    int scroll = 0;
    if (m_page && m_page->page() && m_page->page()->body() && m_page->page()->body()->scrollArea())
        scroll = m_page->page()->body()->scrollArea()->verticalScrollBar()->value();
    m_builtKey = layoutKey();

    UIPageCenterWidget::Params p;
    p.width = 800;
    p.child = buildPanel();
    p.background = lightColor();
    auto *page = new UIPageCenterWidget(p);
    page->setObjectName(QStringLiteral("cashDrawerPage"));
    m_overlay->setChild(page);
    m_page = page;
    m_overlay->setBusy(m_controller->isLoading());
    if (page->page() && page->page()->body() && page->page()->body()->scrollArea()) {
        QScrollArea *area = page->page()->body()->scrollArea();
        // A scroll bar clamps its value to its range, and the new page has no proper range until
        // it is laid out, so the offset is restored from the event loop. With the area as context,
        // the timer is dropped if this page is gone by then.
        QTimer::singleShot(0, area, [area, scroll] { area->verticalScrollBar()->setValue(scroll); });
    }
}

QWidget *CashDrawerPageWidget::buildPanel()
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("cashDrawerPanel"));
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    panel->setPalette(pal);
    auto *col = new QVBoxLayout(panel);
    col->setContentsMargins(10, 10, 10, 10);
    col->setSpacing(10);
    const int w = width();
    if (m_large)
        col->addWidget(new CashDrawerKpiWidget(w, panel));
    else
        col->addWidget(new CashDrawerSmallKpiWidget(panel));

    QPointer<CashDrawerController> c = m_controller;
    for (const CardSpec &spec : cards()) {
        const QString type = spec.type;
        const int multiplier = spec.multiplier;
        // Each card receives the whole movement list together with its type. The callback copies
        // type and multiplier, because the loop's spec is gone by the time the button is tapped.
        col->addWidget(new CashDrawerCardWidget(
            m_controller->cashDrawerAmountInfos(), type, spec.color,
            [c, type, multiplier] {
                if (c)
                    c->onAddCashDrawerAmount(type, multiplier);
            },
            w > kWideRowsAbove, panel));
    }
    col->addStretch(1);
    return panel;
}

CashDrawerScreen::CashDrawerScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cashDrawerScreen"));
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
}

CashDrawerScreen::~CashDrawerScreen()
{
    Registry::instance().remove<CashDrawerController>();
}

CashDrawerPageWidget *CashDrawerScreen::currentPage() const
{
    return qobject_cast<CashDrawerPageWidget *>(m_stack->currentWidget());
}

// Creates each page the first time its width range is met and keeps it in the stack, so crossing
// back shows the same page again. Repeated calls at an unchanged size class do nothing, which lets
// both events call it freely.
void CashDrawerScreen::choose()
{
    const bool large = MyResponsiveScreen { double(width()), this }.getDesktop();
    QPointer<CashDrawerPageWidget> &slot = large ? m_large : m_small;
    if (!slot) {
        // The two new expressions have unrelated pointer types, so both are cast to the common
        // base for the conditional to compile.
        slot = large ? static_cast<CashDrawerPageWidget *>(new CashDrawerLargeScreen)
                     : static_cast<CashDrawerPageWidget *>(new CashDrawerSmallScreen);
        m_stack->addWidget(slot);
    }
    if (m_stack->currentWidget() != slot)
        m_stack->setCurrentWidget(slot);
}

void CashDrawerScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    choose();
}

void CashDrawerScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    choose();
}
