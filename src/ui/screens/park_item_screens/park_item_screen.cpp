#include "ui/screens/park_item_screens/park_item_screen.h"

#include "core/app/ui_port.h"
#include "core/constants/app_colors.h"
#include "core/extensions/responsive_screen.h"
#include "core/languages/language.h"
#include "ui/screens/customer_screens/widgets/customer_style.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/screens/park_item_screens/redeem_screens/widgets/redeem_widgets.h"
#include "ui/screens/park_item_screens/widgets/park_item_filter_widgets.h"
#include "ui/screens/park_item_screens/widgets/park_item_list_widgets.h"
#include "ui/widgets/bottom_tab_bar_widget.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_input/text_field_search_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/ui_page_center_widget.h"
#include "ui/widgets/window_menu_button_widget.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
bool wideWindow(const QWidget *w)
{
    const QWidget *win = w->window();
    return (win ? win->width() : w->width()) >= MyResponsiveScreen::desktopMinWidth;
}
} // namespace

ParkListAppBarWidget::ParkListAppBarWidget(ParkListController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    setFixedHeight(56);
    // The wide bar must not hold the window wide: it turns narrow once the window is.
    setMinimumWidth(1);
    for (ObservableBase *o : std::initializer_list<ObservableBase *> {
             &controller->isShowSearch, &controller->title, &controller->popupMenuItems })
        connect(o, &ObservableBase::changed, this, [this] { m_rebuildCall.request(); });
    // A keyword set elsewhere (the keyboard sheet, the search toggle) shows in the field too.
    connect(&controller->keyword, &ObservableBase::changed, this, [this] {
        TextFieldSearchWidget *field = searchField();
        if (m_controller && field && field->text() != m_controller->keyword())
            field->lineEdit()->setText(m_controller->keyword());
    });
    rebuild();
}

void ParkListAppBarWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (wideWindow(this) != m_wide)
        m_rebuildCall.request();
}

