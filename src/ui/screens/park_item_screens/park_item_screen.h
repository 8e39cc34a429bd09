#pragma once

#include "core/controllers/park_item_controllers/park_item_controller.h"
#include "core/controllers/park_item_controllers/redeem_controller.h"
#include "ui/app/coalesced_call.h"
#include "ui/app/page_controller.h"

#include <QPointer>
#include <QWidget>

class BottomTabBarWidget;
class LoadingOverlayWidget;
class ParkItemAppBarActionButtonWidget;
class ParkListBodyWidget;
class ParkListFilterPanelWidget;
class TextFieldSearchWidget;
class WindowMenuButtonWidget;

// The app bar of one tab, by the window width (800 or more is desktop) and the phone search: the back
// arrow and title, the search field, the search, filter or reload buttons and the window menu.
class ParkListAppBarWidget : public QWidget
{
    Q_OBJECT
public:
    bool isWide() const { return m_wide; }
    TextFieldSearchWidget *searchField() const;
    // The action with this key ("search", "filter", "reload_data"); null when not shown.
    ParkItemAppBarActionButtonWidget *action(const QString &key) const;
    WindowMenuButtonWidget *windowMenu() const;
    QWidget *titleWidget() const;
    QWidget *backButton() const;
    void rebuild();

protected:
    ParkListAppBarWidget(ParkListController *controller, QWidget *parent);
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<ParkListController> m_controller;
    QPointer<QWidget> m_bar;
    bool m_wide = true;
    CoalescedCall m_rebuildCall { this, [this] { rebuild(); } };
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
class ParkItemLargeScreen : public QWidget
{
    Q_OBJECT
public:
    explicit ParkItemLargeScreen(QWidget *parent = nullptr);

    ParkItemScreenAppBarWidget *appBar() const { return m_appBar; }
    // The body and filter panel of the selected tab.
    ParkListBodyWidget *body() const;
    ParkListFilterPanelWidget *filterPanel() const;
    QWidget *filterColumn() const { return m_panelColumn; }
    LoadingOverlayWidget *overlay() const { return m_overlay; }
    BottomTabBarWidget *tabBar() const { return m_tabs; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void redraw();

    QPointer<ParkItemController> m_park;
    QPointer<RedeemController> m_redeem;
    ParkItemScreenAppBarWidget *m_appBar = nullptr;
    QWidget *m_panelColumn = nullptr;
    ParkListFilterPanelWidget *m_panels[2] = { nullptr, nullptr };
    ParkListBodyWidget *m_bodies[2] = { nullptr, nullptr };
    LoadingOverlayWidget *m_overlay = nullptr;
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
