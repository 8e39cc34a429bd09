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
#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/widgets/bottom_tab_bar_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_input/text_field_search_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/ui_page_center_widget.h"
#include "ui/widgets/widget_style.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

CouponVoucherAppBarWidget::CouponVoucherAppBarWidget(bool large, QWidget *parent)
    : QWidget(parent), m_controller(Registry::instance().put<CouponVoucherController>()), m_large(large)
{
    setObjectName(QStringLiteral("couponVoucherAppBar"));
    setFixedHeight(56);
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    if (m_controller) {
        CouponVoucherController *c = m_controller;
        for (ObservableBase *o : std::initializer_list<ObservableBase *> {
                 &c->isShowSearch, &c->title, &c->currentIndex, &c->popupMenuItems })
            connect(o, &ObservableBase::changed, this, [this] { m_call.request(); });
        // A keyword set elsewhere (a scan, the keyboard sheet) shows in the field too.
        connect(&c->keyword, &ObservableBase::changed, this, [this] {
            TextFieldSearchWidget *field = searchField();
            if (m_controller && field && field->text() != m_controller->keyword())
                field->lineEdit()->setText(m_controller->keyword());
        });
        // Scans are not taken while the search field has the focus.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
            TextFieldSearchWidget *field = searchField();
            if (m_controller)
                m_controller->searchHasFocus = field && now == field->lineEdit();
        });
    }
    rebuild();
}

void CouponVoucherAppBarWidget::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), primaryColor());
}

void CouponVoucherAppBarWidget::rebuild()
{
    if (m_content)
        delete m_content.data();
    if (!m_controller)
        return;
    CouponVoucherController *c = m_controller;
    QPointer<CouponVoucherController> pc = m_controller;
    const bool searching = c->isShowSearch();
    const bool refund = c->currentIndex() == 1;
    auto *content = new QWidget(this);
    m_content = content;
    layout()->addWidget(content);
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(searching ? 8 : 4, 0, 8, 0);
    row->setSpacing(6);
    if (!searching) {
        auto *back = appBarIconButton(
            QStringLiteral("arrow_back"),
            [] {
                if (ui_port::isInstalled())
                    ui_port::get().back();
            },
            content);
        back->setObjectName(QStringLiteral("backButton"));
        row->addWidget(back);
        TextWidget::Style st;
        st.size = 18;
        st.weight = 600;
        auto *title = new TextWidget(translate(c->title()), st, content);
        title->setObjectName(QStringLiteral("appBarTitle"));
        row->addWidget(title);
    }
    auto makeSearch = [&](const QString &icon, std::function<void()> onIcon) {
        TextFieldSearchWidget::Options o;
        o.isDebounce = true;
        o.value = c->keyword();
        o.background = primaryColor();
        auto *search = new TextFieldSearchWidget(
            icon, std::move(onIcon),
            [pc](const QString &text) {
                if (pc)
                    pc->onSearchValueChange(text);
            },
            o, content);
        search->setObjectName(QStringLiteral("couponVoucherSearch"));
        return search;
    };
    if (!refund && m_large) {
        row->addStretch(1);
        auto *search = makeSearch(QStringLiteral("keyboard"), [pc] {
            if (pc)
                pc->onSearchKeyboardShow();
        });
        search->setFixedSize(250, 40);
        row->addWidget(search);
        row->addStretch(1);
    } else if (!refund && searching) {
        auto *search = makeSearch(QStringLiteral("close"), [pc] {
            if (pc)
                pc->onShowSearchPressed();
        });
        search->setFixedHeight(40);
        row->addSpacing(5);
        row->addWidget(search, 1);
        row->addSpacing(5);
        search->lineEdit()->setFocus();
    } else {
        row->addStretch(1);
    }
    auto add = [&](const QString &key, const QString &glyph, std::function<void()> onTap) {
        auto *b = new CustomerAppBarActionButtonWidget(
            translate(key), glyph, Qt::white, std::move(onTap), true, false, 0, content);
        b->setObjectName(QStringLiteral("action_") + key);
        row->addWidget(b);
    };
    if (!searching) {
        if (!m_large && !refund) {
            add(QStringLiteral("search"), QStringLiteral("search"), [pc] {
                if (pc)
                    pc->onShowSearchPressed();
            });
        }
        if (c->currentIndex() == 0) {
            add(QStringLiteral("add"), QStringLiteral("add"), [pc] {
                if (pc)
                    pc->onAddCouponVoucherPressed(QString());
            });
        }
        if (!m_large && !refund) {
            add(QStringLiteral("filter"), QStringLiteral("tune"), [pc] {
                if (pc)
                    pc->onDatePickerFilter();
            });
        }
        if (m_large && !refund) {
            add(QStringLiteral("reload_data"), QStringLiteral("refresh"), [pc] {
                if (!pc)
                    return;
                if (pc->currentIndex() == 0) {
                    pc->couponVoucherOnRefresh();
                } else if (auto *deleted = Registry::instance().find<CouponVoucherDeletedController>()) {
                    deleted->couponVoucherOnRefresh();
                }
            });
        }
        QPointer<CouponVoucherAppBarWidget> self(this);
        add(QStringLiteral("more"), QStringLiteral("more_vert"), [self] {
            if (!self || !self->m_controller)
                return;
            QMenu *menu = self->buildPopupMenu();
            menu->setAttribute(Qt::WA_DeleteOnClose);
            QWidget *anchor = self->action(QStringLiteral("more"));
            menu->popup(anchor->mapToGlobal(QPoint(anchor->width() - menu->sizeHint().width(), anchor->height())));
        });
    }
}

