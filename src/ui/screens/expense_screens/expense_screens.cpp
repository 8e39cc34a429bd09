/*
 * Fills the given WidgetUi with the factories behind the expense routes and the filter sheet. Each
 * factory builds a new widget without a parent whenever it is called and ignores the argument map.
 * The date range picker is registered on the same WidgetUi.
 */
#include "ui/screens/expense_screens/expense_screens.h"

#include "core/controllers/expense_controllers/expense_routes.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/expense_screens/expense_add_widget.h"
#include "ui/screens/expense_screens/expense_detail_screen.h"
#include "ui/screens/expense_screens/expense_filter_widgets.h"
#include "ui/screens/expense_screens/expense_screen.h"
#include "ui/widgets/date_range_picker_widget.h"

void registerExpenseScreens(WidgetUi &ui)
{
    registerDateRangePicker(ui);
    ui.registerRoute(expense_routes::expenseScreen, [](const QVariantMap &) { return new ExpenseScreen; });
    ui.registerRoute(expense_routes::detailScreen, [](const QVariantMap &) { return new ExpenseDetailScreen; });
    ui.registerRoute(expense_routes::addScreen, [](const QVariantMap &) { return new ExpenseAddWidget; });
    ui.registerSheet(expense_routes::bottomSheet, [](const QVariantMap &) { return new ExpenseBottomSheetWidget; });
}
