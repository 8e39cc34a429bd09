/*
 * Builds the expense list page from an app bar, a filter column and the list body. The app bar and
 * the page each fetch the controller with put() on the registry and keep it in a QPointer, so no
 * widget is handed a controller by its parent. User input goes from the bar straight to controller
 * methods; changes come back through observables, which redraw the bar or switch the busy overlay.
 */
#include "ui/screens/expense_screens/expense_screen.h"

#include "core/app/registry.h"
#include "ui/screens/expense_screens/expense_filter_widgets.h"
#include "ui/screens/expense_screens/expense_screen_widget.h"
#include "ui/widgets/loading_overlay_widget.h"

#include <QVBoxLayout>

ExpenseAppBarActionButtonWidget::ExpenseAppBarActionButtonWidget(const QString &label, const QString &icon,
    const QColor &color, std::function<void()> onTap, bool visible, bool showBadge, int badgeCount, QWidget *parent)
    : CustomerAppBarActionButtonWidget(label, icon, color, std::move(onTap), visible, showBadge, badgeCount, parent)
{
}

ExpenseScreenAppBarWidget::ExpenseScreenAppBarWidget(QWidget *parent)
    : ListPageAppBarWidget(QStringLiteral("expenseSearch"), QStringLiteral("expenseWindowMenu"), parent),
      m_controller(Registry::instance().put<ExpenseController>())
{
    setObjectName(QStringLiteral("expenseAppBar"));
    setFixedHeight(56);
    // The wide bar (search field and actions) must not hold the window wide: it turns narrow once the
    // window is.
    setMinimumWidth(1);
    ExpenseController *c = m_controller;
    // The keyword is left out of the values that redraw the bar and is handed over on its own
    // below, since a redraw while the user types would replace the search field.
    rebuildOn({ &c->isShowSearch, &c->title, &c->popupMenuItems });
    showKeywordOf({ &c->keyword });
    rebuild();
}

QWidget *ExpenseScreenAppBarWidget::draw(bool wide)
{
    if (!m_controller)
        return nullptr;
    ExpenseController *c = m_controller;
    const bool searching = c->isShowSearch();
    ListPageBarRow bar(this, searching && !wide ? 12 : 4);
    // A false result means the row is complete as it stands, so it goes back without the action
    // buttons.
    if (!bar.addTitleAndSearch(translate(c->title()), wide, searching, QStringLiteral("expenseSearch"), c->keyword(),
            whileAlive(c, &ExpenseController::onSearchChanged), whileAlive(c, &ExpenseController::onSearchKeyboardShow),
            whileAlive(c, &ExpenseController::onShowSearchClick)))
        return bar.bar();
    using Button = ExpenseAppBarActionButtonWidget;
    // A narrow bar ends up with search, add, filter and the window menu; a wide one with add,
    // reload and the window menu, because there the search field and the filter column are already
    // on the page.
    if (!wide)
        bar.addAction<Button>(
            QStringLiteral("search"), QStringLiteral("search"), whileAlive(c, &ExpenseController::onShowSearchClick));
    bar.addAction<Button>(
        QStringLiteral("add"), QStringLiteral("add"), whileAlive(c, &ExpenseController::onAddExpensePress));
    if (!wide)
        bar.addAction<Button>(QStringLiteral("filter"), QStringLiteral("tune"),
            whileAlive(c, &ExpenseController::onOpenBottomSheetClick));
    else
        bar.addAction<Button>(QStringLiteral("reload_data"), QStringLiteral("refresh"),
            whileAlive(c, &ExpenseController::expenseOnRefresh));
    bar.addWindowMenu(
        QStringLiteral("expenseWindowMenu"), c->popupMenuItems(), whileAlive(c, &ExpenseController::onPopupSelected));
    return bar.bar();
}

ExpenseAppBarActionButtonWidget *ExpenseScreenAppBarWidget::action(const QString &key) const
{
    // Buttons are found by object name, the label key behind a fixed prefix: "add" looks for
    // "action_add".
    return barChild<ExpenseAppBarActionButtonWidget>(QStringLiteral("action_") + key);
}

ExpenseLargeScreen::ExpenseLargeScreen(QWidget *parent)
    : ListPageFrame(parent), m_controller(Registry::instance().put<ExpenseController>())
{
    setObjectName(QStringLiteral("expenseLargeScreen"));
    m_appBar = new ExpenseScreenAppBarWidget(this);
    addAppBar(m_appBar);
    Page page;
    // Takes the loading state as it is now; the connection below reports later changes, so a load
    // already running would otherwise go unseen.
    page.busy = m_controller->isLoading();
    addPage(page);
    QVBoxLayout *panelColumn = addFilterColumn();
    m_panel = new ExpenseFilterPanelWidget(panelColumn->parentWidget());
    panelColumn->addWidget(m_panel);
    QVBoxLayout *listCard = addBox(true, QMargins(8, 8, 8, 8), 1);
    m_body = new ExpenseScreenWidget(listCard->parentWidget());
    listCard->addWidget(m_body);
    connect(&m_controller->isLoading, &ObservableBase::changed, this, [this] {
        if (m_controller)
            overlay()->setBusy(m_controller->isLoading());
    });
    syncFilterColumn();
}

// The controller member is initialised before this body runs, so it is in place when the view and
// its parts are built.
ExpenseScreen::ExpenseScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("expenseScreen"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    m_view = new ExpenseLargeScreen(this);
    col->addWidget(m_view);
}
