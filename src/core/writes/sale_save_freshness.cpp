// The reads just before a bill is saved over the server's copy: the bill, the working day and shift it saves into,
// the table it goes onto.

#include "core/writes/sale_save_freshness.h"

#include "core/writes/bill_road.h"
#include "core/writes/bill_write.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"
#include "core/models/working_period_models/working_day_model.h"
#include "core/services/api_service/api.h"
#include "core/services/sale_service/i_sale_service.h"
#include "core/writes/save_check.h"

#include <algorithm>

namespace {

using FreshnessKind = SaleFreshness::Kind;

SaleFreshness verdictOf(FreshnessKind kind, QString message)
{
    SaleFreshness f;
    f.kind = kind;
    f.message = std::move(message);
    return f;
}

bool isStillOpen(const std::optional<bool> &isClosed, const std::optional<bool> &isDeleted)
{
    return isClosed != true && isDeleted != true;
}

bool isKnownId(const QString &id)
{
    return !uuid::isEmpty(id) && API::isSafeId(id);
}

} // namespace

namespace sale_freshness {

// The same moment, or both without one; the texts may differ in form only.
bool sameStamp(const std::optional<DateTime> &a, const std::optional<DateTime> &b)
{
    if (!a || !b)
        return a.has_value() == b.has_value();
    return a->isValid() == b->isValid() && a->microsSinceEpoch() == b->microsSinceEpoch();
}

QString skippedBillsText(const QStringList &saleNumbers)
{
    QStringList named;
    for (const QString &n : saleNumbers)
        named.append(u'#' + n);
    return translate(QStringLiteral("bills_changed_on_other_devices_skipped"))
        .replace(QStringLiteral("@bills"), named.join(QStringLiteral(", ")));
}

} // namespace sale_freshness

QCoro::Task<BillRead> sale_freshness::readBillCopy(SaleModel known, bool isEdit, std::optional<CashierShiftModel> shift)
{
    const QString id = known.id.value_or(QString());
    if (uuid::isEmpty(id))
        co_return BillRead {};
    auto read = locator().get<ISaleService>().onLoadSaleResult(std::move(shift), false, id);
    LoadSaleResult server = co_await read;
    if (!server.isSuccess)
        co_return BillRead { verdictOf(FreshnessKind::ReadFailed, server.message), {} };
    BillRead found { {}, std::move(server.sale) };
    if (found.bill.is_deleted == true || (!isEdit && found.bill.is_closed == true))
        found.verdict = verdictOf(FreshnessKind::Closed, QStringLiteral("this_order_is_closed"));
    else if (!sale_freshness::sameStamp(found.bill.last_modified_date, known.last_modified_date))
        found.verdict = verdictOf(FreshnessKind::Changed,
            bill_road::stampedByOwnRoad(id, found.bill.last_modified_date)
                ? QStringLiteral("this_order_was_changed_by_own_road")
                : QStringLiteral("this_order_was_modified_on_other_devices"));
    co_return found;
}

QCoro::Task<SaleFreshness> sale_freshness::readBill(SaleModel known, bool isEdit)
{
    auto read = readBillCopy(std::move(known), isEdit);
    co_return (co_await read).verdict;
}

QCoro::Task<SaleFreshness> sale_freshness::readTable(OutletModel outlet, TableModel table, QStringList seen)
{
    auto read = locator().get<ISaleService>().onGetSaleListResult(std::move(outlet));
    const SaleListResult open = co_await read;
    if (!open.isSuccess)
        co_return verdictOf(FreshnessKind::ReadFailed, open.message);
    for (const SaleModel &bill : open.sales) {
        if (bill.table_id == table.id && !seen.contains(bill.id.value_or(QString()), Qt::CaseInsensitive))
            co_return verdictOf(FreshnessKind::TableTaken, QStringLiteral("table_was_checked_in_on_other_device"));
    }
    co_return SaleFreshness {};
}

QCoro::Task<SaleFreshness> sale_freshness::readWorkingPeriod()
{
    QString dayId = App::currentWorkingDay.id.value_or(QString());
    QString shiftId = App::currentCashierShift.id.value_or(QString());
    // The status loop cleared the period a read found closed: the save is checked against the period the station
    // held, the one its page was opened in, and never goes into none.
    bool notHeld = false;
    if (!isKnownId(dayId) && isKnownId(App::leftWorkingDayId)) {
        dayId = App::leftWorkingDayId;
        notHeld = true;
    }
    if (!isKnownId(shiftId) && isKnownId(App::leftCashierShiftId)
        && dayId.compare(App::leftWorkingDayId, Qt::CaseInsensitive) == 0) {
        shiftId = App::leftCashierShiftId;
        notHeld = true;
    }
    // A station that never held a working day has none that could have been closed under it.
    if (!isKnownId(dayId))
        co_return SaleFreshness {};
    const bool withShift = isKnownId(shiftId);
    QString query = QStringLiteral("WorkingDay?$filter=id eq ") + dayId;
    if (withShift)
        query += QStringLiteral("&$expand=cashier_shifts($filter=id eq ") + shiftId + u')';
    auto read = server_read::queryRows<WorkingDayModel>(query);
    const std::optional<std::vector<WorkingDayModel>> days = co_await read;
    if (!days)
        co_return verdictOf(FreshnessKind::ReadFailed, QStringLiteral("error"));
    if (days->empty() || !isStillOpen(days->front().is_closed, days->front().is_deleted))
        co_return verdictOf(FreshnessKind::PeriodClosed, QStringLiteral("working_day_was_closed_bill_not_saved"));
    // Open on the server, but the station no longer holds it: a save now would go into no period.
    const SaleFreshness notHeldHere = verdictOf(FreshnessKind::PeriodClosed, QStringLiteral("working_period_not_held"));
    if (!withShift)
        co_return notHeld ? notHeldHere : SaleFreshness {};
    for (const CashierShiftModel &shift : days->front().cashier_shifts.value_or(std::vector<CashierShiftModel> {})) {
        if (shift.id.value_or(QString()).compare(shiftId, Qt::CaseInsensitive) == 0
            && isStillOpen(shift.is_closed, shift.is_deleted))
            co_return notHeld ? notHeldHere : SaleFreshness {};
    }
    co_return verdictOf(FreshnessKind::PeriodClosed, QStringLiteral("cashier_shift_was_closed_bill_not_saved"));
}
