/*
 * Turns a post that went through into the history entry of its record kind. A step parses the
 * post's body back into its model, completes it with the server's record (just the id for a new
 * expense or movement, the whole record for a start or a close), and reads from the post's context
 * what the body does not hold. The result goes to the history service. Nothing here remembers
 * which posts were handled, so a second call with the same post calls the service again.
 */
#include "core/writes/found_steps.h"

#include "core/app/locator.h"
#include "core/models/uuid.h"
#include "core/services/history_service/i_history_service.h"
#include "core/writes/unsettled_earlier.h"

namespace found_steps {

namespace {

IHistoryService &history()
{
    return locator().get<IHistoryService>();
}

// An absent value and an empty one read alike from here on, so the id and name tests below need a
// single check.
QString text(const std::optional<QString> &t)
{
    return t.value_or(QString());
}

// The record the entry is about: the server's (its id, its number), named and noted as the post made it.
template <class T>
T asPosted(const T &found, const T &sent, std::optional<QString> T::*by, std::optional<QString> T::*note)
{
    // Without an id in the server's record the posted one becomes the base as a whole; the two are
    // not merged field by field.
    T record = uuid::isEmpty(text(found.id)) ? sent : found;
    // A blank name in the post leaves the one in the base record standing.
    if (!text(sent.*by).trimmed().isEmpty())
        record.*by = sent.*by;
    // Copied even when the post has no note: the entry then has none, whatever the server's record
    // holds.
    record.*note = sent.*note;
    return record;
}

std::optional<QString> contextText(const unsettled::Post &post, const char *key)
{
    // A missing key and a value that is not a string both give nothing; an empty string is still a
    // value.
    const auto it = post.context.find(key);
    if (it == post.context.end() || !it->is_string())
        return std::nullopt;
    return json::str(it->get<std::string>());
}

} // namespace

void expense(const unsettled::Post &post, const ExpenseModel &found)
{
    const std::optional<ExpenseModel> sent = unsettled::bodyAs<ExpenseModel>(post);
    if (!sent)
        return;
    // What was posted, under the id the server gave a new one; an edit names what the expense held before it.
    ExpenseModel record = *sent;
    // The posted id decides between new and edit. The found record cannot tell, as it has an id in
    // both cases once the server has saved it.
    const bool isNew = uuid::isEmpty(text(sent->id));
    if (isNew && !uuid::isEmpty(text(found.id)))
        record.id = found.id;
    // Stays empty for a new expense, and for an edit whose earlier copy was not kept or cannot be
    // read.
    std::optional<double> oldAmount;
    if (!isNew) {
        if (const std::optional<ExpenseModel> before = unsettled::contextAs<ExpenseModel>(post, unsettled::kReadBefore))
            oldAmount = before->amount;
    }
    history().expenseSaveHistory(
        record, isNew, oldAmount, unsettled::shiftNameKept(post.context, record.cashier_shift_id));
}

void movement(const unsettled::Post &post, const CashDrawerAmountInfoModel &found)
{
    // The body is read as the plain model, while the found record and the copy from before an edit
    // are info models; of the found record just the id is used.
    const std::optional<CashDrawerAmountModel> sent = unsettled::bodyAs<CashDrawerAmountModel>(post);
    if (!sent)
        return;
    CashDrawerAmountModel record = *sent;
    if (uuid::isEmpty(text(sent->id))) {
        if (!uuid::isEmpty(text(found.id)))
            record.id = found.id;
        history().addCashDrawerSaveHistory(record, unsettled::shiftNameKept(post.context, record.cashier_shift_id));
        return;
    }
    // An edit names who made it and the amount the movement held before it, as listed when the edit was made.
    if (const std::optional<QString> by = contextText(post, unsettled::kMadeBy))
        record.last_modified_by = by;
    const std::optional<CashDrawerAmountInfoModel> before
        = unsettled::contextAs<CashDrawerAmountInfoModel>(post, unsettled::kReadBefore);
    // The old amount is a plain number here: a missing copy and a copy without an amount both go
    // in as 0.0.
    history().editCashDrawerSaveHistory(record, before ? before->amount.value_or(0.0) : 0.0,
        unsettled::shiftNameKept(post.context, record.cashier_shift_id));
}

void movementDeleted(const unsettled::Post &post, const CashDrawerAmountInfoModel &found)
{
    const std::optional<CashDrawerAmountInfoModel> sent = unsettled::bodyAs<CashDrawerAmountInfoModel>(post);
    // An unreadable body does not end this step as it does the others: the found record then takes
    // its place.
    CashDrawerAmountInfoModel line = sent.value_or(found);
    if (text(line.title).isEmpty())
        line.title = found.title;
    // The shift the delete was made in, from the context and not from the line; it also selects
    // the shift name below.
    const std::optional<QString> shiftId = contextText(post, kShiftId);
    history().deleteCashDrawerSaveHistory(line, contextText(post, kReason), shiftId, contextText(post, kDayId),
        unsettled::shiftNameKept(post.context, shiftId));
}

void dayStarted(const unsettled::Post &post, const WorkingDayModel &found)
{
    const std::optional<WorkingDayModel> sent = unsettled::bodyAs<WorkingDayModel>(post);
    if (!sent)
        return;
    // The opening cash the start posted.
    double total = 0.0;
    // Rows marked deleted and rows without an amount add nothing: 100, a deleted 50 and a row with
    // no amount give 100. An unset deleted flag counts as not deleted.
    for (const CashDrawerAmountModel &row : sent->cash_drawer_amounts.value_or(std::vector<CashDrawerAmountModel> {}))
        total += row.is_deleted == true ? 0.0 : row.base_currency_amount.value_or(0.0);
    history().workingDaySaveHistory(
        total, false, asPosted(found, *sent, &WorkingDayModel::created_by, &WorkingDayModel::open_note));
}

void shiftStarted(const unsettled::Post &post, const CashierShiftModel &found)
{
    const std::optional<CashierShiftModel> sent = unsettled::bodyAs<CashierShiftModel>(post);
    if (!sent)
        return;
    // The flag is false for a start and true for a close; a start has no counted total, so 0 goes
    // with it.
    history().cashierShiftSaveHistory(
        false, asPosted(found, *sent, &CashierShiftModel::created_by, &CashierShiftModel::open_note), 0);
}

bool dayClosed(const unsettled::Post &post, const WorkingDayModel &found)
{
    const std::optional<WorkingDayModel> sent = unsettled::bodyAs<WorkingDayModel>(post);
    // An unreadable body gives false as well, so the caller prints no close report for it.
    if (!sent || sent->is_deleted == true)
        return false;
    // A day's close passes 0 as its total, where a shift's close passes the amount counted.
    history().workingDaySaveHistory(
        0, true, asPosted(found, *sent, &WorkingDayModel::closed_by, &WorkingDayModel::close_note));
    return true;
}

bool shiftClosed(const unsettled::Post &post, const CashierShiftModel &found)
{
    const std::optional<CashierShiftModel> sent = unsettled::bodyAs<CashierShiftModel>(post);
    if (!sent || sent->is_deleted == true)
        return false;
    // The counted total the close posted.
    history().cashierShiftSaveHistory(true,
        asPosted(found, *sent, &CashierShiftModel::closed_by, &CashierShiftModel::close_note),
        sent->close_amount.value_or(0.0));
    return true;
}

} // namespace found_steps
