/*
 * Builds the phone's bill page from the sale controller's state and redraws it as that state
 * changes. The constructor sets up a fixed frame, an app bar above a body inside a loading
 * overlay, and ties each observable to the redraw of the bar, the body or both. A redraw of the
 * bar discards its contents and builds them again, so pointers to its buttons and title lines last
 * only until the next one. Presses go back to the controller, whose changes then lead to the next
 * redraw.
 */
#include "ui/screens/sale_screens/sale_order_item_screen.h"

#include "core/app/app.h"
#include "core/app/ui_port.h"
#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/screens/sale_screens/sale_controller_call.h"
#include "ui/screens/sale_screens/sale_screen_controls.h"
#include "ui/screens/sale_screens/sale_screen_parts.h"
#include "ui/widgets/barcode_listener.h"
#include "ui/widgets/clear_layout.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Paints its own background, so it needs neither a style sheet nor WA_StyledBackground to show the
// bar colour.
class OrderItemBar : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), primaryColor());
    }
};

} // namespace

SaleOrderItemScreen::SaleOrderItemScreen(QWidget *parent)
    : QWidget(parent), m_controller(this, false), m_orderItems(this, false)
{
    setObjectName(QStringLiteral("saleOrderItemScreen"));
    // A QWidget subclass draws a style sheet background only with this attribute. The selector
    // names this object, so the colour does not spread to the children.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#saleOrderItemScreen { background: %1; }").arg(palette::grey50().name()));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    m_barcode = new BarcodeListener([this](const QString &code) { onBarcodeScanned(code); }, this);

    auto *bar = new OrderItemBar(this);
    bar->setObjectName(QStringLiteral("saleOrderItemAppBar"));
    bar->setFixedHeight(56);
    m_barRow = new QHBoxLayout(bar);
    m_barRow->setContentsMargins(0, 0, 4, 0);
    m_barRow->setSpacing(0);
    col->addWidget(bar);

    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("saleOrderItemBody"));
    auto *bodyCol = new QVBoxLayout(m_body);
    bodyCol->setContentsMargins(0, 0, 0, 0);
    bodyCol->setSpacing(0);
    SaleController *c = m_controller;
    m_overlay = new LoadingOverlayWidget(m_body, c ? c->isLoading() : false, this);
    col->addWidget(m_overlay, 1);

    if (c) {
        // Each observable is tied only to the parts that should redraw for it: the bill count, for
        // example, appears as a badge in the bar and leaves the body alone.
        const auto on
            = [this](ObservableBase &o, std::initializer_list<CoalescedCall *> calls) { saleRedrawOn(this, o, calls); };
        on(c->isLoading, { &m_appBarCall, &m_bodyCall });
        on(c->isCheckingSaveOutcome, { &m_appBarCall, &m_bodyCall });
        saleBindBusyOverlay(m_overlay, c);
        on(c->sale, { &m_appBarCall, &m_bodyCall });
        on(c->selectedSaleProduct, { &m_bodyCall });
        on(c->totalBill, { &m_appBarCall });
        on(c->saleType, { &m_appBarCall });
        on(c->mergeSale, { &m_appBarCall });
        on(c->table, { &m_appBarCall, &m_bodyCall });
        on(c->checkInDurationText, { &m_bodyCall });
    }
    // The first build is called directly, after the bar row, body and overlay exist, so the page
    // has its content without waiting for a change.
    rebuildAppBar();
    rebuildBody();
}

