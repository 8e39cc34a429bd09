#pragma once

#include "ui/screens/home_screens/list_page_frame.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class CustomerAppBarActionButtonWidget;
class CustomerController;

// The app bar of the customer list and of the sale's customer picker: back arrow and title, the search
// field (always on the large layout, across the bar while the phone search is open), then the actions
// "add_customer", "filter" (phone) or "reload_data" (large, when asked for), "search" (phone), then the
// window menu. While the phone search is open only the field shows.
class CustomerAppBarWidget : public ListPageAppBarWidget
{
    Q_OBJECT
public:
    struct Options
    {
        bool large = true;
        bool showReload = true;
        std::function<void()> onBack;
        std::function<void()> onAdd;
    };

    CustomerAppBarWidget(CustomerController *controller, Options options, QWidget *parent = nullptr);

    // The action with this tooltip key ("add_customer", "filter", "reload_data", "search").
    CustomerAppBarActionButtonWidget *action(const QString &key) const;

protected:
    QWidget *draw(bool wide) override;
    // The layout is chosen by the page, not by the window.
    bool wideNow() const override { return m_options.large; }

private:
    QPointer<CustomerController> m_controller;
    Options m_options;
};