void ParkListAppBarWidget::rebuild()
{
    if (!m_controller)
        return;
    m_wide = wideWindow(this);
    ParkListController *c = m_controller;
    QPointer<ParkListController> pc = m_controller;
    const bool searching = c->isShowSearch();

    auto *bar = new customer_style::ColorBox(primaryColor(), this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(searching && !m_wide ? 12 : 4, 0, 8, 0);
    row->setSpacing(6);
    if (!searching) {
        addAppBarBackAndTitle(row, bar, translate(c->title()));
    }
    if (m_wide || searching) {
        TextFieldSearchWidget::Options o;
        o.isDebounce = true;
        o.value = c->keyword();
        o.background = primaryColor();
        auto onChanged = [pc](const QString &text) {
            if (pc)
                pc->onSearchChanged(text);
        };
        std::function<void()> onIcon = [pc, wide = m_wide] {
            if (!pc)
                return;
            if (wide)
                pc->onSearchKeyboardShow();
            else
                pc->onOpenShowSearchClick();
        };
        auto *search = new TextFieldSearchWidget(
            m_wide ? QStringLiteral("keyboard") : QStringLiteral("close"), onIcon, onChanged, o, bar);
        search->setObjectName(QStringLiteral("parkSearch"));
        search->setFixedHeight(40);
        placeAppBarSearch(row, search, m_wide, true);
    } else {
        row->addStretch(1);
    }
    if (!searching) {
        auto add = [&](const QString &key, const QString &glyph, std::function<void()> onTap) {
            auto *b = new ParkItemAppBarActionButtonWidget(
                key == QStringLiteral("search") ? translate(key) : translate(key), glyph, Qt::white, std::move(onTap),
                true, false, 0, bar);
            b->setObjectName(QStringLiteral("action_") + key);
            row->addWidget(b);
        };
        if (!m_wide) {
            add(QStringLiteral("search"), QStringLiteral("search"), [pc] {
                if (pc)
                    pc->onOpenShowSearchClick();
            });
            add(QStringLiteral("filter"), QStringLiteral("tune"), [pc] {
                if (pc)
                    pc->onOpenBottomSheetClick();
            });
        } else {
            add(QStringLiteral("reload_data"), QStringLiteral("refresh"), [pc] {
                if (pc)
                    pc->onRefresh();
            });
        }
        auto *menu = new WindowMenuButtonWidget(
            c->popupMenuItems(),
            [pc](const PopupMenuItemModel &item) {
                if (pc)
                    pc->onPopupSelected(item.key.value_or(QString()));
            },
            bar);
        menu->setObjectName(QStringLiteral("parkWindowMenu"));
        row->addWidget(menu);
    }
    delete m_bar.data();
    m_bar = bar;
    layout()->addWidget(bar);
}

TextFieldSearchWidget *ParkListAppBarWidget::searchField() const
{
    return m_bar ? m_bar->findChild<TextFieldSearchWidget *>(QStringLiteral("parkSearch")) : nullptr;
}

ParkItemAppBarActionButtonWidget *ParkListAppBarWidget::action(const QString &key) const
{
    return m_bar ? m_bar->findChild<ParkItemAppBarActionButtonWidget *>(QStringLiteral("action_") + key) : nullptr;
}

WindowMenuButtonWidget *ParkListAppBarWidget::windowMenu() const
{
    return m_bar ? m_bar->findChild<WindowMenuButtonWidget *>(QStringLiteral("parkWindowMenu")) : nullptr;
}

QWidget *ParkListAppBarWidget::titleWidget() const
{
    return m_bar ? m_bar->findChild<QWidget *>(QStringLiteral("appBarTitle")) : nullptr;
}

QWidget *ParkListAppBarWidget::backButton() const
{
    return m_bar ? m_bar->findChild<QWidget *>(QStringLiteral("backButton")) : nullptr;
}

RedeemAppBarWidget::RedeemAppBarWidget(QWidget *parent)
    : ParkListAppBarWidget(Registry::instance().put<RedeemController>(), parent)
{
    setObjectName(QStringLiteral("redeemAppBar"));
}

class ParkItemScreenAppBarWidget::ParkBar : public ParkListAppBarWidget
{
public:
    explicit ParkBar(QWidget *parent) : ParkListAppBarWidget(Registry::instance().put<ParkItemController>(), parent)
    {
        setObjectName(QStringLiteral("parkItemAppBar"));
    }
};

ParkItemScreenAppBarWidget::ParkItemScreenAppBarWidget(QWidget *parent)
    : QWidget(parent), m_controller(Registry::instance().put<ParkItemController>())
{
    setObjectName(QStringLiteral("parkItemScreenAppBar"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    setMinimumWidth(1);
    connect(&m_controller->currentIndex, &ObservableBase::changed, this, [this] { rebuild(); });
    rebuild();
}

void ParkItemScreenAppBarWidget::rebuild()
{
    if (!m_controller)
        return;
    const int index = m_controller->currentIndex() != 0 ? 1 : 0;
    if (index == m_shownIndex && m_current)
        return;
    m_shownIndex = index;
    delete m_current.data();
    m_current = index == 0 ? static_cast<ParkListAppBarWidget *>(new ParkBar(this)) : new RedeemAppBarWidget(this);
    layout()->addWidget(m_current);
}

ParkItemLargeScreen::ParkItemLargeScreen(QWidget *parent)
    : QWidget(parent), m_park(Registry::instance().put<ParkItemController>()),
      m_redeem(Registry::instance().put<RedeemController>())
{
    setObjectName(QStringLiteral("parkItemLargeScreen"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    m_appBar = new ParkItemScreenAppBarWidget(this);
    col->addWidget(m_appBar);

    auto *ground = new QWidget;
    ground->setAutoFillBackground(true);
    QPalette pal = ground->palette();
    pal.setColor(QPalette::Window, Qt::white);
    ground->setPalette(pal);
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
    m_panels[0] = new ParkItemFilterPanelWidget(m_panelColumn);
    m_panels[1] = new RedeemFilterPanelWidget(m_panelColumn);
    pl->addWidget(m_panels[0]);
    pl->addWidget(m_panels[1]);
    row->addWidget(m_panelColumn, 0);
    m_bodies[0] = new ParkItemScreenWidget(content);
    m_bodies[1] = new RedeemScreenWidget(content);
    row->addWidget(m_bodies[0], 1);
    row->addWidget(m_bodies[1], 1);

    UIPageCenterWidget::Params page;
    page.width = 1024;
    page.body = content;
    page.isPlain = true;
    groundLayout->addWidget(new UIPageCenterWidget(page));
    m_overlay = new LoadingOverlayWidget(ground, false, this);
    col->addWidget(m_overlay, 1);

    QPointer<ParkItemController> park = m_park;
    m_tabs = new BottomTabBarWidget(
        { { QStringLiteral("receipt"), QStringLiteral("park_item") },
            { QStringLiteral("receipt_long"), QStringLiteral("redeem") } },
        [park](int index) {
            if (park)
                park->onCurrentIndexSelected(index);
        },
        { 12, 12 }, this);
    col->addWidget(m_tabs);

    for (ObservableBase *o :
        std::initializer_list<ObservableBase *> { &m_park->currentIndex, &m_park->isLoading, &m_redeem->isLoading })
        connect(o, &ObservableBase::changed, this, [this] { redraw(); });
    redraw();
}

void ParkItemLargeScreen::redraw()
{
    if (!m_park || !m_redeem)
        return;
    const int index = m_park->currentIndex() != 0 ? 1 : 0;
    m_tabs->setCurrentIndex(index);
    for (int i = 0; i < 2; ++i) {
        m_bodies[i]->setVisible(i == index);
        m_panels[i]->setVisible(i == index);
    }
    m_overlay->setBusy(index == 0 ? m_park->isLoading() : m_redeem->isLoading());
    m_panelColumn->setVisible(wideWindow(this));
}

void ParkItemLargeScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_panelColumn->setVisible(wideWindow(this));
}

ParkListBodyWidget *ParkItemLargeScreen::body() const
{
    return m_bodies[m_park && m_park->currentIndex() != 0 ? 1 : 0];
}

ParkListFilterPanelWidget *ParkItemLargeScreen::filterPanel() const
{
    return m_panels[m_park && m_park->currentIndex() != 0 ? 1 : 0];
}

ParkItemScreen::ParkItemScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("parkItemScreen"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    m_view = new ParkItemLargeScreen(this);
    col->addWidget(m_view);
}
