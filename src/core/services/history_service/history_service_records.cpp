// The history entries of the working period's records (a day's or a shift's start and close, a drawer movement, an
// expense): each names who the record says made it.

#include "core/services/history_service/history_parts.h"
#include "core/services/history_service/history_service.h"

#include "core/app/money_precision.h"
#include "core/models/optional_values.h"

// One body serves both the start and the close: `isClose` picks the user, the verb, the note and
// the title, so anything new that differs between the two must follow the same flag. The drawer
// amount comes from the caller, not from the record.
void HistoryService::workingDaySaveHistory(double cashDrawerAmount, bool isClose, const WorkingDayModel &workingDay)
{
    using namespace history_parts;
    using optional_values::text;
    // A day started by one user and closed by another gives two entries with different names; the
    // acting user stands in only when the record lacks the name.
    const QString user = namedIn(isClose ? workingDay.closed_by : workingDay.created_by, App::actingUserName());
    const QString sentence = QStringLiteral("User ") + user + QLatin1Char(' ')
        + (isClose ? QStringLiteral("close") : QStringLiteral("start")) + QStringLiteral(" working day (#")
        + text(workingDay.working_day_number) + QStringLiteral(") in station: ") + station() + QStringLiteral(". ")
        + QStringLiteral("Cash Drawer Amount: ") + App::mainCurrencyFormat(cashDrawerAmount);
    App::SaveHistoryOptions o;
    o.documentNumber = workingDay.working_day_number;
    // The amount is kept as a number beside the main currency's format, while the sentence holds
    // it already formatted; both must come from the same value.
    o.amount = cashDrawerAmount;
    o.currencyFormat = App::getMainCurrencyFormat();
    o.url = QStringLiteral("workingday/") + text(workingDay.id);
    o.workingDayId = workingDay.id;
    // Passing through `text` means the entry gets a note string even when the record has none; the
    // shift entry below keeps a missing note missing.
    o.note = text(isClose ? workingDay.close_note : workingDay.open_note);
    post(user, sentence, isClose ? QStringLiteral("Close Working Day") : QStringLiteral("Start Working Day"),
        workingDay.working_date, std::move(o));
}

// Mirrors the working day entry, but adds the shift's name and id and files the entry under the
// day the shift belongs to.
void HistoryService::cashierShiftSaveHistory(bool isClose, const CashierShiftModel &cashierShift, double amount)
{
    using namespace history_parts;
    using optional_values::text;
    // The fallback differs from the other entries here: it starts from the cash drawer user
    // instead of the acting user.
    const QString user
        = namedIn(isClose ? cashierShift.closed_by : cashierShift.created_by, App::orSignedIn(App::cashDrawerUserName));
    const QString sentence = QStringLiteral("User ") + user + QLatin1Char(' ')
        + (isClose ? QStringLiteral("close") : QStringLiteral("start")) + QStringLiteral(" cashier shift (#")
        + text(cashierShift.cashier_shift_number) + QStringLiteral(") in station: ") + station()
        + QStringLiteral(", Shift: ") + text(cashierShift.shift_name) + QStringLiteral(".");
    App::SaveHistoryOptions o;
    o.documentNumber = cashierShift.cashier_shift_number;
    o.url = QStringLiteral("cashiershift/") + text(cashierShift.id);
    o.workingDayId = cashierShift.working_day_id;
    o.cashierShiftId = cashierShift.id;
    // No currency format goes with this amount, and the sentence does not mention it.
    o.amount = amount;
    o.shiftName = cashierShift.shift_name;
    o.note = isClose ? cashierShift.close_note : cashierShift.open_note;
    post(user, sentence, isClose ? QStringLiteral("Close Cashier Shift") : QStringLiteral("Start Cashier Shift"),
        cashierShift.working_date, std::move(o));
}

