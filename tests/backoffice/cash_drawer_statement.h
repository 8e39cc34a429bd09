#pragma once

#include "entity_store.h"

#include <QString>

// "sp_get_cash_drawer_amount_info" as the server answers it: the cash-drawer movements stored for one
// working day and cashier shift (the day's starting amounts included), followed by the rows the server
// derives from sales: the fixture's "Cash Collected" rows of its own day, and the "Pending Order" row
// with the number of open bills of the day.
namespace cash_drawer_statement {

using Json = nlohmann::ordered_json;

// parameter: "'<working day id>', '<cashier shift id>'". serverRows: the derived rows of the fixture day.
Json answer(const EntityStore &store, const Json &currencies, const Json &serverRows, const QString &fixtureDayId,
    const QString &parameter);

} // namespace cash_drawer_statement
