#include "ui/screens/sale_screens/sale_large_screen.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/app/ui_port.h"
#include "core/constants/app_colors.h"
#include "core/controllers/customer_controller/customer_routes.h"
#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/services/app_service/i_app_service.h"
#include "ui/screens/auth_screens/login_screen.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/screens/sale_screens/sale_information_widgets.h"
#include "ui/screens/sale_screens/sale_menu_widgets.h"
#include "ui/screens/sale_screens/sale_order_item_widgets.h"
#include "ui/screens/sale_screens/sale_screen_controls.h"
#include "ui/widgets/clear_layout.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/text_input/text_field_search_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

class Painted : public QWidget
{
public:
    std::function<void(QPainter &, const QRect &)> paint;
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (paint)
            paint(p, rect());
    }
};

Painted *painted(std::function<void(QPainter &, const QRect &)> paint, QWidget *parent = nullptr)
{
    auto *w = new Painted(parent);
    w->paint = std::move(paint);
    return w;
}

// A press that goes to the controller while it lives.
template <class F> std::function<void()> call(SaleController *c, F f)
{
    QPointer<SaleController> guard(c);
    return [guard, f] {
        if (guard)
            f(*guard);
    };
}

bool isPrinted(const SaleModel &sale)
{
    return sale.is_print_invoice.value_or(false);
}

} // namespace

