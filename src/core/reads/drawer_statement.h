#pragma once

#include "core/models/working_period_models/cash_drawer_amount_info_model.h"
#include "core/models/working_period_models/cash_drawer_amount_model.h"
#include "core/models/working_period_models/working_day_model.h"
#include "core/reads/read_answer.h"

#include <QCoroTask>
#include <QString>
#include <optional>
#include <vector>

// The cash-drawer statement of a working day and cashier shift as "sp_get_cash_drawer_amount_info" lists
// it: the drawer's movements, the rows the server derives from sales and the "Pending Order" row.
namespace drawer_statement {

using Rows = std::vector<CashDrawerAmountInfoModel>;

// An empty shift id reads the day as a whole. Nothing when the read failed (the call has shown its error)
// or the reply is not a list of rows.
QCoro::Task<std::optional<Rows>> read(QString workingDayId, QString cashierShiftId);
// The same read for a check: nothing is shown; a read that failed answers what it was told.
QCoro::Task<server_read::Answer<Rows>> readForCheck(QString workingDayId, QString cashierShiftId);

// Every movement of a working day as the day's record lists them, those deleted since included (the statement lists
// live rows only), for a check: nothing is shown; a read that failed answers what it was told.
QCoro::Task<server_read::Answer<std::vector<CashDrawerAmountModel>>> readDayMovementsForCheck(QString workingDayId);

// The "Closed Amount" rows of a statement: the cash counted at the shift's close, once it is stored.
Rows countedRows(const Rows &rows);

} // namespace drawer_statement
