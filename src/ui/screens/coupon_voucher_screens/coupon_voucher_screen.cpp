/*
 * Draws the coupon voucher page in a large and a phone form: an app bar on top, the body of the
 * chosen tab with an optional filter column, and the tab bar. The app bar and the page frame hold
 * the same registered controller and keep almost no state of their own. Clicks call the
 * controller, and its observables then set off the redraw: search, title, tab and menu for the
 * bar, tab and filter visibility for the body. Tab index 0 is coupons, 1 is refund, and the
 * remaining one is deleted coupons.
 */
#include "ui/screens/coupon_voucher_screens/coupon_voucher_screen.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/constants/app_colors.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_deleted_controller.h"
#include "core/languages/language.h"
#include "ui/screens/coupon_voucher_screens/widgets/coupon_voucher_filter_widgets.h"
#include "ui/screens/coupon_voucher_screens/widgets/coupon_voucher_refund_widgets.h"
#include "ui/screens/coupon_voucher_screens/widgets/coupon_voucher_screen_widget.h"
#include "ui/screens/customer_screens/widgets/customer_app_bar_action_button_widget.h"
#include "ui/widgets/bottom_tab_bar_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/text_input/text_field_search_widget.h"
#include "ui/widgets/widget_style.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

CouponVoucherAppBarWidget::CouponVoucherAppBarWidget(bool large, QWidget *parent)
    : ListPageAppBarWidget(QStringLiteral("couponVoucherSearch"), QString(), parent),
      m_controller(Registry::instance().put<CouponVoucherController>()), m_large(large)
{
    setObjectName(QStringLiteral("couponVoucherAppBar"));
    setFixedHeight(56);
    if (m_controller) {
        CouponVoucherController *c = m_controller;
        // What draw() reads to choose its parts must be listed here, or the bar would go on
        // showing the old state. The keyword is followed separately below, as it changes only the
        // text in the field.
        rebuildOn({ &c->isShowSearch, &c->title, &c->currentIndex, &c->popupMenuItems });
        // A keyword set elsewhere (a scan, the keyboard sheet) shows in the field too.
        showKeywordOf({ &c->keyword });
    }
    rebuild();
}

void CouponVoucherAppBarWidget::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), primaryColor());
}

