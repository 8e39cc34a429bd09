/*
 * Shows one parked-item or redeem sale and keeps the view in step with its controller. Each of the
 * four layout classes fetches its controller from the registry and starts the read while its base
 * is being constructed; the shared base view then builds the bar and overlay and listens for
 * changes. Changes and resizes ask for a coalesced redraw, which replaces the invoice body only if
 * the window width differs or the last drawn shape was cleared. The two route pages pick a layout
 * by screen and manage the controller's registration, deleting their views before they remove it.
 */
#include "ui/screens/park_item_screens/park_item_detail_screen.h"

#include "core/app/registry.h"
#include "core/app/ui_port.h"
#include "core/constants/app_colors.h"
#include "core/controllers/park_item_controllers/park_item_detail_controller.h"
#include "core/controllers/park_item_controllers/redeem_detail_controller.h"
#include "core/languages/language.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/screens/park_item_screens/widgets/park_item_detail_widgets.h"
#include "ui/screens/receipt_screens/invoice_widgets.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/text_widget.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
// The limit belongs to the wide side: a window of 650 gets the wide invoice, one of 649 the narrow
// one.
constexpr int kWideInvoice = 650;

TextWidget *barText(const QString &text, double size, int weight, QWidget *parent)
{
    TextWidget::Style st;
    st.size = size;
    st.weight = weight;
    st.color = Qt::white;
    return new TextWidget(text, st, parent);
}

// Document number 15 with sale number 7 gives "#15 (7)". A missing number leaves its place empty,
// so with neither the text is "# ()".
QString numbers(const SaleModel &sale)
{
    return QStringLiteral("#") + sale.document_number.value_or(QString()) + QStringLiteral(" (")
        + sale.sale_number.value_or(QString()) + QStringLiteral(")");
}
} // namespace

// The controller must not be null, as it is read straight away, and isRedeem must match its real
// type, because the static_casts here and in redraw rely on that flag alone.
ParkSaleDetailView::ParkSaleDetailView(ParkSaleDetailController *controller, bool isRedeem, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_isRedeem(isRedeem)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, lightColor());
    setPalette(pal);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    const QString title = translate(
        isRedeem ? QStringLiteral("sale_receipt_redeem_detail") : QStringLiteral("sale_receipt_park_item_detail"));
    m_appBar = new BackAppBarWidget(
        title,
        [] {
            if (ui_port::isInstalled())
                ui_port::get().back();
        },
        this);
    // The title over the sale's numbers.
    if (auto *caption = m_appBar->findChild<TextWidget *>(QStringLiteral("backAppBarTitle"))) {
        // The bar's own caption is hidden, not removed, so that its position in the layout can
        // still be looked up to insert the two-line title right after it. If no caption is found,
        // m_subtitle stays null, which redraw and subtitle check for.
        caption->hide();
        auto *titles = new QWidget(m_appBar);
        auto *tl = new QVBoxLayout(titles);
        tl->setContentsMargins(0, 0, 0, 0);
        tl->setSpacing(0);
        tl->addWidget(barText(title, 14, 600, titles));
        m_subtitle = barText(QString(), 11, 400, titles);
        m_subtitle->setObjectName(QStringLiteral("parkDetailNumbers"));
        tl->addWidget(m_subtitle);
        if (auto *row = qobject_cast<QHBoxLayout *>(m_appBar->layout()))
            row->insertWidget(row->indexOf(caption) + 1, titles, 0, Qt::AlignVCenter);
    }
    QPointer<ParkSaleDetailController> c = controller;
    m_print = new IconButtonCustom(
        [c] {
            if (c)
                c->onPrintPressed();
        },
        translate(QStringLiteral("print")), m_appBar);
    m_print->setObjectName(QStringLiteral("printButton"));
    m_appBar->addActionWidget(m_print);
    col->addWidget(m_appBar);

    auto *page = new QWidget;
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(0, 0, 0, 0);
    auto *box = new QWidget(page);
    // The layout centres the column once the page is wider than this: a page of 1000 leaves 100
    // free on each side.
    box->setMaximumWidth(800);
    box->setAutoFillBackground(true);
    QPalette white = box->palette();
    white.setColor(QPalette::Window, Qt::white);
    box->setPalette(white);
    m_pageLayout = new QVBoxLayout(box);
    m_pageLayout->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(box, 1);
    m_overlay = new LoadingOverlayWidget(page, controller->isLoading(), this);
    col->addWidget(m_overlay, 1);

    // These values are read into the body only when it is built, so a change must force a new one.
    // Clearing the drawn shape does that; a request alone would end early in redraw while the
    // width is the same. Several changes in a row share one redraw.
    for (ObservableBase *o : std::initializer_list<ObservableBase *> { &controller->isLoading, &controller->isSaleOpen,
             &controller->statusColor, &controller->statusText, &controller->customerStatusText,
             &controller->customerStatusColor }) {
        connect(o, &ObservableBase::changed, this, [this] {
            m_drawnShape.clear();
            m_redraw.request();
        });
    }
    // The sale is a member of each concrete controller, so the flag picks the cast that reaches
    // it.
    ObservableBase *sale = isRedeem
        ? static_cast<ObservableBase *>(&static_cast<RedeemDetailController *>(controller)->sale)
        : static_cast<ObservableBase *>(&static_cast<ParkItemDetailController *>(controller)->sale);
    connect(sale, &ObservableBase::changed, this, [this] {
        m_drawnShape.clear();
        m_redraw.request();
    });
    // Besides the redraw requested above, the overlay is switched directly, so the busy state does
    // not wait for the coalesced call.
    connect(&controller->isLoading, &ObservableBase::changed, this,
        [this] { m_overlay->setBusy(m_controller && m_controller->isLoading()); });
    // The first draw is made directly. It also picks up whatever the controller changed before the
    // connections above existed, since its read was started earlier.
    redraw();
}

