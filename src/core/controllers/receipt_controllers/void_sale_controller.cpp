// The void receipts: start, paged read, filter text and where the tab's panel rules differ.

#include "core/controllers/receipt_controllers/void_sale_controller.h"

#include "core/app/app.h"
#include "core/controllers/receipt_controllers/receipt_routes.h"
#include "core/models/clock.h"

#include <QPointer>

VoidSaleController::VoidSaleController()
{
    dateRanges = std::vector<DateTime> { workingDate(), workingDate() };
}

VoidSaleController::~VoidSaleController() = default;

// The working date is read once, so both ends of the range and dateRanges hold the same day. They
// are set before m_list.start() because getFilter() builds its date clause from fromDate and
// toDate.
void VoidSaleController::onInit()
{
    ReceiptListController::onInit();
    const DateTime date = workingDate();
    dateRanges = std::vector<DateTime> { date, date };
    fromDate = date;
    toDate = date;
    m_list.start([this] { return onInitState(); });
}

// The controller can be destroyed during either wait, so self is tested after each one before a
// member is touched. The panel's lists and defaults are filled only after the first page and the
// customers have been waited for.
QCoro::Task<void> VoidSaleController::onInitState()
{
    QPointer<VoidSaleController> self(this);
    const quint64 mine = m_list.nextRead();
    auto load = loadVoidSale(true);
    co_await load;
    if (!self)
        co_return;
    auto customers = loadCustomer();
    co_await customers;
    if (!self)
        co_return;
    // A newer read may have been numbered during the waits; page is then left alone, as it belongs
    // to that read.
    if (m_list.isLatest(mine))
        page = 2;
    loadTableGroupList();
    loadSaleTypeList();
    loadShiftList();
    loadSortOrder();
    loadSetDefaultValue();
}

// Each clause added here starts with "and" and ends with a space, so any of the optional ones can
// be left out without breaking the text. Both date bounds are inclusive: with fromDate equal to
// toDate the filter covers that one working day. hasId() is tested before the customer's id is
// dereferenced, and a shift is matched by its name, not its id.
QString VoidSaleController::getFilter() const
{
    QString f = QStringLiteral("&$filter=cash_drawer_id eq ") + App::currentStation.cash_drawer_id.value_or(QString())
        + QStringLiteral(" and (working_date ge ") + App::systemDateFormat(fromDate())
        + QStringLiteral(" and working_date le ") + App::systemDateFormat(toDate())
        + QStringLiteral(") and is_deleted eq true ");
    f += commonClauses();
    if (hasId(selectedCustomer()))
        f += QStringLiteral("and customer_id eq '") + quoted(*selectedCustomer()->id) + QStringLiteral("' ");
    if (hasId(selectedShift()))
        f += QStringLiteral("and shift_name eq '") + quoted(selectedShift()->shift_name.value_or(QString()))
            + QStringLiteral("' ");
    return f;
}

QCoro::Task<bool> VoidSaleController::loadVoidSale(bool isReplace)
{
    return m_list.read(isReplace);
}

QCoro::Task<void> VoidSaleController::voidSaleOnRefresh()
{
    return m_list.refresh();
}

QCoro::Task<void> VoidSaleController::voidSaleOnLoadMore()
{
    return onLoadMore();
}

void VoidSaleController::loadSortOrder()
{
    setSortOrders({ { QStringLiteral("sale_number_asc"), QStringLiteral("sale_number asc") },
                      { QStringLiteral("sale_number_desc"), QStringLiteral("sale_number desc") } },
        QStringLiteral("sale_number desc"));
}

// Counts back from the applied start date, not from today, and drops the time of day. With a start
// of 31 March and pickerDays() at 30, the earliest day is 1 March at local midnight.
DateTime VoidSaleController::getMinDate() const
{
    const QDate day = fromDate().toLocal().date().addDays(-pickerDays());
    return DateTime::local(day.year(), day.month(), day.day());
}

// The panel's choices are applied before the read is queued, so that the read filters by them. The
// cast relies on later() handing back this same controller.
void VoidSaleController::onFilterClick()
{
    applyPanel();
    // A search reads page 1 again without the pull-to-refresh state.
    later([](ReceiptListController *c) { static_cast<VoidSaleController *>(c)->m_list.readFirstPage(); });
}

void VoidSaleController::reloadAfterRemoval()
{
    later([](ReceiptListController *c) { static_cast<VoidSaleController *>(c)->voidSaleOnRefresh(); });
}

void VoidSaleController::onDeleteTableGroupFilter()
{
    // The chosen table, its clause and its chip stay.
    selectedTableGroup = std::nullopt;
    filterTableGroup = std::nullopt;
    reloadAfterRemoval();
}

void VoidSaleController::onDeleteSaleTypeFilter()
{
    selectedSaleType = std::nullopt;
    filterSaleType = std::nullopt;
    reloadAfterRemoval();
}

// Everything getFilter() reads from the dates and the customer is reset before the refresh starts.
// The refresh task is not awaited; dropping a QCoro task does not cancel it.
void VoidSaleController::onClearAllFilter()
{
    loadSetDefaultValue();
    selectedCustomer = emptyCustomer();
    filterCustomer = std::nullopt;
    const DateTime date = workingDate();
    fromDate = date;
    toDate = date;
    dateRanges = std::vector<DateTime> { date, date };
    // The keyword and its effect stay.
    voidSaleOnRefresh();
}

DateTime VoidSaleController::dateChipBaseline() const
{
    return clock_source::now();
}

QString VoidSaleController::bottomSheetRoute() const
{
    return receipt_routes::voidSaleBottomSheet;
}
