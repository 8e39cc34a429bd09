// The parked-items and redeem lists: start, paged read, totals, refresh, load more and the window menu.

#include "core/controllers/park_item_controllers/park_list_controller.h"

#include "core/app/app.h"
#include "core/constants/icon_codes.h"
#include "core/controllers/widget_controllers/refresh_controller.h"
#include "core/controllers/widget_controllers/window_menu.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/services/api_service/api.h"

#include <QPointer>

namespace {
// A value inside a quoted literal of the procedure's parameter: each single quote doubled.
QString quoted(QString value)
{
    // O'Neil becomes O''Neil, so the quote inside the value does not end the literal.
    return value.replace(u'\'', QStringLiteral("''"));
}
} // namespace

// The query goes to m_list as a callback, so it is built from the page, filters and keyword as
// they stand when it is called. Members are built in the order of their declaration: m_list must
// stay declared after refreshController, or it would be handed a pointer not yet set.
ParkListController::ParkListController(const QString &titleKey)
    : title(titleKey), fromDate(clock_source::now()), toDate(clock_source::now()),
      refreshController(new RefreshController(this)),
      m_list(
          this, items, "value", page, refreshController, [this] { return readQuery(); },
          PagedListLoader::flag(isLoading))
{
}

ParkListController::~ParkListController() = default;

DateTime ParkListController::workingDate()
{
    return App::currentWorkingDay.working_date.value_or(clock_source::now());
}

bool ParkListController::hasId(const std::optional<CustomerModel> &customer)
{
    return customer && !customer->id.value_or(QString()).isEmpty();
}

void ParkListController::onInit()
{
    Controller::onInit();
    isLoading = true;
    const DateTime date = workingDate();
    // One entry is enough: onFilterClick() takes a single date as both ends of the range.
    dateRanges.update([&](std::vector<DateTime> &range) { range.push_back(date); });
    fromDate = date;
    toDate = date;
    m_list.start([this] { return onInitState(); });
}

QCoro::Task<void> ParkListController::onInitState()
{
    QPointer<ParkListController> self(this);
    // Taken before load() starts its read, so that after the wait isLatest() can tell whether
    // another read has begun since.
    const quint64 mine = m_list.nextRead();
    auto reading = load(true);
    co_await reading;
    if (!self)
        co_return;
    // Not awaited: the page number and the menu do not wait for the totals.
    loadSummary();
    // A later read (a keyword typed meanwhile) sets the page itself.
    if (m_list.isLatest(mine))
        page = page() + 1;
    loadPopupMenuItem();
}

void ParkListController::loadPopupMenuItem()
{
    PopupMenuItemModel sync;
    sync.iconCode = icon_code::sync;
    sync.isVisable = true;
    sync.key = QStringLiteral("synchronize");
    // onPopupSelected() compares the pressed key with the first entry only, so "synchronize" has
    // to stay first.
    popupMenuItems = std::vector<PopupMenuItemModel> { sync };
}

QString ParkListController::customerCondition() const
{
    // A customer removed in the panel has the id "" and counts as none here. Otherwise the text
    // starts with " and", as it is appended to a filter that already has conditions.
    if (!hasId(customerFilter()))
        return QString();
    return QStringLiteral(" and sale/customer_id eq ") + *customerFilter()->id;
}

std::optional<QString> ParkListController::readQuery() const
{
    // The drawer and customer ids stand unquoted in the filter: anything but a UUID could change the
    // query's meaning, so such a read is refused.
    const QString drawer = App::currentStation.cash_drawer_id.value_or(QString());
    if (filtersOnDrawer() && !drawer.isEmpty() && !API::isSafeId(drawer))
        return std::nullopt;
    if (hasId(customerFilter()) && !API::isSafeId(*customerFilter()->id))
        return std::nullopt;
    // Pages count from 1: page 1 skips 1 * 20 - 20 = 0 rows, page 3 skips 40. The literal 20 of
    // $top must match kPageSize, or pages would overlap or leave gaps.
    return readPath() + getFilter() + QStringLiteral("&$top=20&$skip=")
        + QString::number(page() * kPageSize - kPageSize) + QStringLiteral("&keyword=")
        + API::encodeQueryValue(keyword());
}

QString ParkListController::summaryParameter() const
{
    const QString customer = customerFilter() ? customerFilter()->id.value_or(QString()) : QString();
    // The values go by position: drawer, from, to, customer, keyword, kind. The keyword gets no
    // quotes here, unlike its neighbours, because storedProcedureLiteral() writes its literal.
    return QStringLiteral("'") + quoted(App::currentStation.cash_drawer_id.value_or(QString())) + QStringLiteral("','")
        + App::systemDateFormat(fromDate()) + QStringLiteral("','") + App::systemDateFormat(toDate())
        + QStringLiteral("','") + quoted(customer) + QStringLiteral("',") + API::storedProcedureLiteral(keyword())
        + QStringLiteral(",'") + summaryKind() + QStringLiteral("'");
}

QCoro::Task<bool> ParkListController::load(bool isReplace)
{
    return m_list.read(isReplace);
}

QCoro::Task<void> ParkListController::loadSummary()
{
    return m_summary.load(QStringLiteral("sp_get_park_remeed_summary"), summaryParameter(), [this](const Json &j) {
        // A key that is missing or null leaves its tile as it was.
        ListSummaryLoader::takeWhole(j, "total_item", totalItem);
        // A tab without this total leaves totalAmount untouched, even if the answer carries the
        // key.
        if (hasTotalAmount())
            ListSummaryLoader::takeNumber(j, "total_amount", totalAmount);
        ListSummaryLoader::takeNumber(j, "total_qty", totalQty);
    });
}

QCoro::Task<void> ParkListController::onRefresh()
{
    // The totals follow the same filters as the rows, so they are loaded again too. Their task is
    // not awaited: the refresh can complete before they arrive.
    return m_list.refresh([this] { loadSummary(); });
}

QCoro::Task<void> ParkListController::onLoadMore()
{
    return m_list.loadMore();
}

QCoro::Task<void> ParkListController::onPopupSelected(QString key)
{
    QPointer<ParkListController> self(this);
    isLoading = true;
    // Another key, or an empty menu, skips the synchronize and goes straight to the refresh.
    if (!popupMenuItems().empty() && popupMenuItems().front().key == key) {
        auto sync = window_menu::synchronize();
        co_await sync;
        if (!self)
            co_return;
    }
    // Runs after the synchronize has ended, so the rows are read after it and not alongside it.
    auto refresh = onRefresh();
    co_await refresh;
    if (self)
        isLoading = false;
}
