#pragma once

#include "core/models/working_period_models/cashier_shift_model.h"
#include "core/models/working_period_models/working_day_model.h"

#include <QCoroTask>
#include <QString>

// Asks for the printed reports of a cashier shift or a working day and records that they were
// printed. Each call completes once the request and the history entry have been started.
class IReportPrintService
{
public:
    virtual ~IReportPrintService() = default;
    virtual QCoro::Task<void> printCloseCashierShiftSummary(QString language, CashierShiftModel cashierShift) = 0;
    virtual QCoro::Task<void> printCloseCashierShiftSaleProduct(QString language, CashierShiftModel cashierShift) = 0;
    virtual QCoro::Task<void> printCloseCashierShiftSaleTransaction(QString language, CashierShiftModel cashierShift)
        = 0;
    virtual QCoro::Task<void> printCloseWorkingDaySummary(QString language, WorkingDayModel workingDay) = 0;
    virtual QCoro::Task<void> printCloseWorkingDaySaleProduct(QString language, WorkingDayModel workingDay) = 0;
    virtual QCoro::Task<void> printCloseWorkingDaySaleTransaction(QString language, WorkingDayModel workingDay) = 0;
};
