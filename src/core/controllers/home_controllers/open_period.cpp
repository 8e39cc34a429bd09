/*
 * Finds a station's open working day and the open cashier shift in it, and packs a day or shift
 * start into a post that can be checked later. openCashierShift sends no query of its own: it
 * takes the day from openWorkingDay and picks the shift out of it. A kept post carries its station
 * as JSON, from which findKeptDay and findKeptShift rebuild it and repeat the same lookups. postOf
 * and stationOf must therefore agree on the "station" key.
 */
#include "core/controllers/home_controllers/open_period.h"

#include "core/app/app.h"
#include "core/services/api_service/api.h"

namespace open_period {

QCoro::Task<save_check::Answer<WorkingDayModel>> openWorkingDay(StationModel station)
{
    using Answer = save_check::Answer<WorkingDayModel>;
    const bool orderStation = station.is_order_station.value_or(false);
    // Used twice in the query, for the day and for its expanded shifts. Drawer X adds " and
    // cash_drawer_id eq X " to both; an order station adds only a blank.
    QString limit = QStringLiteral(" ");
    if (!orderStation) {
        // The id goes into the filter unquoted: anything but an id is refused rather than sent.
        const QString cashDrawerId = station.cash_drawer_id.value_or(QString());
        if (!API::isSafeId(cashDrawerId))
            co_return Answer::unreadable(save_check::notAnId());
        limit = QStringLiteral(" and cash_drawer_id eq ") + cashDrawerId + QStringLiteral(" ");
    }
    const QString query
        = QStringLiteral("workingday?$expand=cash_drawer_amounts,cashier_shifts($filter=is_closed eq false ")
        + QStringLiteral(" ") + limit + QStringLiteral(" )&$top=1&$orderby=created_date ")
        + QStringLiteral(" desc&$filter=is_closed eq false ") + limit;

    co_return co_await save_check::firstRow<WorkingDayModel>(query);
}

QCoro::Task<save_check::Answer<CashierShiftModel>> openCashierShift(StationModel station)
{
    using Answer = save_check::Answer<CashierShiftModel>;
    // A failed read is passed on as unreadable and not as "not there", so it cannot be mistaken
    // for a station without an open shift.
    const save_check::Answer<WorkingDayModel> day = co_await openWorkingDay(std::move(station));
    if (!day.read)
        co_return Answer::unreadable(day.failure);
    const std::optional<CashierShiftModel> shift = day.found ? openShiftOf(*day.found) : std::nullopt;
    co_return shift ? Answer::of(*shift) : Answer::notThere();
}

namespace {
// A kept station that cannot be parsed becomes a blank one instead of throwing out of the check.
StationModel stationOf(const unsettled::Post &post)
{
    try {
        return StationModel::fromJson(post.context.value("station", Json::object()));
    } catch (const JsonError &) {
        return StationModel {};
    }
}
} // namespace

// Order stations all share one key. Drawer ids are lower-cased so that the same id in another case
// finds the same kept post.
QString keyOf(const StationModel &station)
{
    return station.is_order_station.value_or(false) ? QStringLiteral("order_station")
                                                    : station.cash_drawer_id.value_or(QString()).toLower();
}

unsettled::Post postOf(const char16_t *kind, const StationModel &station, const QString &body)
{
    Json context = Json::object();
    context["station"] = station.toJson();
    // The kinds are compared as QString, by content; comparing the char16_t pointers would compare
    // addresses.
    unsettled::Post post { QString::fromUtf16(kind), keyOf(station), body, context };
    post.label = QString::fromUtf16(kind) == QString::fromUtf16(kDayKind) ? QStringLiteral("start_working_day")
                                                                          : QStringLiteral("start_cashier_shift");
    return post;
}

QCoro::Task<save_check::Answer<WorkingDayModel>> findKeptDay(unsettled::Post post)
{
    auto reading = openWorkingDay(stationOf(post));
    co_return co_await reading;
}

QCoro::Task<save_check::Answer<CashierShiftModel>> findKeptShift(unsettled::Post post)
{
    auto reading = openCashierShift(stationOf(post));
    co_return co_await reading;
}

std::optional<CashierShiftModel> openShiftOf(const WorkingDayModel &day)
{
    // A day that came without a shift list counts as having no open shift.
    if (!day.cashier_shifts)
        return std::nullopt;
    for (const CashierShiftModel &shift : *day.cashier_shifts) {
        if (shift.is_closed == false)
            return shift;
    }
    return std::nullopt;
}

} // namespace open_period
