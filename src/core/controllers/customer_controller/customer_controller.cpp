/*
 * Keeps a list of customers that is read from the server page by page, narrowed by a keyword and a
 * group. The handlers change the observable keyword, group or page and then ask m_list for a read,
 * whose query is built from those same values. So a value has to be set before the read that
 * should use it. Several reloads are put off to a later turn of the event loop, which makes the
 * order of assignments around them matter.
 */
#include "core/controllers/customer_controller/customer_controller.h"

#include "core/app/app.h"
#include "core/controllers/list_controllers/search_keyboard.h"
#include "core/controllers/widget_controllers/refresh_controller.h"
#include "core/services/api_service/api.h"

#include <QPointer>
#include <QTimer>

// The query goes in as a function and not as a string, so it can be built from the keyword, group
// and page of the moment.
CustomerController::CustomerController()
    : refreshController(new RefreshController(this)),
      m_list(
          this, customers, "customer", page, refreshController,
          [this] { return std::optional<QString>(customerQuery()); }, PagedListLoader::flag(isLoading))
{
}

CustomerController::~CustomerController() = default;

CustomerGroupModel CustomerController::allCustomerGroup()
{
    // Id 0 marks the choice that getFilter turns into a query without a group clause.
    CustomerGroupModel all;
    all.id = 0;
    all.customer_group_name_en = QStringLiteral("All Customer Group");
    all.customer_group_name_kh = QStringLiteral("ក្រុមអតិថិជនទាំងអស់");
    return all;
}

void CustomerController::onInit()
{
    Controller::onInit();
    m_list.start([this] { return onInitState(); });
}

QCoro::Task<void> CustomerController::onInitState()
{
    QPointer<CustomerController> self(this);
    std::vector<CustomerGroupModel> groups { allCustomerGroup() };
    // The locally built choice stays at the front, where onClearAllFilter picks it up.
    groups.insert(groups.end(), App::customerGroupList.begin(), App::customerGroupList.end());
    customerGroups = groups;
    for (const CustomerGroupModel &g : customerGroups()) {
        if (g.id == 0) {
            selectedCustomerGroup = g;
            break;
        }
    }
    // Taken before the load starts and compared after it: if another read has begun meanwhile, the
    // page number is left to that one.
    const quint64 mine = m_list.nextRead();
    auto load = loadCustomer(true);
    co_await load;
    // The controller may be destroyed during the wait, so no member is touched before this test.
    if (!self)
        co_return;
    loadPopupMenuItem();
    if (m_list.isLatest(mine))
        page = page() + 1;
}

QString CustomerController::getFilter() const
{
    const auto &group = selectedCustomerGroup();
    // No selection, a group without an id and id 0 all give the unfiltered list.
    if (!group || group->id.value_or(0) == 0)
        return QStringLiteral("&$filter=is_deleted eq false ");
    return QStringLiteral("&$filter=is_deleted eq false and customer_group_id eq ") + QString::number(*group->id);
}

QString CustomerController::customerQuery() const
{
    // Page 1 skips 0 rows and page 3 skips 40. The literal 20 in $top has to match kPageSize, or
    // pages would overlap or leave gaps.
    return QStringLiteral("customer?&keyword=") + API::encodeQueryValue(keyword()) + getFilter()
        + QStringLiteral("&$top=20&$skip=") + QString::number((page() - 1) * kPageSize);
}

QCoro::Task<bool> CustomerController::loadCustomer(bool isReplace)
{
    return m_list.read(isReplace);
}

QCoro::Task<void> CustomerController::customerOnRefresh()
{
    return m_list.refresh();
}

QCoro::Task<void> CustomerController::customerOnLoadMore()
{
    return m_list.loadMore();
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
    search_keyboard::show(this, keyword(), [this](const QString &text) { onSearchChanged(text); });
}

void CustomerController::onIconSearchPressed()
{
    isShowSearch = !isShowSearch();
}

void CustomerController::onSelectCustomerGroup(bool close, const CustomerGroupModel &group)
{
    selectedCustomerGroup = group;
    // onFilterClick queues its read for a further turn, so `page` is already 2 when readFirstPage
    // runs.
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
    QTimer::singleShot(0, this, [this] { m_list.readFirstPage(); });
}

void CustomerController::onClearAllFilter()
{
    // Before onInitState has filled the groups there is no front to take, and the selection stays
    // as it is.
    if (!customerGroups().empty())
        selectedCustomerGroup = customerGroups().front();
    QTimer::singleShot(0, this, [this] { customerOnRefresh(); });
}