TextFieldSearchWidget *CouponVoucherAppBarWidget::searchField() const
{
    return m_content ? m_content->findChild<TextFieldSearchWidget *>(QStringLiteral("couponVoucherSearch")) : nullptr;
}

CustomerAppBarActionButtonWidget *CouponVoucherAppBarWidget::action(const QString &key) const
{
    return m_content ? m_content->findChild<CustomerAppBarActionButtonWidget *>(QStringLiteral("action_") + key)
                     : nullptr;
}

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
        action->setEnabled(item.isVisable.value_or(false));
        connect(action, &QAction::triggered, this, [c, item] {
            if (c)
                c->onPopupSelected(item);
        });
    }
    return menu;
}

CouponVoucherLargScreen::CouponVoucherLargScreen(bool large, QWidget *parent)
    : QWidget(parent), m_controller(Registry::instance().put<CouponVoucherController>()), m_large(large)
{
    setObjectName(large ? QStringLiteral("couponVoucherLargeView") : QStringLiteral("couponVoucherPhoneView"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xf5, 0xf5, 0xf5));
    setPalette(pal);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    m_appBar = new CouponVoucherAppBarWidget(large, this);
    col->addWidget(m_appBar);
    auto *content = new QWidget;
    m_row = new QHBoxLayout(content);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(10);
    UIPageCenterWidget::Params page;
    page.width = 1024;
    page.body = content;
    page.isPlain = true;
    auto *frame = new UIPageCenterWidget(page);
    m_overlay = new LoadingOverlayWidget(frame, m_controller && m_controller->isLoading(), this);
    col->addWidget(m_overlay, 1);
    QPointer<CouponVoucherController> c = m_controller;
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
    col->addWidget(m_tabs);
    if (!m_controller)
        return;
    connect(&m_controller->isLoading, &ObservableBase::changed, this, [this] {
        if (m_controller)
            m_overlay->setBusy(m_controller->isLoading());
    });
    for (ObservableBase *o :
        std::initializer_list<ObservableBase *> { &m_controller->currentIndex, &m_controller->isHideFilter })
        connect(o, &ObservableBase::changed, this, [this] { m_bodyCall.request(); });
    rebuildBody();
}

void CouponVoucherLargScreen::rebuildBody()
{
    if (!m_controller)
        return;
    for (QPointer<QWidget> *old : { &m_body, &m_filter }) {
        if (*old) {
            m_row->removeWidget(*old);
            (*old)->hide();
            (*old)->deleteLater();
        }
        *old = nullptr;
    }
    m_tabs->setCurrentIndex(m_controller->currentIndex());
    const int index = m_controller->currentIndex();
    if (m_large && !m_controller->isHideFilter()) {
        QWidget *filter = nullptr;
        if (index == 0)
            filter = new CouponVoucherFilterPanelWidget;
        else if (index != 1)
            filter = new CouponVoucherDeletedFilterWidget;
        if (filter) {
            filter->setFixedWidth(300);
            filter->setContentsMargins(10, 10, 0, 10);
            m_filter = filter;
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
    m_row->addWidget(body, 1);
}

CouponVoucherScreen::CouponVoucherScreen(QWidget *parent)
    : DesktopResponsiveView(
        [] { return new CouponVoucherLargScreen(true); }, [] { return new CouponVoucherLargScreen(false); }, parent)
{
    setObjectName(QStringLiteral("couponVoucherScreen"));
}
