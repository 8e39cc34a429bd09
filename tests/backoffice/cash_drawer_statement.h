#pragma once

#include "entity_store.h"
#include "sale_summaries.h"

#include <QString>

// "sp_get_cash_drawer_amount_info" as the server answers it, counted from the records held: the cash-drawer
// movements of one working day and cashier shift (the day's starting amounts included) with its expenses paid in
// cash ("Expense", out of the drawer), one "Cash Collected" row per currency taken in cash on the shift's paid bills
// (less the change given), and the "Pending Order" row with the number of open bills of the day.
namespace cash_drawer_statement {

using Json = nlohmann::ordered_json;

// parameter: "'<working day id>', '<cashier shift id>'".
Json answer(const EntityStore &store, const sale_summaries::Config &config, const QString &parameter);

} // namespace cash_drawer_statement