SaleLargeScreen::SaleLargeScreen(SaleController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("saleLargeScreen"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    // --- app bar
    auto *bar = painted([](QPainter &p, const QRect &r) { p.fillRect(r, primaryColor()); }, this);
    bar->setObjectName(QStringLiteral("saleAppBar"));
    bar->setFixedHeight(56);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 0, 8, 0);
    row->setSpacing(6);
    m_back = appBarIconButton(
        QStringLiteral("arrow_back"), call(controller, [](SaleController &c) { c.onNavigationBackPressed(); }), bar);
    m_back->setObjectName(QStringLiteral("saleBack"));
    row->addWidget(m_back);
    m_titleRow = new QHBoxLayout;
    row->addLayout(m_titleRow);
    row->addStretch(1);
    QPointer<SaleController> guard(controller);
    TextFieldSearchWidget::Options so;
    so.isDebounce = true;
    so.value = controller ? controller->searchKeyword() : QString();
    m_search = new TextFieldSearchWidget(
        QStringLiteral("keyboard_alt"),
        [guard] {
            if (!guard)
                return;
            locator().get<IAppService>().onKeyboardShow(
                translate(QStringLiteral("search")),
                [guard](const QString &text) {
                    if (guard)
                        guard->searchKeyword = text;
                },
                guard->searchKeyword());
        },
        [guard](const QString &text) {
            if (guard)
                guard->searchKeyword = text;
        },
        so, bar);
    m_search->setObjectName(QStringLiteral("saleSearch"));
    m_search->setFixedSize(250, 40);
    row->addWidget(m_search);
    row->addStretch(1);
    m_actions = new QWidget(bar);
    auto *actionsRow = new QHBoxLayout(m_actions);
    actionsRow->setContentsMargins(0, 0, 0, 0);
    actionsRow->setSpacing(2);
    row->addWidget(m_actions);
    col->addWidget(bar);

    // --- body: menu side and bill side over the background picture
    auto *background = new CoverPictureWidget(QUrl(App::localApi + QStringLiteral("image/background.jpg")));
    background->setObjectName(QStringLiteral("saleBody"));
    auto *body = new QHBoxLayout(background);
    body->setContentsMargins(0, 1, 0, 1);
    body->setSpacing(0);
    m_menuSide = painted([](QPainter &p, const QRect &r) {
        p.fillRect(r, QColor(0, 0, 0, 38));
        p.fillRect(QRect(r.right(), r.top(), 1, r.height()), QColor(0, 0, 0, 90));
    });
    m_menuSide->setObjectName(QStringLiteral("saleMenuSide"));
    m_menuCol = new QVBoxLayout(m_menuSide);
    m_menuCol->setContentsMargins(0, 0, 1, 0);
    m_menuCol->setSpacing(0);
    m_billBar = painted([](QPainter &p, const QRect &r) { p.fillRect(r, Qt::white); });
    m_billBar->setObjectName(QStringLiteral("saleBillBar"));
    new QHBoxLayout(m_billBar);
    m_billBar->layout()->setContentsMargins(4, 6, 4, 6);
    m_billBar->layout()->setSpacing(0);
    m_menuCol->addWidget(m_billBar);
    body->addWidget(m_menuSide, 1);
    m_billSide = painted([](QPainter &p, const QRect &r) { p.fillRect(r, palette::grey50()); });
    m_billSide->setObjectName(QStringLiteral("saleBillSide"));
    auto *billRow = new QHBoxLayout(m_billSide);
    billRow->setContentsMargins(0, 0, 0, 0);
    billRow->setSpacing(0);
    m_billColumn = new QWidget(m_billSide);
    new QVBoxLayout(m_billColumn);
    m_billColumn->layout()->setContentsMargins(0, 0, 0, 0);
    m_billColumn->layout()->setSpacing(0);
    billRow->addWidget(m_billColumn, 1);
    auto *itemScroll = new QScrollArea(m_billSide);
    itemScroll->setObjectName(QStringLiteral("saleItemColumn"));
    itemScroll->setWidgetResizable(true);
    itemScroll->setFrameShape(QFrame::NoFrame);
    itemScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    itemScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    itemScroll->setStyleSheet(QStringLiteral("QScrollArea { background: %1; }").arg(palette::grey300().name()));
    enableDragScroll(itemScroll);
    m_itemColumn = new QWidget;
    m_itemColumn->setStyleSheet(QStringLiteral("background: %1;").arg(palette::grey300().name()));
    new QVBoxLayout(m_itemColumn);
    m_itemColumn->layout()->setContentsMargins(0, 0, 0, 0);
    m_itemColumn->layout()->setSpacing(0);
    itemScroll->setWidget(m_itemColumn);
    billRow->addWidget(itemScroll);
    body->addWidget(m_billSide);
    m_overlay = new LoadingOverlayWidget(background, controller ? controller->isLoading() : false, this);
    col->addWidget(m_overlay, 1);

    if (controller) {
        const auto on = [this](ObservableBase &o, std::initializer_list<CoalescedCall *> calls) {
            connect(&o, &ObservableBase::changed, this, [calls = std::vector<CoalescedCall *>(calls)] {
                for (CoalescedCall *c : calls)
                    c->request();
            });
        };
        on(controller->isLoading, { &m_appBarCall, &m_billSideCall });
        connect(&controller->isLoading, &ObservableBase::changed, this, [this] {
            if (m_controller)
                m_overlay->setBusy(m_controller->isLoading());
        });
        on(controller->sale, { &m_appBarCall, &m_billBarCall, &m_billSideCall });
        on(controller->selectedSaleProduct, { &m_billSideCall });
        on(controller->totalBill, { &m_appBarCall });
        on(controller->moreOptions, { &m_appBarCall });
        on(controller->saleType, { &m_appBarCall });
        on(controller->table, { &m_billSideCall, &m_billBarCall });
        on(controller->checkInDurationText, { &m_billSideCall });
        on(controller->searchKeyword, { &m_menuCall });
        on(controller->isSubMenu, { &m_menuCall });
        on(controller->menus, { &m_menuCall });
        on(controller->shortcutMenus, { &m_menuCall });
        connect(controller, &SaleController::menuGridChanged, this, [this] { m_menuCall.request(); });
        connect(&controller->searchKeyword, &ObservableBase::changed, this, [this] {
            // A keyword set elsewhere (the on-screen keyboard, a sub-menu press) shows in the field.
            if (m_controller && m_search->text() != m_controller->searchKeyword())
                m_search->lineEdit()->setText(m_controller->searchKeyword());
        });
    }
    rebuildAppBar();
    rebuildMenu();
    rebuildBillBar();
    rebuildBillSide();
}

SaleLargeScreen::~SaleLargeScreen() = default;

SaleAppBarActionButtonWidget *SaleLargeScreen::actionButton(const QString &labelKey) const
{
    for (auto *b : m_actionButtons) {
        if (b->property("labelKey").toString() == labelKey)
            return b;
    }
    return nullptr;
}

SaleBillOperationButtonWidget *SaleLargeScreen::billButton(const QString &labelKey) const
{
    for (auto *b : m_billButtons) {
        if (b->property("labelKey").toString() == labelKey)
            return b;
    }
    return nullptr;
}

SaleItemOperationButtonWidget *SaleLargeScreen::itemButton(const QString &labelKey) const
{
    for (auto *b : m_itemButtons) {
        if (b->property("labelKey").toString() == labelKey)
            return b;
    }
    return nullptr;
}

void SaleLargeScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int widthClass = width() >= 1366 ? 1 : 0;
    m_billSide->setFixedWidth(saleBillSideWidth(width()));
    m_itemColumn->parentWidget()->parentWidget()->setFixedWidth(widthClass ? 110 : 85);
    if (widthClass != m_lastWidthClass) {
        m_lastWidthClass = widthClass;
        m_billSideCall.request();
    }
    // The button width follows the window.
    m_menuCall.request();
}

void SaleLargeScreen::rebuildAppBar()
{
    SaleController *c = m_controller;
    if (!c)
        return;
    const bool busy = c->isLoading();
    clearLayout(m_titleRow);
    // Neither change while the controller is busy; a printed bill or a pending merge locks both.
    m_title = new SaleAppBarTitleWidget(c->sale(),
        c->canChangeSaleType() && !busy ? call(c, [](SaleController &s) { s.onSaleTypePressed(); })
                                        : std::function<void()> {},
        c->canChangeTable() && !busy ? call(c, [](SaleController &s) { s.onChangeTablePressed(); })
                                     : std::function<void()> {});
    m_titleRow->addWidget(m_title);

    QLayout *row = m_actions->layout();
    clearLayout(row);
    m_actionButtons.clear();
    m_moreButton = nullptr;
    if (busy) {
        row->addWidget(new IndecatorWidget(true, nullptr, 15));
        return;
    }
    const auto add
        = [&](const QString &key, const QString &icon, std::function<void()> action, bool visible, int badge) {
              SaleButtonParams p;
              p.label = translate(key);
              p.icon = icon;
              p.onPressed = std::move(action);
              p.visible = visible;
              p.badge = badge;
              auto *b = new SaleAppBarActionButtonWidget(p);
              b->setProperty("labelKey", key);
              b->setObjectName(key);
              m_actionButtons.append(b);
              row->addWidget(b);
          };
    add(QStringLiteral("quick_payment"), QStringLiteral("monetization_on"),
        call(c, [](SaleController &s) { s.onQuickPaymentPressed(); }), c->isAllowQuickPayment(), 0);
    add(QStringLiteral("switch_bills"), QStringLiteral("receipt"),
        call(c, [](SaleController &s) { s.onSwitchBillPressed(); }), c->isSwitchBillVisibled(), c->totalBill());
    add(QStringLiteral("new_bill"), QStringLiteral("add_shopping_cart"),
        call(c, [](SaleController &s) { s.onNewBillPressed(); }), c->isNewBillVisibled(), 0);
    add(QStringLiteral("change_menu_grid"), QStringLiteral("grid_view"),
        call(c, [](SaleController &s) { s.onMenuGridCountPressed(); }), true, 0);
    SaleButtonParams more;
    more.label = translate(QStringLiteral("more_options"));
    more.icon = QStringLiteral("more_vert");
    more.onPressed = [this] {
        QMenu *menu = openMoreOptions();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        if (m_moreButton)
            menu->popup(m_moreButton->mapToGlobal(
                QPoint(m_moreButton->width() - menu->sizeHint().width(), m_moreButton->height())));
    };
    auto *moreButton = new SaleAppBarActionButtonWidget(more);
    moreButton->setObjectName(QStringLiteral("more_options"));
    m_moreButton = moreButton;
    row->addWidget(moreButton);
}

QMenu *SaleLargeScreen::openMoreOptions()
{
    std::vector<SaleMoreOptionModel> options;
    if (m_controller)
        options = m_controller->moreOptions();
    QPointer<SaleController> guard(m_controller);
    return buildSaleMoreOptionMenu(
        options,
        [guard](const SaleMoreOptionModel &chosen) {
            if (guard)
                guard->onSaleMoreOptionPressed(chosen);
        },
        this);
}

void SaleLargeScreen::rebuildMenu()
{
    SaleController *c = m_controller;
    // The button width follows the window; this layout is never shown narrower than the desktop's least.
    if (!c || width() < MyResponsiveScreen::desktopMinWidth)
        return;
    const int scrolled = m_menuList ? m_menuList->scrollArea()->verticalScrollBar()->value() : 0;
    delete m_shortcuts;
    delete m_menuList;
    m_shortcuts
        = new SaleMenuShortcurtWidget(c->shortcutMenus(), [guard = QPointer<SaleController>(c)](const MenuModel &m) {
              if (guard)
                  guard->onMenuShortcutPressed(m);
          });
    m_menuCol->insertWidget(0, m_shortcuts);
    const QSizeF size = saleMenuButtonSize(width());
    MyResponsiveScreen screen { double(width()), this };
    const SaleController::MenuGrid grid = c->renderMenuCategoryList(screen, size.width());
    m_menuList = new SaleMenuListWidget(call(c, [](SaleController &s) { s.onBackPressed(); }),
        c->isSubMenu() && c->searchKeyword().isEmpty(), grid.categories, grid.products, size);
    m_menuCol->insertWidget(1, m_menuList, 1);
    m_menuList->scrollArea()->verticalScrollBar()->setValue(scrolled);
}

