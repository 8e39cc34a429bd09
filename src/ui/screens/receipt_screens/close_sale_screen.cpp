#include "ui/screens/receipt_screens/close_sale_screen.h"

#include "core/app/app.h"
#include "core/app/ui_port.h"
#include "core/constants/app_colors.h"
#include "core/controllers/receipt_controllers/receipt_routes.h"
#include "core/controllers/receipt_controllers/void_sale_controller.h"
#include "core/extensions/responsive_screen.h"
#include "core/languages/language.h"
#include "ui/screens/customer_screens/widgets/customer_style.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/screens/receipt_screens/close_sale_filter_widgets.h"
#include "ui/screens/receipt_screens/close_sale_screen_widget.h"
#include "ui/widgets/bottom_tab_bar_widget.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/popup_menu_item_widget.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_input/text_field_search_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/ui_page_center_widget.h"
#include "ui/widgets/window_menu_button_widget.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
double windowWidth(const QWidget *w)
{
    const QWidget *win = w->window();
    return win ? win->width() : w->width();
}

bool wideWindow(const QWidget *w)
{
    return windowWidth(w) >= MyResponsiveScreen::desktopMinWidth;
}
} // namespace

CloseSaleAppBarActionButtonWidget::CloseSaleAppBarActionButtonWidget(const QString &label, const QString &icon,
    const QColor &iconColor, std::function<void()> onTap, bool visible, bool showBadge, int badgeCount,
    QWidget *parent)
    : CustomerAppBarActionButtonWidget(label, icon, iconColor, std::move(onTap), visible, showBadge, badgeCount, parent)
{
}

QWidget *getPopMenu(const PopupMenuItemModel &item, QWidget *parent)
{
    return new PopupMenuItemWidget(char32_t(item.iconCode), item.key.value_or(QString()), parent);
}

