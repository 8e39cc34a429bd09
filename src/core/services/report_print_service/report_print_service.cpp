/*
 * Prints the close reports of a cashier shift or a working day and writes a history entry for each
 * request. The public methods only choose the texts of their report, then hand over to printShift
 * or printDay. These read the user, start the print coroutine, post the history entry and return
 * the running task, so awaiting that task waits for the print and not for the history. Nothing is
 * kept between calls.
 */
#include "core/services/report_print_service/report_print_service.h"

#include "core/app/app.h"
#include "core/models/optional_values.h"

namespace {

using optional_values::text;

// The acting user of the guarded report action, or the signed-in user.
QString reportUser()
{
    return App::actingUserName();
}

} // namespace

// The id is that of the shift or the day; the action alone tells the receiver which of the two it
// names.
Json ReportPrintService::reportRequest(
    const QString &action, const QString &id, const QString &language, const QString &user, const QString &receiptName)
{
    Json j = PrintRequest::make(action);
    j["id"] = json::write(id);
    j["receipt_name"] = json::write(receiptName);
    j["printed_by"] = json::write(user);
    j["language"] = json::write(language);
    return j;
}

// A coroutine, so it takes its strings by value: it may still be suspended in the send after
// printShift or printDay has returned, when references to their locals would dangle.
QCoro::Task<PrintOutcome> ReportPrintService::_workingPeroidPrintProcess(
    QString action, QString id, QString language, QString user, QString receiptName)
{
    // The call is made outside the co_await: g++ 12 may destroy temporaries of a co_await
    // expression twice.
    auto sending = PrintRequest::send(reportRequest(action, id, language, user, receiptName));
    const PrintOutcome outcome = co_await sending;
    // Feedback is given here for failures as well as successes, before the caller resumes with the
    // same outcome.
    PrintRequest::showFeedback(outcome);
    co_return outcome;
}

// The entry is tied to both the shift and its working day, and dated by the shift's working date
// rather than by the moment of printing.
void ReportPrintService::_saveCashierShiftHistory(
    const QString &sentence, const CashierShiftModel &cashierShift, const QString &title, const QString &user)
{
    App::SaveHistoryOptions o;
    o.documentNumber = cashierShift.cashier_shift_number;
    o.cashierShiftId = cashierShift.id;
    o.workingDayId = cashierShift.working_day_id;
    o.url = QStringLiteral("cashierShift/") + text(cashierShift.id);
    // The sentence goes before the title here; both are strings, so the compiler would not notice
    // them swapped.
    App::saveHistory(user, sentence, title, cashierShift.working_date, std::move(o)); // not awaited
}

// Sets no cashierShiftId, as a day's report belongs to no single shift.
void ReportPrintService::_saveWorkingDayHistory(
    const QString &sentence, const WorkingDayModel &workingDay, const QString &title, const QString &user)
{
    App::SaveHistoryOptions o;
    o.documentNumber = workingDay.working_day_number;
    o.workingDayId = workingDay.id;
    o.url = QStringLiteral("workingDay/") + text(workingDay.id);
    App::saveHistory(user, sentence, title, workingDay.working_date, std::move(o)); // not awaited
}

// An ordinary function, not a coroutine: its reference parameters are used only before it returns,
// and the task it returns holds its own copies.
QCoro::Task<PrintOutcome> ReportPrintService::printShift(const QString &language, const CashierShiftModel &cashierShift,
    const QString &action, const QString &receiptName, const QString &title, const QString &sentenceTail)
{
    // Read once, so that the request's printed_by and the history entry name the same user.
    const QString user = reportUser();
    // A QCoro task starts running when it is called, so the request is already under way before
    // the history entry is built.
    QCoro::Task<PrintOutcome> sending
        = _workingPeroidPrintProcess(action, text(cashierShift.id), language, user, receiptName);
    // No spaces are added around sentenceTail, so it must begin with a space and end with "#". For
    // user "Cashier1" and shift number 12, the sale product report gives "User Cashier1 was
    // printed cashier shift sale product report #12 on ", then the date text.
    const QString sentence = QStringLiteral("User ") + user + sentenceTail + text(cashierShift.cashier_shift_number)
        + QStringLiteral(" on ") + App::dateTimeFormat();
    _saveCashierShiftHistory(sentence, cashierShift, title, user);
    return sending;
}

