/*
 * Sends the local API a proposed working day and cashier shift built from App's globals, then
 * takes over the day and shift that the answer holds. A failed call or an unreadable answer
 * changes nothing in App. After a readable one both globals are replaced, an absent part by an
 * empty model, and leavePeriod() runs beforehand if either part is absent.
 */
#include "core/app/app.h"

#include "core/models/clock.h"
#include "core/models/uuid.h"
#include "core/services/api_service/api.h"

namespace {

// The closing fields are filled with the same user and station as the opening ones, so the
// proposal is a complete record.
WorkingDayModel proposedWorkingDay()
{
    const std::optional<QString> name = App::actingUserName();
    WorkingDayModel d;
    d.id = uuid::kEmpty;
    d.business_branch_id = App::businessBranch.id;
    d.business_branch_name_en = App::businessBranch.business_branch_name_en;
    d.business_branch_name_kh = App::businessBranch.business_branch_name_kh;
    d.cash_drawer_id = App::currentStation.cash_drawer_id;
    d.cash_drawer_name = App::currentStation.cash_drawer_name;
    d.working_date = clock_source::now();
    d.created_by = name;
    d.created_date = clock_source::now();
    d.outlet_id = App::currentOutlet.id;
    d.outlet_name_en = App::currentOutlet.outlet_name_en;
    d.outlet_name_kh = App::currentOutlet.outlet_name_kh;
    d.opened_station_id = App::currentStation.id;
    d.opended_station_name_en = App::currentStation.station_name_en;
    d.opended_station_name_kh = App::currentStation.station_name_kh;
    d.closed_by = name;
    d.closed_date = clock_source::now();
    // Copied from the opening fields, so those must be set above.
    d.closed_station_id = d.opened_station_id;
    d.closed_station_name_en = d.opended_station_name_en;
    d.closed_station_name_kh = d.opended_station_name_kh;
    d.total_cashier_shifts = 1;
    return d;
}

CashierShiftModel proposedCashierShift()
{
    CashierShiftModel s;
    s.id = uuid::kEmpty;
    s.created_by = App::actingUserName();
    s.created_date = clock_source::now();
    s.business_branch_name = App::businessBranch.business_branch_name_en;
    s.working_date = clock_source::now();
    s.outlet_id = App::currentOutlet.id;
    s.outlet_name_en = App::currentOutlet.outlet_name_en;
    s.outlet_name_kh = App::currentOutlet.outlet_name_kh;
    s.opened_station_id = App::currentStation.id;
    s.opened_station_name_en = App::currentStation.station_name_en;
    s.opened_station_name_kh = App::currentStation.station_name_kh;
    s.cash_drawer_id = App::currentStation.cash_drawer_id;
    s.cash_drawer_name = App::currentStation.cash_drawer_name;
    // As with the closed station below, this copies a field set earlier; moved above its source it
    // would copy an unset value.
    s.closed_by = s.created_by;
    s.closed_date = clock_source::now();
    s.shift_name = QStringLiteral("Daily Shift");
    s.closed_station_id = s.opened_station_id;
    s.closed_station_name_en = s.opened_station_name_en;
    s.closed_station_name_kh = s.opened_station_name_kh;
    return s;
}

} // namespace

QCoro::Task<std::optional<CheckWorkingDayModel>> App::onCheckWorkingDay()
{
    CheckWorkingDayModel proposal;
    proposal.working_day = proposedWorkingDay();
    proposal.cashier_shift = proposedCashierShift();

    const POSTResponse r
        = co_await API::POST(localApi, QStringLiteral("CheckWorkingDay"), json::dump(proposal.toJson()));
    // Nothing in App has been touched yet, so the current shift and day stay in force and the
    // caller can tell this apart from an answer without a day.
    if (!r.isSuccess)
        co_return std::nullopt;

    // The home screen asks every second; an unreadable answer is treated like a failed call, so the
    // screen keeps what it showed instead of the error escaping its loop.
    CheckWorkingDayModel answer;
    try {
        // The answer is decoded completely before any global is assigned, so an error halfway
        // cannot leave a new shift beside an old day.
        answer = CheckWorkingDayModel::fromJson(json::parse(r.content));
    } catch (const JsonError &) {
        co_return std::nullopt;
    }
    // This runs before the assignments below, while the globals still hold the shift and day that
    // were in force.
    if (!answer.cashier_shift || !answer.working_day)
        leavePeriod();
    if (answer.cashier_shift)
        currentCashierShift = *answer.cashier_shift;
    else
        currentCashierShift = CashierShiftModel {};
    if (answer.working_day)
        currentWorkingDay = *answer.working_day;
    else
        currentWorkingDay = WorkingDayModel {};
    co_return answer;
}
