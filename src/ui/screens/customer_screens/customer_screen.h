#pragma once

#include "core/controllers/customer_controller/customer_controller.h"
#include "ui/app/coalesced_call.h"
#include "ui/app/page_controller.h"
#include "ui/layouts/desktop_responsive_view.h"

#include <QPointer>
#include <QWidget>

class CustomerAppBarActionButtonWidget;
class CustomerFilterPanelWidget;
class CustomerScreenWidget;
class LoadingOverlayWidget;
class QMenu;
class TextFieldSearchWidget;

// One layout of the customer list: the app bar (title, search, add, filter or reload, search toggle,
// window menu) over the busy overlay, the filter column (large) and the list body.
class CustomerListView : public QWidget
{
    Q_OBJECT
public:
    explicit CustomerListView(bool large, QWidget *parent = nullptr);

    bool isLarge() const { return m_large; }
    CustomerController *controller() const { return m_controller; }
    CustomerScreenWidget *body() const { return m_body; }
    CustomerFilterPanelWidget *filterPanel() const { return m_filter; }
    LoadingOverlayWidget *overlay() const { return m_overlay; }
    TextFieldSearchWidget *searchField() const;
    // The app-bar action with this tooltip key ("add_customer", "filter", "reload_data", "search", "more").
    CustomerAppBarActionButtonWidget *action(const QString &key) const;
    // The window menu as "more" opens it (the caller owns it).
    QMenu *buildPopupMenu();
    void rebuildAppBar();

private:
    QPointer<CustomerController> m_controller;
    bool m_large;
    QWidget *m_barHolder = nullptr;
    QPointer<QWidget> m_bar;
    LoadingOverlayWidget *m_overlay = nullptr;
    CustomerScreenWidget *m_body = nullptr;
    CustomerFilterPanelWidget *m_filter = nullptr;
    CoalescedCall m_barCall { this, [this] { rebuildAppBar(); } };
};

// The customer list route: large from 800 logical pixels, phone below. It registers the customer
// controller and, when it was the first to, removes it when it goes.
class CustomerScreen : public DesktopResponsiveView
{
    Q_OBJECT
public:
    explicit CustomerScreen(QWidget *parent = nullptr);
    CustomerController *controller() const { return m_controller.get(); }
    CustomerListView *view() const { return qobject_cast<CustomerListView *>(currentView()); }

private:
    PageController<CustomerController> m_controller { this, false };
};
