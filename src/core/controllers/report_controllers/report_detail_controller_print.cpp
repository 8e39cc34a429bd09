// Printing the report detail: the report of the tab on show, in a language picked in a dialog, for the
// day or the shift the report is about.

#include "core/app/app.h"
#include "core/controllers/report_controllers/report_detail_controller.h"
#include "core/languages/language.h"
#include "core/services/report_print_service/i_report_print_service.h"

#include <QPointer>

// Turns the tab on show into a print call in three steps. The tab index picks the report, a dialog
// picks the language, and printReport picks the service call by whether a shift id is set. Tabs 0
// and 2 also set the acting user before the dialog opens. The print call runs from a dialog
// button's callback, so printReport checks again that its record is there.
QCoro::Task<void> ReportDetailController::onPrintPressed()
{
    isLoading = true;
    // Stays empty for a tab without a case, such as 3, and then no dialog opens.
    std::optional<PrintReport> report;
    switch (tabIndex()) {
    case 0:
        _onGetAuthUserReport();
        report = PrintReport::Summary;
        break;
    case 1:
        // The acting user stays whoever passed the receipts' permission step.
        report = PrintReport::SaleTransaction;
        break;
    case 2:
        _onGetAuthUserReport();
        report = PrintReport::SaleProduct;
        break;
    default:
        break;
    }
    // Only the shift id decides which record prints; nothing prints before it has loaded.
    const bool loaded = cashierShiftId() ? cashierShift().has_value() : workingDay().has_value();
    if (report && loaded)
        _onPrintChooseLanguage(*report);
    isLoading = false;
    co_return;
}

void ReportDetailController::_onGetAuthUserReport()
{
    // A missing id counts as 0, so a report user without an id of 1 or more gives way to the
    // current user.
    App::authUser = App::reportUser.id.value_or(0) >= 1 ? App::reportUser : App::currentUser;
    App::authUserName = App::orSignedIn(App::reportUserName);
}

void ReportDetailController::_onPrintChooseLanguage(PrintReport report)
{
    // The buttons can outlive this controller. If it is gone when a language is pressed, the
    // dialog closes and nothing prints.
    QPointer<ReportDetailController> self(this);
    QList<DialogAction> actions;
    for (const LanguageModel &language : App::getLanguage()) {
        const QString code = language.language_code.value_or(QString());
        actions.append({ language.language_name.value_or(QString()), DialogAction::Role::Primary, [self, report, code] {
                            App::onCloseDialog();
                            if (self)
                                self->printReport(report, code);
                        } });
    }
    actions.append({ translate(QStringLiteral("cancel")), DialogAction::Role::Error, [] { App::onCloseDialog(); } });
    App::confirmDialogBox(QString(), {}, translate(QStringLiteral("choose_language_to_print")), actions);
}

// A shift id without a loaded shift returns here and never falls back to printing the whole day.
void ReportDetailController::printReport(PrintReport report, const QString &language)
{
    IReportPrintService &service = reportPrintService;
    if (cashierShiftId()) {
        if (!cashierShift())
            return;
        // A local copy keeps the printed record unchanged even if the property is replaced during
        // the call.
        const CashierShiftModel shift = *cashierShift();
        switch (report) {
        case PrintReport::Summary:
            service.printCloseCashierShiftSummary(language, shift);
            break;
        case PrintReport::SaleTransaction:
            service.printCloseCashierShiftSaleTransaction(language, shift);
            break;
        case PrintReport::SaleProduct:
            service.printCloseCashierShiftSaleProduct(language, shift);
            break;
        }
        return;
    }
    if (!workingDay())
        return;
    const WorkingDayModel day = *workingDay();
    switch (report) {
    case PrintReport::Summary:
        service.printCloseWorkingDaySummary(language, day);
        break;
    case PrintReport::SaleTransaction:
        service.printCloseWorkingDaySaleTransaction(language, day);
        break;
    case PrintReport::SaleProduct:
        service.printCloseWorkingDaySaleProduct(language, day);
        break;
    }
}
