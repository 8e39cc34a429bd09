// The expense list: its start, the paged read, the filter text, the totals and the window menu.

#include "core/controllers/expense_controllers/expense_controller.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/constants/icon_codes.h"
#include "core/controllers/widget_controllers/refresh_controller.h"
#include "core/controllers/widget_controllers/window_menu.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/services/api_service/api.h"

#include <QPointer>

namespace {
QString day(const DateTime &d)
{
    return App::systemDateFormat(d);
}

// A value inside a quoted literal: each single quote doubled.
QString quoted(QString value)
{
    // Needed wherever free text goes between quotes: O'Brien becomes O''Brien, so its quote does
    // not end the literal early.
    return value.replace(u'\'', QStringLiteral("''"));
}

// An entry without an id, or with an empty one, counts as no choice, so getFilter leaves its
// condition out.
bool hasId(const std::optional<ExpenseCategoryModel> &c)
{
    return c && !c->id.value_or(QString()).isEmpty();
}

bool hasId(const std::optional<ExpenseItemModel> &i)
{
    return i && !i->id.value_or(QString()).isEmpty();
}
} // namespace

// m_list is declared after the members handed to it here, so they are already constructed when it
// is built. Moving it above them in the class would break that.
ExpenseController::ExpenseController()
    : refreshController(new RefreshController(this)), startDate(clock_source::now()), endDate(clock_source::now()),
      dateRanges(std::vector<DateTime> { workingDate() }),
      m_list(
          this, expenseList, "expense", page, refreshController, [this] { return expenseQuery(); },
          PagedListLoader::flag(isLoading))
{
}

ExpenseController::~ExpenseController() = default;

DateTime ExpenseController::workingDate()
{
    return App::currentWorkingDay.working_date.value_or(clock_source::now());
}

void ExpenseController::onInit()
{
    Controller::onInit();
    isLoading = true;
    const DateTime date = workingDate();
    // The constructor already put one day in the range, so this second one completes the pair of
    // first and last day.
    dateRanges.update([&](std::vector<DateTime> &range) { range.push_back(date); });
    // These replace the clock times set by the constructor and must be in place before
    // m_list.start, since getFilter reads both dates for the first page.
    startDate = date;
    endDate = date;
    m_list.start([this] { return onInitState(); });
}

QCoro::Task<void> ExpenseController::onInitState()
{
    // The controller may be destroyed while the load is awaited, so it is checked through this
    // pointer before any member is touched again.
    QPointer<ExpenseController> self(this);
    const CashierShiftModel &shift = App::currentCashierShift;
    const QString name = App::actingUserName();
    App::SaveHistoryOptions history;
    history.url = QStringLiteral("cashiershift/") + shift.id.value_or(QString());
    history.workingDayId = shift.working_day_id;
    history.cashierShiftId = shift.id;
    history.shiftName = shift.shift_name;
    history.note = shift.close_note;
    // Logged before the list is read, so the view is recorded whatever the read gives.
    App::saveHistory(name,
        QStringLiteral("User ") + name + QStringLiteral(" view expense. shift: ") + shift.shift_name.value_or(QString())
            + QStringLiteral("."),
        QStringLiteral("View Expense"), shift.working_date, history);

    // Taken before the load so that, afterwards, isLatest can tell whether another read started
    // meanwhile. If one did, `page` belongs to that read and is not advanced here.
    const quint64 mine = m_list.nextRead();
    auto load = loadExpense(true);
    co_await load;
    if (!self)
        co_return;
    // Not awaited: the menu and the filter lists below are filled without waiting for the totals.
    loadExpenseSummary();
    if (m_list.isLatest(mine))
        page = page() + 1;

    PopupMenuItemModel sync;
    sync.iconCode = icon_code::sync;
    sync.isVisable = true;
    sync.key = QStringLiteral("synchronize");
    std::vector<PopupMenuItemModel> items { sync };
    for (const PopupMenuItemModel &item : App::windowTaskBar())
        items.push_back(item);
    popupMenuItems = items;

    // The entry from allExpenseCategory goes first because the panel's starting choice is taken
    // from the front of this list; the user list below follows the same order.
    std::vector<ExpenseCategoryModel> categories { allExpenseCategory() };
    categories.insert(categories.end(), App::expenseCategoryList.begin(), App::expenseCategoryList.end());
    filterCategoryList = categories;
    std::vector<UserModel> users { allUser() };
    users.insert(users.end(), App::userList.begin(), App::userList.end());
    filterUserList = users;

    pendingCategory = filterCategoryList().empty() ? ExpenseCategoryModel {} : filterCategoryList().front();
    pendingUser = filterUserList().empty() ? UserModel {} : filterUserList().front();
}

