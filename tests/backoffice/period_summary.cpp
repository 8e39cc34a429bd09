// The working-day and cashier-shift summaries: what was sold, how it was paid and what moved in the cash drawer,
// each figure already formatted, as the report shows and prints it.

#include "procedure_arguments.h"
#include "row_fields.h"
#include "sale_summaries.h"

#include <cmath>
#include <map>

namespace sale_summaries {

namespace {

using namespace row_fields;

// Returns a copy of the first match, or null when the list is no array or nothing matches. Callers
// test for that null and fall back.
Json currencyOf(const Json &currencies, const std::function<bool(const Json &)> &match)
{
    if (currencies.is_array()) {
        for (const Json &c : currencies) {
            if (match(c))
                return c;
        }
    }
    return nullptr;
}

// An amount in a currency's format ("#,##0.00" gives two decimals with thousands separated) and symbol.
QString money(double amount, const Json &currency)
{
    const QString format = currency.is_object() ? text(currency, "currency_format") : QStringLiteral("#,##0.00");
    // Everything after the point counts as a decimal: "#,##0.00" has 8 characters with the point
    // at 5, so 8 - 5 - 1 = 2. A format without a point gives whole amounts.
    const qsizetype point = format.indexOf(u'.');
    const int decimals = point < 0 ? 0 : int(format.size() - point - 1);
    // Rounds the absolute amount, leaving the sign to be decided from the rounded result.
    const double scaled = std::round(std::abs(amount) * std::pow(10.0, decimals)) / std::pow(10.0, decimals);
    QString digits = QString::number(scaled, 'f', decimals);
    if (format.contains(u',')) {
        // Commas go in from the right so that earlier positions stay valid: "1234567.50" becomes
        // "1234,567.50", then "1,234,567.50". Stopping at 0 keeps "123456" from getting a leading
        // comma.
        const qsizetype end = digits.contains(u'.') ? digits.indexOf(u'.') : digits.size();
        for (qsizetype i = end - 3; i > 0; i -= 3)
            digits.insert(i, u',');
    }
    const QString symbol = currency.is_object() ? text(currency, "symbol") : QString();
    // The symbol goes in front unless the currency says otherwise; a currency without the flag
    // counts as prefixed.
    const bool prefix
        = !currency.is_object() || !currency.contains("is_prefix_symbol") || isTrue(currency, "is_prefix_symbol");
    // An amount that rounds to zero loses its sign, so -0.004 shows as 0.00 and not -0.00. The
    // sign stands before a prefixed symbol.
    const QString sign = scaled > 0 && amount < 0 ? QStringLiteral("-") : QString();
    return sign + (prefix ? symbol + digits : digits + symbol);
}

// A label of the summary in English and in Khmer.
struct Label
{
    // Both texts are UTF-8, which Rows::text relies on when it decodes them.
    const char *en;
    const char *kh;
};

// The summary's own labels, in the language the terminal asks for; the payment types' and taxes' names are the
// site's own.
namespace labels {
constexpr Label sale { "Sale", "ការលក់" };
constexpr Label payment { "Payment", "ការទូទាត់" };
constexpr Label cashDrawer { "Cash Drawer", "ថតប្រាក់" };
constexpr Label totalBills { "Total Bills", "វិក្កយបត្រសរុប" };
constexpr Label subTotal { "Sub Total", "សរុបរង" };
constexpr Label discount { "Discount", "បញ្ចុះតម្លៃ" };
constexpr Label grandTotal { "Grand Total", "សរុបរួម" };
constexpr Label focBills { "FOC Bills", "វិក្កយបត្រឥតគិតថ្លៃ" };
constexpr Label voidBills { "Void Bills", "វិក្កយបត្រលុបចោល" };
constexpr Label couponVoucher { "Coupon Voucher", "គូប៉ុង" };
constexpr Label expense { "Expense", "ចំណាយ" };
// The drawer's movements by their transaction type.
constexpr Label movements[] { { "Starting Amount", "ប្រាក់ដើម" }, { "Cash In", "ប្រាក់ចូល" }, { "Cash Out", "ប្រាក់ចេញ" },
    { "Cash Deposit", "ប្រាក់បញ្ញើ" } };
} // namespace labels

// Collects the report's rows in the order they are added, in one language fixed at construction.
class Rows
{
public:
    explicit Rows(bool khmer) : m_khmer(khmer) { }

