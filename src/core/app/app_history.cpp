/*
 * Builds history entries and the texts that sum up a sale for them. Both ways of making an entry
 * start from newEntry(), which copies the place from App's globals: saveHistory then posts the
 * entry by itself, while createHistoryRecord hands it back to the caller. The two text builders
 * skip deleted rows and word their amounts through App's own formatters, so their output follows
 * the loaded currencies and settings.
 */
#include "core/app/app.h"

#include "core/models/json_codec.h"
#include "core/models/sale_models/sale_payment_model.h"
#include "core/models/sale_models/sale_product_model.h"
#include "core/models/uuid.h"
#include "core/services/api_service/api.h"

#include <algorithm>
#include <cmath>

namespace {

// The place of the action comes from the station's global state; Khmer names are never used.
HistoryModel newEntry()
{
    HistoryModel h;
    h.id = uuid::kEmpty;
    h.outlet_id = App::currentOutlet.id;
    h.outlet_name = App::currentOutlet.outlet_name_en;
    h.station_name = App::currentStation.station_name_en;
    h.business_branch_name = App::businessBranch.business_branch_name_en;
    return h;
}

// A payment's change in main-currency units; a rate that cannot be divided by adds nothing.
double changeInMainCurrency(const SalePaymentModel &p)
{
    // A missing rate counts as 1, which takes the change as already in the main currency. With a
    // rate of 4000, a change of 8000 adds 2.
    const double rate = p.exchange_rate.value_or(1.0);
    if (!std::isfinite(rate) || rate <= 0)
        return 0.0;
    const double change = p.change_amount.value_or(0.0) / rate;
    // A tiny but positive rate can still push the quotient to infinity, and one such payment would
    // spoil the whole sum.
    return std::isfinite(change) ? change : 0.0;
}

} // namespace

// The arguments come by value, so the coroutine owns them while the post is under way. The entry
// is filled before the first suspension and so describes the place as it was at the call.
QCoro::Task<void> App::saveHistory(std::optional<QString> createdBy, std::optional<QString> description,
    std::optional<QString> title, std::optional<DateTime> transactionDate, SaveHistoryOptions options)
{
    HistoryModel h = newEntry();
    h.created_by = createdBy;
    h.description = description;
    h.title = title;
    h.transaction_date = transactionDate;
    h.amount = options.amount.value_or(0.0);
    h.cashier_shift_id = options.cashierShiftId;
    h.currency_format = options.currencyFormat;
    h.customer_id = options.customerId;
    h.document_number = options.documentNumber;
    h.expense_id = options.expenseId;
    h.expense_item = options.expenseItem;
    h.note = options.note;
    h.sale_id = options.saleId;
    h.sale_payments = options.salePayments;
    h.sale_products = options.saleProducts;
    h.shift_name = options.shiftName;
    h.table_name = options.tableName;
    h.url = options.url;
    h.working_day_id = options.workingDayId;

    // The call is made outside the co_await: g++ 12 may destroy temporaries of a co_await
    // expression twice. The reply is not examined: a refused entry is lost without a message.
    auto posting = API::POST(localApi, QStringLiteral("History/Save"), json::dump(h.toJson()));
    co_await posting;
}

// Fills the entry in memory and sends nothing. Beside what saveHistory sets, it carries the old
// amount and the product and sale product ids; the expense and sale payment fields stay as the
// model starts them.
HistoryModel App::createHistoryRecord(const HistoryRecordArgs &args)
{
    HistoryModel h = newEntry();
    h.amount = args.amount;
    h.cashier_shift_id = args.cashierShiftId;
    h.created_by = args.createdBy;
    h.currency_format = args.currencyFormat;
    h.customer_id = args.customerId;
    h.description = args.description;
    h.document_number = args.documentNumber;
    h.sale_id = args.saleId;
    h.shift_name = args.shiftName;
    h.table_name = args.tableName;
    h.title = args.title;
    h.transaction_date = args.transactionDate;
    h.url = args.url;
    h.working_day_id = args.workingDayId;
    h.note = args.note;
    h.old_amount = args.oldAmount.value_or(0.0);
    h.product_id = args.productId;
    h.sale_product_id = args.saleProductId;
    h.sale_products = args.saleProducts;
    return h;
}