void HistoryService::_cashDrawerTransactionHistory(
    bool isAddition, const CashDrawerAmountModel &transaction, double oldAmount, std::optional<QString> shiftName)
{
    using namespace history_parts;
    using optional_values::text;
    // An addition names its creator; an edit names who changed it. Either tells when it was saved, as posted.
    const QString user
        = namedIn(isAddition ? transaction.created_by : transaction.last_modified_by, App::actingUserName());
    const QString verb = isAddition ? QStringLiteral("Add") : QStringLiteral("Edit");
    // A movement without a currency uses id 0 for both the sentence and the options, so the two
    // cannot disagree about the format.
    const int currencyId = transaction.currency_id.value_or(0);
    QString sentence = QStringLiteral("User ") + user + QLatin1Char(' ') + verb + QLatin1Char(' ')
        + text(transaction.transaction_type_name) + QStringLiteral(" on ")
        + App::dateTimeFormat(
            transaction.last_modified_date ? transaction.last_modified_date : transaction.created_date);
    // An edit from 10 to 25 reads ", Old Amount: " with 10, then ", Amount: " with 25, each in the
    // movement's currency; an addition has only the second part.
    if (!isAddition)
        sentence += QStringLiteral(", Old Amount: ") + App::currencyFormat(currencyId, oldAmount);
    sentence += QStringLiteral(", Amount: ") + App::currencyFormat(currencyId, transaction.amount);
    App::SaveHistoryOptions o;
    o.amount = transaction.amount;
    o.currencyFormat = App::getCurrencyFormat(currencyId);
    o.note = transaction.note;
    // The movement's own shift and day win, so an entry written after the station has moved on to
    // another shift is still filed under the right one.
    o.cashierShiftId = orCurrent(transaction.cashier_shift_id, App::currentCashierShift.id);
    o.workingDayId = orCurrent(transaction.working_day_id, App::currentWorkingDay.id);
    const QString title = verb + QLatin1Char(' ') + text(transaction.transaction_type_name);
    // The shift's name may have to be read by its id first, so the callback holds copies of
    // everything it needs and does not touch `transaction`, which the caller may have let go by
    // then. The date it posts is the creation date, for an edit too; the time of the change is in
    // the sentence.
    withShiftName(transaction.cashier_shift_id, shiftName,
        [user, sentence, title, date = transaction.created_date, o](const std::optional<QString> &name) mutable {
            o.shiftName = name;
            // The options are moved out of the callback's own copy, which is why it is `mutable`
            // and fit to be called only once.
            post(user, sentence, title, date, std::move(o));
        });
}

void HistoryService::addCashDrawerSaveHistory(
    const CashDrawerAmountModel &transaction, std::optional<QString> shiftName)
{
    // The 0 only fills the parameter: an addition never reads the old amount.
    _cashDrawerTransactionHistory(true, transaction, 0, std::move(shiftName));
}

void HistoryService::editCashDrawerSaveHistory(
    const CashDrawerAmountModel &transaction, double oldAmount, std::optional<QString> shiftName)
{
    _cashDrawerTransactionHistory(false, transaction, oldAmount, std::move(shiftName));
}

// Works on a different model from add and edit, with a title and a deletion date of its own, so it
// builds its entry separately but keeps the same order: sentence, options, then the post once the
// shift's name is known.
void HistoryService::deleteCashDrawerSaveHistory(const CashDrawerAmountInfoModel &line, std::optional<QString> note,
    std::optional<QString> shiftId, std::optional<QString> dayId, std::optional<QString> shiftName)
{
    using namespace history_parts;
    using optional_values::text;
    const QString user = namedIn(line.deleted_by, App::actingUserName());
    const int currencyId = line.currency_id.value_or(0);
    const QString sentence = QStringLiteral("User ") + user + QStringLiteral(" Delete ") + text(line.title)
        + QStringLiteral(" on ") + App::dateTimeFormat(line.deleted_date) + QStringLiteral(", Amount: ")
        + App::currencyFormat(currencyId, line.amount);
    App::SaveHistoryOptions o;
    o.amount = line.amount;
    o.currencyFormat = App::getCurrencyFormat(currencyId);
    o.note = std::move(note);
    // The period it was deleted in; none kept (an older post): the current one.
    o.cashierShiftId = orCurrent(shiftId, App::currentCashierShift.id);
    o.workingDayId = orCurrent(dayId, App::currentWorkingDay.id);
    const QString title = QStringLiteral("Delete ") + text(line.title);
    // As for add and edit, the callback owns its copies and may run once; the posted date is the
    // line's creation date, while the sentence tells when it was deleted.
    withShiftName(shiftId, shiftName,
        [user, sentence, title, date = line.created_date, o](const std::optional<QString> &name) mutable {
            o.shiftName = name;
            post(user, sentence, title, date, std::move(o));
        });
}

