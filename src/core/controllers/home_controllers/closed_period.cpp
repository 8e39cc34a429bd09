/*
 * Reads one working day or cashier shift by id and answers with it only when the server marks it
 * closed. Both public functions pass their query to one shared template, which checks the id
 * first.
 */
#include "core/controllers/home_controllers/closed_period.h"

#include "core/services/api_service/api.h"

namespace closed_period {

namespace {

// The parameters are taken by value because the coroutine outlives the caller's arguments once it
// suspends.
template <class T> QCoro::Task<save_check::Answer<T>> closed(QString query, QString id)
{
    // The id goes into the filter unquoted: anything but an id is never sent.
    if (!API::isSafeId(id))
        co_return save_check::Answer<T>::unreadable(save_check::notAnId());
    auto reading = save_check::firstRow<T>(query + id);
    save_check::Answer<T> answer = co_await reading;
    // An is_closed without a value counts as not closed, just like false. An answer that found
    // nothing is passed on unchanged.
    if (answer.found && answer.found->is_closed != true)
        co_return save_check::Answer<T>::notThere();
    co_return answer;
}

} // namespace

QCoro::Task<save_check::Answer<WorkingDayModel>> closedWorkingDay(QString workingDayId)
{
    return closed<WorkingDayModel>(QStringLiteral("Workingday?$expand=cashier_shifts&$filter=id eq "), workingDayId);
}

QCoro::Task<save_check::Answer<CashierShiftModel>> closedCashierShift(QString cashierShiftId)
{
    return closed<CashierShiftModel>(QStringLiteral("CashierShift?$filter=id eq "), cashierShiftId);
}

} // namespace closed_period
