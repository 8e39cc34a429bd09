// The receipt lists' shared reads: the paged sale list, the customers and the choice lists.

#include "core/controllers/receipt_controllers/receipt_list_controller.h"

#include "core/app/app.h"
#include "core/controllers/widget_controllers/refresh_controller.h"
#include "core/languages/language.h"
#include "core/models/clock.h"

#include <QPointer>
#include <QTimer>

// Members are initialised in the order the class declares them, not in the order written here.
// m_list is handed refreshController, so it has to be declared after it. The query is passed as a
// function, so each call sees the current page, filters and sort order.
ReceiptListController::ReceiptListController()
    : fromDate(clock_source::now()), toDate(clock_source::now()), refreshController(new RefreshController(this)),
      m_list(
          this, saleList, "sale", page, refreshController, [this] { return listQuery(); },
          PagedListLoader::flag(isLoading))
{
}

ReceiptListController::~ReceiptListController() = default;

// Without an open working day the current time stands in.
DateTime ReceiptListController::workingDate()
{
    return App::currentWorkingDay.working_date.value_or(clock_source::now());
}

// Setting 7 holds the number of days: " 14 " gives 14, while a missing or non-numeric text gives
// 7.
int ReceiptListController::pickerDays()
{
    bool ok = false;
    const int n = App::settingValue(7).value_or(QString()).trimmed().toInt(&ok);
    return ok ? n : 7;
}

// The empty id makes hasId false, so selecting this record means no customer filter.
CustomerModel ReceiptListController::emptyCustomer()
{
    CustomerModel c;
    c.id = QString();
    c.customer_code = QStringLiteral("New");
    c.status = true;
    return c;
}

// Text ids count as set when they are not empty, numeric ids when they are not 0. The "All"
// entries built below carry an empty id or 0, so choosing them filters nothing.
bool ReceiptListController::hasId(const std::optional<CustomerModel> &c)
{
    return c && !c->id.value_or(QString()).isEmpty();
}

bool ReceiptListController::hasId(const std::optional<SaleTypeModel> &s)
{
    return s && !s->id.value_or(QString()).isEmpty();
}

bool ReceiptListController::hasId(const std::optional<TableModel> &t)
{
    return t && t->id.value_or(0) != 0;
}

bool ReceiptListController::hasId(const std::optional<TableGroupModel> &g)
{
    return g && g->id.value_or(0) != 0;
}

bool ReceiptListController::hasId(const std::optional<ShiftModel> &s)
{
    return s && s->id.value_or(0) != 0;
}

// Only doubles the single quotes, so O'Brien becomes O''Brien; the caller adds the enclosing ones.
QString ReceiptListController::quoted(QString value)
{
    return value.replace(u'\'', QStringLiteral("''"));
}

// Each clause starts with "and" and ends in a space, so the result can only follow an existing
// condition. With nothing chosen it is empty.
QString ReceiptListController::commonClauses() const
{
    QString f;
    if (hasId(selectedTableGroup())) {
        // A sale matches when its stored group name equals either the English or the Khmer name.
        f += QStringLiteral("and (table_group_name eq '")
            + quoted(selectedTableGroup()->table_group_name_en.value_or(QString()))
            + QStringLiteral("' or table_group_name eq '")
            + quoted(selectedTableGroup()->table_group_name_kh.value_or(QString())) + QStringLiteral("') ");
    }
    if (hasId(selectedSaleType())) {
        f += QStringLiteral("and sale_type eq '") + quoted(selectedSaleType()->sale_type_name.value_or(QString()))
            + QStringLiteral("' ");
    }
    if (hasId(selectedTable()))
        f += QStringLiteral("and table_name eq '") + quoted(selectedTable()->table_name.value_or(QString()))
            + QStringLiteral("' ");
    return f;
}

std::optional<QString> ReceiptListController::listQuery() const
{
    // An id that stands unquoted could change the query's meaning: such a read is refused.
    if (!isCustomerQuoted() && hasId(selectedCustomer()) && !API::isSafeId(*selectedCustomer()->id))
        return std::nullopt;
    // getFilter() has to start with this prefix. It is cut off by length so that only the
    // condition is encoded, while "&", "$" and "=" keep their meaning in the query.
    static const QString prefix = QStringLiteral("&$filter=");
    const QString filter = getFilter();
    const QString order
        = selectedSortOrder() && selectedSortOrder()->value ? *selectedSortOrder()->value : defaultSortOrder();
    // Pages count from 1: page 1 skips nothing, page 3 skips twice kPageSize. The fixed 20 in
    // "$top" and kPageSize must agree, or pages would overlap or leave gaps.
    return queryHead() + order + QStringLiteral("&$top=20&$skip=") + QString::number((page() - 1) * kPageSize)
        + QStringLiteral("&keyword=") + API::encodeQueryValue(keyword()) + prefix
        + API::encodeQueryValue(filter.mid(prefix.size()));
}

