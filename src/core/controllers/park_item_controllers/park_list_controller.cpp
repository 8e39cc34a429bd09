// The parked-items and redeem lists: start, paged read, totals, refresh, load more and the window menu.

#include "core/controllers/park_item_controllers/park_list_controller.h"

#include "core/app/app.h"
#include "core/controllers/widget_controllers/paged_rows.h"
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
    return value.replace(u'\'', QStringLiteral("''"));
}
} // namespace

ParkListController::ParkListController(const QString &titleKey)
    : title(titleKey), fromDate(clock_source::now()), toDate(clock_source::now()),
      refreshController(new RefreshController(this))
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
    dateRanges.update([&](std::vector<DateTime> &range) { range.push_back(date); });
    fromDate = date;
    toDate = date;
    auto start = [](QPointer<ParkListController> self) -> QCoro::Task<void> {
        auto state = self->onInitState();
        co_await state;
        if (self)
            self->isLoading = false;
    };
    start(QPointer<ParkListController>(this));
}

QCoro::Task<void> ParkListController::onInitState()
{
    QPointer<ParkListController> self(this);
    const quint64 mine = m_loadSeq + 1;
    auto reading = load(true);
    co_await reading;
    if (!self)
        co_return;
    loadSummary();
    // A later read (a keyword typed meanwhile) sets the page itself.
    if (m_loadSeq == mine)
        page = page() + 1;
    loadPopupMenuItem();
}

void ParkListController::loadPopupMenuItem()
{
    PopupMenuItemModel sync;
    sync.iconCode = kSynchronizeIcon;
    sync.isVisable = true;
    sync.key = QStringLiteral("synchronize");
    popupMenuItems = std::vector<PopupMenuItemModel> { sync };
}

QString ParkListController::customerCondition() const
{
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
    return readPath() + getFilter() + QStringLiteral("&$top=20&$skip=")
        + QString::number(page() * kPageSize - kPageSize) + QStringLiteral("&keyword=")
        + API::encodeQueryValue(keyword());
}

QString ParkListController::summaryParameter() const
{
    const QString customer = customerFilter() ? customerFilter()->id.value_or(QString()) : QString();
    return QStringLiteral("'") + quoted(App::currentStation.cash_drawer_id.value_or(QString())) + QStringLiteral("','")
        + App::systemDateFormat(fromDate()) + QStringLiteral("','") + App::systemDateFormat(toDate())
        + QStringLiteral("','") + quoted(customer) + QStringLiteral("',") + API::storedProcedureLiteral(keyword())
        + QStringLiteral(",'") + summaryKind() + QStringLiteral("'");
}

QCoro::Task<bool> ParkListController::load(bool isReplace)
{
    QPointer<ParkListController> self(this);
    const quint64 seq = ++m_loadSeq;
    isLoading = true;
    const std::optional<QString> query = readQuery();
    if (!query) {
        isLoading = false;
        co_return false;
    }
    auto reading = API::ODATA_GET(App::localApi, *query);
    const ODATAGETResponse r = co_await reading;
    // Gone, or a later read (another keyword, filter or page) has taken this one's place.
    if (!self || seq != m_loadSeq)
        co_return false;
    const bool applied = paged_rows::apply(r, "value", isReplace, items, page);
    isLoading = false;
    co_return applied;
}

QCoro::Task<void> ParkListController::loadSummary()
{
    QPointer<ParkListController> self(this);
    const quint64 seq = ++m_summarySeq;
    auto call = API::STORE_PROCEDURE(QStringLiteral("sp_get_park_remeed_summary"), summaryParameter());
    const std::optional<QString> text = co_await call;
    if (!self || seq != m_summarySeq || !text)
        co_return;
    try {
        const Json j = json::parse(*text);
        if (!j.is_object())
            co_return;
        // A key that is missing or null leaves its tile as it was.
        const auto count = j.find("total_item");
        if (count != j.end() && count->is_number_integer())
            totalItem = count->get<int>();
        const auto amount = j.find("total_amount");
        if (hasTotalAmount() && amount != j.end() && amount->is_number())
            totalAmount = amount->get<double>();
        const auto quantity = j.find("total_qty");
        if (quantity != j.end() && quantity->is_number())
            totalQty = quantity->get<double>();
    } catch (const JsonError &) {
        // An unreadable reply keeps the totals, like a failed call.
    } catch (const Json::exception &) {
    }
}

QCoro::Task<void> ParkListController::onRefresh()
{
    QPointer<ParkListController> self(this);
    isLoading = true;
    page = 1;
    const quint64 mine = m_loadSeq + 1;
    auto reading = load(true);
    co_await reading;
    if (!self)
        co_return;
    refreshController->loadComplete();
    refreshController->refreshCompleted();
    // When a later read took this one's place, that read sets the page and the busy flag.
    if (m_loadSeq == mine) {
        loadSummary();
        page = 2;
        isLoading = false;
    }
}

QCoro::Task<void> ParkListController::onLoadMore()
{
    QPointer<ParkListController> self(this);
    isLoading = true;
    const quint64 mine = m_loadSeq + 1;
    auto reading = load(false);
    co_await reading;
    if (!self)
        co_return;
    refreshController->loadComplete();
    refreshController->refreshCompleted();
    if (m_loadSeq == mine)
        isLoading = false;
}

QCoro::Task<void> ParkListController::onPopupSelected(QString key)
{
    QPointer<ParkListController> self(this);
    isLoading = true;
    if (!popupMenuItems().empty() && popupMenuItems().front().key == key) {
        auto sync = window_menu::synchronize();
        co_await sync;
        if (!self)
            co_return;
    }
    auto refresh = onRefresh();
    co_await refresh;
    if (self)
        isLoading = false;
}
