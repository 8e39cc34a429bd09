#include "cash_drawer_statement.h"
#include "procedure_arguments.h"
#include "row_fields.h"

#include <QStringList>
#include <algorithm>

namespace cash_drawer_statement {

namespace {

using row_fields::isTrue;
using row_fields::same;

Json value(const Json &row, const char *key)
{
    const auto it = row.find(key);
    return it == row.end() ? Json(nullptr) : *it;
}

Json symbolOf(const Json &currencies, const Json &currencyId)
{
    if (!currencies.is_array() || currencyId.is_null())
        return nullptr;
    for (const Json &c : currencies) {
        if (value(c, "id") == currencyId)
            return value(c, "symbol");
    }
    return nullptr;
}

Json movementRow(const Json &stored, const Json &currencies)
{
    const Json type = value(stored, "transaction_type_name");
    const std::string t = type.is_string() ? type.get<std::string>() : std::string();
    Json row = Json::object();
    row["id"] = value(stored, "id");
    row["transaction_type"] = type;
    row["title"] = type;
    row["amount"] = value(stored, "amount");
    row["base_currency_amount"] = value(stored, "base_currency_amount");
    row["multiplier_value"] = value(stored, "multiplier_value");
    row["currency_id"] = value(stored, "currency_id");
    row["currency_name"] = value(stored, "currency_name");
    row["currency_symbol"] = symbolOf(currencies, value(stored, "currency_id"));
    row["format"] = value(stored, "format");
    row["note"] = value(stored, "note");
    row["cash_deposit_to"] = value(stored, "cash_deposit_to");
    row["created_by"] = value(stored, "created_by");
    row["created_date"] = value(stored, "created_date");
    row["deleted_by"] = nullptr;
    row["deleted_date"] = nullptr;
    row["deleted_note"] = nullptr;
    row["exchange_rate"] = value(stored, "exchange_rate");
    // Only the movements a cashier adds may be changed from the terminal.
    row["allow_edit"] = t == "Cash In" || t == "Cash Out" || t == "Cash Deposit";
    return row;
}

} // namespace

Json answer(const EntityStore &store, const Json &currencies, const Json &serverRows, const QString &fixtureDayId,
    const QString &parameter)
{
    const QStringList ids = procedure_arguments::split(parameter);
    const QString dayId = ids.value(0);
    const QString shiftId = ids.value(1);

    std::vector<Json> movements;
    for (const Json &stored : store.collectionRows(QStringLiteral("CashDrawerAmount"))) {
        if (!same(stored, "working_day_id", dayId) || isTrue(stored, "is_deleted"))
            continue;
        const Json shift = value(stored, "cashier_shift_id");
        const bool dayLevel = shift.is_null() || EntityStore::text(shift).isEmpty();
        if (!dayLevel && !same(stored, "cashier_shift_id", shiftId))
            continue;
        movements.push_back(movementRow(stored, currencies));
    }
    std::stable_sort(movements.begin(), movements.end(), [](const Json &a, const Json &b) {
        return EntityStore::text(value(a, "created_date")) < EntityStore::text(value(b, "created_date"));
    });

    Json out = Json::array();
    for (Json &m : movements)
        out.push_back(std::move(m));
    if (!dayId.isEmpty() && dayId.compare(fixtureDayId, Qt::CaseInsensitive) == 0 && serverRows.is_array()) {
        for (const Json &row : serverRows) {
            if (!value(row, "transaction_type").is_null())
                out.push_back(row);
        }
    }
    int openBills = 0;
    for (const Json &sale : store.collectionRows(QStringLiteral("Sale"))) {
        if (same(sale, "working_day_id", dayId) && !isTrue(sale, "is_closed") && !isTrue(sale, "is_deleted"))
            ++openBills;
    }
    Json pending = Json::object();
    pending["id"] = nullptr;
    pending["transaction_type"] = nullptr;
    pending["title"] = "Pending Order";
    pending["amount"] = double(openBills);
    pending["base_currency_amount"] = 0.0;
    pending["multiplier_value"] = 0;
    for (const char *key : { "currency_id", "currency_name", "currency_symbol", "format", "note", "cash_deposit_to",
             "created_by", "created_date", "deleted_by", "deleted_date", "deleted_note", "exchange_rate" })
        pending[key] = nullptr;
    pending["allow_edit"] = false;
    out.push_back(pending);
    return out;
}

} // namespace cash_drawer_statement
