#pragma once

#include "core/models/working_period_models/cash_drawer_amount_info_model.h"
#include "core/models/working_period_models/cash_drawer_amount_model.h"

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

// A movement saved with an outcome that is not known, on a statement read since: known by what this station
// set on it (type, amount, currency, creator and creation time) and by an id not among `before`, the ids
// listed before the save; an edit by its id and new amount.
std::optional<CashDrawerAmountInfoModel> findMovement(
    const Rows &rows, const CashDrawerAmountModel &sent, const std::vector<QString> &before);

// The "Closed Amount" rows of a statement: the cash counted at the shift's close, once it is stored.
Rows countedRows(const Rows &rows);

} // namespace drawer_statement
