/*
 * Draws the two-tab page of parked and redeemed items and the app bar that goes with the selected
 * tab. The park controller's currentIndex drives it all: a tap on the tab bar reports the new
 * index to that controller, its change signal makes the app bar holder swap its bar and the page
 * switch body, filter panel and busy state. Controllers are held through QPointer, so a redraw or
 * tap that comes after one is gone does nothing. The route widget brings both controllers up
 * before it builds the page that uses them.
 */
#include "ui/screens/park_item_screens/park_item_screen.h"

#include "core/app/registry.h"
#include "ui/screens/park_item_screens/redeem_screens/widgets/redeem_widgets.h"
#include "ui/screens/park_item_screens/widgets/park_item_filter_widgets.h"
#include "ui/screens/park_item_screens/widgets/park_item_list_widgets.h"
#include "ui/widgets/bottom_tab_bar_widget.h"
#include "ui/widgets/loading_overlay_widget.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

ParkListAppBarWidget::ParkListAppBarWidget(ParkListController *controller, QWidget *parent)
    : ListPageAppBarWidget(QStringLiteral("parkSearch"), QStringLiteral("parkWindowMenu"), parent),
      m_controller(controller)
{
    setFixedHeight(56);
    // The wide bar must not hold the window wide: it turns narrow once the window is.
    setMinimumWidth(1);
    // A change of any of these three values draws the whole bar again through draw(). The keyword
    // is handed to showKeywordOf instead, apart from the values that cause a redraw.
    rebuildOn({ &controller->isShowSearch, &controller->title, &controller->popupMenuItems });
    showKeywordOf({ &controller->keyword });
    rebuild();
}

QWidget *ParkListAppBarWidget::draw(bool wide)
{
    // A null QPointer means the controller has been destroyed, and then there is nothing to draw
    // from.
    if (!m_controller)
        return nullptr;
    ParkListController *c = m_controller;
    const bool searching = c->isShowSearch();
    // The first number is 12 only for the narrow bar with its search open; a wide bar, or a narrow
    // one that is not searching, gets 4.
    ListPageBarRow bar(this, searching && !wide ? 12 : 4);
    // A false result ends the bar here: it is returned as it stands, without action buttons or
    // window menu.
    if (!bar.addTitleAndSearch(translate(c->title()), wide, searching, QStringLiteral("parkSearch"), c->keyword(),
            whileAlive(c, &ParkListController::onSearchChanged),
            whileAlive(c, &ParkListController::onSearchKeyboardShow),
            whileAlive(c, &ParkListController::onOpenShowSearchClick), { .centred = true }))
        return bar.bar();
    using Button = ParkItemAppBarActionButtonWidget;
    // The narrow bar offers search and filter buttons. The wide one offers a reload instead.
    if (!wide) {
        bar.addSearchAndFilter<Button>(whileAlive(c, &ParkListController::onOpenShowSearchClick),
            whileAlive(c, &ParkListController::onOpenBottomSheetClick));
    } else {
        bar.addAction<Button>(
            QStringLiteral("reload_data"), QStringLiteral("refresh"), whileAlive(c, &ParkListController::onRefresh));
    }
    // The menu callback holds its own guarded pointer and tests it at the time of the choice, as
    // the controller may be gone by then. An item without a key is passed on as an empty string.
    QPointer<ParkListController> pc = m_controller;
    bar.addWindowMenu(QStringLiteral("parkWindowMenu"), c->popupMenuItems(), [pc](const PopupMenuItemModel &item) {
        if (pc)
            pc->onPopupSelected(item.key.value_or(QString()));
    });
    return bar.bar();
}

ParkItemAppBarActionButtonWidget *ParkListAppBarWidget::action(const QString &key) const
{
    // Must match the object names the buttons get: the key "filter" is looked up as
    // "action_filter".
    return barChild<ParkItemAppBarActionButtonWidget>(QStringLiteral("action_") + key);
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
    // Any index other than 0 counts as the redeem tab, so the value stays within the two bars
    // there are.
    const int index = m_controller->currentIndex() != 0 ? 1 : 0;
    // Keeps the bar that is already right, so a repeated signal costs nothing. m_shownIndex starts
    // at -1, so the first call gets past this test and builds.
    if (index == m_shownIndex && m_current)
        return;
    m_shownIndex = index;
    // The old bar goes before the new one is added, so the layout holds one bar at a time. On the
    // first call the pointer is null and the delete has no effect.
    delete m_current.data();
    // The cast gives both branches of the conditional one common pointer type; without it the two
    // unrelated subclasses would not compile.
    m_current = index == 0 ? static_cast<ParkListAppBarWidget *>(new ParkBar(this)) : new RedeemAppBarWidget(this);
    layout()->addWidget(m_current);
}

ParkItemLargeScreen::ParkItemLargeScreen(QWidget *parent)
    : ListPageFrame(parent), m_park(Registry::instance().put<ParkItemController>()),
      m_redeem(Registry::instance().put<RedeemController>())
{
    setObjectName(QStringLiteral("parkItemLargeScreen"));
    m_appBar = new ParkItemScreenAppBarWidget(this);
    addAppBar(m_appBar);
    Page page;
    page.ground = Ground::White;
    QHBoxLayout *row = addPage(page);
    QVBoxLayout *panelColumn = addFilterColumn();
    // Panels and bodies share their index with the tabs: 0 is parked items, 1 is redeem. Both
    // pairs are built once and later just shown or hidden, unlike the app bar, so switching tabs
    // keeps their state.
    m_panels[0] = new ParkItemFilterPanelWidget(panelColumn->parentWidget());
    m_panels[1] = new RedeemFilterPanelWidget(panelColumn->parentWidget());
    panelColumn->addWidget(m_panels[0]);
    panelColumn->addWidget(m_panels[1]);
    m_bodies[0] = new ParkItemScreenWidget(row->parentWidget());
    m_bodies[1] = new RedeemScreenWidget(row->parentWidget());
    row->addWidget(m_bodies[0], 1);
    row->addWidget(m_bodies[1], 1);

    QPointer<ParkItemController> park = m_park;
    m_tabs = new BottomTabBarWidget(
        { { QStringLiteral("receipt"), QStringLiteral("park_item") },
            { QStringLiteral("receipt_long"), QStringLiteral("redeem") } },
        [park](int index) {
            if (park)
                park->onCurrentIndexSelected(index);
        },
        { 12, 12 }, this);
    addTabBar(m_tabs);

    // Both loading flags are watched, whichever tab is selected; redraw() picks the one that
    // counts.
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
    // The overlay follows the selected tab alone: with index 0 and just the redeem list loading,
    // it is not busy. Switching to index 1 then turns it busy, because a change of index redraws
    // too.
    overlay()->setBusy(index == 0 ? m_park->isLoading() : m_redeem->isLoading());
    // Comes after the loop, when the panels already have their new visibility.
    syncFilterColumn();
}

ParkListBodyWidget *ParkItemLargeScreen::body() const
{
    // Falls back to the parked-items body when the controller is gone, so the result is one of the
    // two bodies in either case. filterPanel() does the same.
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
    // The PageController members are initialised before this body runs, so both controllers exist
    // by the time the view asks the registry for them.
    m_view = new ParkItemLargeScreen(this);
    col->addWidget(m_view);
}