void SaleLargeScreen::rebuildBillBar()
{
    SaleController *c = m_controller;
    if (!c)
        return;
    QLayout *row = m_billBar->layout();
    clearLayout(row);
    m_billButtons.clear();
    const SaleModel &sale = c->sale();
    const bool printed = isPrinted(sale);
    const bool hasLines = !sale.get_sale_products().empty();
    const bool tableMode = SaleController::isTableMode();
    const auto add
        = [&](const QString &key, const QString &label, const QString &icon, std::function<void()> action, bool visible,
              bool disabled, std::optional<QColor> bg = std::nullopt, std::optional<QColor> fg = std::nullopt) {
              SaleButtonParams p { label, icon, std::move(action), visible, disabled, bg, fg, 0 };
              auto *b = new SaleBillOperationButtonWidget(p);
              b->setProperty("labelKey", key);
              if (visible) {
                  m_billButtons.append(b);
                  row->addWidget(b);
              } else {
                  delete b;
              }
          };
    add(QStringLiteral("discount_on_bill"), translate(QStringLiteral("discount_on_bill")),
        QStringLiteral("local_offer"), call(c, [](SaleController &s) { s.onBillDiscountPressed(); }), true,
        c->isDiscountBillDisabled(), palette::withOpacity(dangerColor(), 0.1));
    const bool cancelForm = c->isNotCheckedOut();
    add(QStringLiteral("check_out"),
        cancelForm ? translate(QStringLiteral("cancel")) + QStringLiteral(" ") + translate(QStringLiteral("check_out"))
                   : translate(QStringLiteral("check_out")),
        cancelForm ? QStringLiteral("indeterminate_check_box") : QStringLiteral("check_circle"),
        cancelForm ? call(c, [](SaleController &s) { s.onCancelCheckOutPressed(); })
                   : call(c, [](SaleController &s) { s.onCheckOutPressed(); }),
        c->isCheckOutVisibled(), printed, cancelForm ? QColor(0xCF, 0x75, 0x84) : QColor(0x01, 0x96, 0x8a),
        QColor(Qt::white));
    if (tableMode) {
        add(QStringLiteral("print_bill"), translate(QStringLiteral("print_bill")), QStringLiteral("print"),
            call(c, [](SaleController &s) { s.onPrintBillPressed(); }),
            sale.is_print_invoice.has_value() && !printed, c->isDisablePrintBill());
        add(QStringLiteral("cancel_print_bill"), translate(QStringLiteral("cancel_print_bill")),
            QStringLiteral("print_disabled"), call(c, [](SaleController &s) { s.onCancelPrintBillPressed(); }), printed, false, dangerColor(), lightColor());
    }
    add(QStringLiteral("hold_bill"), translate(QStringLiteral("hold_bill")), QStringLiteral("save_alt"),
        call(c, [](SaleController &s) { s.onHoldBillPressed(); }), !printed && c->isExistItemPendingSubmit(), !hasLines,
        primaryColor(), lightColor());
    // A station that may take payment here opens the payment dialog; otherwise the total in every currency.
    add(QStringLiteral("payment"), translate(QStringLiteral("payment")), QStringLiteral("monetization_on"),
        call(c,
            [](SaleController &s) {
                if (s.isAllowPayment())
                    s.onPaymentPressed();
                else
                    s.onPaymentModalPressed();
            }),
        true, c->isDisablePayment(), successColor(), lightColor());
    m_billBar->setFixedHeight(m_billButtons.isEmpty() ? 0 : 60);
}

