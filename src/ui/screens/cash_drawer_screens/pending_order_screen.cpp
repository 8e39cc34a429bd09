/*
 * Lists the open bills as receipt cards, on a phone or a large page chosen by width. Each page
 * starts the controller's sale stream in its constructor and cancels it in its destructor. In
 * between, the stream event and list changes both lead to redraw(), which compares the bills with
 * those last drawn before touching the layout. The route notes whether it was the one to register
 * the controller, and takes it down only in that case, after its pages.
 */
#include "ui/screens/cash_drawer_screens/pending_order_screen.h"

#include "core/app/registry.h"
#include "core/app/ui_port.h"
#include "core/constants/app_colors.h"
#include "core/extensions/responsive_screen.h"
#include "core/languages/language.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/screens/receipt_screens/sale_receipt_report_card_widget.h"
#include "ui/widgets/clear_layout.h"
#include "ui/widgets/empty_content_widget.h"
#include "ui/widgets/ui_page_center_widget.h"

#include <QResizeEvent>
#include <QVBoxLayout>

namespace {
// Narrower than this the page has no room for its list.
constexpr int kBodyFromWidth = 340;
} // namespace

PendingOrderScreenWidget::PendingOrderScreenWidget(bool isPhoneScreen, QWidget *parent)
    : QWidget(parent), m_isPhoneScreen(isPhoneScreen), m_controller(Registry::instance().put<PendingOrderController>())
{
    setObjectName(
        isPhoneScreen ? QStringLiteral("pendingOrderSmallScreen") : QStringLiteral("pendingOrderLargeScreen"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, lightColor());
    setPalette(pal);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    m_appBar = new BackAppBarWidget(
        translate(QStringLiteral("pending_order")),
        [] {
            if (ui_port::isInstalled())
                ui_port::get().back();
        },
        this);
    col->addWidget(m_appBar);

    m_list = new QWidget;
    m_list->setObjectName(QStringLiteral("pendingOrderList"));
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(10, 6, 10, 10);
    m_listLayout->setSpacing(2);
    UIPageCenterWidget::Params p;
    p.width = 800;
    p.child = m_list;
    p.background = QColor(Qt::white);
    m_page = new UIPageCenterWidget(p, this);
    m_page->setObjectName(QStringLiteral("pendingOrderPage"));
    col->addWidget(m_page, 1);

    // Both signals are connected before the stream starts, so a read that reports at once is not
    // missed. The redraw() at the end shows whatever the list already holds, even nothing.
    connect(m_controller, &PendingOrderController::streamSaleListEvent, this, [this] { redraw(); });
    connect(&m_controller->saleList, &ObservableBase::changed, this, [this] { redraw(); });
    m_controller->streamSaleList();
    redraw();
}

// The pointer is guarded, so a page that outlives the controller has nothing to cancel.
PendingOrderScreenWidget::~PendingOrderScreenWidget()
{
    if (m_controller)
        m_controller->cancelStreamSaleList();
}

QWidget *PendingOrderScreenWidget::body() const
{
    return m_page;
}

// Cards are direct children of m_list, so the search stays one level deep and does not enter the
// cards themselves.
QList<SaleReceiptReportCardWidget *> PendingOrderScreenWidget::cards() const
{
    return m_list->findChildren<SaleReceiptReportCardWidget *>(Qt::FindDirectChildrenOnly);
}

bool PendingOrderScreenWidget::isEmptyShown() const
{
    return m_list->findChild<EmptyContentWidget *>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
}

// The list is hidden, not destroyed: it goes on being redrawn and is up to date when the page
// widens again. The app bar with its back action stays.
void PendingOrderScreenWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_page)
        m_page->setVisible(width() >= kBodyFromWidth);
}

void PendingOrderScreenWidget::redraw()
{
    if (!m_controller)
        return;
    const std::vector<SaleModel> &sales = m_controller->saleList();
    // Redrawn only when a bill came, went or changed, so the list keeps its place between reads.
    QString drawn;
    // The bills' JSON, joined in list order, serves as a fingerprint: a changed field that
    // toJson() writes, or a new order, gives a different string.
    for (const SaleModel &sale : sales)
        drawn += json::dump(sale.toJson());
    // An empty list gives an empty string, which equals the initial m_drawn. Without m_everDrawn
    // the first draw of an empty list would stop here and the empty notice would not appear.
    if (m_everDrawn && drawn == m_drawn)
        return;
    m_everDrawn = true;
    m_drawn = drawn;

    clearLayout(m_listLayout);
    if (sales.empty()) {
        // The stretches above and below centre the notice vertically.
        m_listLayout->addStretch(1);
        m_listLayout->addWidget(new EmptyContentWidget(35, m_list), 0, Qt::AlignHCenter);
        m_listLayout->addStretch(1);
        return;
    }
    QPointer<PendingOrderController> c = m_controller;
    const bool phone = m_isPhoneScreen;
    for (const SaleModel &sale : sales) {
        // The callback holds its own copy of the sale, as the reference into the controller's list
        // may be stale by the time the card is tapped.
        auto *card = new SaleReceiptReportCardWidget(
            sale,
            [c, phone, sale] {
                if (c)
                    c->onPendingOrderPressed(phone, sale);
            },
            m_list);
        m_listLayout->addWidget(card);
    }
    // Takes up the spare height so that a few cards stay at the top.
    m_listLayout->addStretch(1);
}

PendingOrderScreen::PendingOrderScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pendingOrderScreen"));
    // This has to be asked before put(), since afterwards the controller is registered either way.
    m_ownsController = !Registry::instance().isRegistered<PendingOrderController>();
    Registry::instance().put<PendingOrderController>();
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
}

// Left to QWidget's destructor, the pages would go only after this body, and so after remove(). A
// page that was not created is a null pointer, which delete accepts.
PendingOrderScreen::~PendingOrderScreen()
{
    // The pages stop listening before the controller goes.
    delete m_large;
    delete m_small;
    if (m_ownsController)
        Registry::instance().remove<PendingOrderController>();
}

PendingOrderScreenWidget *PendingOrderScreen::currentPage() const
{
    return qobject_cast<PendingOrderScreenWidget *>(m_stack->currentWidget());
}

// Builds a page on first need and then reuses it. The constructor takes the phone flag, hence the
// negated large.
void PendingOrderScreen::choose()
{
    const bool large = MyResponsiveScreen { double(width()), this }.getDesktop();
    QPointer<PendingOrderScreenWidget> &slot = large ? m_large : m_small;
    if (!slot) {
        slot = new PendingOrderScreenWidget(!large);
        m_stack->addWidget(slot);
    }
    if (m_stack->currentWidget() != slot)
        m_stack->setCurrentWidget(slot);
}

void PendingOrderScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    choose();
}

void PendingOrderScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    choose();
}