    QString text(const Label &label) const { return QString::fromUtf8(m_khmer ? label.kh : label.en); }
    void add(const Label &group, const Label &title, const QString &value) { add(group, text(title), value); }
    void add(const Label &group, const QString &title, const QString &value)
    {
        const std::string name = text(group).toStdString();
        Json row = Json::object();
        row["group"] = name;
        row["title"] = title.toStdString();
        row["value"] = value.toStdString();
        // A group's counter starts at 0 when first used, so its rows are numbered from 1
        // independently of the other groups.
        row["sort_order"] = ++m_orders[name];
        m_out.push_back(std::move(row));
    }
    // Moves the rows out, so it has to be the last call on the object.
    Json take() { return std::move(m_out); }

private:
    bool m_khmer;
    Json m_out = Json::array();
    std::map<std::string, int> m_orders;
};

// The working day a period belongs to.
QString dayOf(const EntityStore &store, Period period, const QString &id)
{
    if (period == Period::WorkingDay)
        return id;
    // A shift that is not found gives an empty day.
    const auto shift = store.findById(QStringLiteral("CashierShift"), id);
    return shift ? text(*shift, "working_day_id") : QString();
}

// A record of the period: of its shift, or of its day (a day's starting amounts belong to every shift of it).
bool inPeriod(const Json &row, Period period, const QString &id, const QString &dayId)
{
    if (period == Period::WorkingDay)
        return same(row, "working_day_id", id);
    // A record with no shift of its own counts for each shift of its day, while one that names
    // another shift does not.
    return same(row, "cashier_shift_id", id)
        || (same(row, "working_day_id", dayId) && text(row, "cashier_shift_id").isEmpty());
}

} // namespace

// Reads the id from the first argument and the language from the third; without a third the labels
// are English. One pass over the bills gathers the sale and payment figures, then the drawer's
// records are summed. The rows come out grouped as sale, payment, cash drawer.
Json periodSummary(const EntityStore &store, const Config &config, Period period, const QString &parameter)
{
    const QStringList arguments = procedure_arguments::split(parameter);
    const QString id = arguments.value(0);
    const bool khmer = arguments.value(2).compare(u"kh", Qt::CaseInsensitive) == 0;
    const Json main = currencyOf(config.currencies, [](const Json &c) { return isTrue(c, "is_main"); });
    const auto mainMoney = [&main](double amount) { return money(amount, main); };

    int bills = 0, focBills = 0, voidBills = 0;
    double subTotal = 0, discount = 0, taxes[3] = { 0, 0, 0 }, grandTotal = 0, coupons = 0;
    struct Paid
    {
        QString name;
        QString nameKh;
        int currencyId = 0;
        double amount = 0;
    };
    // The map's order is also the order of the payment rows: by type id, then by English name.
    std::map<std::pair<int, QString>, Paid> payments; // by payment type and the name it was paid under
    for (const Json *bill : periodBills(store, period, id)) {
        // Tested before is_closed, so a deleted bill counts as void whether or not it was closed.
        // Bills still open count nowhere.
        if (isTrue(*bill, "is_deleted")) {
            ++voidBills;
            continue;
        }
        if (!isTrue(*bill, "is_closed"))
            continue;
        for (const Json &p : row_fields::list(*bill, "sale_payments")) {
            if (isTrue(p, "is_deleted"))
                continue;
            Paid &paid = payments[{ int(number(p, "payment_type_id")), text(p, "payment_type_name_en") }];
            paid.name = text(p, "payment_type_name_en");
            paid.nameKh = text(p, "payment_type_name_kh");
            paid.currencyId = int(number(p, "currency_id"));
            // Change handed back is taken off: 20 paid with 5 in change adds 15.
            paid.amount += number(p, "payment_amount") - number(p, "change_amount");
        }
        // Comes after the payments, so what was paid on an FOC bill is still in the payment rows,
        // while its amounts stay out of the sale totals and the bill count.
        if (isFoc(*bill, config)) {
            ++focBills;
            continue;
        }
        ++bills;
        subTotal += number(*bill, "sub_total");
        discount += number(*bill, "total_discount_amount");
        taxes[0] += number(*bill, "tax_1_amount");
        taxes[1] += number(*bill, "tax_2_amount");
        taxes[2] += number(*bill, "tax_3_amount");
        grandTotal += totalBeforeCoupon(*bill);
        coupons += couponOf(*bill);
    }

    Rows rows(khmer);
    rows.add(labels::sale, labels::totalBills, QString::number(bills));
    rows.add(labels::sale, labels::subTotal, mainMoney(subTotal));
    rows.add(labels::sale, labels::discount, mainMoney(discount));
    for (int t = 0; t < 3; ++t) {
        // A tax without a configured name gets no row.
        if (!config.taxNames.value(t).isEmpty())
            rows.add(labels::sale, config.taxNames.value(t), mainMoney(taxes[t]));
    }
    rows.add(labels::sale, labels::grandTotal, mainMoney(grandTotal));
    rows.add(labels::sale, labels::focBills, QString::number(focBills));
    rows.add(labels::sale, labels::voidBills, QString::number(voidBills));

    for (const auto &[type, paid] : payments) {
        // Payments are shown in the currency they were made in; an unknown currency id falls back
        // to the main one.
        const Json currency
            = currencyOf(config.currencies, [&paid](const Json &c) { return int(number(c, "id")) == paid.currencyId; });
        rows.add(labels::payment, khmer && !paid.nameKh.isEmpty() ? paid.nameKh : paid.name,
            money(paid.amount, currency.is_null() ? main : currency));
    }
    // What coupon vouchers paid, so that the payments add up to the grand total.
    if (coupons > 0)
        rows.add(labels::payment, labels::couponVoucher, mainMoney(coupons));

    const QString dayId = dayOf(store, period, id);
    std::map<QString, double> moved;
    // Without such rows moved stays empty, and the drawer's lines below show zero.
    if (const Json *amounts = store.rowsIfAny(QStringLiteral("CashDrawerAmount"))) {
        for (const Json &m : *amounts) {
            if (!isTrue(m, "is_deleted") && inPeriod(m, period, id, dayId))
                moved[text(m, "transaction_type_name")] += number(m, "base_currency_amount");
        }
    }
    // The English label doubles as the key for transaction_type_name, so rewording it would turn
    // that row to zero. All four rows appear even without movements; a type outside the four gets
    // no row.
    for (const Label &type : labels::movements)
        rows.add(labels::cashDrawer, type, mainMoney(moved[QLatin1String(type.en)]));
    // Sums base_currency_amount, as the movements above do, so that the main currency's format
    // fits the total.
    double expenses = 0;
    if (const Json *rowsOfExpense = store.rowsIfAny(QStringLiteral("Expense"))) {
        for (const Json &e : *rowsOfExpense) {
            if (!isTrue(e, "is_deleted") && inPeriod(e, period, id, dayId))
                expenses += number(e, "base_currency_amount");
        }
    }
    rows.add(labels::cashDrawer, labels::expense, mainMoney(expenses));
    return rows.take();
}

} // namespace sale_summaries