CloseSaleScreenAppBarWidget::CloseSaleScreenAppBarWidget(QWidget *parent)
    : QWidget(parent), m_controller(Registry::instance().put<CloseSaleController>())
{
    setObjectName(QStringLiteral("closeSaleAppBar"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    setFixedHeight(50);
    // The wide bar must not hold the window wide: it turns narrow once the window is.
    setMinimumWidth(1);
    CloseSaleController *c = m_controller;
    for (ObservableBase *o : std::initializer_list<ObservableBase *> { &c->isShowSearch,
             &c->voidSaleController->isShowSearch, &c->title, &c->currentIndex, &c->popupMenuItems })
        connect(o, &ObservableBase::changed, this, [this] { m_rebuildCall.request(); });
    // A keyword set elsewhere (the keyboard sheet, the search toggle, clear all) shows in the field too.
    for (ReceiptListController *t : std::initializer_list<ReceiptListController *> { c, c->voidSaleController }) {
        connect(&t->keyword, &ObservableBase::changed, this, [this] {
            TextFieldSearchWidget *field = searchField();
            ReceiptListController *now = tab();
            if (now && field && field->text() != now->keyword())
                field->lineEdit()->setText(now->keyword());
        });
    }
    rebuild();
}

ReceiptListController *CloseSaleScreenAppBarWidget::tab() const
{
    if (!m_controller)
        return nullptr;
    return m_controller->currentIndex() == 0 ? static_cast<ReceiptListController *>(m_controller.data())
                                             : m_controller->voidSaleController;
}

void CloseSaleScreenAppBarWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (wideWindow(this) != m_wide)
        m_rebuildCall.request();
}

void CloseSaleScreenAppBarWidget::rebuild()
{
    ReceiptListController *t = tab();
    if (!t)
        return;
    m_wide = wideWindow(this);
    CloseSaleController *c = m_controller;
    QPointer<CloseSaleController> pc = m_controller;
    QPointer<ReceiptListController> pt = t;
    const bool isVoid = c->currentIndex() != 0;
    const bool searching = t->isShowSearch();

    auto *bar = new customer_style::ColorBox(primaryColor(), this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(searching ? 12 : 4, 0, 8, 0);
    row->setSpacing(6);
    if (!searching) {
        addAppBarBackAndTitle(row, bar, translate(c->title()));
    }
    if (m_wide || searching) {
        TextFieldSearchWidget::Options o;
        o.isDebounce = true;
        o.value = t->keyword();
        o.background = primaryColor();
        auto onChanged = [pt](const QString &text) {
            if (pt)
                pt->onSearchChanged(text);
        };
        std::function<void()> onIcon = [pt, wide = m_wide] {
            if (!pt)
                return;
            if (wide)
                pt->onSearchKeyboardShow();
            else
                pt->onOpenShowSearchClick();
        };
        auto *search = new TextFieldSearchWidget(
            m_wide ? QStringLiteral("keyboard") : QStringLiteral("close"), onIcon, onChanged, o, bar);
        search->setObjectName(QStringLiteral("receiptSearch"));
        search->setFixedHeight(40);
        placeAppBarSearch(row, search, m_wide, true);
    } else {
        row->addStretch(1);
    }
    if (!searching) {
        auto add = [&](const QString &key, const QString &glyph, std::function<void()> onTap) {
            auto *b = new CloseSaleAppBarActionButtonWidget(
                translate(key), glyph, Qt::white, std::move(onTap), true, false, 0, bar);
            b->setObjectName(QStringLiteral("action_") + key);
            row->addWidget(b);
        };
        if (!m_wide) {
            add(QStringLiteral("search"), QStringLiteral("search"), [pt] {
                if (pt)
                    pt->onOpenShowSearchClick();
            });
            add(QStringLiteral("filter"), QStringLiteral("tune"), [pt] {
                if (pt)
                    pt->onOpenBottomSheetClick();
            });
        }
        // The closed tab reloads from the bar on a wide window only; the void tab everywhere.
        if (m_wide || isVoid) {
            add(QStringLiteral("reload_data"), QStringLiteral("refresh"), [pt] {
                if (pt)
                    pt->onRefresh();
            });
        }
        auto *menu = new WindowMenuButtonWidget(
            c->popupMenuItems(),
            [pc](const PopupMenuItemModel &item) {
                if (pc)
                    pc->onPopupSelected(item);
            },
            bar);
        menu->setObjectName(QStringLiteral("receiptWindowMenu"));
        row->addWidget(menu);
    }
    delete m_bar.data();
    m_bar = bar;
    layout()->addWidget(bar);
}

TextFieldSearchWidget *CloseSaleScreenAppBarWidget::searchField() const
{
    return m_bar ? m_bar->findChild<TextFieldSearchWidget *>(QStringLiteral("receiptSearch")) : nullptr;
}

QWidget *CloseSaleScreenAppBarWidget::action(const QString &key) const
{
    return m_bar ? m_bar->findChild<QWidget *>(QStringLiteral("action_") + key) : nullptr;
}

WindowMenuButtonWidget *CloseSaleScreenAppBarWidget::windowMenu() const
{
    return m_bar ? m_bar->findChild<WindowMenuButtonWidget *>(QStringLiteral("receiptWindowMenu")) : nullptr;
}

QWidget *CloseSaleScreenAppBarWidget::titleWidget() const
{
    return m_bar ? m_bar->findChild<QWidget *>(QStringLiteral("appBarTitle")) : nullptr;
}

QWidget *CloseSaleScreenAppBarWidget::backButton() const
{
    return m_bar ? m_bar->findChild<QWidget *>(QStringLiteral("backButton")) : nullptr;
}

CloseSaleLargeScreen::CloseSaleLargeScreen(QWidget *parent)
    : QWidget(parent), m_controller(Registry::instance().put<CloseSaleController>())
{
    setObjectName(QStringLiteral("closeSaleLargeScreen"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    m_appBar = new CloseSaleScreenAppBarWidget(this);
    col->addWidget(m_appBar);

    auto *ground = new customer_style::LinedBackground;
    auto *groundLayout = new QVBoxLayout(ground);
    groundLayout->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget;
    content->setMinimumWidth(1);
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(10);
    m_panelColumn = new QWidget(content);
    m_panelColumn->setFixedWidth(300);
    auto *pl = new QVBoxLayout(m_panelColumn);
    pl->setContentsMargins(0, 0, 0, 0);
    m_closePanel = new CloseSaleScreenFilterPanelWidget(m_panelColumn);
    m_voidPanel = new VoidSaleScreenFilterPanelWidget(m_panelColumn);
    pl->addWidget(m_closePanel);
    pl->addWidget(m_voidPanel);
    row->addWidget(m_panelColumn, 0);
    auto *listCard = new customer_style::Card;
    auto *ll = new QVBoxLayout(listCard);
    ll->setContentsMargins(8, 8, 8, 8);
    m_closeBody = new CloseSaleSceenWidget(listCard);
    m_voidBody = new VoidSaleSceenWidget(listCard);
    ll->addWidget(m_closeBody);
    ll->addWidget(m_voidBody);
    row->addWidget(listCard, 1);

    UIPageCenterWidget::Params page;
    page.width = 1024;
    page.body = content;
    page.isPlain = true;
    groundLayout->addWidget(new UIPageCenterWidget(page));
    m_overlay = new LoadingOverlayWidget(ground, false, this);
    col->addWidget(m_overlay, 1);

    CloseSaleController *c = m_controller;
    QPointer<CloseSaleController> pc = m_controller;
    m_tabs = new BottomTabBarWidget(
        { { QStringLiteral("receipt"), QStringLiteral("receipt") },
            { QStringLiteral("receipt_long"), QStringLiteral("void_receipt") } },
        [pc](int index) {
            if (pc)
                pc->onCurrentIndexSelected(index);
        },
        {}, this);
    col->addWidget(m_tabs);
    for (ObservableBase *o : std::initializer_list<ObservableBase *> {
             &c->currentIndex, &c->isLoading, &c->voidSaleController->isLoading })
        connect(o, &ObservableBase::changed, this, [this] { sync(); });
    sync();
}

void CloseSaleLargeScreen::sync()
{
    if (!m_controller)
        return;
    CloseSaleController *c = m_controller;
    const bool isVoid = c->saletWidget(MyResponsiveScreen { windowWidth(this), this }) == receipt_routes::voidSaleView;
    const bool wide = wideWindow(this);
    m_closeBody->setVisible(!isVoid);
    m_voidBody->setVisible(isVoid);
    m_panelColumn->setVisible(wide);
    m_closePanel->setVisible(!isVoid);
    m_voidPanel->setVisible(isVoid);
    m_overlay->setBusy(isVoid ? c->voidSaleController->isLoading() : c->isLoading());
    m_tabs->setCurrentIndex(c->currentIndex());
}

QWidget *CloseSaleLargeScreen::visiblePanel() const
{
    if (!m_panelColumn->isVisibleTo(const_cast<CloseSaleLargeScreen *>(this)))
        return nullptr;
    if (m_closePanel->isVisibleTo(m_panelColumn))
        return m_closePanel;
    return m_voidPanel->isVisibleTo(m_panelColumn) ? m_voidPanel : nullptr;
}

void CloseSaleLargeScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    sync();
}

CloseSaleScreen::CloseSaleScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("closeSaleScreen"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    m_view = new CloseSaleLargeScreen(this);
    col->addWidget(m_view);
}