// Builds a new bar from the controller's present state, from left to right: back arrow and title,
// search field or stretch, then the actions. Without a controller there is nothing to show and the
// result is null.
QWidget *CouponVoucherAppBarWidget::draw(bool large)
{
    if (!m_controller)
        return nullptr;
    CouponVoucherController *c = m_controller;
    const bool searching = c->isShowSearch();
    const bool refund = c->currentIndex() == 1;
    ListPageBarRow bar(this, searching ? 8 : 4, new QWidget(this));
    if (!searching)
        bar.addBackAndTitle(translate(c->title()));
    // Shared by the two layouts that show the field. It starts with the controller's keyword, so a
    // redraw in the middle of a search keeps the text.
    auto addSearch = [&] {
        bar.addSearch(QStringLiteral("couponVoucherSearch"), c->keyword(), large,
            whileAlive(c, &CouponVoucherController::onSearchValueChange),
            whileAlive(c, &CouponVoucherController::onSearchKeyboardShow),
            whileAlive(c, &CouponVoucherController::onShowSearchPressed),
            { .centred = true, .focus = &c->searchFocus });
    };
    // The large form shows the field on both coupon tabs at all times, the phone form only while
    // searching. In the other cases a stretch fills the middle and pushes the actions to the right
    // edge.
    if (!refund && large) {
        addSearch();
    } else if (!refund && searching) {
        bar.row()->addSpacing(5);
        addSearch();
        bar.row()->addSpacing(5);
    } else {
        bar.addStretch();
    }
    // While searching, none of the action buttons below is added, which leaves their room to the
    // field.
    if (searching)
        return bar.bar();
    // The click handlers live as long as their buttons, which may be longer than the controller,
    // so they hold a guarded pointer and test it on each click.
    QPointer<CouponVoucherController> pc = m_controller;
    using Button = CustomerAppBarActionButtonWidget;
    if (!large && !refund)
        bar.addAction<Button>(QStringLiteral("search"), QStringLiteral("search"),
            whileAlive(c, &CouponVoucherController::onShowSearchPressed));
    if (c->currentIndex() == 0) {
        bar.addAction<Button>(QStringLiteral("add"), QStringLiteral("add"), [pc] {
            if (pc)
                pc->onAddCouponVoucherPressed(QString());
        });
    }
    // The filter column exists only in the large layout, so the phone gets a button that goes to
    // the controller's date filter instead.
    if (!large && !refund)
        bar.addAction<Button>(QStringLiteral("filter"), QStringLiteral("tune"),
            whileAlive(c, &CouponVoucherController::onDatePickerFilter));
    if (large && !refund) {
        bar.addAction<Button>(QStringLiteral("reload_data"), QStringLiteral("refresh"), [pc] {
            if (!pc)
                return;
            // Both the tab and the deleted tab's controller are looked up at the click, not when
            // the bar is drawn. If that controller is not registered, the click does nothing.
            if (pc->currentIndex() == 0) {
                pc->couponVoucherOnRefresh();
            } else if (auto *deleted = Registry::instance().find<CouponVoucherDeletedController>()) {
                deleted->couponVoucherOnRefresh();
            }
        });
    }
    QPointer<CouponVoucherAppBarWidget> self(this);
    bar.addAction<Button>(QStringLiteral("more"), QStringLiteral("more_vert"), [self] {
        if (!self || !self->m_controller)
            return;
        QMenu *menu = self->buildPopupMenu();
        // Each click builds a fresh menu, so the entries and their enabled state are current, and
        // closing it frees it.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        QWidget *anchor = self->action(QStringLiteral("more"));
        // Lines up the right edges of menu and button, just below the button. With a button 40
        // wide and a menu 200 wide, x is 40 - 200 = -160, so the menu runs from -160 to 40 in the
        // button's coordinates.
        menu->popup(anchor->mapToGlobal(QPoint(anchor->width() - menu->sizeHint().width(), anchor->height())));
    });
    return bar.bar();
}

// Finds the button by name on each call, since every redraw makes new buttons; callers should not
// keep the pointer across a redraw.
CustomerAppBarActionButtonWidget *CouponVoucherAppBarWidget::action(const QString &key) const
{
    return barChild<CustomerAppBarActionButtonWidget>(QStringLiteral("action_") + key);
}

// Makes a menu owned by the app bar. A caller that does not set it to delete on close, as the
// "more" button does, leaves it alive until the bar goes. Without a controller the menu comes back
// empty.
QMenu *CouponVoucherAppBarWidget::buildPopupMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("couponVoucherPopupMenu"));
    menu->setStyleSheet(QStringLiteral("QMenu { background: white; padding: 4px 0; }"
                                       " QMenu::item { padding: 12px 24px 12px 12px; color: #364254; }"
                                       " QMenu::item:selected { background: #eeeeee; }"));
    menu->setFont(appFont(14));
    if (!m_controller)
        return menu;
    QPointer<CouponVoucherController> c = m_controller;
    for (const PopupMenuItemModel &item : m_controller->popupMenuItems()) {
        auto *action = menu->addAction(
            materialIcon(iconGlyph(char32_t(item.iconCode)), textColor(), 24), translate(item.key.value_or(QString())));
        action->setObjectName(item.key.value_or(QString()));
        // An entry that is not visible stays in the menu but is greyed out; a missing flag counts
        // as not visible.
        action->setEnabled(item.isVisable.value_or(false));
        // The item is captured by copy, as the controller's list may be replaced while the menu is
        // open.
        connect(action, &QAction::triggered, this, [c, item] {
            if (c)
                c->onPopupSelected(item);
        });
    }
    return menu;
}

