#pragma once

#include "core/controllers/park_item_controllers/park_item_controller.h"
#include "core/controllers/park_item_controllers/redeem_controller.h"
#include "ui/app/page_controller.h"
#include "ui/screens/home_screens/list_page_frame.h"

#include <QPointer>
#include <QWidget>

class BottomTabBarWidget;
class ParkItemAppBarActionButtonWidget;
class ParkListBodyWidget;
class ParkListFilterPanelWidget;

// The app bar of one tab, by the window width (800 or more is desktop) and the phone search: the back
// arrow and title, the search field, the search, filter or reload buttons and the window menu.
class ParkListAppBarWidget : public ListPageAppBarWidget
{
    Q_OBJECT
public:
    // The action with this key ("search", "filter", "reload_data"); null when not shown.
    ParkItemAppBarActionButtonWidget *action(const QString &key) const;

protected:
    ParkListAppBarWidget(ParkListController *controller, QWidget *parent);
    QWidget *draw(bool wide) override;

private:
    QPointer<ParkListController> m_controller;
};

class RedeemAppBarWidget : public ParkListAppBarWidget
{
    Q_OBJECT
public:
    explicit RedeemAppBarWidget(QWidget *parent = nullptr);
};

// The page's app bar: the parked-items bar, or the redeem bar while the redeem tab is selected.
class ParkItemScreenAppBarWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ParkItemScreenAppBarWidget(QWidget *parent = nullptr);
    ParkListAppBarWidget *current() const { return m_current; }

private:
    class ParkBar;
    void rebuild();

    QPointer<ParkItemController> m_controller;
    QPointer<ParkListAppBarWidget> m_current;
    int m_shownIndex = -1;
};

// The page of parked items with its two tabs: the app bar, the busy overlay over a white frame 1024 wide
// (the tab's filter panel on desktop, then the tab's body) and the tab bar.
class ParkItemLargeScreen : public ListPageFrame
{
    Q_OBJECT
public:
    explicit ParkItemLargeScreen(QWidget *parent = nullptr);

    ParkItemScreenAppBarWidget *appBar() const { return m_appBar; }
    // The body and filter panel of the selected tab.
    ParkListBodyWidget *body() const;
    ParkListFilterPanelWidget *filterPanel() const;
    QWidget *filterColumn() const { return filterColumnBox(); }
    BottomTabBarWidget *tabBar() const { return m_tabs; }

private:
    void redraw();

    QPointer<ParkItemController> m_park;
    QPointer<RedeemController> m_redeem;
    ParkItemScreenAppBarWidget *m_appBar = nullptr;
    ParkListFilterPanelWidget *m_panels[2] = { nullptr, nullptr };
    ParkListBodyWidget *m_bodies[2] = { nullptr, nullptr };
    BottomTabBarWidget *m_tabs = nullptr;
};

// The route: one page at every size. It brings both tab controllers up, which starts both first loads,
// and takes down what it brought up.
class ParkItemScreen : public QWidget
{
    Q_OBJECT
public:
    explicit ParkItemScreen(QWidget *parent = nullptr);
    ParkItemLargeScreen *view() const { return m_view; }

private:
    PageController<ParkItemController> m_park { this, false };
    PageController<RedeemController> m_redeem { this, false };
    ParkItemLargeScreen *m_view = nullptr;
};
