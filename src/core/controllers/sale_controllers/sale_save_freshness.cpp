// The reads just before a bill is saved over the server's copy, and what the sale screen does when one finds
// that the bill, or the working day or shift it saves into, changed on another station.

#include "core/controllers/sale_controllers/sale_save_freshness.h"

#include "core/controllers/sale_controllers/bill_write.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/app/save_check.h"
#include "core/app/ui_port.h"
#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/controllers/sale_controllers/sale_controller_support.h"
#include "core/controllers/sale_controllers/sale_routes.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"
#include "core/models/working_period_models/working_day_model.h"
#include "core/services/api_service/api.h"
#include "core/services/sale_service/i_sale_service.h"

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
        found.verdict = verdictOf(FreshnessKind::Changed, QStringLiteral("this_order_was_modified_on_other_devices"));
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
    const QString dayId = App::currentWorkingDay.id.value_or(QString());
    const QString shiftId = App::currentCashierShift.id.value_or(QString());
    // A station without a working day has none that could have been closed under it.
    if (!isKnownId(dayId))
        co_return SaleFreshness {};
    const bool withShift = isKnownId(shiftId);
    QString query = QStringLiteral("WorkingDay?$filter=id eq ") + dayId;
    if (withShift)
        query += QStringLiteral("&$expand=cashier_shifts($filter=id eq ") + shiftId + u')';
    auto read = save_check::queryRows<WorkingDayModel>(query);
    const std::optional<std::vector<WorkingDayModel>> days = co_await read;
    if (!days)
        co_return verdictOf(FreshnessKind::ReadFailed, QStringLiteral("error"));
    if (days->empty() || !isStillOpen(days->front().is_closed, days->front().is_deleted))
        co_return verdictOf(FreshnessKind::PeriodClosed, QStringLiteral("working_day_was_closed_bill_not_saved"));
    if (!withShift)
        co_return SaleFreshness {};
    for (const CashierShiftModel &shift : days->front().cashier_shifts.value_or(std::vector<CashierShiftModel> {})) {
        if (shift.id.value_or(QString()).compare(shiftId, Qt::CaseInsensitive) == 0
            && isStillOpen(shift.is_closed, shift.is_deleted))
            co_return SaleFreshness {};
    }
    co_return verdictOf(FreshnessKind::PeriodClosed, QStringLiteral("cashier_shift_was_closed_bill_not_saved"));
}

// --- the sale screen

QCoro::Task<bool> SaleController::_onCheckSaleFresh(SaleModel bill, QString title)
{
    QPointer<SaleController> self(this);
    auto reads = bill_write::readFresh(saveReads(bill, title));
    const bill_write::Fresh fresh = co_await reads;
    if (!self)
        co_return false;
    if (fresh.isFresh())
        co_return true;
    auto stale = onSaleFoundStale(fresh.verdict, title);
    co_await stale;
    co_return false;
}

QCoro::Task<void> SaleController::onSaleFoundStale(SaleFreshness verdict, QString title, bool isMerge)
{
    QPointer<SaleController> self(this);
    // The read that refused the save said why; the bill stays as it is on screen.
    if (verdict.kind == SaleFreshness::Kind::Told)
        co_return;
    if (verdict.kind == SaleFreshness::Kind::ReadFailed) {
        App::error(title, translate(verdict.message));
        co_return;
    }
    if (verdict.kind == SaleFreshness::Kind::Changed) {
        // The lines typed here and never saved are no part of what changed elsewhere: they go onto the fresh
        // copy, still unsaved. Changes to saved lines and to the header are not carried: the cashier makes them
        // again on what the other station saved.
        std::vector<SaleProductModel> unsaved;
        for (const SaleProductModel &line : sale().get_sale_products()) {
            if (uuid::isEmpty(line.id.value_or(QString())))
                unsaved.push_back(line);
        }
        // The new items typed here are named only when there are some.
        App::warning(title,
            translate(unsaved.empty() ? QStringLiteral("this_order_was_modified_read_again")
                                      : QStringLiteral("this_order_was_modified_new_lines_kept")));
        // A merge's payments came with the merged bill: they go along too, or that money would be on no bill.
        std::vector<SalePaymentModel> payments;
        if (isMerge || mergeSale())
            payments = sale().sale_payments.value_or(std::vector<SalePaymentModel> {});
        auto reload = _onReloadSale();
        const bool reloaded = co_await reload;
        if (!self || !reloaded)
            co_return;
        sale.update([&unsaved, &payments](SaleModel &bill) {
            for (SaleProductModel &line : unsaved) {
                line.sale_id = bill.id;
                bill.get_sale_products().push_back(std::move(line));
            }
            if (payments.empty())
                return;
            if (!bill.sale_payments)
                bill.sale_payments.emplace();
            std::vector<SalePaymentModel> &held = *bill.sale_payments;
            for (const SalePaymentModel &p : payments) {
                if (std::none_of(held.begin(), held.end(), [&p](const SalePaymentModel &h) { return h.id == p.id; }))
                    held.push_back(p);
            }
        });
        co_return;
    }
    App::warning(title, translate(verdict.message));
    switch (verdict.kind) {
    case SaleFreshness::Kind::Closed:
        // A merge into a bill closed elsewhere is dropped: the merged-away bill stays as the server holds it.
        mergeSale = std::optional<SaleModel> {};
        leaveClosedSale();
        break;
    case SaleFreshness::Kind::PeriodClosed:
        // Nothing can be saved into a closed working day or shift: the home screen starts them again.
        sale_support::backToHomeScreen();
        break;
    case SaleFreshness::Kind::TableTaken:
        // The bill stays on its own table; the cashier picks another one.
        forgetTableChange();
        break;
    default:
        break;
    }
}

QCoro::Task<bool> SaleController::_onReloadSale()
{
    // The bill as the server now holds it replaces this station's copy.
    QPointer<SaleController> self(this);
    isLoading = true;
    auto load = onLoadSale();
    const bool loaded = co_await load;
    if (!self)
        co_return false;
    if (loaded)
        _onCheckInitLoad();
    isLoading = false;
    co_return loaded;
}

void SaleController::leaveClosedSale()
{
    if (isTableMode() || isEdit()) {
        leaveToTablePlan();
        return;
    }
    // At the counter the sale screen stays, with a new bill.
    if (ui_port::isInstalled()) {
        IUi &ui = ui_port::get();
        while (!ui.currentRoute().isEmpty() && ui.currentRoute() != sale_routes::saleScreen)
            ui.back();
    }
    _createdNewSale();
}

void SaleController::rememberSavedStamp(const SaleModel &saved)
{
    if (!isSaleSaved() || sale().id != saved.id || sale().last_modified_date == saved.last_modified_date)
        return;
    sale.update([&saved](SaleModel &bill) { bill.last_modified_date = saved.last_modified_date; });
}
