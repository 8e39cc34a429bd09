#pragma once

#include "core/controllers/customer_controller/customer_controller.h"
#include "ui/app/page_controller.h"
#include "ui/layouts/desktop_responsive_view.h"
#include "ui/screens/customer_screens/widgets/customer_app_bar_widget.h"
#include "ui/screens/customer_screens/widgets/customer_screen_widget.h"

#include <QPointer>
#include <QWidget>
#include <optional>

class CustomerAppBarActionButtonWidget;
class CustomerFilterPanelWidget;
class TextFieldSearchWidget;

// One layout of the customer list: the app bar over the busy overlay, the filter column (large) and the
// list body in a page of the given width. The list route and the sale's customer picker each give theirs.
class CustomerListView : public ListPageFrame
{
    Q_OBJECT
public:
    struct Options
    {
        CustomerAppBarWidget::Options bar;
        std::optional<int> pageWidth = 1024; // none: as wide as the window
        CustomerScreenWidget::CustomerHandler onSelect;
        CustomerScreenWidget::CustomerHandler onTap;
    };

    explicit CustomerListView(const Options &options, QWidget *parent = nullptr);

    bool isLarge() const { return m_large; }
    CustomerController *controller() const { return m_controller; }
    CustomerScreenWidget *body() const { return m_body; }
    CustomerFilterPanelWidget *filterPanel() const { return m_filter; }
    TextFieldSearchWidget *searchField() const;
    // The app-bar action with this tooltip key ("add_customer", "filter", "reload_data", "search").
    CustomerAppBarActionButtonWidget *action(const QString &key) const;
    CustomerAppBarWidget *appBar() const { return m_bar; }

private:
    QPointer<CustomerController> m_controller;
    bool m_large;
    CustomerAppBarWidget *m_bar = nullptr;
    CustomerScreenWidget *m_body = nullptr;
    CustomerFilterPanelWidget *m_filter = nullptr;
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
    static CustomerListView::Options viewOptions(bool large);

    PageController<CustomerController> m_controller { this, false };
};
