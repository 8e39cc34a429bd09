// The expense list's filter panel, chips, keyword search and the pages it opens.

#include "core/app/app.h"
#include "core/controllers/expense_controllers/expense_controller.h"
#include "core/controllers/expense_controllers/expense_routes.h"
#include "core/controllers/list_controllers/search_keyboard.h"
#include "core/controllers/widget_controllers/date_range_picker.h"
#include "core/languages/language.h"
#include "core/models/clock.h"

#include <QDate>
#include <QPointer>
#include <QVariantList>

// The "all" entry carries an empty id instead of a real one. onSelectExpenseCategory and
// onFilterClick recognise it by that empty id, not by the translated name, so the name can change
// with the language.
ExpenseCategoryModel ExpenseController::allExpenseCategory()
{
    ExpenseCategoryModel all;
    all.id = QString();
    all.expense_category_name = translate(QStringLiteral("all_expense_category"));
    return all;
}

ExpenseItemModel ExpenseController::allExpenseItem()
{
    ExpenseItemModel all;
    all.id = QString();
    all.expense_item_name = translate(QStringLiteral("all_expense_item"));
    return all;
}

// User ids are numbers, so 0 plays the part that the empty string plays for categories and items:
// onFilterClick reads it as no user filter.
UserModel ExpenseController::allUser()
{
    UserModel all;
    all.id = 0;
    all.username = translate(QStringLiteral("all_user"));
    return all;
}

// Stages a category and rebuilds the item choices that belong to it. An item picked earlier is
// dropped first, since it may belong to another category. The applied filter stays as it is until
// onFilterClick.
void ExpenseController::onSelectExpenseCategory(const ExpenseCategoryModel &category)
{
    pendingCategory = category;
    pendingItem = std::nullopt;
    const QString id = category.id.value_or(QString());
    // The "all" category, or one without an id, offers no items: the list becomes empty and no
    // item stays pending.
    if (id.isEmpty()) {
        filterItemList = std::vector<ExpenseItemModel> {};
        return;
    }
    // The "all" entry goes in first, so the list is never empty and front() below is valid. A
    // category with three items gives four entries; an unknown category, or one without items,
    // gives one.
    std::vector<ExpenseItemModel> items { allExpenseItem() };
    for (const ExpenseCategoryModel &c : App::expenseCategoryList) {
        if (c.id == id && c.expense_items) {
            items.insert(items.end(), c.expense_items->begin(), c.expense_items->end());
            break;
        }
    }
    filterItemList = items;
    pendingItem = items.front();
}

void ExpenseController::onSelectItem(const ExpenseItemModel &item)
{
    pendingItem = item;
}

void ExpenseController::onSelectUser(const UserModel &user)
{
    pendingUser = user;
}

// Stages a date range in dateRanges; startDate and endDate change when onFilterClick runs.
QCoro::Task<void> ExpenseController::showDatePicker()
{
    if (!ui_port::isInstalled())
        co_return;
    QPointer<ExpenseController> self(this);
    QVariantMap args;
    args.insert(date_range_picker::argHelpText, translate(QStringLiteral("select_date")));
    args.insert(date_range_picker::argCancelText, translate(QStringLiteral("cancel")));
    args.insert(date_range_picker::argConfirmText, translate(QStringLiteral("accept")));
    args.insert(date_range_picker::argFirstDate, QDate(2000, 1, 1));
    args.insert(date_range_picker::argLastDate, QDate(2100, 1, 1));
    // The picker works in calendar days, so both ends are converted to local time before the time
    // part is cut off. Near midnight the day could otherwise differ from the local one.
    args.insert(date_range_picker::argInitialStart, startDate().toLocal().date());
    args.insert(date_range_picker::argInitialEnd, endDate().toLocal().date());
    auto dialog = ui_port::get().showDialog(date_range_picker::name, args);
    const QVariant result = co_await dialog;
    // The controller can be destroyed while the dialog is open, so no member may be touched before
    // this check.
    if (!self)
        co_return;
    const QVariantList range = result.toList();
    // A usable answer is a list of exactly two valid dates. Any other result, an empty one
    // included, puts the range back to the working date at both ends.
    if (range.size() == 2 && range.at(0).toDate().isValid() && range.at(1).toDate().isValid()) {
        const QDate first = range.at(0).toDate();
        const QDate last = range.at(1).toDate();
        dateRanges = std::vector<DateTime> { DateTime::local(first.year(), first.month(), first.day()),
            DateTime::local(last.year(), last.month(), last.day()) };
    } else {
        dateRanges = std::vector<DateTime> { workingDate(), workingDate() };
    }
}

