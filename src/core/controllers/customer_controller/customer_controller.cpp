#include "core/controllers/customer_controller/customer_controller.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/controllers/widget_controllers/paged_rows.h"
#include "core/controllers/widget_controllers/refresh_controller.h"
#include "core/languages/language.h"
#include "core/services/api_service/api.h"
#include "core/services/app_service/i_app_service.h"

#include <QPointer>
#include <QTimer>

CustomerController::CustomerController() : refreshController(new RefreshController(this))
{
}

CustomerController::~CustomerController() = default;

CustomerGroupModel CustomerController::allCustomerGroup()
{
    CustomerGroupModel all;
    all.id = 0;
    all.customer_group_name_en = QStringLiteral("All Customer Group");
    all.customer_group_name_kh = QStringLiteral("ក្រុមអតិថិជនទាំងអស់");
    return all;
}

void CustomerController::onInit()
{
    Controller::onInit();
    QPointer<CustomerController> self(this);
    auto start = [](QPointer<CustomerController> self) -> QCoro::Task<void> {
        auto state = self->onInitState();
        co_await state;
        if (self)
            self->isLoading = false;
    };
    start(self);
}

QCoro::Task<void> CustomerController::onInitState()
{
    QPointer<CustomerController> self(this);
    std::vector<CustomerGroupModel> groups { allCustomerGroup() };
    groups.insert(groups.end(), App::customerGroupList.begin(), App::customerGroupList.end());
    customerGroups = groups;
    for (const CustomerGroupModel &g : customerGroups()) {
        if (g.id == 0) {
            selectedCustomerGroup = g;
            break;
        }
    }
    const quint64 mine = m_loadSeq + 1;
    auto load = loadCustomer(true);
    co_await load;
    if (!self)
        co_return;
    loadPopupMenuItem();
    if (m_loadSeq == mine)
        page = page() + 1;
}

QString CustomerController::getFilter() const
{
    const auto &group = selectedCustomerGroup();
    if (!group || group->id.value_or(0) == 0)
        return QStringLiteral("&$filter=is_deleted eq false ");
    return QStringLiteral("&$filter=is_deleted eq false and customer_group_id eq ") + QString::number(*group->id);
}

QString CustomerController::customerQuery() const
{
    return QStringLiteral("customer?&keyword=") + API::encodeQueryValue(keyword()) + getFilter()
        + QStringLiteral("&$top=20&$skip=") + QString::number((page() - 1) * kPageSize);
}

QCoro::Task<bool> CustomerController::loadCustomer(bool isReplace)
{
    QPointer<CustomerController> self(this);
    const quint64 seq = ++m_loadSeq;
    isLoading = true;
    const QString query = customerQuery();
    auto reading = API::ODATA_GET(App::localApi, query);
    const ODATAGETResponse r = co_await reading;
    // Gone, or a later read (another keyword, filter or page) has taken this one's place.
    if (!self || seq != m_loadSeq)
        co_return false;
    const bool applied = paged_rows::apply(r, "customer", isReplace, customers, page);
    isLoading = false;
    co_return applied;
}

QCoro::Task<void> CustomerController::customerOnRefresh()
{
    QPointer<CustomerController> self(this);
    isLoading = true;
    page = 1;
    const quint64 mine = m_loadSeq + 1;
    auto load = loadCustomer(true);
    co_await load;
    if (!self)
        co_return;
    refreshController->loadComplete();
    refreshController->refreshCompleted();
    // When a later read took this one's place, that read sets the page and the busy flag.
    if (m_loadSeq == mine) {
        page = 2;
        isLoading = false;
    }
}

QCoro::Task<void> CustomerController::customerOnLoadMore()
{
    QPointer<CustomerController> self(this);
    isLoading = true;
    const quint64 mine = m_loadSeq + 1;
    auto load = loadCustomer(false);
    co_await load;
    if (!self)
        co_return;
    refreshController->loadComplete();
    refreshController->refreshCompleted();
    if (m_loadSeq == mine)
        isLoading = false;
}

QCoro::Task<void> CustomerController::onKeywordClear()
{
    keyword = QString();
    auto refresh = customerOnRefresh();
    co_await refresh;
}

void CustomerController::onSearchChanged(const QString &text)
{
    keyword = text;
    customerOnRefresh();
}

void CustomerController::onSearchKeyboardShow()
{
    QPointer<CustomerController> self(this);
    locator().get<IAppService>().onKeyboardShow(
        translate(QStringLiteral("search")),
        [self](const QString &text) {
            if (self)
                self->onSearchChanged(text);
        },
        keyword());
}

void CustomerController::onIconSearchPressed()
{
    isShowSearch = !isShowSearch();
}

void CustomerController::onSelectCustomerGroup(bool close, const CustomerGroupModel &group)
{
    selectedCustomerGroup = group;
    QTimer::singleShot(0, this, [this] {
        page = 1;
        onFilterClick();
        page = 2;
    });
    if (close)
        App::onCloseBottomSheet();
}

void CustomerController::onFilterClick()
{
    QTimer::singleShot(0, this, [this] { filterReload(); });
}

QCoro::Task<void> CustomerController::filterReload()
{
    QPointer<CustomerController> self(this);
    page = 1;
    const quint64 mine = m_loadSeq + 1;
    auto load = loadCustomer(true);
    co_await load;
    if (self && m_loadSeq == mine)
        page = 2;
}

void CustomerController::onClearAllFilter()
{
    if (!customerGroups().empty())
        selectedCustomerGroup = customerGroups().front();
    QTimer::singleShot(0, this, [this] { customerOnRefresh(); });
}
