// The report detail's receipts: every sale of the day or shift in one read, the status and sale-type
// filters and the four totals.

#include "core/app/app.h"
#include "core/controllers/report_controllers/report_detail_controller.h"
#include "core/languages/language.h"
#include "core/services/api_service/api.h"

#include <QPointer>
#include <algorithm>

namespace {

// Reads the sales of one day or shift into saleList, then works out the visible receipts and the
// totals from that list in memory. The active-receipt test here is shared by the list, the amount
// and the order count, so those three agree under the same filters. The FOC and void counts use
// the sale's flags alone. Choosing a filter stores it and recounts without another read.
// m_saleListIds records which report the rows belong to, which decides whether they survive a
// failed read.
bool isActiveReceipt(
    const SaleModel &sale, const std::optional<SaleStatusModel> &status, const std::optional<SaleTypeModel> &saleType)
{
    // A missing flag is not false: such a sale is no active receipt.
    if (sale.is_foc != false || sale.is_deleted != false)
        return false;
    // Id 0 or no id switches the status filter off, which is how the "all" entry built in
    // loadSaleReceipt works.
    const int statusId = status ? status->id.value_or(0) : 0;
    if (statusId != 0 && sale.status_id != statusId)
        return false;
    // The id only tells whether a type is chosen; the match itself is made on the type's name.
    const QString typeId = saleType ? saleType->id.value_or(QString()) : QString();
    if (!typeId.isEmpty() && sale.sale_type != saleType->sale_type_name)
        return false;
    return true;
}

} // namespace

QCoro::Task<void> ReportDetailController::loadSaleReceipt()
{
    QPointer<ReportDetailController> self(this);
    isLoading = true;

    SaleStatusModel allStatuses;
    allStatuses.id = 0;
    allStatuses.status_name = translate(QStringLiteral("all_status"));
    std::vector<SaleStatusModel> statuses { allStatuses };
    // A status without an id counts as 0 and is kept; one with id 5 is left out.
    for (const SaleStatusModel &s : App::saleStatusList)
        if (s.id.value_or(0) <= 4)
            statuses.push_back(s);
    saleStatusFilterList = statuses;
    // Every load puts both filters back to their "all" entry, so a reload drops the user's choice.
    selectedSaleStatus = statuses.front();

    SaleTypeModel allTypes;
    allTypes.id = QString();
    allTypes.sale_type_name = translate(QStringLiteral("all_sale_type"));
    allTypes.sort_order = 0;
    allTypes.is_selected = false;
    std::vector<SaleTypeModel> types { allTypes };
    types.insert(types.end(), App::saleTypeList.begin(), App::saleTypeList.end());
    saleTypeFilterList = types;
    selectedSaleType = types.front();

    const QString dayId = workingDayId().value_or(QString());
    const std::optional<QString> shiftId = cashierShiftId();
    // Day and shift together name the report: day 12 gives (12, empty) and its shift 5 gives (12,
    // 5), so their rows are never taken for each other's.
    const std::pair<QString, QString> ids { dayId, shiftId.value_or(QString()) };
    bool read = false;
    // The ids go into the filter unquoted: anything but a UUID or a number is not read.
    if (API::isSafeId(dayId) && (!shiftId || API::isSafeId(*shiftId))) {
        QString query = QStringLiteral("sale?$filter=working_day_id eq ") + dayId + QLatin1Char(' ');
        if (shiftId)
            query += QStringLiteral(" and cashier_shift_id eq ") + *shiftId;
        auto get = API::ODATA_GET(App::localApi, query);
        // The controller may be destroyed during this wait, so self is checked before any member
        // is touched.
        const ODATAGETResponse r = co_await get;
        if (!self)
            co_return;
        if (r.isSuccess && r.value) {
            try {
                saleList = json::toList<SaleModel>(*r.value, "value");
                // Reached only when the list was parsed. A parse error leaves both the old rows
                // and their ids in place.
                m_saleListIds = ids;
                read = true;
            } catch (const JsonError &) {
                // An unreadable list counts as a failed read.
            }
        }
    }
    // A failed read keeps the rows only when they are this report's.
    if (!read && m_saleListIds != ids) {
        saleList = std::vector<SaleModel>();
        m_saleListIds.reset();
    }

    // The totals are recounted after a failed read too, so they match whichever rows were kept or
    // cleared, under the reset filters.
    totalAmountUpdate();
    totalOrderUpdate();
    totalFOCUpdate();
    totalVoidUpdate();
    isLoading = false;
}

// Filters and sorts a fresh copy on each call; saleList keeps the order it was read in.
std::vector<SaleModel> ReportDetailController::saleOrderList() const
{
    std::vector<SaleModel> out;
    for (const SaleModel &sale : saleList())
        if (isActiveReceipt(sale, selectedSaleStatus(), selectedSaleType()))
            out.push_back(sale);
    std::stable_sort(out.begin(), out.end(), [](const SaleModel &a, const SaleModel &b) {
        // Numbered sales come before unnumbered ones. Two unnumbered sales compare as equal and
        // keep their read order.
        if (!a.sale_number || !b.sale_number)
            return a.sale_number.has_value() && !b.sale_number.has_value();
        // Descending order by text, not by value: "9" comes before "10".
        return QString::compare(*a.sale_number, *b.sale_number) > 0;
    });
    return out;
}

void ReportDetailController::totalAmountUpdate()
{
    double sum = 0.0;
    for (const SaleModel &sale : saleList())
        if (isActiveReceipt(sale, selectedSaleStatus(), selectedSaleType()))
            sum += sale.temp_total_amount();
    totalAmount = sum;
}

void ReportDetailController::totalOrderUpdate()
{
    double count = 0;
    for (const SaleModel &sale : saleList())
        if (isActiveReceipt(sale, selectedSaleStatus(), selectedSaleType()))
            ++count;
    totalOrder = count;
}

// Ignores both filters. A sale counted here is never an active receipt, so it adds nothing to
// totalAmount or totalOrder.
void ReportDetailController::totalFOCUpdate()
{
    double count = 0;
    for (const SaleModel &sale : saleList())
        if (sale.is_foc == true && sale.is_deleted == false)
            ++count;
    totalFOC = count;
}

// Deleted sales count whatever their FOC flag, so a deleted FOC sale is counted here and not in
// totalFOC.
void ReportDetailController::totalVoidUpdate()
{
    double count = 0;
    for (const SaleModel &sale : saleList())
        if (sale.is_deleted == true)
            ++count;
    totalVoid = count;
}

void ReportDetailController::onSaleStatusFilter(const SaleStatusModel &status)
{
    // Must be set before the recount, because the totals read the filter from the property.
    selectedSaleStatus = status;
    totalAmountUpdate();
    totalOrderUpdate();
    totalFOCUpdate();
    totalVoidUpdate();
}

void ReportDetailController::onSaleTypeFilter(const SaleTypeModel &saleType)
{
    selectedSaleType = saleType;
    totalAmountUpdate();
    totalOrderUpdate();
    totalFOCUpdate();
    totalVoidUpdate();
}
