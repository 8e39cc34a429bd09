/*
 * Shows one sale in full: an app bar with its numbers, the invoice or the history as the body, and
 * a tab bar that switches between them. The screen chooses between a large and a small view, which
 * share one base class and differ by a flag. The base class connects to the controller's
 * observables, hands it the sale and draws. Each redraw() refreshes the title and tab, but builds
 * a new body only when data has changed or the width calls for another layout. The screen also
 * decides whether the controller is removed with it.
 */
#include "ui/screens/receipt_screens/sale_receipt_report_detail_screen.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/app/ui_port.h"
#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "ui/layouts/window_app_bar.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/screens/receipt_screens/sale_detail_history_widgets.h"
#include "ui/screens/receipt_screens/sale_receipt_detail_screen_widget.h"
#include "ui/screens/receipt_screens/sale_receipt_detail_small_screen_widget.h"
#include "ui/widgets/bottom_tab_bar_widget.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Document number INV-7 and sale number 15 give "#INV-7 (15)"; a missing number leaves its place
// empty.
QString numbers(const SaleModel &sale)
{
    return QStringLiteral("#") + sale.document_number.value_or(QString()) + QStringLiteral(" (")
        + sale.sale_number.value_or(QString()) + QStringLiteral(")");
}

TextWidget *barText(const QString &text, double size, int weight, QWidget *parent)
{
    TextWidget::Style st;
    st.size = size;
    st.weight = weight;
    st.color = Qt::white;
    return new TextWidget(text, st, parent);
}

} // namespace

// Tab 0 is the invoice, tab 1 the history, and any other index an empty widget, so the result is
// never null. It comes without a parent, and the caller places it in a layout that takes it over.
QWidget *getSaleReceiptWidget(SaleReceiptDetailController *c, int width, int windowWidth)
{
    if (c->currentIndex() == 1)
        return new SaleDetailHistoryScreenWidget;
    if (c->currentIndex() != 0)
        return new QWidget;
    // The body's width chooses the invoice, but the window's width sizes the wide card. The body's
    // width stands in when the window's is 0.
    if (width >= 650)
        return new SaleReceiptDetailScreenWidget(c->customerStatusText(), c->saleStatusColor(),
            c->customerStatusColor(), c->saleStatusText(), windowWidth > 0 ? windowWidth : width);
    return new SaleReceiptDetailSmallScreenWidget;
}

// Sets up the bar, an empty page and the tabs first, because redraw() at the end uses all of them
// to put in the first body.
SaleReceiptDetailViewBase::SaleReceiptDetailViewBase(const SaleModel &sale, bool large, QWidget *parent)
    : QWidget(parent), m_controller(Registry::instance().put<SaleReceiptDetailController>()), m_sale(sale),
      m_large(large)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, lightColor());
    setPalette(pal);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    QPointer<SaleReceiptDetailController> c = m_controller;
    m_appBar = windowAppBar(
        translate(QStringLiteral("sale_receipt_detail")),
        [] {
            if (ui_port::isInstalled())
                ui_port::get().back();
        },
        m_controller->popupMenuItems,
        [this, c](const PopupMenuItemModel &item) {
            // The width is read when an item is chosen, so it fits the window as it is then.
            if (c)
                c->onPopupSelected(item, MyResponsiveScreen { double(window() ? window()->width() : width()), this });
        },
        this);
    // The title over the sale's numbers.
    if (auto *caption = m_appBar->findChild<TextWidget *>(QStringLiteral("backAppBarTitle"))) {
        // The bar's own caption is hidden, not removed, because its position tells where the
        // two-line title goes. Without a caption there is no subtitle widget, which is why
        // subtitle() and redrawTitle() test for it.
        caption->hide();
        auto *titles = new QWidget(m_appBar);
        auto *tl = new QVBoxLayout(titles);
        tl->setContentsMargins(0, 0, 0, 0);
        tl->setSpacing(0);
        tl->addWidget(barText(translate(QStringLiteral("sale_receipt_detail")), 14, 600, titles));
        m_subtitle = barText(QString(), 11, 400, titles);
        m_subtitle->setObjectName(QStringLiteral("saleReceiptNumbers"));
        tl->addWidget(m_subtitle);
        if (auto *row = qobject_cast<QHBoxLayout *>(m_appBar->layout()))
            row->insertWidget(row->indexOf(caption) + 1, titles, 0, Qt::AlignVCenter);
    }
    col->addWidget(m_appBar);

    m_page = new QWidget;
    auto *centre = new QHBoxLayout(m_page);
    centre->setContentsMargins(0, 0, 0, 0);
    auto *box = new QWidget(m_page);
    // A wider page leaves the box centred: at 1000 it takes 800, with 100 free on either side.
    box->setMaximumWidth(800);
    m_pageLayout = new QVBoxLayout(box);
    m_pageLayout->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(box, 1);
    m_overlay = new LoadingOverlayWidget(m_page, m_controller->isLoading(), this);
    col->addWidget(m_overlay, 1);

    m_tabs = new BottomTabBarWidget(
        { { QStringLiteral("receipt"), QStringLiteral("sale_receipt") },
            { QStringLiteral("receipt_long"), QStringLiteral("history") } },
        [c](int index) {
            if (c)
                c->onCurrentIndexSelected(index);
        },
        { 11, 11 }, this);
    col->addWidget(m_tabs);

    // The casts give the list a single element type, as the observables hold different ones.
    for (ObservableBase *o :
        { static_cast<ObservableBase *>(&m_controller->sale), static_cast<ObservableBase *>(&m_controller->isOpen),
            static_cast<ObservableBase *>(&m_controller->isLoading),
            static_cast<ObservableBase *>(&m_controller->currentIndex),
            static_cast<ObservableBase *>(&m_controller->historyList),
            static_cast<ObservableBase *>(&m_controller->saleStatusText),
            static_cast<ObservableBase *>(&m_controller->saleStatusColor),
            static_cast<ObservableBase *>(&m_controller->customerStatusText),
            static_cast<ObservableBase *>(&m_controller->customerStatusColor) }) {
        connect(o, &ObservableBase::changed, this, [this] {
            // Forgetting the shape is what forces a new body. With the width unchanged, redraw()
            // would otherwise find the same shape and keep the old data on show.
            m_drawnShape.clear();
            m_redraw.request();
        });
    }
    // Loading is also in the list above, because the wide invoice adds its note, totals and
    // payments only once it has ended.
    connect(&m_controller->isLoading, &ObservableBase::changed, this,
        [this] { m_overlay->setBusy(m_controller->isLoading()); });
    // The views show the opener's sale at once; the whole sale follows.
    m_controller->onInitState(sale);
    redraw();
}

