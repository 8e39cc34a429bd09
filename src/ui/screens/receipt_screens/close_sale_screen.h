#pragma once

#include "core/controllers/receipt_controllers/close_sale_controller.h"
#include "ui/app/page_controller.h"
#include "ui/screens/customer_screens/widgets/customer_app_bar_action_button_widget.h"
#include "ui/screens/home_screens/list_page_frame.h"

#include <QPointer>
#include <QWidget>

class BottomTabBarWidget;
class CloseSaleSceenWidget;
class CloseSaleScreenFilterPanelWidget;
class VoidSaleSceenWidget;
class VoidSaleScreenFilterPanelWidget;

// An app-bar button of the receipt screen (only its search button): the icon, a count badge when asked,
// its label as tooltip; takes no space when not visible.
class CloseSaleAppBarActionButtonWidget : public CustomerAppBarActionButtonWidget
{
    Q_OBJECT
public:
    CloseSaleAppBarActionButtonWidget(const QString &label, const QString &icon, const QColor &iconColor,
        std::function<void()> onTap, bool visible = true, bool showBadge = false, int badgeCount = 0,
        QWidget *parent = nullptr);
};

// The row a window menu shows for an entry: its icon (when it has a code point) and translated key.
QWidget *getPopMenu(const PopupMenuItemModel &item, QWidget *parent = nullptr);

// The receipt screen's app bar (50 high), following the current tab's controller: back arrow and title,
// the search field (always on a wide window, on demand on a narrow one), search, filter and reload
// buttons and the window menu.
class CloseSaleScreenAppBarWidget : public ListPageAppBarWidget
{
    Q_OBJECT
public:
    explicit CloseSaleScreenAppBarWidget(QWidget *parent = nullptr);

    // The action with this label key ("search", "filter", "reload_data"); null when not shown.
    QWidget *action(const QString &key) const;

protected:
    QWidget *draw(bool wide) override;

private:
    ReceiptListController *tab() const;

    QPointer<CloseSaleController> m_controller;
};

// The receipt page at every width: the app bar, the busy overlay over a centred 1024-wide row with the
// tab's filter panel (800 wide or more) and the tab's list, and the bottom bar of the two tabs.
class CloseSaleLargeScreen : public ListPageFrame
{
    Q_OBJECT
public:
    explicit CloseSaleLargeScreen(QWidget *parent = nullptr);

    CloseSaleScreenAppBarWidget *appBar() const { return m_appBar; }
    CloseSaleSceenWidget *closeBody() const { return m_closeBody; }
    VoidSaleSceenWidget *voidBody() const { return m_voidBody; }
    CloseSaleScreenFilterPanelWidget *closePanel() const { return m_closePanel; }
    VoidSaleScreenFilterPanelWidget *voidPanel() const { return m_voidPanel; }
    // The panel shown now, null on a narrow window.
    QWidget *visiblePanel() const;
    BottomTabBarWidget *tabBar() const { return m_tabs; }
    void sync();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<CloseSaleController> m_controller;
    CloseSaleScreenAppBarWidget *m_appBar = nullptr;
    CloseSaleScreenFilterPanelWidget *m_closePanel = nullptr;
    VoidSaleScreenFilterPanelWidget *m_voidPanel = nullptr;
    CloseSaleSceenWidget *m_closeBody = nullptr;
    VoidSaleSceenWidget *m_voidBody = nullptr;
    BottomTabBarWidget *m_tabs = nullptr;
};

// The receipt route. It registers CloseSaleController (and with it the void tab's) and removes it when
// it goes, when it was the first to register it.
class CloseSaleScreen : public QWidget
{
    Q_OBJECT
public:
    explicit CloseSaleScreen(QWidget *parent = nullptr);
    CloseSaleController *controller() const { return m_controller.get(); }
    CloseSaleLargeScreen *view() const { return m_view; }

private:
    PageController<CloseSaleController> m_controller { this, false };
    CloseSaleLargeScreen *m_view = nullptr;
};
