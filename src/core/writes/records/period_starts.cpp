/*
 * Decides which of two periods open on one drawer was made first, builds the writes that withdraw
 * the later one or edit a started one, and looks on the server for an edit whose outcome is
 * unknown. The day and shift functions are pairs over shared templates, which differ in the query,
 * the field list and the day's cash rows. A withdrawal stamps a copy and hands it to the close
 * writes of period_check, while an edit sets up its own write with its read, answer and check.
 * Nothing is kept between calls but constant strings.
 */
#include "core/writes/records/period_starts.h"

#include "core/models/clock.h"
#include "core/models/uuid.h"
#include "core/reads/open_period.h"
#include "core/services/api_service/api.h"
#include "core/writes/records/drawer_check.h"
#include "core/writes/records/period_check.h"
#include "core/writes/records/period_fields.h"
#include "core/writes/unsettled_earlier.h"

#include <algorithm>
#include <functional>

namespace period_starts {

namespace {

// Compared letter for letter with a row's transaction_type_name, so a change of spelling or case
// here would leave a day's edit without its opening rows.
const QString kStartingAmount = QStringLiteral("Starting Amount");
// Both queries end right after "eq " because byId appends the bare id. The day's also expands
// cash_drawer_amounts, which findKeptDayEdit needs to compare the opening count.
const QString kDayQuery = QStringLiteral("Workingday?$expand=cash_drawer_amounts&$filter=id eq ");
const QString kShiftQuery = QStringLiteral("CashierShift?$filter=id eq ");

QString text(const std::optional<QString> &t)
{
    return t.value_or(QString());
}

// A strict order in three steps, each used only when the one before cannot decide: the numbers,
// the moments of making, the ids. The ids are compared in lower case, so their spelling does not
// matter, and two equal ids give false both ways.
bool numberedBefore(const std::optional<QString> &numberA, const std::optional<DateTime> &createdA,
    const std::optional<QString> &idA, const std::optional<QString> &numberB, const std::optional<DateTime> &createdB,
    const std::optional<QString> &idB)
{
    // A server's numbers run on in the order it took the records: a longer one is a later one.
    const QString a = text(numberA).trimmed();
    const QString b = text(numberB).trimmed();
    // Length goes first because a plain text comparison would put "100" before "99"; here 99 has
    // two characters against three and comes first. Numbers of equal length are compared as text.
    // A number missing on either side, or the same on both, leaves the choice to the moments.
    if (!a.isEmpty() && !b.isEmpty() && a != b)
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    if (createdA && createdB && *createdA != *createdB)
        return *createdA < *createdB;
    return text(idA).toLower() < text(idB).toLower();
}

// Finds the earliest open period made before `mine`. With 12, 11 and 14 open and `mine` numbered
// 13, it takes 12, replaces it with 11, passes over 14 and returns 11.
template <class T> std::optional<T> earlierThan(const std::optional<std::vector<T>> &open, const T &mine)
{
    if (!open)
        return std::nullopt;
    std::optional<T> first;
    for (const T &each : *open) {
        // The drawer's list can hold `mine` itself, so it is skipped by its id, as is a period
        // already closed or deleted, which nothing has to give way to.
        if (each.is_closed == true || each.is_deleted == true || post_match::sameId(each.id, mine.id))
            continue;
        if (period_starts::madeBefore(each, mine) && (!first || period_starts::madeBefore(each, *first)))
            first = each;
    }
    return first;
}

// What is withdrawn is closed and marked deleted by this station, now.
template <class T> void withdraw(T &period, const QString &by, const StationModel &station)
{
    // The clock is read once, so the closing and the deletion carry the same moment.
    const DateTime now = clock_source::now();
    period.is_closed = true;
    period.is_deleted = true;
    period.closed_by = by;
    period.closed_date = now;
    period.closed_station_id = station.id;
    period.deleted_by = by;
    period.deleted_date = now;
}

// The day's starting rows, without the day's other movements: an edit posts back nothing it did not change.
std::vector<CashDrawerAmountModel> startingRows(const WorkingDayModel &day)
{
    std::vector<CashDrawerAmountModel> rows;
    for (const CashDrawerAmountModel &row : day.cash_drawer_amounts.value_or(std::vector<CashDrawerAmountModel> {})) {
        if (row.is_deleted != true && text(row.transaction_type_name) == kStartingAmount)
            rows.push_back(row);
    }
    return rows;
}

// The query and the id are taken by value because a coroutine may be suspended while it reads, and
// references to a caller's temporaries could dangle by then.
template <class T> QCoro::Task<server_read::Answer<T>> byId(QString query, QString id)
{
    // The id goes into the filter unquoted: anything but an id is never sent.
    if (!API::isSafeId(id))
        co_return server_read::Answer<T>::unreadable(server_read::notAnId());
    co_return co_await server_read::firstRow<T>(query + id);
}

// Reads the period named in the kept body again and asks `holds` whether it carries what was sent.
// Only a period that was found can be turned into "not there"; an answer without one goes back as
// it came, so a failed read is not taken for an edit that never arrived.
template <class T>
QCoro::Task<server_read::Answer<T>> findEdit(
    unsettled::Post post, QString query, std::function<bool(const T &held, const T &sent)> holds)
{
    const std::optional<T> sent = unsettled::bodyAs<T>(post);
    auto reading = byId<T>(query, sent ? text(sent->id) : QString());
    server_read::Answer<T> answer = co_await reading;
    if (answer.found && !holds(*answer.found, *sent))
        co_return server_read::Answer<T>::notThere();
    co_return answer;
}

} // namespace

bool madeBefore(const WorkingDayModel &a, const WorkingDayModel &b)
{
    return numberedBefore(a.working_day_number, a.created_date, a.id, b.working_day_number, b.created_date, b.id);
}

bool madeBefore(const CashierShiftModel &a, const CashierShiftModel &b)
{
    return numberedBefore(a.cashier_shift_number, a.created_date, a.id, b.cashier_shift_number, b.created_date, b.id);
}

// A failed read and a `mine` that is first both come back as nothing, so the caller cannot tell
// them apart from this result.
QCoro::Task<std::optional<WorkingDayModel>> earlierDay(StationModel station, WorkingDayModel mine)
{
    auto reading = open_period::openWorkingDays(std::move(station));
    const std::optional<std::vector<WorkingDayModel>> open = co_await reading;
    co_return earlierThan(open, mine);
}

QCoro::Task<std::optional<CashierShiftModel>> earlierShift(StationModel station, CashierShiftModel mine)
{
    auto reading = open_period::openCashierShifts(std::move(station));
    const std::optional<std::vector<CashierShiftModel>> open = co_await reading;
    co_return earlierThan(open, mine);
}

record_write::Write<WorkingDayModel> dayWithdrawWrite(
    const QString &title, const WorkingDayModel &day, const QString &by, const StationModel &station)
{
    // The stamps go on a copy, so the caller's day stays as it was. The nested rows and shifts are
    // taken out of the body, which leaves the day's own fields to post.
    WorkingDayModel closed = day;
    withdraw(closed, by, station);
    Json body = closed.toJson();
    body.erase("cash_drawer_amounts");
    body.erase("cashier_shifts");
    return period_check::dayCloseWrite(title, closed, json::dump(body));
}

record_write::Write<CashierShiftModel> shiftWithdrawWrite(
    const QString &title, const CashierShiftModel &shift, const QString &by, const StationModel &station)
{
    CashierShiftModel closed = shift;
    withdraw(closed, by, station);
    // A withdrawn shift is closed with a count of zero, whatever amount the copy held. It must be
    // set before the write is built, as shiftCloseWrite is given the model and no separate body.
    closed.close_amount = 0.0;
    return period_check::shiftCloseWrite(title, closed);
}

// `day` is what gets posted and `read` is what the server's copy is compared with before the post.
// Passing the edited day as both would make the person's own changes look like another station's.
record_write::Write<WorkingDayModel> dayEditWrite(
    const QString &title, const WorkingDayModel &day, const WorkingDayModel &read, const QString &amount)
{
    const QString id = text(day.id);
    auto w = record_write::Write<WorkingDayModel>::of(
        title, QString::fromUtf16(kDayEditKind), id.toLower(), QStringLiteral("WorkingDay/Save"));
    WorkingDayModel sent = day;
    sent.cash_drawer_amounts = startingRows(day);
    Json body = sent.toJson();
    body.erase("cashier_shifts");
    w.body = json::dump(body);
    w.context[unsettled::kReadBefore] = read.toJson();
    w.label = QStringLiteral("start_working_day");
    w.amount = amount;
    w.check = findKeptDayEdit;
    w.readsAsPost = [](const unsettled::Post &post) { return unsettled::readsAs<WorkingDayModel>(post); };
    w.answer = record_write::identifiedBy<WorkingDayModel>(day.id, {});
    w.reads = record_write::Reads::ofRecord(period_check::dayStillAsRead(read));
    return w;
}

record_write::Write<CashierShiftModel> shiftEditWrite(
    const QString &title, const CashierShiftModel &shift, const CashierShiftModel &read)
{
    const QString id = text(shift.id);
    auto w = record_write::Write<CashierShiftModel>::of(
        title, QString::fromUtf16(kShiftEditKind), id.toLower(), QStringLiteral("CashierShift/Save"));
    w.body = json::dump(shift.toJson());
    w.context[unsettled::kReadBefore] = read.toJson();
    w.label = QStringLiteral("start_cashier_shift");
    // A shift's edit carries the shift's name in this slot, where a day's edit carries its amount.
    w.amount = text(shift.shift_name);
    w.check = findKeptShiftEdit;
    w.readsAsPost = [](const unsettled::Post &post) { return unsettled::readsAs<CashierShiftModel>(post); };
    w.answer = record_write::identifiedBy<CashierShiftModel>(shift.id, {});
    w.reads = record_write::Reads::ofRecord(period_check::shiftStillAsRead(read));
    return w;
}

QCoro::Task<server_read::Answer<WorkingDayModel>> startedDay(QString workingDayId)
{
    return byId<WorkingDayModel>(kDayQuery, std::move(workingDayId));
}

QCoro::Task<server_read::Answer<CashierShiftModel>> startedShift(QString cashierShiftId)
{
    return open_period::cashierShift(std::move(cashierShiftId));
}

// The Typed fields must all agree, not only those the edit changed, and the opening count must not
// differ. The held day comes with its other movements while the sent one has only starting rows,
// so the type name is passed along to say which rows count.
QCoro::Task<server_read::Answer<WorkingDayModel>> findKeptDayEdit(unsettled::Post post)
{
    return findEdit<WorkingDayModel>(
        std::move(post), kDayQuery, [](const WorkingDayModel &held, const WorkingDayModel &sent) {
            // Stands in for rows absent on either side, so a missing list is compared as an empty
            // one.
            const std::vector<CashDrawerAmountModel> none;
            return record_fields::sameIn(held, sent, period_fields::dayFields(), record_fields::Writer::Typed)
                && !drawer_check::recounted(
                    sent.cash_drawer_amounts.value_or(none), held.cash_drawer_amounts.value_or(none), kStartingAmount);
        });
}

// No rows are compared here, since the shift's amounts are among its Typed fields.
QCoro::Task<server_read::Answer<CashierShiftModel>> findKeptShiftEdit(unsettled::Post post)
{
    return findEdit<CashierShiftModel>(
        std::move(post), kShiftQuery, [](const CashierShiftModel &held, const CashierShiftModel &sent) {
            return record_fields::sameIn(held, sent, period_fields::shiftFields(), record_fields::Writer::Typed);
        });
}

} // namespace period_starts