QCoro::Task<void> ReceiptListController::onLoadMore()
{
    return m_list.loadMore();
}

QCoro::Task<void> ReceiptListController::loadCustomer()
{
    QPointer<ReceiptListController> self(this);
    // Each call takes a new number. If a second call starts while the first is waiting, the first
    // finds its number outdated and drops its answer, whichever arrives first.
    const quint64 seq = ++m_customerSeq;
    auto reading
        = API::ODATA_GET(App::localApi, QStringLiteral("customer?$filter=is_deleted eq false and status=true"));
    const ODATAGETResponse r = co_await reading;
    // self is tested first because m_customerSeq belongs to the object that may be gone.
    if (!self || seq != m_customerSeq || !r.isSuccess || !r.value)
        co_return;
    try {
        customerList = json::toList<CustomerModel>(*r.value, "customer");
    } catch (const JsonError &) {
        // An unreadable list keeps the customers, as a failed read does.
    }
}

// "All" leads the list with id 0, followed by the groups of the current outlet. When the outlet
// has no id, "All" stands alone.
void ReceiptListController::loadTableGroupList()
{
    TableGroupModel all;
    all.id = 0;
    all.table_group_name_en = QStringLiteral("All");
    all.table_group_name_kh = QStringLiteral("ទាំងអស់");
    std::vector<TableGroupModel> groups { all };
    const std::optional<QString> outlet = App::currentOutlet.id;
    for (const TableGroupModel &g : App::tableGroupList) {
        if (outlet && g.outlet_id == outlet)
            groups.push_back(g);
    }
    tableGroupList = groups;
}

// Unlike the group and sale type loaders, this one also selects its "all" entry, replacing an
// earlier choice.
void ReceiptListController::loadShiftList()
{
    ShiftModel all;
    all.id = 0;
    all.shift_name = translate(QStringLiteral("all"));
    all.sort_order = 0;
    std::vector<ShiftModel> shifts { all };
    shifts.insert(shifts.end(), App::shiftList.begin(), App::shiftList.end());
    shiftList = shifts;
    selectedShift = all;
}

void ReceiptListController::loadSaleTypeList()
{
    SaleTypeModel all;
    all.id = QString();
    // The name stays untranslated, because the closed receipts' summary recognises "all" by its
    // text.
    all.sale_type_name = QStringLiteral("all");
    all.sort_order = 0;
    all.is_selected = false;
    std::vector<SaleTypeModel> types { all };
    types.insert(types.end(), App::saleTypeList.begin(), App::saleTypeList.end());
    saleTypeList = types;
}

// Selects the first order whose value equals the chosen one; when none does, the earlier selection
// stays.
void ReceiptListController::setSortOrders(
    const std::vector<std::pair<QString, QString>> &keysAndValues, const QString &chosen)
{
    std::vector<SortOrderModel> orders;
    for (const auto &[key, value] : keysAndValues) {
        SortOrderModel o;
        o.label = translate(key);
        o.value = value;
        orders.push_back(o);
    }
    sortOrderList = orders;
    for (const SortOrderModel &o : orders) {
        if (o.value == chosen) {
            selectedSortOrder = o;
            break;
        }
    }
}

// Expects the choice lists to be filled, since their first entries are the "All" ones; an empty
// list leaves its selection unset. The customer, keyword, dates and sort order are not touched.
void ReceiptListController::loadSetDefaultValue()
{
    auto first = [](const auto &list) {
        using T = typename std::decay_t<decltype(list)>::value_type;
        return list.empty() ? std::optional<T>() : std::optional<T>(list.front());
    };
    selectedTableGroup = first(tableGroupList());
    selectedSaleType = first(saleTypeList());
    selectedShift = first(shiftList());
    selectedTable = std::nullopt;
    tableList = std::vector<TableModel> {};
    filterSaleType = std::nullopt;
    filterTableGroup = std::nullopt;
    filterTable = std::nullopt;
    filterShift = std::nullopt;
}

// A zero timer runs the step once control is back in the event loop, after the current handler has
// finished. If the controller is destroyed before that, the step is dropped.
void ReceiptListController::later(std::function<void(ReceiptListController *)> step)
{
    QPointer<ReceiptListController> self(this);
    QTimer::singleShot(0, this, [self, step = std::move(step)] {
        if (self)
            step(self);
    });
}