namespace {

// An expense's entry, naming `user` and the shift `shiftName`.
void expenseHistory(const ExpenseModel &expense, bool isNew, std::optional<double> oldAmount, const QString &user,
    const std::optional<QString> &shiftName)
{
    using namespace history_parts;
    using optional_values::text;
    const QString reference = text(expense.reference_number);
    const QString shift = text(shiftName);
    // A missing currency counts as id 0 in the sentence, in the comparison of amounts and in the
    // options alike.
    const int currencyId = expense.currency_id.value_or(0);
    const QString amount = App::currencyFormat(currencyId, expense.amount);
    QString title;
    QString sentence;
    // Deletion is tested first, so a deleted expense is reported as deleted whatever `isNew` says.
    // An unset `is_deleted` does not equal true and falls through to the other cases.
    if (expense.is_deleted == true) {
        title = QStringLiteral("Delete Expense");
        sentence = QStringLiteral("User ") + user + QStringLiteral(" was deleted expense #(") + reference
            + QStringLiteral("), item: ") + text(expense.expense_item_name) + QStringLiteral(", amount: ") + amount
            + QStringLiteral(", shift: ") + shift + QStringLiteral(" note ") + text(expense.deleted_note)
            + QStringLiteral(".");
    } else if (isNew) {
        title = QStringLiteral("Add Expense");
        sentence = QStringLiteral("User ") + user + QStringLiteral(" was added expense #(") + reference
            + QStringLiteral("). item: ") + text(expense.expense_item_name) + QStringLiteral(", amount: ") + amount
            + QStringLiteral(", shift: ") + shift + QStringLiteral(", note: ") + text(expense.note)
            + QStringLiteral(".");
    } else {
        // The old amount is named only when it was given and differs under the currency's own
        // format: from 10 to 12 adds ", old amount: " with 10, while 10 to 10 or no old amount
        // adds nothing.
        const QString old
            = oldAmount && !money_precision::sameAmount(*oldAmount, expense.amount, App::getCurrencyFormat(currencyId))
            ? QStringLiteral(", old amount: ") + App::currencyFormat(currencyId, *oldAmount)
            : QString();
        title = QStringLiteral("Edit Expense");
        sentence = QStringLiteral("User ") + user + QStringLiteral(" was edit expense #(") + reference
            + QStringLiteral("). item: ") + text(expense.expense_item_name) + QStringLiteral(", amount: ") + amount
            + QStringLiteral(" ") + old + QStringLiteral(", shift: ") + shift + QStringLiteral(", note: ")
            + text(expense.note) + QStringLiteral(".");
    }
    App::SaveHistoryOptions o;
    o.documentNumber = expense.reference_number;
    o.url = QStringLiteral("expenses/") + text(expense.id);
    // The expense's own day and shift are used as they stand; unlike a drawer movement, an expense
    // without them does not take the station's current ones.
    o.workingDayId = expense.working_day_id;
    o.cashierShiftId = expense.cashier_shift_id;
    o.expenseId = expense.id;
    o.expenseItem = expense.expense_item_name;
    o.note = expense.note;
    o.amount = expense.amount;
    o.shiftName = shiftName;
    o.currencyFormat = App::getCurrencyFormat(currencyId);
    post(user, sentence, title, expense.expense_date, std::move(o));
}

} // namespace

void HistoryService::expenseSaveHistory(
    const ExpenseModel &expense, bool isNew, std::optional<double> oldAmount, std::optional<QString> shiftName)
{
    // The user is settled here, before the shift's name is looked up, so a change of the signed-in
    // user in the meantime cannot alter who the entry names. The expense is copied for the same
    // reason: the caller's object may be gone when the callback runs.
    history_parts::withShiftName(expense.cashier_shift_id, shiftName,
        [expense, isNew, oldAmount, user = history_parts::namedIn(expense.last_modified_by, App::actingUserName())](
            const std::optional<QString> &name) { expenseHistory(expense, isNew, oldAmount, user, name); });
}
