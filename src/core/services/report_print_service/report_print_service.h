#pragma once

#include "core/services/print_service/print_request.h"
#include "core/services/report_print_service/i_report_print_service.h"

// Holds no state. The print request and the history entry run side by side; the history entry is
// posted whatever becomes of the print.
class ReportPrintService : public IReportPrintService
{
public:
    QCoro::Task<PrintOutcome> printCloseCashierShiftSummary(QString language, CashierShiftModel cashierShift) override;
    QCoro::Task<PrintOutcome> printCloseCashierShiftSaleProduct(
        QString language, CashierShiftModel cashierShift) override;
    QCoro::Task<PrintOutcome> printCloseCashierShiftSaleTransaction(
        QString language, CashierShiftModel cashierShift) override;
    QCoro::Task<PrintOutcome> printCloseWorkingDaySummary(QString language, WorkingDayModel workingDay) override;
    QCoro::Task<PrintOutcome> printCloseWorkingDaySaleProduct(QString language, WorkingDayModel workingDay) override;
    QCoro::Task<PrintOutcome> printCloseWorkingDaySaleTransaction(
        QString language, WorkingDayModel workingDay) override;

    // Sends one report request and shows its snackbar ("print_error" when it did not reach the
    // watcher folder or the server); gives the outcome.
    static QCoro::Task<PrintOutcome> _workingPeroidPrintProcess(
        QString action, QString id, QString language, QString user, QString receiptName);
    // {"action", "default_printer_name", "id", "receipt_name", "printed_by", "language"}
    static Json reportRequest(const QString &action, const QString &id, const QString &language, const QString &user,
        const QString &receiptName);

private:
    static void _saveCashierShiftHistory(
        const QString &sentence, const CashierShiftModel &cashierShift, const QString &title, const QString &user);
    static void _saveWorkingDayHistory(
        const QString &sentence, const WorkingDayModel &workingDay, const QString &title, const QString &user);
    static QCoro::Task<PrintOutcome> printShift(const QString &language, const CashierShiftModel &cashierShift,
        const QString &action, const QString &receiptName, const QString &title, const QString &sentenceTail);
    static QCoro::Task<PrintOutcome> printDay(const QString &language, const WorkingDayModel &workingDay,
        const QString &action, const QString &receiptName, const QString &title, const QString &sentenceTail);
};
