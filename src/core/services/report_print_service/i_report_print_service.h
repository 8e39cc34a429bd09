#pragma once

#include "core/models/working_period_models/cashier_shift_model.h"
#include "core/models/working_period_models/working_day_model.h"
#include "core/services/print_service/print_request.h"

#include <QCoroTask>
#include <QString>

// Asks for the printed reports of a cashier shift or a working day and records that they were
// printed. Each call completes once the request has reached the watcher folder or the server, or failed to (the
// history entry is started beside it), and gives where it ended up.
class IReportPrintService
{
public:
    virtual ~IReportPrintService() = default;
    virtual QCoro::Task<PrintOutcome> printCloseCashierShiftSummary(QString language, CashierShiftModel cashierShift)
        = 0;
    virtual QCoro::Task<PrintOutcome> printCloseCashierShiftSaleProduct(
        QString language, CashierShiftModel cashierShift)
        = 0;
    virtual QCoro::Task<PrintOutcome> printCloseCashierShiftSaleTransaction(
        QString language, CashierShiftModel cashierShift)
        = 0;
    virtual QCoro::Task<PrintOutcome> printCloseWorkingDaySummary(QString language, WorkingDayModel workingDay) = 0;
    virtual QCoro::Task<PrintOutcome> printCloseWorkingDaySaleProduct(QString language, WorkingDayModel workingDay) = 0;
    virtual QCoro::Task<PrintOutcome> printCloseWorkingDaySaleTransaction(QString language, WorkingDayModel workingDay)
        = 0;
};