void SaleLargeScreen::rebuildBillSide()
{
    SaleController *c = m_controller;
    if (!c)
        return;
    const int scrolled = m_lines && m_lines->scrollArea() ? m_lines->scrollArea()->verticalScrollBar()->value() : 0;
    auto *billCol = static_cast<QVBoxLayout *>(m_billColumn->layout());
    clearLayout(billCol);
    m_duration = nullptr;
    m_submit = nullptr;
    const SaleModel &sale = c->sale();
    const bool printed = isPrinted(sale);

    if (c->getIsCheckInTable()) {
        SaleDurationWidget::Params dp;
        dp.duration = c->checkInDurationText();
        dp.hasCheckOutDate = sale.check_out_date.has_value();
        dp.isCheckedOut = sale.is_checked_out.value_or(false);
        const DateTime now = clock_source::now();
        dp.checkIn = sale.check_in_date.value_or(sale.created_date.value_or(now)).toLocal();
        dp.checkOut = sale.check_out_date.value_or(now).toLocal();
        dp.onPause = [this] { onPauseCheckIn(); };
        m_duration = new SaleDurationWidget(dp);
        billCol->addWidget(m_duration);
    }

    SaleInformationWidged::Params ip;
    ip.customer = sale.customer;
    if (!sale.customer_id || sale.customer_id->isEmpty()
        || sale.customer_id == QStringLiteral("00000000-0000-0000-0000-000000000000"))
        ip.customer = std::nullopt;
    ip.saleNote = sale.sale_note.value_or(QString());
    ip.guestCover = QString::number(sale.guest_cover.value_or(0));
    ip.discountCode = sale.discount_code;
    ip.isPrinted = printed;
    const QString customerId = sale.customer_id.value_or(QString());
    ip.onViewCustomer = [customerId] {
        if (!ui_port::isInstalled())
            return;
        QVariantMap args;
        args.insert(QStringLiteral("customerId"), customerId);
        args.insert(QStringLiteral("isFromSale"), true);
        ui_port::get().navigate(customer_routes::customerDetail, args);
    };
    ip.onOrderSummary = call(c, [](SaleController &s) { s.onMenuViewSaleProductPressed(); });
    ip.onGuestCover = call(c, [](SaleController &s) { s.onChangeGuestCoverPressed(); });
    ip.onRemoveNote = call(c, [](SaleController &s) { s.onRemoveSaleNotePressed(); });
    ip.onSearchCustomer = call(c, [](SaleController &s) { s.onSearchCustomerPressed(); });
    ip.onRemoveCustomer = call(c, [](SaleController &s) { s.onRemoveCustomerPressed(); });
    m_information = new SaleInformationWidged(ip);
    billCol->addWidget(m_information);

    SaleOrderItemLayoutWidget::Params lp;
    lp.lines = &sale.get_sale_products();
    lp.selectedIndex = c->selectedSaleProductIndex();
    QPointer<SaleController> guard(c);
    lp.onPressed = [guard](const SaleProductModel *line) {
        if (guard)
            guard->onSaleProductSelectChanged(line);
    };
    m_lines = new SaleOrderItemLayoutWidget(lp);
    billCol->addWidget(m_lines, 1);
    if (m_lines->scrollArea()) {
        m_lines->scrollArea()->verticalScrollBar()->setValue(scrolled);
        // A newly selected line (one just added) is brought into view.
        if (lp.selectedIndex != m_lastSelected && lp.selectedIndex >= 0) {
            for (SaleOrderItemButtonWidget *b : m_lines->lineButtons()) {
                if (b->isSelected()) {
                    QPointer<SaleOrderItemLayoutWidget> lines(m_lines);
                    QPointer<SaleOrderItemButtonWidget> target(b);
                    QMetaObject::invokeMethod(
                        this,
                        [lines, target] {
                            if (lines && target)
                                lines->scrollArea()->ensureWidgetVisible(target, 0, 10);
                        },
                        Qt::QueuedConnection);
                }
            }
        }
    }
    m_lastSelected = lp.selectedIndex;

    SaleSummaryDataWidget::Params sp;
    sp.sale = &sale;
    sp.showGrandTotal = true;
    sp.canApplyCoupon = c->getApplyCouponVoucher();
    m_summary = new SaleSummaryDataWidget(sp);
    billCol->addWidget(m_summary);

    if (SaleController::isTableMode()) {
        const bool enabled = c->isCanSubmitOrder();
        auto *line = new QFrame;
        line->setFixedHeight(1);
        line->setStyleSheet(
            QStringLiteral("background: %1;").arg(palette::withOpacity(dangerColor(), 0.5).name(QColor::HexArgb)));
        billCol->addWidget(line);
        m_submit = new TapSurface;
        m_submit->setObjectName(QStringLiteral("saleSubmit"));
        m_submit->setFixedHeight(60);
        TapSurface::Look look;
        look.fill = palette::withOpacity(primaryColor(), enabled ? 0.8 : 0.3);
        look.ripple = QColor(255, 255, 255, 60);
        m_submit->setLook(look);
        auto *scol = new QVBoxLayout(m_submit);
        scol->setContentsMargins(4, 4, 4, 4);
        scol->setSpacing(0);
        const QColor ink = palette::withOpacity(lightColor(), 0.9);
        auto *icon = new IconLabel(QStringLiteral("forward"), 22, ink, m_submit);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        scol->addWidget(icon, 0, Qt::AlignHCenter);
        TextWidget::Style st;
        st.size = 13;
        st.color = ink;
        st.alignment = Qt::AlignCenter;
        auto *text = new TextWidget(translate(QStringLiteral("submit")), st, m_submit);
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        scol->addWidget(text);
        if (enabled)
            m_submit->setOnTap(call(c, [](SaleController &s) { s.onSubmitPressed(); }));
        billCol->addWidget(m_submit);
    }

    // --- the line operation column
    auto *itemCol = static_cast<QVBoxLayout *>(m_itemColumn->layout());
    clearLayout(itemCol);
    m_itemButtons.clear();
    const auto add = [&](const QString &key, std::function<void()> action, bool visible, bool disabled,
                         std::optional<QColor> bg = std::nullopt, std::optional<QColor> fg = std::nullopt) {
        SaleButtonParams p { translate(key), {}, std::move(action), visible, disabled, bg, fg, 0 };
        auto *b = new SaleItemOperationButtonWidget(p);
        b->setProperty("labelKey", key);
        if (visible) {
            m_itemButtons.append(b);
            itemCol->addWidget(b);
        } else {
            delete b;
        }
    };
    // Operations not yet offered by the controller show disabled.
    add(QStringLiteral("re_order"), call(c, [](SaleController &s) { s.onReOrderPressed(); }), true, c->isCanReOrder());
    add(QStringLiteral("modify"), call(c, [](SaleController &s) { s.onModifyPressed(); }), c->isModifyVisibled(),
        c->isDisableRemoveFree());
    add(QStringLiteral("qty"), call(c, [](SaleController &s) { s.onChangeQuantityPressed(); }), true, c->isDisableQuantity());
    add(QStringLiteral("price"), call(c, [](SaleController &s) { s.onChangePricePressed(); }), true, c->isDisablePrice());
    add(QStringLiteral("free"), call(c, [](SaleController &s) { s.onFreePressed(); }), c->isFreeVisibled(),
        c->isDisableFree());
    add(QStringLiteral("remove_free"), call(c, [](SaleController &s) { s.onRemoveFreePressed(); }),
        c->isRemoveFreeVisibled(), c->isDisableRemoveFree(), dangerColor(), lightColor());
    add(QStringLiteral("discount_on_item"), call(c, [](SaleController &s) { s.onDiscountItemPressed(); }), true,
        c->isDisableDiscountOnItem());
    add(QStringLiteral("seat_number"), call(c, [](SaleController &s) { s.onSeatNumberPressed(false); }),
        c->isSeatNumberVisibled(), c->isSeatNumberDisabled());
    add(QStringLiteral("park"), call(c, [](SaleController &s) { s.onParkItemPressed(); }), c->isVisibledParkItem(),
        c->isDisableParkItem());
    add(QStringLiteral("remove_park"), call(c, [](SaleController &s) { s.onRemoveParkItemPressed(); }),
        c->isVisibledRemoveParkItem(), !c->isEnableRemoveParkItem(), dangerColor(), lightColor());
    add(QStringLiteral("redeem"), call(c, [](SaleController &s) { s.onRedeemPressed(); }),
        App::settingValue(55) == QStringLiteral("1"), c->isCanRedeemItem());
    add(QStringLiteral("note"), call(c, [](SaleController &s) { s.onItemNotePressed(); }), true, c->isNoteItemDisabled());
    add(QStringLiteral("kitchen_message"), call(c, [](SaleController &s) { s.onKitchenMessagePressed(); }),
        c->isKitchenMessageVisibled(), false);
    add(QStringLiteral("void"), call(c, [](SaleController &s) { s.onVoidItemPressed(); }), true, c->isVoidedDisabled(), dangerColor(), lightColor());
    itemCol->addStretch(1);
}

void SaleLargeScreen::onPauseCheckIn()
{
    SaleController *c = m_controller;
    if (!c)
        return;
    // Stops the clock at now, or lets it run again.
    c->sale.update([](SaleModel &s) {
        if (s.check_out_date)
            s.check_out_date.reset();
        else
            s.check_out_date = clock_source::now();
    });
}