// Follows the same order as printShift, with the day's own id and number.
QCoro::Task<PrintOutcome> ReportPrintService::printDay(const QString &language, const WorkingDayModel &workingDay,
    const QString &action, const QString &receiptName, const QString &title, const QString &sentenceTail)
{
    const QString user = reportUser();
    QCoro::Task<PrintOutcome> sending
        = _workingPeroidPrintProcess(action, text(workingDay.id), language, user, receiptName);
    const QString sentence = QStringLiteral("User ") + user + sentenceTail + text(workingDay.working_day_number)
        + QStringLiteral(" on ") + App::dateTimeFormat();
    _saveWorkingDayHistory(sentence, workingDay, title, user);
    return sending;
}

QCoro::Task<PrintOutcome> ReportPrintService::printCloseCashierShiftSummary(
    QString language, CashierShiftModel cashierShift)
{
    // The four texts are, in order, the request's action, the receipt layout's name, the history
    // title and the middle of the history sentence. All are strings, so a wrong order would still
    // compile.
    return printShift(language, cashierShift, QStringLiteral("print_close_cashier_shift_summary"),
        QStringLiteral("Close Cashier Shift Summary"), QStringLiteral("Print Cashier Shift Summary Report"),
        QStringLiteral(" was printed close cashier shift summary report #"));
}

QCoro::Task<PrintOutcome> ReportPrintService::printCloseCashierShiftSaleProduct(
    QString language, CashierShiftModel cashierShift)
{
    return printShift(language, cashierShift, QStringLiteral("print_close_cashier_shift_sale_product"),
        QStringLiteral("Close Cashier Shift Sale Product"), QStringLiteral("Print Cashier Shift Sale Product Report"),
        QStringLiteral(" was printed cashier shift sale product report #"));
}

QCoro::Task<PrintOutcome> ReportPrintService::printCloseCashierShiftSaleTransaction(
    QString language, CashierShiftModel cashierShift)
{
    return printShift(language, cashierShift, QStringLiteral("print_close_cashier_shift_sale_transaction"),
        QStringLiteral("Close Cashier Shift Sale Transaction"),
        QStringLiteral("Print Cashier Shift Sale Transaction Report"),
        QStringLiteral(" was printed cashier shift sale transaction report #"));
}

QCoro::Task<PrintOutcome> ReportPrintService::printCloseWorkingDaySummary(QString language, WorkingDayModel workingDay)
{
    // The layout is named "Close Working Day", without the "Summary" that the shift's layout name
    // carries.
    return printDay(language, workingDay, QStringLiteral("print_close_working_day_summary"),
        QStringLiteral("Close Working Day"), QStringLiteral("Print Working Day Summary Report"),
        QStringLiteral(" was printed close working day summary report #"));
}

QCoro::Task<PrintOutcome> ReportPrintService::printCloseWorkingDaySaleProduct(
    QString language, WorkingDayModel workingDay)
{
    return printDay(language, workingDay, QStringLiteral("print_close_working_day_sale_product"),
        QStringLiteral("Close Working Day Sale Product"), QStringLiteral("Print Working Day Sale Product Report"),
        QStringLiteral(" was printed working day sale product report #"));
}

QCoro::Task<PrintOutcome> ReportPrintService::printCloseWorkingDaySaleTransaction(
    QString language, WorkingDayModel workingDay)
{
    return printDay(language, workingDay, QStringLiteral("print_close_working_day_sale_transaction"),
        QStringLiteral("Close Working Day Sale Transaction"),
        QStringLiteral("Print Working Day Sale Transaction Report"),
        QStringLiteral(" was printed working day sale transaction report #"));
}
