#pragma once

// What must hold of the money of a bill after every step of the money tests (money_driver.h): on the sale screen
// and in every column of the split.

#include "core/app/money_precision.h"
#include "core/controllers/sale_controllers/sale_payment_controller.h"
#include "core/languages/language.h"
#include "core/services/sale_service/sale_surplus.h"
#include "guarded_fixture.h"

#include <QRegularExpression>
#include <cmath>

namespace money {

using namespace guarded_fixture;

constexpr double kTolerance = 1e-9;

inline bool near(double a, double b)
{
    return std::abs(a - b) <= kTolerance * std::max(1.0, std::max(std::abs(a), std::abs(b)));
}

inline QString num(double v)
{
    return QString::number(v, 'g', 12);
}

// The number a figure shown as text stands for ("$1.15" is 1.15, "4,715 KHR" is 4715, "-$5.00" is -5).
inline double figureOf(const QString &text)
{
    QString digits;
    for (const QChar ch : text) {
        if (ch.isDigit() || ch == u'.' || ch == u'-')
            digits += ch;
    }
    return digits.toDouble();
}

// The figure a text of this key (with an @amount) names in `text`; 0 when the text is not one of it.
inline double amountIn(const QString &text, const QString &key)
{
    const QStringList pieces = translate(key).split(QStringLiteral("@amount"));
    if (pieces.size() != 2)
        return 0;
    const QRegularExpression told(
        QRegularExpression::escape(pieces[0]) + QStringLiteral("(.+?)") + QRegularExpression::escape(pieces[1]));
    const QRegularExpressionMatch match = told.match(text);
    return match.hasMatch() ? figureOf(match.captured(1)) : 0.0;
}

// Whether an amount is a whole number of its currency's smallest shown unit (cents, whole riel).
inline bool isWhole(double amount, std::optional<int> currencyId)
{
    const std::optional<CurrencyModel> currency = App::getCurrency(currencyId);
    const std::optional<QString> format = currency ? currency->currency_format : std::nullopt;
    return near(money_precision::shown(amount, format), amount);
}

// Whether a snackbar told the cashier the text of this key (followed by anything), whatever filled its
// placeholders (@bill).
inline bool wasTold(FakeUi &ui, const QString &key)
{
    QStringList pieces = translate(key).split(QRegularExpression(QStringLiteral("@\\w+")));
    for (QString &piece : pieces)
        piece = QRegularExpression::escape(piece);
    const QRegularExpression told(QStringLiteral("\\A") + pieces.join(QStringLiteral(".*")));
    for (const FakeUi::Snack &s : ui.snackbars) {
        if (told.match(s.message).hasMatch())
            return true;
    }
    return false;
}

inline QString snackbarsOf(FakeUi &ui)
{
    QStringList out;
    for (const FakeUi::Snack &s : ui.snackbars)
        out << s.message;
    return out.join(QStringLiteral(" / "));
}

// What must hold of a bill after every step, on the sale screen or in a column of the split: its amounts are
// numbers, no line and no bill is below 0, the coupon pays no more than the bill comes to, its lines add up to
// it in the save body and it reads back the same. Each fault as a line of text.
inline QStringList billFaults(SaleController *c, ISaleService &service, const SaleModel &bill)
{
    QStringList out;
    const auto fault = [&](const QString &what) { out.append(what); };

    // The screen: the totals and every active line.
    const double subTotal = bill.get_sub_total();
    const double total = bill.get_total_amount();
    const double net = bill.get_total_net_sale();
    const double tax = bill.get_total_tax_amount();
    const double discount = bill.get_total_discount_amount();
    const double balance = bill.get_balance();
    for (double v : { subTotal, total, net, tax, discount, balance }) {
        if (!std::isfinite(v))
            fault(QStringLiteral("a total is not a number"));
    }
    const auto &lines = bill.get_sale_products();
    for (int i = 0; i < int(lines.size()); ++i) {
        const SaleProductModel &l = lines[i];
        if (l.is_deleted == true)
            continue;
        l.computeAmounts(true);
        for (double v : { l.sub_total, l.net_sale, l.total_amount, l.sale_discount_amount,
                 l.sale_product_discount_amount, l.total_tax_amount }) {
            if (!std::isfinite(v))
                fault(QStringLiteral("line %1: an amount is not a number").arg(i));
        }
        if (l.net_sale < -kTolerance)
            fault(QStringLiteral("line %1: net %2 below 0").arg(i).arg(num(l.net_sale)));
    }
    if (total < -kTolerance)
        fault(QStringLiteral("bill total %1 below 0").arg(num(total)));
    if (total > subTotal + tax + kTolerance)
        fault(
            QStringLiteral("bill total %1 above %2 before discounts with taxes").arg(num(total), num(subTotal + tax)));
    const double beforeCoupon = bill.temp_total_amount();
    if (!near(total, beforeCoupon - bill.couponAmount()) || bill.couponAmount() > beforeCoupon + kTolerance)
        fault(QStringLiteral("coupon %1 of a bill of %2 leaves %3")
                  .arg(num(bill.couponAmount()), num(beforeCoupon), num(total)));

    // The save body: the same totals, and its lines add up to its bill.
    const Json body = json::parse(service.submitSaleData(false, c->oldSaleType().sale_type_name.value_or(QString()),
        c->oldTable(), bill, c->saleType().sale_type_name.value_or(QString()), c->table()));
    const std::pair<const char *, double> screen[]
        = { { "sub_total", subTotal }, { "total_amount", total }, { "total_net_sale", net },
              { "total_tax_amount", tax }, { "total_discount_amount", discount }, { "balance", balance } };
    for (const auto &[key, value] : screen) {
        if (!near(body[key].get<double>(), value))
            fault(QStringLiteral("%1: screen %2, save body %3").arg(key, num(value), num(body[key].get<double>())));
    }
    double linesNet = 0;
    double linesTax = 0;
    for (const Json &l : body["sale_products"]) {
        if (l.value("is_deleted", false) == true)
            continue;
        linesNet += l["net_sale"].get<double>();
        linesTax += l["total_tax_amount"].get<double>();
        if (l["net_sale"].get<double>() < -kTolerance)
            fault(QStringLiteral("saved line net %1 below 0").arg(num(l["net_sale"].get<double>())));
        if (l["sale_discount_value"].get<double>() > 100 + kTolerance
            && l.value("sale_product_discount_type", std::string()) == "Percent")
            fault(QStringLiteral("saved share of %1 %").arg(num(l["sale_discount_value"].get<double>())));
    }
    if (!near(linesNet, body["total_net_sale"].get<double>())
        || !near(linesTax, body["total_tax_amount"].get<double>()))
        fault(QStringLiteral("saved lines net %1 tax %2, saved bill net %3 tax %4")
                  .arg(num(linesNet), num(linesTax), num(body["total_net_sale"].get<double>()),
                      num(body["total_tax_amount"].get<double>())));

    if (!near(body["coupon_voucher_amount"].get<double>(), bill.couponAmount()))
        fault(QStringLiteral("saved coupon %1, coupon paid %2")
                  .arg(num(body["coupon_voucher_amount"].get<double>()), num(bill.couponAmount())));

    // Written and read back.
    const SaleModel back = SaleModel::fromJson(json::parse(json::dump(bill.toJson())));
    if (!near(back.get_total_amount(), total) || !near(back.get_total_tax_amount(), tax))
        fault(QStringLiteral("read back: total %1 tax %2")
                  .arg(num(back.get_total_amount()), num(back.get_total_tax_amount())));
    return out;
}

// What must hold of the bill on screen after every step: the bill itself, and the payments entered.
inline QStringList faults(SaleController *c, ISaleService &service, SalePaymentController *entry)
{
    const SaleModel &bill = c->sale();
    QStringList out = billFaults(c, service, bill);
    const auto fault = [&](const QString &what) { out.append(what); };

    // The payments entered, on the page's one basis: its figures add up from the amount due as shown (the shown total
    // less what the bill held before, as shown) and the payments as they are; the change they record is the change
    // told; and the bill closed with them holds what the page shows it does.
    if (entry) {
        double paid = 0;
        double kept = 0;
        for (const SalePaymentModel &p : c->payments()) {
            const double rate = p.exchange_rate.value_or(1.0);
            paid += p.payment_amount.value_or(0.0) / rate;
            kept += (p.payment_amount.value_or(0.0) - p.change_amount.value_or(0.0)) / rate;
            if (p.payment_amount.value_or(0.0) < 0 || p.change_amount.value_or(0.0) < -kTolerance)
                fault(QStringLiteral("a payment or its change below 0"));
        }
        const auto shown = [](double amount) { return money_precision::shownInMain(amount); };
        const double total = shown(bill.get_total_amount());
        const double balance = bill.get_balance();
        const double heldBefore = balance > 0 ? bill.get_total_amount() - balance : total;
        const double surplus = sale_surplus::givenBackInCash() ? entry->shownSurplusAmount() : 0.0;
        const double due = std::max(0.0, shown(total - shown(heldBefore)));
        const double paidShown = shown(shown(heldBefore + paid) - shown(heldBefore));
        const double remaining = std::max(0.0, shown(due - surplus - paidShown));
        const double change = std::max(0.0, shown(paidShown + surplus - due));
        if (!near(entry->shownDueAmount(), due) || !near(c->paymentBalance(), remaining)
            || !near(entry->changeAmount(), change))
            fault(QStringLiteral("due %1, remaining %2, change %3; from the shown figures %4, %5, %6")
                      .arg(num(entry->shownDueAmount()), num(c->paymentBalance()), num(entry->changeAmount()), num(due),
                          num(remaining), num(change)));
        // The change recorded is the change told, as shown; what the payments keep pays what was due as shown, no
        // more, and nothing is kept of a payment while something remains. Of a surplus the bill held, what the
        // payments entered cannot carry is recorded when it closes (the settle checks it).
        const double recorded = shown(paid - kept);
        if (surplus > 0 ? recorded > change + kTolerance : !near(recorded, change))
            fault(QStringLiteral("change told %1, recorded %2").arg(num(change), num(paid - kept)));
        if (surplus > 0 ? false : remaining > 0 ? !near(kept, paid) : !near(shown(heldBefore + kept), total))
            fault(QStringLiteral("payments less change %1, paid %2 of %3 due").arg(num(kept), num(paid), num(due)));
        // Closed with the payments it holds and those entered, as the settle saves it.
        SaleModel closing = SaleController::copyOf(bill);
        std::vector<SalePaymentModel> &all
            = closing.sale_payments ? *closing.sale_payments : closing.sale_payments.emplace();
        all.insert(all.end(), c->payments().begin(), c->payments().end());
        const Json closed
            = json::parse(service.submitSaleData(true, c->oldSaleType().sale_type_name.value_or(QString()),
                c->oldTable(), closing, c->saleType().sale_type_name.value_or(QString()), c->table()));
        // The remaining shown is the closed bill's balance due as shown: its shown total less what it holds, as shown.
        const double closedTotal = closed["total_amount"].get<double>();
        const double closedDue
            = std::max(0.0, shown(shown(closedTotal) - shown(closedTotal - closed["balance"].get<double>())));
        if (!near(closedDue, remaining))
            fault(QStringLiteral("remaining %1, the closed bill's balance due %2").arg(num(remaining), num(closedDue)));
        // The change the payments record is given in whole units of their currencies.
        for (const SalePaymentModel &p : c->payments()) {
            const std::optional<QString> format = p.currency_format;
            if (!near(money_precision::shown(p.change_amount.value_or(0.0), format), p.change_amount.value_or(0.0)))
                fault(QStringLiteral("a change of %1 recorded in currency %2")
                          .arg(num(p.change_amount.value_or(0.0)))
                          .arg(p.currency_id.value_or(0)));
        }
    }
    return out;
}

} // namespace money
