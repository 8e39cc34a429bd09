/*
 * Settles kept posts at two moments: before a shift or day is closed, and at the opening. Both run
 * one settle after another through record_write::settleOthers, giving it for each kind a check
 * that looks the record up, a filter, a step for a record found and a test that the body can be
 * read. The close then lists the cash posts of its period that are still kept and, if there are
 * some, asks the cashier instead of letting the close go on. The opening covers starts, their
 * edits, drawer counts and closes, not the cash kinds.
 */
#include "core/writes/kept_period_posts.h"

#include "core/app/app.h"
#include "core/languages/language.h"
#include "core/services/report_print_service/close_reports.h"
#include "core/writes/bill_after_save.h"
#include "core/writes/bill_write.h"
#include "core/writes/found_steps.h"
#include "core/writes/kept_bill_posts.h"
#include "core/writes/kept_cash_posts.h"
#include "core/writes/record_write.h"
#include "core/writes/records/drawer_check.h"
#include "core/writes/records/expense_check.h"
#include "core/writes/records/period_check.h"
#include "core/writes/records/period_starts.h"
#include "core/writes/records/refund_check.h"
#include "core/writes/records/voucher_check.h"
#include "core/writes/unsettled_earlier.h"

#include <functional>

namespace kept_period_posts {

namespace {

using Accepts = std::function<bool(const unsettled::Post &)>;

// The cash kinds a close settles, each with its own check.
const QString kExpense = QString::fromUtf16(expense_check::kKind);
const QString kMovement = QString::fromUtf16(drawer_check::kMovementKind);
const QString kMovementDelete = QString::fromUtf16(drawer_check::kDeleteKind);

// Tests the body against the same model that found_steps::movementDeleted parses it into.
bool readsAsInfo(const unsettled::Post &post)
{
    return unsettled::readsAs<CashDrawerAmountInfoModel>(post);
}

// Nothing both for a body that cannot be read and for one without an id.
template <class T> std::optional<QString> postedId(const unsettled::Post &post)
{
    const std::optional<T> sent = unsettled::bodyAs<T>(post);
    return sent ? sent->id : std::nullopt;
}

} // namespace

// True means that no cash post of the period is left and the caller may close. On false the caller
// must stop: the close can then go on through closeAnyway alone. The arguments are taken by value
// because the coroutine uses them after it has been suspended.
QCoro::Task<bool> settleBeforeClose(QString periodField, QString periodId, QString title, UiCallback closeAnyway)
{
    // Held as a std::string that the filter copies, so the pointer it hands to ofPeriod stays
    // valid for as long as the filter lives.
    const std::string field = periodField.toStdString();
    // A post that names no period may be of this one: it is settled too.
    const Accepts ofPeriod = [field, periodId](const unsettled::Post &post) {
        return kept_cash_posts::ofPeriod(post, field.c_str(), periodId);
    };
    // The drawer's kept starts, the period's own among them (a shift's at a shift's close, a day's and a shift's at the
    // day's): one found ends as the opening ends it, so that the next start has none to take for its own.
    if (periodField == QLatin1String(kDayField)) {
        // Day starts are settled at a day's close alone, shift starts at both closes. The empty
        // argument stands where the cash kinds below pass ofPeriod: kept starts are not narrowed
        // to the period being closed.
        auto dayStarts
            = record_write::settleOthers<WorkingDayModel>(QString::fromUtf16(period_check::kDayKind), QString(), title,
                period_check::findKeptDay, {}, found_steps::dayStarted, unsettled::readsAs<WorkingDayModel>);
        co_await dayStarts;
    }
    auto shiftStarts
        = record_write::settleOthers<CashierShiftModel>(QString::fromUtf16(period_check::kShiftKind), QString(), title,
            period_check::findKeptShift, {}, found_steps::shiftStarted, unsettled::readsAs<CashierShiftModel>);
    // Awaited before the next settle is begun, here and below, so that the kinds are worked
    // through in turn.
    co_await shiftStarts;
    // Each found ends as its page would end it.
    auto expenses = record_write::settleOthers<ExpenseModel>(kExpense, QString(), title, expense_check::findKept,
        ofPeriod, found_steps::expense, expense_check::readsAsPost);
    co_await expenses;
    // The found movement is an info model, while found_steps::movement reads the posted body as
    // the plain one.
    auto movements = record_write::settleOthers<CashDrawerAmountInfoModel>(kMovement, QString(), title,
        drawer_check::findKept, ofPeriod, found_steps::movement, drawer_check::readsAsMovement);
    co_await movements;
    auto deletes = record_write::settleOthers<CashDrawerAmountInfoModel>(kMovementDelete, QString(), title,
        drawer_check::findDeleted, ofPeriod, found_steps::movementDeleted, readsAsInfo);
    co_await deletes;
    // The bills that hold a payment, after the posts a page that opened is telling: one found ends as after its
    // success (its receipt, the drawer).
    auto opening = kept_bill_posts::whileSettling();
    // A settleAll still running works on these same bill posts; without the wait both could find
    // one bill and take its steps twice.
    co_await opening;
    // Goes kind by kind through the bill kinds, without the roads. The filter also drops bills
    // that hold no payment, so those may stay kept without holding up the close.
    for (const QString &kind : kept_cash_posts::billKinds()) {
        auto bills = record_write::settleOthers<SaleModel>(
            kind, QString(), title, bill_write::check, ofPeriod,
            [](const unsettled::Post &post, const SaleModel &found) { after_save::of(post.context, found); },
            bill_write::readsAsPost);
        co_await bills;
    }
    // Top-ups and refunds pass no step for a record found: settling them here writes no history
    // entry from found_steps.
    auto topUps = record_write::settleOthers<CouponVoucherModel>(kept_cash_posts::topUpKind(), QString(), title,
        voucher_check::findKept, ofPeriod, {}, voucher_check::readsAsPost);
    co_await topUps;
    auto refunds = record_write::settleOthers<CouponVoucherModel>(kept_cash_posts::refundKind(), QString(), title,
        refund_check::findKept, ofPeriod, {}, refund_check::readsAsPost);
    co_await refunds;
    // What stays kept could not be read: it may have gone through.
    QStringList unknown;
    // The kept posts are read anew, so one that was added while the settles above were awaited is
    // seen too. Starts are not among these kinds: one still kept does not hold up the close.
    for (const QString &kind : kept_cash_posts::kinds()) {
        for (const unsettled::Post &post : unsettled::all(kind)) {
            // A post that names no period passes this filter, so it is listed at the close of any
            // shift or day until it is settled.
            if (ofPeriod(post))
                unknown << unsettled::describe(post);
        }
    }
    if (unknown.isEmpty())
        co_return true;
    const QString message = translate(QStringLiteral("kept_posts_of_period_unknown"),
        { { QStringLiteral("what"), unknown.join(QStringLiteral("\n")) } });
    // The cashier's choice is not returned: the caller gets false whichever button is pressed, and
    // the waiting button does nothing but close the dialog.
    App::confirmDialogBox(message, {}, title,
        QList<DialogAction> {
            { translate(QStringLiteral("wait_for_kept_posts")), DialogAction::Role::Primary,
                [] { App::onCloseDialog(); } },
            { translate(QStringLiteral("close_anyway")), DialogAction::Role::Error,
                [closeAnyway = std::move(closeAnyway)] {
                    // Closed before the callback runs, so that a dialog the callback opens is not
                    // the one taken down.
                    App::onCloseDialog();
                    // With an empty callback the button merely dismisses the dialog.
                    if (closeAnyway)
                        closeAnyway();
                } },
        });
    co_return false;
}

// Follows the life of a period: starts, then edits of starts, then the drawer count, then the
// closes, with shifts closed before days. Posts that remain unsettled are not reported back to the
// caller.
QCoro::Task<void> settleAtOpening()
{
    // An empty filter, passed in each call below: posts are not narrowed to a period, as none is
    // being closed here.
    const Accepts all = {};
    auto dayStarts = record_write::settleOthers<WorkingDayModel>(QString::fromUtf16(period_check::kDayKind), QString(),
        translate(QStringLiteral("start_working_day")), period_check::findKeptDay, all, found_steps::dayStarted,
        unsettled::readsAs<WorkingDayModel>);
    co_await dayStarts;
    auto shiftStarts = record_write::settleOthers<CashierShiftModel>(QString::fromUtf16(period_check::kShiftKind),
        QString(), translate(QStringLiteral("start_cashier_shift")), period_check::findKeptShift, all,
        found_steps::shiftStarted, unsettled::readsAs<CashierShiftModel>);
    co_await shiftStarts;
    // Edits of a start pass no step for a record found, so unlike the starts above they add no
    // history entry here.
    auto dayEdits = record_write::settleOthers<WorkingDayModel>(QString::fromUtf16(period_starts::kDayEditKind),
        QString(), translate(QStringLiteral("start_working_day")), period_starts::findKeptDayEdit, all, {},
        unsettled::readsAs<WorkingDayModel>);
    co_await dayEdits;
    auto shiftEdits = record_write::settleOthers<CashierShiftModel>(QString::fromUtf16(period_starts::kShiftEditKind),
        QString(), translate(QStringLiteral("start_cashier_shift")), period_starts::findKeptShiftEdit, all, {},
        unsettled::readsAs<CashierShiftModel>);
    co_await shiftEdits;
    // A count is a set of rows and not a single record, hence its own type and its own test of the
    // body.
    auto counts = record_write::settleOthers<drawer_check::Rows>(QString::fromUtf16(drawer_check::kCountKind),
        QString(), translate(QStringLiteral("close_cashier_shift")), drawer_check::findKeptCount, all, {},
        drawer_check::readsAsCount);
    co_await counts;
    auto shiftCloses = record_write::settleOthers<CashierShiftModel>(
        QString::fromUtf16(period_check::kShiftCloseKind), QString(), translate(QStringLiteral("close_cashier_shift")),
        [](unsettled::Post post) {
            // The check needs just the id of the shift, taken from the posted close; a post
            // without a readable id asks with an empty one.
            return period_check::closedCashierShift(postedId<CashierShiftModel>(post).value_or(QString()));
        },
        all,
        [](const unsettled::Post &post, const CashierShiftModel &found) {
            // The step writes the history entry first and its answer decides on the report: a
            // start that was withdrawn, posted as closed and deleted, gives false and prints
            // nothing.
            if (found_steps::shiftClosed(post, found))
                close_reports::printShift(found); // not awaited: it tells what it could not print
        },
        unsettled::readsAs<CashierShiftModel>);
    co_await shiftCloses;
    auto dayCloses = record_write::settleOthers<WorkingDayModel>(
        QString::fromUtf16(period_check::kDayCloseKind), QString(), translate(QStringLiteral("off_working_day")),
        [](unsettled::Post post) {
            // Looked up by the posted day id in the same way as a shift's close.
            return period_check::closedWorkingDay(postedId<WorkingDayModel>(post).value_or(QString()));
        },
        all,
        [](const unsettled::Post &post, const WorkingDayModel &found) {
            // The day's report likewise depends on the step's answer, so a withdrawn day start
            // gets neither entry nor report.
            if (found_steps::dayClosed(post, found))
                close_reports::printDay(found); // not awaited: it tells what it could not print
        },
        unsettled::readsAs<WorkingDayModel>);
    co_await dayCloses;
}

} // namespace kept_period_posts