QString ParkSaleDetailView::subtitle() const
{
    return m_subtitle ? m_subtitle->text() : QString();
}

void ParkSaleDetailView::redraw()
{
    // The view holds only a guarded pointer, so a redraw that comes after the controller is gone
    // leaves the last body as it is.
    if (!m_controller)
        return;
    ParkSaleDetailController *c = m_controller;
    // Before the redeem sale has loaded the bar shows no numbers.
    const bool hasSale = !m_isRedeem || static_cast<RedeemDetailController *>(c)->sale().has_value();
    const SaleModel sale = c->currentSale();
    // Set before the shape check, so the numbers are refreshed even when the body is kept.
    if (m_subtitle)
        m_subtitle->setText(hasSale ? numbers(sale) : QString());
    // The window's width decides, not the view's own, which can be smaller.
    const int windowWidth = window() ? window()->width() : width();
    const bool wide = windowWidth >= kWideInvoice;
    // The shape holds the exact width, such as "1/1024" or "0/500", because the wide invoice is
    // built for a given width. A resize that changes only the height therefore keeps the body.
    const QString shape = QStringLiteral("%1/%2").arg(int(wide)).arg(windowWidth);
    if (shape == m_drawnShape && m_body)
        return;
    m_drawnShape = shape;
    if (m_body) {
        // deleteLater keeps the old body alive until control returns to the event loop. Hiding it
        // takes it out of the layout's reckoning, so it does not share the column with the new one
        // until then.
        m_body->hide();
        m_body->deleteLater();
    }
    if (wide) {
        m_body = m_isRedeem ? static_cast<QWidget *>(new RedeemDetailScreenWidget(c, sale, c->customerStatusText(),
                     c->statusColor(), c->customerStatusColor(), c->statusText(), windowWidth))
                            : new ParkItemDetailScreenWidget(c, sale, c->customerStatusText(), c->statusColor(),
                                c->customerStatusColor(), c->statusText(), windowWidth);
    } else {
        m_body = m_isRedeem ? static_cast<QWidget *>(new RedeemDetailSmallScreenWidget(c, sale))
                            : new ParkItemDetailSmallScreenWidget(c, sale);
    }
    m_pageLayout->addWidget(m_body);
}

void ParkSaleDetailView::resizeEvent(QResizeEvent *event)
{
    // Resizing by dragging sends many of these events; the coalesced request keeps each from
    // building an invoice of its own.
    QWidget::resizeEvent(event);
    m_redraw.request();
}

