#pragma once

#include "core/controllers/expense_controllers/expense_controller.h"
#include "ui/app/page_controller.h"
#include "ui/screens/customer_screens/widgets/customer_app_bar_action_button_widget.h"
#include "ui/screens/home_screens/list_page_frame.h"

#include <QPointer>
#include <QWidget>

class ExpenseFilterPanelWidget;
class ExpenseScreenWidget;

// An app-bar action of the expense list: an icon button with its label as tooltip; takes no space when
// not visible.
class ExpenseAppBarActionButtonWidget : public CustomerAppBarActionButtonWidget
{
    Q_OBJECT
public:
    ExpenseAppBarActionButtonWidget(const QString &label, const QString &icon, const QColor &color,
        std::function<void()> onTap, bool visible = true, bool showBadge = false, int badgeCount = 0,
        QWidget *parent = nullptr);
};

// The list's app bar, by the window width (800 or more is wide) and the phone search: the back arrow and
// title, the search field, and the actions search, add, filter or reload, and the window menu.
class ExpenseScreenAppBarWidget : public ListPageAppBarWidget
{
    Q_OBJECT
public:
    explicit ExpenseScreenAppBarWidget(QWidget *parent = nullptr);

    // The action with this label key ("search", "add", "filter", "reload_data"); null when not shown.
    ExpenseAppBarActionButtonWidget *action(const QString &key) const;

protected:
    QWidget *draw(bool wide) override;

private:
    QPointer<ExpenseController> m_controller;
};

// The list page: the app bar over the busy overlay, then a centred frame 1024 wide with the filter panel
// (windows 800 wide or more) and the totals, chips and rows.
class ExpenseLargeScreen : public ListPageFrame
{
    Q_OBJECT
public:
    explicit ExpenseLargeScreen(QWidget *parent = nullptr);

    ExpenseScreenAppBarWidget *appBar() const { return m_appBar; }
    ExpenseFilterPanelWidget *filterPanel() const { return m_panel; }
    QWidget *filterColumn() const { return filterColumnBox(); }
    ExpenseScreenWidget *body() const { return m_body; }

private:
    QPointer<ExpenseController> m_controller;
    ExpenseScreenAppBarWidget *m_appBar = nullptr;
    ExpenseFilterPanelWidget *m_panel = nullptr;
    ExpenseScreenWidget *m_body = nullptr;
};

// The expense list route. It shows the one list page at every size and owns the expense controller: a
// new list page (the one an add puts under its form) takes it over, so the page it replaces does not
// take the controller along when it goes.
class ExpenseScreen : public QWidget
{
    Q_OBJECT
public:
    explicit ExpenseScreen(QWidget *parent = nullptr);
    ExpenseController *controller() const { return m_controller.get(); }
    ExpenseLargeScreen *view() const { return m_view; }

private:
    PageController<ExpenseController> m_controller { this, true };
    ExpenseLargeScreen *m_view = nullptr;
};
