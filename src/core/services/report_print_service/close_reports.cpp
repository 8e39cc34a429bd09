/*
 * Prints the summary and the sale-product report when a cashier shift or a working day is closed.
 * Each function first checks its setting, then starts both reports and passes the tasks to
 * printedOrTold, which waits for them and shows an error if any did not arrive. The result is true
 * when the setting is off or when both reports reached their target.
 */
#include "core/services/report_print_service/close_reports.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/app/ui_port.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"
#include "core/services/report_print_service/i_report_print_service.h"

#include <vector>

namespace close_reports {

namespace {

bool settingIsOn(int id)
{
    // Only the exact text "1" turns a setting on.
    return App::settingValue(id) == QStringLiteral("1");
}

IReportPrintService &prints()
{
    return locator().get<IReportPrintService>();
}

// Waits for every report asked for; when one did not reach its target, or none could be asked (`sending` empty), the
// cashier is told, queued even behind another text: a close's reports are printed once, and the cashier must learn
// they were not.
QCoro::Task<bool> printedOrTold(
    std::vector<QCoro::Task<PrintOutcome>> sending, QString title, QString notPrinted, QString number)
{
    // Starts false for an empty list, so having nothing to send is reported like a failed print.
    bool reached = !sending.empty();
    for (QCoro::Task<PrintOutcome> &each : sending) {
        const PrintOutcome outcome = co_await each;
        // Stricter than PrintRequest::noneFailed: Skipped counts as not reached, so Written and
        // Skipped give false and the cashier is told.
        reached = reached && PrintRequest::reached(outcome);
    }
    // Without an installed screen no text is shown, but the caller still gets false.
    if (!reached && ui_port::isInstalled())
        ui_port::get().showSnackbar(
            SnackbarKind::Error, title, translate(notPrinted, { { QStringLiteral("number"), number } }));
    co_return reached;
}

} // namespace

QCoro::Task<bool> printShift(CashierShiftModel shift)
{
    if (!settingIsOn(37))
        co_return true;
    std::vector<QCoro::Task<PrintOutcome>> sending;
    // With an empty id nothing is added to the list, which leads printedOrTold to show the error
    // instead of printing.
    if (!uuid::isEmpty(shift.id.value_or(QString()))) {
        const QString language = App::printCloseReportLang();
        // Both reports are started before either is awaited.
        sending.push_back(prints().printCloseCashierShiftSummary(language, shift));
        sending.push_back(prints().printCloseCashierShiftSaleProduct(language, shift));
    }
    auto printing = printedOrTold(std::move(sending), translate(QStringLiteral("close_cashier_shift")),
        QStringLiteral("cashier_shift_close_reports_not_printed"), shift.cashier_shift_number.value_or(QString()));
    co_return co_await printing;
}

// Follows the same path as printShift, but under setting 25 and with the working day's own texts
// and number.
QCoro::Task<bool> printDay(WorkingDayModel day)
{
    if (!settingIsOn(25))
        co_return true;
    std::vector<QCoro::Task<PrintOutcome>> sending;
    if (!uuid::isEmpty(day.id.value_or(QString()))) {
        const QString language = App::printCloseReportLang();
        sending.push_back(prints().printCloseWorkingDaySummary(language, day));
        sending.push_back(prints().printCloseWorkingDaySaleProduct(language, day));
    }
    auto printing = printedOrTold(std::move(sending), translate(QStringLiteral("off_working_day")),
        QStringLiteral("working_day_close_reports_not_printed"), day.working_day_number.value_or(QString()));
    co_return co_await printing;
}

} // namespace close_reports
