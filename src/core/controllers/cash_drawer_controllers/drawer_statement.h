#pragma once

#include "core/models/working_period_models/cash_drawer_amount_info_model.h"
#include "core/models/working_period_models/cash_drawer_amount_model.h"
#include "core/writes/save_check.h"
#include "core/writes/unsettled_posts.h"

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
QCoro::Task<save_check::Answer<Rows>> readForCheck(QString workingDayId, QString cashierShiftId);

// The check of a movement's delete whose outcome is not known: found (the movement as it was listed) once the
// statement of the current day and shift no longer lists it.
QCoro::Task<save_check::Answer<CashDrawerAmountInfoModel>> findDeleted(CashDrawerAmountInfoModel movement);

// A movement saved with an outcome that is not known, on a statement read since: known by what this station
// set on it (type, amount, currency, creator and creation time) and by an id not among `before`, the ids
// listed before the save; an edit by its id and new amount.
std::optional<CashDrawerAmountInfoModel> findMovement(
    const Rows &rows, const CashDrawerAmountModel &sent, const std::vector<QString> &before);

// A movement posted with an outcome that is not known, kept until it is settled under the drawer it went to
// (the drawer page settles it before it posts another), with the ids the statement listed before it.
inline constexpr char16_t kMovementKind[] = u"cash_drawer";
unsettled::Post movementPost(const CashDrawerAmountModel &sent, const std::vector<QString> &before);
QString movementKey(const QString &cashDrawerId);
// The check of a kept movement: the statement of its day and shift read again and the movement looked for.
QCoro::Task<save_check::Answer<CashDrawerAmountInfoModel>> findKept(unsettled::Post post);

// The cash counted at a shift's close (a "CashDrawerAmount/Multiple" of its rows) with an outcome that is not
// known, kept under the shift until it is settled. Its check: the shift's statement holds counted rows.
inline constexpr char16_t kCountKind[] = u"counted_cash";
QCoro::Task<save_check::Answer<Rows>> findKeptCount(unsettled::Post post);

// The "Closed Amount" rows of a statement: the cash counted at the shift's close, once it is stored.
Rows countedRows(const Rows &rows);

} // namespace drawer_statement