namespace {
// Called in a layout's initialiser list, so the read starts before the base view is constructed.
// Each layout that is built calls onInitPark again.
template <class C> C *startPark(const QString &saleId)
{
    auto *c = Registry::instance().put<C>();
    c->onInitPark(saleId);
    return c;
}
// The redeem counterpart of startPark, separate because the start method has another name.
template <class C> C *startRedeem(const QString &saleId)
{
    auto *c = Registry::instance().put<C>();
    c->onInitRedeem(saleId);
    return c;
}
} // namespace

ParkItemDetailLargeScreen::ParkItemDetailLargeScreen(const QString &saleId, QWidget *parent)
    : ParkSaleDetailView(startPark<ParkItemDetailController>(saleId), false, parent)
{
    setObjectName(QStringLiteral("parkItemDetailLargeScreen"));
}

ParkItemDetailSmallScreen::ParkItemDetailSmallScreen(const QString &saleId, QWidget *parent)
    : ParkSaleDetailView(startPark<ParkItemDetailController>(saleId), false, parent)
{
    setObjectName(QStringLiteral("parkItemDetailSmallScreen"));
}

// Passes true along with a redeem controller; the two have to be changed together, since the base
// view casts by the flag.
RedeemDetailLargeScreen::RedeemDetailLargeScreen(const QString &saleId, QWidget *parent)
    : ParkSaleDetailView(startRedeem<RedeemDetailController>(saleId), true, parent)
{
    setObjectName(QStringLiteral("redeemDetailLargeScreen"));
}

RedeemDetailSmallScreen::RedeemDetailSmallScreen(const QString &saleId, QWidget *parent)
    : ParkSaleDetailView(startRedeem<RedeemDetailController>(saleId), true, parent)
{
    setObjectName(QStringLiteral("redeemDetailSmallScreen"));
}

ParkItemDetailScreen::ParkItemDetailScreen(const QString &saleId, QWidget *parent)
    : BodyResponsiveLayout([saleId] { return new ParkItemDetailLargeScreen(saleId); },
        [saleId] { return new ParkItemDetailSmallScreen(saleId); }, parent)
{
    setObjectName(QStringLiteral("parkItemDetailScreen"));
    // Asked before put, as afterwards the controller would be registered either way. If one was
    // there already, the page does not count as its owner and leaves it in place when it closes.
    m_ownsController = !Registry::instance().isRegistered<ParkItemDetailController>();
    Registry::instance().put<ParkItemDetailController>();
}

ParkItemDetailScreen::~ParkItemDetailScreen()
{
    // Left to Qt, the views would be deleted in the base destructor, after the controller's
    // removal below. Deleting them here lets them go while it is still registered. The loop runs
    // over a list made beforehand, so deleting children does not disturb it.
    for (QWidget *w : findChildren<ParkSaleDetailView *>(Qt::FindDirectChildrenOnly))
        delete w;
    if (m_ownsController)
        Registry::instance().remove<ParkItemDetailController>();
}

ParkSaleDetailView *ParkItemDetailScreen::view() const
{
    // Gives null when there is no current view or it is of another type.
    return qobject_cast<ParkSaleDetailView *>(currentView());
}

RedeemDetailScreen::RedeemDetailScreen(const QString &saleId, QWidget *parent)
    : BodyResponsiveLayout([saleId] { return new RedeemDetailLargeScreen(saleId); },
        [saleId] { return new RedeemDetailSmallScreen(saleId); }, parent)
{
    setObjectName(QStringLiteral("redeemDetailScreen"));
    // Same ownership rule as on the parked-item page: the answer must be taken before put
    // registers the controller.
    m_ownsController = !Registry::instance().isRegistered<RedeemDetailController>();
    Registry::instance().put<RedeemDetailController>();
}

RedeemDetailScreen::~RedeemDetailScreen()
{
    // The views go first here too, so none of them outlives the removal of the redeem controller.
    for (QWidget *w : findChildren<ParkSaleDetailView *>(Qt::FindDirectChildrenOnly))
        delete w;
    if (m_ownsController)
        Registry::instance().remove<RedeemDetailController>();
}

ParkSaleDetailView *RedeemDetailScreen::view() const
{
    return qobject_cast<ParkSaleDetailView *>(currentView());
}
