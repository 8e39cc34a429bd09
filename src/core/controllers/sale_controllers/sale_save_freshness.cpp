// The reads just before a bill is saved over the server's copy, and what the sale screen does when one finds
// that the bill, or the working day or shift it saves into, changed on another station.

#include "core/controllers/sale_controllers/sale_save_freshness.h"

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

} // namespace sale_freshness

QCoro::Task<SaleFreshness> sale_freshness::readBill(SaleModel known, bool isEdit)
{
    const QString id = known.id.value_or(QString());
    if (uuid::isEmpty(id))
        co_return SaleFreshness {};
    auto read = locator().get<ISaleService>().onLoadSaleResult(std::nullopt, false, id);
    const LoadSaleResult server = co_await read;
    if (!server.isSuccess)
        co_return verdictOf(FreshnessKind::ReadFailed, server.message);
    if (server.sale.is_deleted == true || (!isEdit && server.sale.is_closed == true))
        co_return verdictOf(FreshnessKind::Closed, QStringLiteral("this_order_is_closed"));
    if (!sale_freshness::sameStamp(server.sale.last_modified_date, known.last_modified_date))
        co_return verdictOf(FreshnessKind::Changed, QStringLiteral("this_order_was_modified_on_other_devices"));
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
        co_return verdictOf(FreshnessKind::PeriodClosed, QStringLiteral("working_day_was_closed"));
    if (!withShift)
        co_return SaleFreshness {};
    for (const CashierShiftModel &shift : days->front().cashier_shifts.value_or(std::vector<CashierShiftModel> {})) {
        if (shift.id.value_or(QString()).compare(shiftId, Qt::CaseInsensitive) == 0
            && isStillOpen(shift.is_closed, shift.is_deleted))
            co_return SaleFreshness {};
    }
    co_return verdictOf(FreshnessKind::PeriodClosed, QStringLiteral("cashier_shift_was_closed"));
}

QCoro::Task<SaleFreshness> sale_freshness::readBeforeSave(SaleModel known, bool isEdit)
{
    auto period = readWorkingPeriod();
    SaleFreshness verdict = co_await period;
    if (!verdict.isFresh())
        co_return verdict;
    auto bill = readBill(std::move(known), isEdit);
    co_return co_await bill;
}

// --- the sale screen

QCoro::Task<bool> SaleController::_onCheckSaleFresh(SaleModel bill, QString title)
{
    QPointer<SaleController> self(this);
    SaleFreshness verdict;
    if (mergeSale()) {
        // A pending merge has the server compare both bills (the merge check) before anything is posted.
        auto period = sale_freshness::readWorkingPeriod();
        verdict = co_await period;
    } else {
        auto reads = sale_freshness::readBeforeSave(std::move(bill), isEdit());
        verdict = co_await reads;
    }
    if (!self)
        co_return false;
    if (verdict.isFresh())
        co_return true;
    auto stale = onSaleFoundStale(verdict, title);
    co_await stale;
    co_return false;
}

QCoro::Task<void> SaleController::onSaleFoundStale(SaleFreshness verdict, QString title)
{
    if (verdict.kind == SaleFreshness::Kind::ReadFailed) {
        App::error(title, translate(verdict.message));
        co_return;
    }
    App::warning(title, translate(verdict.message));
    switch (verdict.kind) {
    case SaleFreshness::Kind::Changed: {
        auto reload = _onReloadSale();
        co_await reload;
        break;
    }
    case SaleFreshness::Kind::Closed:
        leaveClosedSale();
        break;
    case SaleFreshness::Kind::PeriodClosed:
        // Nothing can be saved into a closed working day or shift: the home screen starts them again.
        sale_support::backToHomeScreen();
        break;
    default:
        break;
    }
}

QCoro::Task<bool> SaleController::_onReloadSale()
{
    // The bill as the server now holds it replaces this station's copy; what was not saved goes with it.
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