CouponVoucherLargScreen::CouponVoucherLargScreen(bool large, QWidget *parent)
    : ListPageFrame(parent), m_controller(Registry::instance().put<CouponVoucherController>()), m_large(large)
{
    setObjectName(large ? QStringLiteral("couponVoucherLargeView") : QStringLiteral("couponVoucherPhoneView"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xf5, 0xf5, 0xf5));
    setPalette(pal);
    m_appBar = new CouponVoucherAppBarWidget(large, this);
    addAppBar(m_appBar);
    Page page;
    page.ground = Ground::None;
    page.margins = QMargins();
    page.shrinks = false;
    // Takes over a load that is already running; later changes arrive through the isLoading
    // connection below.
    page.busy = m_controller && m_controller->isLoading();
    m_row = addPage(page);
    QPointer<CouponVoucherController> c = m_controller;
    // The order of these entries defines the tab indexes that rebuildBody() and the app bar test
    // for, so moving one means changing those tests too.
    m_tabs = new BottomTabBarWidget(
        { { QStringLiteral("card_membership"), QStringLiteral("coupon") },
            { QStringLiteral("currency_exchange"), QStringLiteral("refund") },
            { QStringLiteral("card_membership"), QStringLiteral("coupon_deleted") } },
        [c](int index) {
            if (c)
                c->onCurrentIndexSelected(index);
        },
        {}, this);
    m_tabs->setObjectName(QStringLiteral("couponVoucherTabs"));
    addTabBar(m_tabs);
    if (!m_controller)
        return;
    connect(&m_controller->isLoading, &ObservableBase::changed, this, [this] {
        if (m_controller)
            overlay()->setBusy(m_controller->isLoading());
    });
    // Both signals go through one coalesced call, so a change of tab and of filter visibility
    // together need not build the body twice.
    for (ObservableBase *o :
        std::initializer_list<ObservableBase *> { &m_controller->currentIndex, &m_controller->isHideFilter })
        connect(o, &ObservableBase::changed, this, [this] { m_bodyCall.request(); });
    rebuildBody();
}

// Replaces the filter column and the tab body with new widgets for the current tab. Nothing is
// kept from the old ones, so whatever must outlast a tab change has to live in a controller.
void CouponVoucherLargScreen::rebuildBody()
{
    if (!m_controller)
        return;
    for (QPointer<QWidget> *old : { &m_body, &m_filter }) {
        if (*old) {
            // The old widget leaves the row and the screen at once, but is deleted only when
            // control is back in the event loop, because the rebuild may stem from an event it is
            // still handling.
            m_row->removeWidget(*old);
            (*old)->hide();
            (*old)->deleteLater();
        }
        *old = nullptr;
    }
    // The index can also change from the controller's side, so the tab bar is set to match and not
    // only the other way round.
    m_tabs->setCurrentIndex(m_controller->currentIndex());
    const int index = m_controller->currentIndex();
    if (m_large && !m_controller->isHideFilter()) {
        QWidget *filter = nullptr;
        if (index == 0)
            filter = new CouponVoucherFilterPanelWidget;
        else if (index != 1)
            filter = new CouponVoucherDeletedFilterWidget;
        // The refund tab (index 1) has no filter, so the pointer is still null there and
        // filterColumn() returns null.
        if (filter) {
            filter->setFixedWidth(300);
            filter->setContentsMargins(10, 10, 0, 10);
            m_filter = filter;
            // Position 0 keeps the filter left of the body. The row also gives the widget its
            // parent, as it was created without one.
            m_row->insertWidget(0, filter);
        }
    }
    QWidget *body = nullptr;
    if (index == 0)
        body = new CouponVoucherScreenWidget;
    else if (index == 1)
        body = new CouponVoucherRefundScreenWidget;
    else
        body = new CouponVoucherDeletedScreenWidget;
    body->setContentsMargins(10, 10, 10, 10);
    m_body = body;
    // The stretch of 1 gives the body the width that the fixed 300 pixels of the filter leave
    // over.
    m_row->addWidget(body, 1);
}

// Hands the base view two factories, one for each layout, so a layout is built only when the base
// calls for it.
CouponVoucherScreen::CouponVoucherScreen(QWidget *parent)
    : DesktopResponsiveView(
        [] { return new CouponVoucherLargScreen(true); }, [] { return new CouponVoucherLargScreen(false); }, parent)
{
    setObjectName(QStringLiteral("couponVoucherScreen"));
}
