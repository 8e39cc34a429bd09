#include "cash_drawer_statement.h"
#include "procedure_arguments.h"
#include "row_fields.h"

#include <QStringList>
#include <algorithm>
#include <map>

namespace cash_drawer_statement {

namespace {

using row_fields::isTrue;
using row_fields::list;
using row_fields::number;
using row_fields::same;
using row_fields::text;

Json value(const Json &row, const char *key)
{
    const auto it = row.find(key);
    return it == row.end() ? Json(nullptr) : *it;
}

// A statement row with every key the terminal reads, each null.
Json emptyRow()
{
    Json row = Json::object();
    for (const char *key : { "id", "transaction_type", "title", "amount", "base_currency_amount", "multiplier_value",
             "currency_id", "currency_name", "currency_symbol", "format", "note", "cash_deposit_to", "created_by",
             "created_date", "deleted_by", "deleted_date", "deleted_note", "exchange_rate", "allow_edit" })
        row[key] = nullptr;
    return row;
}

Json currencyOf(const Json &currencies, const Json &currencyId)
{
    if (currencies.is_array() && !currencyId.is_null()) {
        for (const Json &c : currencies) {
            if (value(c, "id") == currencyId)
                return c;
        }
    }
    return nullptr;
}

const Json &billsOf(const EntityStore &store)
{
    static const Json none = Json::array();
    const Json *bills = store.rowsIfAny(QStringLiteral("Sale"));
    return bills ? *bills : none;
}

// A record of the statement: of its day, and of its shift or of the day as a whole (no shift).
bool inStatement(const Json &row, const QString &dayId, const QString &shiftId)
{
    return same(row, "working_day_id", dayId)
        && (text(row, "cashier_shift_id").isEmpty() || same(row, "cashier_shift_id", shiftId));
}

Json movementRow(const Json &stored, const Json &currencies)
{
    const Json type = value(stored, "transaction_type_name");
    const std::string t = type.is_string() ? type.get<std::string>() : std::string();
    Json row = emptyRow();
    for (const char *key : { "id", "amount", "base_currency_amount", "multiplier_value", "currency_id", "currency_name",
             "format", "note", "cash_deposit_to", "created_by", "created_date", "exchange_rate" })
        row[key] = value(stored, key);
    row["transaction_type"] = type;
    row["title"] = type;
    row["currency_symbol"] = value(currencyOf(currencies, value(stored, "currency_id")), "symbol");
    // Only the movements a cashier adds may be changed from the terminal.
    row["allow_edit"] = t == "Cash In" || t == "Cash Out" || t == "Cash Deposit";
    return row;
}

// An expense paid in cash out of the drawer, as a statement row that takes its amount out of the balance.
Json expenseRow(const Json &expense, const Json &currencies)
{
    Json row = emptyRow();
    for (const char *key : { "id", "amount", "base_currency_amount", "currency_id", "currency_name", "note",
             "created_by", "created_date", "exchange_rate" })
        row[key] = value(expense, key);
    row["transaction_type"] = "Expense";
    row["title"] = "Expense";
    row["multiplier_value"] = -1;
    row["format"] = value(expense, "currency_format");
    row["currency_symbol"] = value(currencyOf(currencies, value(expense, "currency_id")), "symbol");
    // Changed on the expense list, not on the drawer page.
    row["allow_edit"] = false;
    return row;
}

// What the paid bills brought into the drawer in one currency: the cash taken less the change given back.
struct Collected
{
    double amount = 0; // in the currency
    double base = 0; // in the main currency, at each payment's rate
    std::string lastPaid; // the time of the latest payment
};

std::map<int, Collected> collectedByCurrency(
    const EntityStore &store, const sale_summaries::Config &config, const QString &dayId, const QString &shiftId)
{
    std::map<int, Collected> out;
    for (const Json &bill : billsOf(store)) {
        if (!sale_summaries::isPaid(bill) || !inStatement(bill, dayId, shiftId))
            continue;
        for (const Json &p : list(bill, "sale_payments")) {
            if (isTrue(p, "is_deleted") || !sale_summaries::isCash(int(number(p, "payment_type_id")), config))
                continue;
            Collected &c = out[int(number(p, "currency_id"))];
            const double net = number(p, "payment_amount") - number(p, "change_amount");
            // A payment without a rate is read in the main currency, as the bill's paid amount reads it.
            const double rate
                = p.contains("exchange_rate") && !p["exchange_rate"].is_null() ? number(p, "exchange_rate") : 1.0;
            c.amount += net;
            c.base += rate > 0 ? net / rate : 0.0;
            c.lastPaid = std::max(c.lastPaid, text(p, "created_date").toStdString());
        }
    }
    return out;
}

Json collectedRow(int currencyId, const Collected &collected, const Json &currencies)
{
    const Json currency = currencyOf(currencies, Json(currencyId));
    Json row = emptyRow();
    row["transaction_type"] = "Cash Collected";
    row["title"] = "Cash Collected";
    row["amount"] = collected.amount;
    row["base_currency_amount"] = collected.base;
    row["multiplier_value"] = 1;
    row["currency_id"] = currencyId;
    row["currency_name"] = value(currency, "currency_name_en");
    row["currency_symbol"] = value(currency, "symbol");
    row["format"] = value(currency, "currency_format");
    row["created_date"] = collected.lastPaid.empty() ? Json(nullptr) : Json(collected.lastPaid);
    row["exchange_rate"] = value(currency, "exchange_rate");
    row["allow_edit"] = false;
    return row;
}

} // namespace

Json answer(const EntityStore &store, const sale_summaries::Config &config, const QString &parameter)
{
    const QStringList ids = procedure_arguments::split(parameter);
    const QString dayId = ids.value(0);
    const QString shiftId = ids.value(1);

    std::vector<Json> movements;
    for (const Json &stored : store.collectionRows(QStringLiteral("CashDrawerAmount"))) {
        if (inStatement(stored, dayId, shiftId) && !isTrue(stored, "is_deleted"))
            movements.push_back(movementRow(stored, config.currencies));
    }
    // Expenses are paid out of the station's drawer: those paid in cash leave it.
    for (const Json &expense : store.collectionRows(QStringLiteral("Expense"))) {
        if (inStatement(expense, dayId, shiftId) && !isTrue(expense, "is_deleted")
            && sale_summaries::isCash(int(number(expense, "paymen_type_id")), config))
            movements.push_back(expenseRow(expense, config.currencies));
    }
    std::stable_sort(movements.begin(), movements.end(),
        [](const Json &a, const Json &b) { return text(a, "created_date") < text(b, "created_date"); });
    Json out = Json::array();
    for (Json &m : movements)
        out.push_back(std::move(m));

    // By currency, in the order of the configured currencies.
    std::map<int, Collected> collected = collectedByCurrency(store, config, dayId, shiftId);
    for (const Json &currency : config.currencies) {
        const int id = int(number(currency, "id"));
        if (const auto it = collected.find(id); it != collected.end()) {
            out.push_back(collectedRow(id, it->second, config.currencies));
            collected.erase(it);
        }
    }
    for (const auto &[id, c] : collected)
        out.push_back(collectedRow(id, c, config.currencies));

    int openBills = 0;
    for (const Json &sale : billsOf(store)) {
        if (same(sale, "working_day_id", dayId) && !isTrue(sale, "is_closed") && !isTrue(sale, "is_deleted"))
            ++openBills;
    }
    Json pending = emptyRow();
    pending["title"] = "Pending Order";
    pending["amount"] = double(openBills);
    pending["base_currency_amount"] = 0.0;
    pending["multiplier_value"] = 0;
    pending["allow_edit"] = false;
    out.push_back(std::move(pending));
    return out;
}

} // namespace cash_drawer_statement