// Builds the readable, unencoded text; expenseQuery encodes it. Both date bounds are inclusive, so
// equal start and end dates select that single day.
QString ExpenseController::getFilter() const
{
    QString f = QStringLiteral("$filter=expense_date ge ") + day(startDate()) + QStringLiteral(" and expense_date le ")
        + day(endDate()) + QStringLiteral(" and is_deleted eq false");
    f += QStringLiteral(" and cash_drawer_id eq ") + App::currentStation.cash_drawer_id.value_or(QString());
    if (hasId(filterCategory()))
        f += QStringLiteral(" and expense_category_id eq ") + *filterCategory()->id;
    if (hasId(filterItem()))
        f += QStringLiteral(" and expense_item_id eq ") + *filterItem()->id;
    // The user name is text and stands in quotes, so it goes through quoted(), unlike the bare ids
    // above.
    if (filterUser())
        f += QStringLiteral(" and expense_by eq '") + quoted(filterUser()->username.value_or(QString()))
            + QStringLiteral("'");
    return f;
}

std::optional<QString> ExpenseController::expenseQuery() const
{
    // The category and item ids stand unquoted in the filter: anything but a UUID or a number could
    // change the query's meaning, so such a read is refused.
    if (hasId(filterCategory()) && !API::isSafeId(*filterCategory()->id))
        return std::nullopt;
    if (hasId(filterItem()) && !API::isSafeId(*filterItem()->id))
        return std::nullopt;
    static const QString prefix = QStringLiteral("$filter=");
    // Only the part after "$filter=" is encoded; the parameter name and the "&" separators must
    // stay literal.
    const QString filter = getFilter().mid(prefix.size());
    // Page 1 skips 20 * 1 - 20 = 0 rows and page 3 skips 40. The 20 in $top is written out, so it
    // must change together with kPageSize, or pages would overlap or leave rows out.
    return QStringLiteral("Expense?$orderby=created_date desc&") + prefix + API::encodeQueryValue(filter)
        + QStringLiteral("&$top=20&$skip=") + QString::number(page() * kPageSize - kPageSize)
        + QStringLiteral("&keyword=") + API::encodeQueryValue(keyword());
}

// The values are told apart by position, so a filter not in force still fills its place with an
// empty literal. Ids are quoted here, so they need no isSafeId check as in expenseQuery.
QString ExpenseController::summaryParameter() const
{
    const QString category = filterCategory() ? filterCategory()->id.value_or(QString()) : QString();
    const QString item = filterItem() ? filterItem()->id.value_or(QString()) : QString();
    const QString user = filterUser() ? filterUser()->username.value_or(QString()) : QString();
    return QStringLiteral("'") + quoted(App::businessBranch.id.value_or(QString())) + QStringLiteral("','")
        + day(startDate()) + QStringLiteral("','") + day(endDate()) + QStringLiteral("','") + quoted(category)
        + QStringLiteral("','") + quoted(item) + QStringLiteral("',N'") + quoted(user) + QStringLiteral("','','','")
        + quoted(App::currentCashierShift.cash_drawer_id.value_or(QString())) + QStringLiteral("', N'")
        + quoted(keyword()) + QStringLiteral("','json'");
}

QCoro::Task<bool> ExpenseController::loadExpense(bool isReplace)
{
    return m_list.read(isReplace);
}

// The parameter text is built at the call, so a filter changed later needs another load to show in
// the totals.
QCoro::Task<void> ExpenseController::loadExpenseSummary()
{
    return m_summary.load(QStringLiteral("sp_get_expense_summary"), summaryParameter(), [this](const Json &j) {
        ListSummaryLoader::takeWhole(j, "total_expense", totalExpense);
        ListSummaryLoader::takeNumber(j, "total_expense_amount", totalExpenseAmount);
    });
}

// The totals reload is handed to the list's refresh, so a caller needs this one call for both.
QCoro::Task<void> ExpenseController::expenseOnRefresh()
{
    return m_list.refresh([this] { loadExpenseSummary(); });
}

QCoro::Task<void> ExpenseController::expenseOnLoadMore()
{
    return m_list.loadMore();
}

QCoro::Task<void> ExpenseController::onPopupSelected(PopupMenuItemModel item)
{
    QPointer<ExpenseController> self(this);
    if (item.key.value_or(QString()) != QStringLiteral("synchronize")) {
        window_menu::onPopupSelected(item);
        co_return;
    }
    // Raised before the synchronize and lowered after the refresh, so the flag is meant to span
    // both steps.
    isLoading = true;
    auto sync = window_menu::synchronize();
    co_await sync;
    // The synchronize may outlive the controller; without this check the refresh would run on a
    // destroyed object.
    if (!self)
        co_return;
    auto refresh = expenseOnRefresh();
    co_await refresh;
    if (self)
        isLoading = false;
}