// This body runs before the members are destroyed, while ~QWidget would delete the children only
// after them. Deleting the children here lets their destructors still find both controllers.
SaleOrderItemScreen::~SaleOrderItemScreen()
{
    // The parts go before their controllers leave the registry.
    for (QWidget *w : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        delete w;
}

QStringList SaleOrderItemScreen::titleTexts() const
{
    QStringList out;
    for (TextWidget *t : m_titleTexts)
        out.append(t->text());
    return out;
}

QStringList SaleOrderItemScreen::actionKeys() const
{
    QStringList out;
    for (auto *b : m_actionButtons)
        out.append(b->property("labelKey").toString());
    return out;
}

SaleAppBarActionButtonWidget *SaleOrderItemScreen::actionButton(const QString &labelKey) const
{
    return saleButtonByKey(m_actionButtons, labelKey);
}

// Without a controller the menu is opened from an empty list.
QMenu *SaleOrderItemScreen::openMoreOptions()
{
    // Asked at each opening: it sets which of the bill's entries show on this page.
    return saleMoreOptionsMenu(m_controller,
        m_controller ? m_controller->getMenuOptionSaleOrderItemSmallScreen() : std::vector<SaleMoreOptionModel> {},
        this);
}

void SaleOrderItemScreen::onClosePressed()
{
    SaleController *c = m_controller;
    // A new bill's menu page lies under this page and keeps the bill. Leaving a saved bill asks first while a
    // line may still be sent, as leaving the desktop screen does.
    if (c && c->isSaleSaved()) {
        // The controller decides about leaving from here on; the return keeps the plain back()
        // below from running as well.
        c->onNavigationBackPressed();
        return;
    }
    if (ui_port::isInstalled())
        ui_port::get().back();
}

// A code is dropped when it is empty, when there is no controller, when scanning is off or while
// the page is hidden. An accepted code is announced by the signal before the search starts, so
// directly connected slots run first.
void SaleOrderItemScreen::onBarcodeScanned(const QString &code)
{
    SaleController *c = m_controller;
    if (code.isEmpty() || !c || !c->isScanEnabled() || !isVisible())
        return;
    Q_EMIT codeScanned(code);
    c->onSearchProductSubmitted(code, MyResponsiveScreen { double(width()), this });
}

// The early returns below leave parts of the bar unbuilt, so the lists and the more-options
// pointer are reset first; otherwise the accessors would still offer widgets of the previous
// build. The close button is built on every path, so the page can show it even without a
// controller.
void SaleOrderItemScreen::rebuildAppBar()
{
    SaleController *c = m_controller;
    clearLayout(m_barRow);
    m_titleTexts.clear();
    m_actionButtons.clear();
    m_moreButton = nullptr;
    m_close = appBarIconButton(
        QStringLiteral("close"), [this] { onClosePressed(); }, nullptr);
    m_close->setObjectName(QStringLiteral("saleOrderItemClose"));
    m_barRow->addWidget(m_close);
    if (!c)
        return;
    const SaleModel &sale = c->sale();
    // Neither leaving nor any post while the server is asked whether the bill's last post went through.
    m_close->setEnabled(!c->isCheckingSaveOutcome());
    // While busy, two indicators stand in for the title and the actions, so titleTexts() and
    // actionKeys() are empty and moreButton() is null. Plain loading leaves the close button
    // enabled; only the outcome check disables it.
    if (c->isLoading() || c->isCheckingSaveOutcome()) {
        m_barRow->addWidget(new IndecatorWidget(true, nullptr, 15));
        m_barRow->addStretch(1);
        m_barRow->addWidget(new IndecatorWidget(true, nullptr, 15));
        m_barRow->addStretch(1);
        return;
    }

    auto *title = new QVBoxLayout;
    title->setSpacing(kSaleTitleLineGap);
    title->setContentsMargins(4, 0, 4, 0);
    TextWidget::Style st;
    st.size = 14;
    st.color = QColor(Qt::white);
    // A saved bill with number 12 gives "#12 ", and one without a number gives just "# ". The
    // trailing space added below is part of what titleTexts() returns.
    const QString number = c->isSaleSaved() ? QStringLiteral("#") + sale.sale_number.value_or(QString())
                                            : translate(QStringLiteral("new"));
    m_titleTexts.append(saleTitleLine(number + QStringLiteral(" "), st));
    // The style is reused for the second line, so the first line must be made before these
    // changes.
    st.size = saleTitleSubSize();
    st.color = palette::grey300();
    m_titleTexts.append(saleTitleLine(translate(sale.sale_type.value_or(QString())), st));
    // Equal stretches above and below keep the two lines vertically centred in the bar.
    title->addStretch(1);
    for (TextWidget *t : m_titleTexts)
        title->addWidget(t);
    title->addStretch(1);
    m_barRow->addLayout(title);
    m_barRow->addStretch(1);

    // A missing flag counts as not printed. Printing takes away the hold and more-options buttons
    // and, in table mode, swaps print for cancel print.
    const bool printed = sale.is_print_invoice.value_or(false);
    // Only the buttons shown are built.
    const auto add = [&](bool visible, const QString &key, const QString &icon, std::function<void()> action,
                         int badge = 0, bool disabled = false) {
        if (!visible)
            return;
        auto *b = saleAppBarAction(key, icon, std::move(action), true, badge, disabled);
        m_actionButtons.append(b);
        m_barRow->addWidget(b);
    };
    add(c->isNewBillVisibled(), QStringLiteral("new_bill"), QStringLiteral("add_shopping_cart"),
        saleCall(c, [](SaleController &s) { s.onSmallScreenNewBillPressed(); }));
    // The bill count is passed as the badge, which is why a change of totalBill redraws the bar.
    add(c->isSwitchBillVisibled(), QStringLiteral("switch_bills"), QStringLiteral("receipt"),
        saleCall(c, [](SaleController &s) { s.onSwitchBillPressed(true); }), c->totalBill());
    add(!printed && c->isExistItemPendingSubmit(), QStringLiteral("hold_bill"), QStringLiteral("save"),
        saleCall(c, [](SaleController &s) { s.onSmallScreenHoldBillPressed(); }));
    // Exactly one of these two shows, since their conditions are opposites; outside table mode
    // neither is added.
    if (SaleController::isTableMode()) {
        add(!printed, QStringLiteral("print_bill"), QStringLiteral("print"),
            saleCall(c, [](SaleController &s) { s.onSmallScreenPrintBillPressed(); }), 0, c->isDisablePrintBill());
        add(printed, QStringLiteral("cancel_print_bill"), QStringLiteral("print_disabled"),
            saleCall(c, [](SaleController &s) { s.onCancelPrintBillPressed(); }));
    }
    add(c->isAllowQuickPayment() && !App::systemHasFeature(QStringLiteral("CPV")), QStringLiteral("quick_payment"),
        QStringLiteral("attach_money"), saleCall(c, [](SaleController &s) { s.onQuickPaymentPressed(); }));
    // For a printed bill the pointer keeps the null set at the start. The button is not added to
    // m_actionButtons, so actionKeys() does not list it.
    if (!printed) {
        m_moreButton = saleMoreOptionsButton([this] { return openMoreOptions(); });
        m_barRow->addWidget(m_moreButton);
    }
}
