#include "core/writes/records/period_check.h"

#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/models/uuid.h"
#include "core/reads/open_period.h"
#include "core/services/api_service/api.h"
#include "core/writes/found_steps.h"
#include "core/writes/kept_twins.h"
#include "core/writes/records/period_fields.h"
#include "core/writes/unsettled_earlier.h"

#include <functional>

namespace period_check {

namespace {

QString text(const std::optional<QString> &t)
{
    return t.value_or(QString());
}

template <class T> QCoro::Task<server_read::Answer<T>> closed(QString query, QString id)
{
    // The id goes into the filter unquoted: anything but an id is never sent.
    if (!API::isSafeId(id))
        co_return server_read::Answer<T>::unreadable(server_read::notAnId());
    auto reading = server_read::firstRow<T>(query + id);
    server_read::Answer<T> answer = co_await reading;
    if (answer.found && answer.found->is_closed != true)
        co_return server_read::Answer<T>::notThere();
    co_return answer;
}

// The record of a close, read first: closed (or gone) elsewhere refuses the post, and so does what `more` finds in it.
template <class T>
QCoro::Task<SaleFreshness> stillOpen(
    QString query, QString id, QString closedMessage, std::function<SaleFreshness(const T &)> more = {})
{
    if (!API::isSafeId(id))
        co_return SaleFreshness { SaleFreshness::Kind::ReadFailed, QStringLiteral("bad_request") };
    auto reading = server_read::firstRow<T>(query + id);
    const server_read::Answer<T> now = co_await reading;
    if (!now.read)
        co_return SaleFreshness { SaleFreshness::Kind::ReadFailed, QStringLiteral("error") };
    if (!now.found || now.found->is_closed == true || now.found->is_deleted == true)
        co_return SaleFreshness { SaleFreshness::Kind::PeriodClosed, std::move(closedMessage) };
    co_return more ? more(*now.found) : SaleFreshness {};
}

// A shift of the day still open, on any station, refuses its close: the shift would be left in a closed day.
SaleFreshness noShiftOpen(const WorkingDayModel &day)
{
    for (const CashierShiftModel &shift : day.cashier_shifts.value_or(std::vector<CashierShiftModel> {})) {
        if (shift.is_closed != true && shift.is_deleted != true)
            return SaleFreshness { SaleFreshness::Kind::Changed,
                QStringLiteral("cashier_shift_still_opened_please_close_cashier_shift_to_continue") };
    }
    return SaleFreshness {};
}

// What a person typed on the period, changed on another station since `read`, refuses an edit made from `read`.
template <class T> SaleFreshness typedAsRead(const T &now, const T &read, const record_fields::Fields<T> &fields)
{
    if (!record_fields::sameIn(now, read, fields, record_fields::Writer::Typed))
        return SaleFreshness { SaleFreshness::Kind::Changed, QStringLiteral("record_was_modified_on_other_devices") };
    return SaleFreshness {};
}

template <class T> QString idOf(const unsettled::Post &post)
{
    const std::optional<T> sent = unsettled::bodyAs<T>(post);
    return sent ? text(sent->id) : QString();
}

// The drawer's open day or shift (`open`), read just before a start: one started elsewhere is taken, and nothing is
// posted.
template <class T>
QCoro::Task<SaleFreshness> noneOpenOnDrawer(
    std::function<QCoro::Task<server_read::Answer<T>>(StationModel)> open, StationModel station, QString taken)
{
    auto reading = open(std::move(station));
    const server_read::Answer<T> now = co_await reading;
    if (!now.read)
        co_return SaleFreshness { SaleFreshness::Kind::ReadFailed, QStringLiteral("error") };
    if (now.found)
        co_return SaleFreshness { SaleFreshness::Kind::Changed, std::move(taken) };
    co_return SaleFreshness {};
}

// The drawer's open day, read just before a day's start: one open there is taken and nothing is posted. The cashier is
// told whose it is: another device's, or this station's own, which, left open from an earlier date, must be closed
// before a new day is started.
QCoro::Task<SaleFreshness> noDayOpenOnDrawer(StationModel station, QString title)
{
    auto reading = open_period::openWorkingDay(station);
    const server_read::Answer<WorkingDayModel> now = co_await reading;
    if (!now.read)
        co_return SaleFreshness { SaleFreshness::Kind::ReadFailed, QStringLiteral("error") };
    if (!now.found)
        co_return SaleFreshness {};
    const WorkingDayModel &day = *now.found;
    QString key = QString::fromUtf16(kDayOpenOnDrawer);
    if (post_match::sameId(day.opened_station_id, station.id)) {
        const bool earlier
            = day.working_date && day.working_date->toLocal().date() < clock_source::now().toLocal().date();
        key = QString::fromUtf16(earlier ? kDayLeftOpenHere : kDayOpenHere);
    }
    App::warning(title, translate(key, { { QStringLiteral("date"), App::dateFormat(day.working_date) } }));
    co_return SaleFreshness { SaleFreshness::Kind::Told, key };
}

const QString kDayQuery = QStringLiteral("Workingday?$expand=cashier_shifts&$filter=id eq ");
const QString kShiftQuery = QStringLiteral("CashierShift?$filter=id eq ");

// A kept start is found by the record it made: among the periods its creator made on the days around its moment, the
// one made on this station's drawer at that moment, whatever is open on the drawer now (kept_twins.h pairs those made
// alike). What a start typed is its opening note (and a shift's opening amount); a close types its own fields later.
template <class T> kept_twins::Rule<T, T> startRule(const record_fields::Fields<T> &fields, const QStringList &typed)
{
    kept_twins::Rule<T, T> rule;
    rule.sentOf = [](const unsettled::Post &kept) -> std::optional<T> {
        std::optional<T> sent = unsettled::bodyAs<T>(kept);
        return sent && uuid::isEmpty(text(sent->id)) ? sent : std::nullopt;
    };
    rule.madeAs = [&fields](const T &held, const T &sent) {
        return !uuid::isEmpty(text(held.id)) && record_fields::isMadeAs(held, sent, fields);
    };
    rule.asTyped = [&fields, typed](const T &held, const T &sent) {
        for (const record_fields::Field<T> &f : fields) {
            if (typed.contains(f.name) && !f.same(held, sent))
                return false;
        }
        return true;
    };
    return rule;
}

// A start made on the form `formKey`, kept under the drawer every form shares: found, it stands for a press of its own
// form, and of any while its period is the drawer's open one. One another form made (or a station of an older version,
// which kept no form) whose period has closed since is not this press's: it ends with its found step, and the press
// goes on.
template <class T>
void madeOn(record_write::Write<T> &w, const QString &formKey, void (*found)(const unsettled::Post &, const T &))
{
    w.context[unsettled::kFormKey] = json::write(formKey);
    w.standsFor = [formKey](const unsettled::Post &kept, const T &period) {
        const auto it = kept.context.find(unsettled::kFormKey);
        const bool ownForm
            = it != kept.context.end() && it->is_string() && json::str(it->template get<std::string>()) == formKey;
        return ownForm || (period.is_closed != true && period.is_deleted != true);
    };
    w.foundEarlier = found;
}

template <class T>
QCoro::Task<server_read::Answer<T>> findStart(QString head, unsettled::Post post, kept_twins::Rule<T, T> rule)
{
    const std::optional<T> sent = unsettled::bodyAs<T>(post);
    if (!sent)
        co_return server_read::Answer<T>::notThere();
    auto finding = kept_twins::findMadeBy<T>(
        std::move(head), std::move(post), sent->created_by, sent->created_date, std::move(rule));
    co_return co_await finding;
}

} // namespace

QString keyOf(const StationModel &station)
{
    return station.is_order_station.value_or(false) ? QStringLiteral("order_station")
                                                    : text(station.cash_drawer_id).toLower();
}

record_write::Write<WorkingDayModel> dayStartWrite(const QString &title, const WorkingDayModel &day,
    const StationModel &station, const QString &amount, const QString &formKey)
{
    auto w = record_write::Write<WorkingDayModel>::of(
        title, QString::fromUtf16(kDayKind), keyOf(station), QStringLiteral("WorkingDay/Save"));
    madeOn(w, formKey, found_steps::dayStarted);
    w.body = json::dump(day.toJson());
    w.label = QStringLiteral("start_working_day");
    w.amount = amount;
    w.check = findKeptDay;
    w.readsAsPost = [](const unsettled::Post &post) { return unsettled::readsAs<WorkingDayModel>(post); };
    // A drawer holds one open day: one open there since the page opened is read first.
    w.reads = record_write::Reads::none().then([station, title] { return noDayOpenOnDrawer(station, title); });
    // The new day's answer carries what this station set on it as it made it.
    w.answer = record_write::identifiedBy<WorkingDayModel>(std::nullopt, [day](const WorkingDayModel &answered) {
        return record_fields::isMadeAs(answered, day, period_fields::dayFields());
    });
    return w;
}

record_write::Write<CashierShiftModel> shiftStartWrite(
    const QString &title, const CashierShiftModel &shift, const StationModel &station, const QString &formKey)
{
    auto w = record_write::Write<CashierShiftModel>::of(
        title, QString::fromUtf16(kShiftKind), keyOf(station), QStringLiteral("CashierShift/Save"));
    madeOn(w, formKey, found_steps::shiftStarted);
    w.body = json::dump(shift.toJson());
    w.label = QStringLiteral("start_cashier_shift");
    w.amount = text(shift.shift_name);
    w.check = findKeptShift;
    w.readsAsPost = [](const unsettled::Post &post) { return unsettled::readsAs<CashierShiftModel>(post); };
    // A drawer holds one open shift: one started on another device since the page opened is read first.
    w.reads = record_write::Reads::none().then([station] {
        return noneOpenOnDrawer<CashierShiftModel>(
            open_period::openCashierShift, station, QString::fromUtf16(kShiftOpenOnDrawer));
    });
    // The new shift's answer carries what this station set on it as it made it.
    w.answer = record_write::identifiedBy<CashierShiftModel>(std::nullopt, [shift](const CashierShiftModel &answered) {
        return record_fields::isMadeAs(answered, shift, period_fields::shiftFields());
    });
    return w;
}

record_write::Write<WorkingDayModel> dayCloseWrite(
    const QString &title, const WorkingDayModel &day, const QString &body)
{
    const QString id = text(day.id);
    auto w = record_write::Write<WorkingDayModel>::of(
        title, QString::fromUtf16(kDayCloseKind), id.toLower(), QStringLiteral("WorkingDay/Save"));
    w.body = body;
    w.label = QStringLiteral("close_working_day");
    w.amount = QStringLiteral("#") + text(day.working_day_number);
    w.check = [](unsettled::Post post) { return closedWorkingDay(idOf<WorkingDayModel>(post)); };
    w.answer = record_write::identifiedBy<WorkingDayModel>(day.id, {});
    // The day with its shifts, read just before the post.
    w.reads = record_write::Reads::ofRecord([id] {
        return stillOpen<WorkingDayModel>(
            kDayQuery, id, QStringLiteral("working_day_was_closed_not_saved"), noShiftOpen);
    });
    return w;
}

record_write::Write<CashierShiftModel> shiftCloseWrite(const QString &title, const CashierShiftModel &shift)
{
    const QString id = text(shift.id);
    auto w = record_write::Write<CashierShiftModel>::of(
        title, QString::fromUtf16(kShiftCloseKind), id.toLower(), QStringLiteral("CashierShift/Save"));
    w.body = json::dump(shift.toJson());
    w.label = QStringLiteral("close_cashier_shift");
    w.amount = QStringLiteral("#") + text(shift.cashier_shift_number);
    w.check = [](unsettled::Post post) { return closedCashierShift(idOf<CashierShiftModel>(post)); };
    w.answer = record_write::identifiedBy<CashierShiftModel>(shift.id, {});
    w.reads = record_write::Reads::ofRecord(shiftStillOpen(id));
    return w;
}

record_write::Read shiftStillOpen(QString cashierShiftId)
{
    return [cashierShiftId] {
        return stillOpen<CashierShiftModel>(
            kShiftQuery, cashierShiftId, QStringLiteral("cashier_shift_was_closed_not_saved"));
    };
}

record_write::Read dayStillAsRead(WorkingDayModel read)
{
    const QString id = text(read.id);
    return [id, read] {
        return stillOpen<WorkingDayModel>(kDayQuery, id, QStringLiteral("working_day_was_closed_not_saved"),
            [read](const WorkingDayModel &now) { return typedAsRead(now, read, period_fields::dayFields()); });
    };
}

record_write::Read shiftStillAsRead(CashierShiftModel read)
{
    const QString id = text(read.id);
    return [id, read] {
        return stillOpen<CashierShiftModel>(kShiftQuery, id, QStringLiteral("cashier_shift_was_closed_not_saved"),
            [read](const CashierShiftModel &now) { return typedAsRead(now, read, period_fields::shiftFields()); });
    };
}

QCoro::Task<server_read::Answer<WorkingDayModel>> findKeptDay(unsettled::Post post)
{
    kept_twins::Rule<WorkingDayModel, WorkingDayModel> rule
        = startRule(period_fields::dayFields(), { QStringLiteral("open_note") });
    rule.marksOf = [](const WorkingDayModel &d) {
        return kept_twins::Marks { d.created_date,
            kept_twins::leftAsMade(
                d.created_date, d.created_by, d.last_modified_date, d.last_modified_by, d.is_deleted == true),
            d.opened_station_id };
    };
    rule.postedMarks = rule.marksOf;
    // With its opening cash, which a recount typed after it is compared with.
    auto finding = findStart<WorkingDayModel>(
        QStringLiteral("Workingday?$expand=cash_drawer_amounts&"), std::move(post), std::move(rule));
    co_return co_await finding;
}

QCoro::Task<server_read::Answer<CashierShiftModel>> findKeptShift(unsettled::Post post)
{
    kept_twins::Rule<CashierShiftModel, CashierShiftModel> rule
        = startRule(period_fields::shiftFields(), { QStringLiteral("open_amount"), QStringLiteral("open_note") });
    // A shift tells nothing of a change since it was made.
    rule.marksOf = [](const CashierShiftModel &s) {
        return kept_twins::Marks { s.created_date, false, s.opened_station_id };
    };
    rule.postedMarks = rule.marksOf;
    auto finding = findStart<CashierShiftModel>(QStringLiteral("CashierShift?"), std::move(post), std::move(rule));
    co_return co_await finding;
}

QCoro::Task<server_read::Answer<WorkingDayModel>> closedWorkingDay(QString workingDayId)
{
    return closed<WorkingDayModel>(kDayQuery, workingDayId);
}

QCoro::Task<server_read::Answer<CashierShiftModel>> closedCashierShift(QString cashierShiftId)
{
    return closed<CashierShiftModel>(kShiftQuery, cashierShiftId);
}

} // namespace period_check