// Gives one piece of text per line that is not deleted, parted by '^'. Two of "Latte" in portion
// "Large" give "- Latte Large x 2 = 5.00" when the formatters word the numbers as "2" and "5.00".
QString App::getStringOfSaleProducts(const std::vector<SaleProductModel> &lines)
{
    QString text;
    for (const SaleProductModel &line : lines) {
        if (line.is_deleted == true)
            continue;
        text += QStringLiteral("- ") + line.product_name_en.value_or(QString());
        // A missing portion is left out like the "Normal" one.
        if (line.portion_name && *line.portion_name != QLatin1String("Normal"))
            text += QLatin1Char(' ') + *line.portion_name;
        if (!line.sale_product_modifier_name.isEmpty())
            text += QLatin1Char(' ') + line.sale_product_modifier_name;
        text += QStringLiteral(" x ") + numberFormat(line.quantity) + QStringLiteral(" = ")
            + mainCurrencyFormat(line.get_total_amount()) + QLatin1Char('^');
    }
    // Every piece ended with '^', so the last one is cut. On an empty text chop does nothing, so a
    // list with no kept lines gives an empty string.
    text.chop(1);
    return text;
}

// Gives JSON text with two arrays, "received" and "changed", or a bare "{}" when no payment
// qualifies. Only payments flagged as made at the POS and not deleted count.
QString App::getHistorySalePaymentData(const std::vector<SalePaymentModel> &payments)
{
    std::vector<const SalePaymentModel *> kept;
    for (const SalePaymentModel &p : payments) {
        if (p.is_deleted != true && p.is_payment_from_pos == true)
            kept.push_back(&p);
    }
    if (kept.empty())
        return QStringLiteral("{}");

    Json received = Json::array();
    double change = 0.0;
    std::optional<int> giver;
    for (const SalePaymentModel *p : kept) {
        // The first kept payment that gave change and has a currency id decides which rate is used
        // below; later ones do not replace it.
        if (!giver && p->change_amount.value_or(0.0) > 0)
            giver = p->currency_id;
        Json item;
        item["type"] = json::write(p->payment_type_name_en);
        // The fee is part of what was received: a payment of 10 with a fee of 0.5 is stated as
        // 10.5.
        item["amt"] = json::write(currencyFormat(
            p->currency_id.value_or(0), p->payment_amount.value_or(0.0) + p->payment_fee_amount.value_or(0.0)));
        received.push_back(item);
        // Payments may be in different currencies, so their change is added up only after
        // conversion to the main one.
        change += changeInMainCurrency(*p);
    }

    Json changed = Json::array();
    // A remainder this small is taken as rounding left by the divisions, and "changed" then stays
    // an empty array.
    if (change > 0.0001) {
        std::vector<const CurrencyModel *> shown;
        for (const CurrencyModel &c : currencyList) {
            if (c.is_show_in_bill == true)
                shown.push_back(&c);
        }
        // Pointers are sorted, so the global list keeps its order. A missing sort counts as 0, and
        // equal ones stay in list order.
        std::stable_sort(shown.begin(), shown.end(),
            [](const CurrencyModel *a, const CurrencyModel *b) { return a->sort.value_or(0) < b->sort.value_or(0); });
        // Each item states the whole change in one currency, so the items are alternatives and not
        // parts of a sum. A change of 1.5 shows as 1.5 in the main currency and as 6000 in one
        // whose chosen rate is 4000.
        for (const CurrencyModel *c : shown) {
            // As the cashier gave it: the payment dialog states the change the same way.
            const double amount = c->is_main == true ? change : changeInCurrency(*c, change, giver);
            Json item;
            item["type"] = json::write(c->currency_name_en);
            item["amt"] = json::write(currencyFormat(c->id.value_or(0), amount));
            changed.push_back(item);
        }
    }

    Json snapshot;
    snapshot["received"] = received;
    snapshot["changed"] = changed;
    return json::dump(snapshot);
}