// Turns the staged choices into applied filters, then refreshes once. Category and item are
// cleared first, so a pending "all" entry or no pending choice leaves them unset.
void ExpenseController::onFilterClick()
{
    filterCategory = std::nullopt;
    filterItem = std::nullopt;
    const std::vector<DateTime> range = dateRanges();
    // An empty range leaves startDate and endDate unchanged. A single date serves as both ends, so
    // one entry filters that one day.
    if (!range.empty()) {
        startDate = range.front();
        endDate = range.size() > 1 ? range.at(1) : range.front();
    }
    if (pendingCategory() && !pendingCategory()->id.value_or(QString()).isEmpty())
        filterCategory = pendingCategory();
    if (pendingItem() && !pendingItem()->id.value_or(QString()).isEmpty())
        filterItem = pendingItem();
    if (pendingUser() && pendingUser()->id.value_or(0) != 0)
        filterUser = pendingUser();
    else
        filterUser = std::nullopt;
    expenseOnRefresh();
}

// The list always has a date range, so removing the date filter means returning to the working
// date. dateRanges is reset too, or the next onFilterClick would apply the old range again.
void ExpenseController::onDeleteDateFilter()
{
    startDate = workingDate();
    endDate = workingDate();
    dateRanges = std::vector<DateTime> { startDate(), endDate() };
    expenseOnRefresh();
}

// The pending and the applied value are cleared together here and in the methods below. If the
// pending one stayed, the next onFilterClick would bring the removed filter back.
void ExpenseController::onDeleteExpenseCategoryFilter()
{
    pendingCategory = std::nullopt;
    filterCategory = std::nullopt;
    expenseOnRefresh();
}

void ExpenseController::onDeleteExpenseItemFilter()
{
    pendingItem = std::nullopt;
    filterItem = std::nullopt;
    expenseOnRefresh();
}

void ExpenseController::onDeleteUserFilter()
{
    pendingUser = std::nullopt;
    filterUser = std::nullopt;
    expenseOnRefresh();
}

// Clears all three pairs and resets the dates before the single refresh, instead of calling the
// separate methods, each of which refreshes on its own. The search keyword is kept.
void ExpenseController::onClearAllFilter()
{
    pendingCategory = std::nullopt;
    filterCategory = std::nullopt;
    pendingItem = std::nullopt;
    filterItem = std::nullopt;
    pendingUser = std::nullopt;
    filterUser = std::nullopt;
    startDate = workingDate();
    endDate = workingDate();
    dateRanges = std::vector<DateTime> { startDate(), endDate() };
    expenseOnRefresh();
}

void ExpenseController::onSearchChanged(const QString &text)
{
    keyword = text;
    expenseOnRefresh();
}

void ExpenseController::onSearchKeyboardShow()
{
    search_keyboard::show(this, keyword(), [this](const QString &text) { onSearchChanged(text); });
}

// Toggles the search field. A keyword is emptied first, so a hidden field doesn't go on narrowing
// the list; with no keyword there is nothing to undo and no refresh is made.
void ExpenseController::onShowSearchClick()
{
    if (!keyword().isEmpty()) {
        keyword = QString();
        expenseOnRefresh();
    }
    isShowSearch = !isShowSearch();
}

void ExpenseController::onOpenBottomSheetClick()
{
    if (ui_port::isInstalled())
        ui_port::get().showBottomSheet(expense_routes::bottomSheet, {});
}

// The detail route takes no arguments, so selectedExpense has to be set before the page opens and
// reads it.
void ExpenseController::onDetailPressed(const ExpenseModel &expense)
{
    selectedExpense = expense;
    if (ui_port::isInstalled())
        ui_port::get().navigate(expense_routes::detailScreen, {});
}

// Only the exact text "edit" opens editing; every other action goes to onDeletePressed. A further
// menu action needs its own branch before the else.
void ExpenseController::onSelect(const QString &action, const ExpenseModel &expense)
{
    if (action == QStringLiteral("edit"))
        onEditPresed(expense);
    else
        onDeletePressed(expense);
}