QString SaleReceiptDetailViewBase::subtitle() const
{
    return m_subtitle ? m_subtitle->text() : QString();
}

// The small view answers 0, which is under 650 and so gives the narrow invoice however wide the
// window is.
int SaleReceiptDetailViewBase::bodyWidth() const
{
    return m_large ? width() : 0;
}

// The large view keeps the numbers of the sale it was opened with, while the small view follows
// the sale in the controller.
void SaleReceiptDetailViewBase::redrawTitle()
{
    if (m_subtitle && m_controller)
        m_subtitle->setText(numbers(m_large ? m_sale : m_controller->sale()));
}

void SaleReceiptDetailViewBase::redraw()
{
    if (!m_controller)
        return;
    redrawTitle();
    m_tabs->setCurrentIndex(m_controller->currentIndex());
    const int width = bodyWidth();
    const int windowWidth = window() ? window()->width() : width;
    // The shape holds what the width decides. A large view in a window 1000 wide gives "1/775" and
    // still does at 1200, so the body and its scroll position stay; at 700 it is "1/658", and the
    // narrow invoice is "0/0". The tab is not part of it, as a tab change clears the shape.
    const QString shape = QStringLiteral("%1/%2")
                              .arg(int(width >= 650))
                              .arg(width >= 650 ? SaleReceiptDetailScreenWidget::cardWidth(windowWidth) : 0);
    if (shape == m_drawnShape && m_body)
        return;
    m_drawnShape = shape;
    if (m_body) {
        // The redraw may come from a handler inside the old body, so its deletion waits for the
        // event loop. Hiding it takes it out of the layout until then.
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = getSaleReceiptWidget(m_controller, width, windowWidth);
    m_pageLayout->addWidget(m_body);
}

// Resizing asks for a redraw each time, and the shape test there keeps most of them cheap.
void SaleReceiptDetailViewBase::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_redraw.request();
}

SaleReceiptReportDetailLargeScreen::SaleReceiptReportDetailLargeScreen(const SaleModel &sale, QWidget *parent)
    : SaleReceiptDetailViewBase(sale, true, parent)
{
    setObjectName(QStringLiteral("saleReceiptReportDetailLargeScreen"));
}

SaleReceiptReportDetailSmallScreen::SaleReceiptReportDetailSmallScreen(const SaleModel &sale, QWidget *parent)
    : SaleReceiptDetailViewBase(sale, false, parent)
{
    setObjectName(QStringLiteral("saleReceiptReportDetailSmallScreen"));
}

// The factories hold their own copies of the sale, so a view can be made after the constructor's
// argument is gone.
SaleReceiptReportDetailScreen::SaleReceiptReportDetailScreen(const SaleModel &sale, QWidget *parent)
    : BodyResponsiveLayout([sale] { return new SaleReceiptReportDetailLargeScreen(sale); },
        [sale] { return new SaleReceiptReportDetailSmallScreen(sale); }, parent)
{
    setObjectName(QStringLiteral("saleReceiptReportDetailScreen"));
    // This has to be asked before put(), after which the controller would be registered in any
    // case.
    m_ownsController = !Registry::instance().isRegistered<SaleReceiptDetailController>();
    Registry::instance().put<SaleReceiptDetailController>();
}

SaleReceiptReportDetailScreen::~SaleReceiptReportDetailScreen()
{
    // The views go first, while the controller they use is still registered. Left to the base
    // class, they would be deleted only after this body had removed it.
    for (QWidget *w : findChildren<SaleReceiptDetailViewBase *>(Qt::FindDirectChildrenOnly))
        delete w;
    // A controller that was registered before this screen stays for whoever put it there.
    if (m_ownsController)
        Registry::instance().remove<SaleReceiptDetailController>();
}

SaleReceiptDetailViewBase *SaleReceiptReportDetailScreen::view() const
{
    // The cast passes a null current view on as null.
    return qobject_cast<SaleReceiptDetailViewBase *>(currentView());
}
