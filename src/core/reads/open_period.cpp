#include "core/reads/open_period.h"

#include "core/app/app.h"
#include "core/services/api_service/api.h"

namespace open_period {

namespace {

// The filter's limit to the station's drawer (none for an order station); nothing when the drawer is not an id.
std::optional<QString> drawerLimit(const StationModel &station)
{
    if (station.is_order_station.value_or(false))
        return QStringLiteral(" ");
    // The id goes into the filter unquoted: anything but an id is refused rather than sent.
    const QString cashDrawerId = station.cash_drawer_id.value_or(QString());
    if (!API::isSafeId(cashDrawerId))
        return std::nullopt;
    return QStringLiteral(" and cash_drawer_id eq ") + cashDrawerId + QStringLiteral(" ");
}

// Every row of `entity` open on the station's drawer, the first made first.
template <class T> QCoro::Task<std::optional<std::vector<T>>> openOnDrawer(QString entity, StationModel station)
{
    const std::optional<QString> limit = drawerLimit(station);
    if (!limit)
        co_return std::nullopt;
    co_return co_await server_read::queryRows<T>(
        entity + QStringLiteral("?$orderby=created_date&$filter=is_closed eq false") + *limit);
}

} // namespace

QCoro::Task<server_read::Answer<WorkingDayModel>> openWorkingDay(StationModel station)
{
    using Answer = server_read::Answer<WorkingDayModel>;
    const std::optional<QString> drawer = drawerLimit(station);
    if (!drawer)
        co_return Answer::unreadable(server_read::notAnId());
    const QString limit = *drawer;
    const QString query
        = QStringLiteral("workingday?$expand=cash_drawer_amounts,cashier_shifts($filter=is_closed eq false ")
        + QStringLiteral(" ") + limit + QStringLiteral(" )&$top=1&$orderby=created_date ")
        + QStringLiteral(" desc&$filter=is_closed eq false ") + limit;

    co_return co_await server_read::firstRow<WorkingDayModel>(query);
}

QCoro::Task<server_read::Answer<CashierShiftModel>> openCashierShift(StationModel station)
{
    using Answer = server_read::Answer<CashierShiftModel>;
    const server_read::Answer<WorkingDayModel> day = co_await openWorkingDay(std::move(station));
    if (!day.read)
        co_return Answer::unreadable(day.failure);
    const std::optional<CashierShiftModel> shift = day.found ? openShiftOf(*day.found) : std::nullopt;
    co_return shift ? Answer::of(*shift) : Answer::notThere();
}

QCoro::Task<std::optional<std::vector<WorkingDayModel>>> openWorkingDays(StationModel station)
{
    return openOnDrawer<WorkingDayModel>(QStringLiteral("workingday"), std::move(station));
}

QCoro::Task<std::optional<std::vector<CashierShiftModel>>> openCashierShifts(StationModel station)
{
    return openOnDrawer<CashierShiftModel>(QStringLiteral("CashierShift"), std::move(station));
}

QCoro::Task<server_read::Answer<CashierShiftModel>> cashierShift(QString cashierShiftId)
{
    // The id goes into the filter unquoted: anything but an id is never sent.
    if (!API::isSafeId(cashierShiftId))
        co_return server_read::Answer<CashierShiftModel>::unreadable(server_read::notAnId());
    co_return co_await server_read::firstRow<CashierShiftModel>(
        QStringLiteral("CashierShift?$filter=id eq ") + cashierShiftId);
}

std::optional<CashierShiftModel> openShiftOf(const WorkingDayModel &day)
{
    if (!day.cashier_shifts)
        return std::nullopt;
    for (const CashierShiftModel &shift : *day.cashier_shifts) {
        if (shift.is_closed == false)
            return shift;
    }
    return std::nullopt;
}

} // namespace open_period
