#pragma once

// The money driver's settle (money_driver.h): the bill closed by the payment page or by quick pay, and what must hold
// of it then. The bill closed is the bill shown (its total and its coupon), and holds no more than its total: what it
// held beyond it (a paid receipt opened for editing and lowered) was shown as change before it closed and is recorded
// as given back; the change recorded is the change told, in its currency and at its rate, and the drawer's cash in each
// currency moves by what was taken less that change; a coupon took only what was left to pay and left nothing to pay;
// the voucher is charged what the bill saved; a percentage fee stays that percentage of its payment. And the start
// states of a bill that already holds payments: one part-paid elsewhere, a paid receipt opened for editing.

#include "core/app/money_precision.h"
#include "core/controllers/receipt_controllers/sale_receipt_detail_controller.h"
#include "core/controllers/sale_controllers/sale_payment_routes.h"
#include "core/controllers/sale_controllers/sale_routes.h"
#include "core/reads/drawer_statement.h"
#include "core/services/sale_service/sale_surplus.h"
#include "money_step_checks.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace money {

// The payments not deleted less their change, in the main currency, as a cashier adds them up.
inline double heldNet(const std::vector<SalePaymentModel> &payments)
{
    double sum = 0;
    for (const SalePaymentModel &p : payments) {
        if (p.is_deleted == false)
            sum += (p.payment_amount.value_or(0.0) - p.change_amount.value_or(0.0)) / p.exchange_rate.value_or(1.0);
    }
    return sum;
}

inline double heldNet(const SaleModel &bill)
{
    return heldNet(bill.sale_payments.value_or(std::vector<SalePaymentModel> {}));
}

inline const QString kPartPaidBill = QStringLiteral("5b000021-0000-4000-8000-000000000021");
// A second such bill, beside the first.
inline const QString kDepositBill = QStringLiteral("5b000022-0000-4000-8000-000000000022");
// The payment types of the fixture: Cash USD, Card, Credit (a house account).
constexpr int kCashType = 1;
constexpr int kCardType = 3;
constexpr int kCreditType = 6;

// An id of the copy's own, as the server would give it: "5c000001-..." becomes "5c000021-..." (the mark of the copy).
inline std::string idOfCopy(const Json &id, const std::string &mark = "021")
{
    std::string out = id.is_string() ? id.get<std::string>() : std::string();
    if (out.size() >= 8)
        out.replace(5, 3, mark);
    return out;
}

// The lines of the fixture's open bill on a bill of T5 (or `table`) that holds `paid` dollars taken elsewhere (not at a
// terminal) by card (or the payment type `typeId`) with a fee keyed as `keyedFee`, with a customer for its parked line,
// stored in the back office under `billId`. Its lines, their options and their order have ids of their own: a line of
// another bill is never a part of one of these.
inline void storePartPaidBill(GuardedStation &s, double paid, const QString &table = QStringLiteral("T5"),
    int typeId = kCardType, const QString &billId = kPartPaidBill, double keyedFee = 0)
{
    EntityStore &store = s.station->bo->store();
    const std::optional<Json> open = store.findById(QStringLiteral("Sale"), kOpenBill);
    if (!open)
        qFatal("no open bill");
    const std::string mark = billId.mid(5, 3).toStdString();
    Json bill = *open;
    bill["id"] = billId.toStdString();
    bill["sale_number"] = "S-000" + mark;
    // On a table of its own unless asked, out of the way of the splits of T1.
    bill["table_id"] = *tableNamed(table).id;
    bill["table_name"] = table.toStdString();
    bill["old_table_name"] = table.toStdString();
    bill["customer_id"] = "c0000001-0000-4000-8000-000000000001";
    bill["customer_name"] = "Sophea Lim";
    for (Json &line : bill["sale_products"]) {
        line["id"] = idOfCopy(line["id"], mark);
        line["sale_id"] = billId.toStdString();
        if (line.contains("sale_order") && line["sale_order"].is_object())
            line["sale_order"]["id"] = idOfCopy(line["sale_order"]["id"], mark);
        if (!line.contains("sale_product_modifiers") || !line["sale_product_modifiers"].is_array())
            continue;
        for (Json &option : line["sale_product_modifiers"]) {
            option["id"] = idOfCopy(option["id"], mark);
            option["sale_product_id"] = line["id"];
        }
    }
    const PaymentTypeModel *type = nullptr;
    for (const PaymentTypeModel &t : App::paymentTypeList) {
        if (t.id == typeId)
            type = &t;
    }
    if (!type)
        qFatal("no payment type %d", typeId);
    Json payment = Json::object();
    payment["id"] = "5f000" + mark + "-0000-4000-8000-000000000" + mark;
    payment["sale_id"] = billId.toStdString();
    payment["payment_amount"] = paid;
    payment["exchange_rate"] = 1.0;
    payment["change_exchange_rate"] = 1.0;
    payment["change_amount"] = 0.0;
    // A fee keyed as an amount.
    payment["payment_fee"] = 0.0;
    payment["payment_fee_amount"] = keyedFee;
    payment["currency_id"] = type->currency_id.value_or(1);
    payment["payment_type_id"] = typeId;
    payment["payment_type_name_en"] = type->payment_type_name_en.value_or(QString()).toStdString();
    payment["payment_type_group"] = type->payment_type_group.value_or(QString()).toStdString();
    payment["is_credit"] = type->is_credit;
    payment["is_deleted"] = false;
    payment["is_payment_from_pos"] = false;
    bill["sale_payments"] = Json::array({ payment });
    store.rows(QStringLiteral("Sale")).push_back(bill);
}

// The stored bill read as the sale screen opens it; `edit` opens a closed receipt for editing, which drops the payments
// taken at a terminal and keeps the others.
inline SaleModel readBill(GuardedStation &s, const QString &id, bool edit)
{
    s.c->isEdit = edit;
    s.c->saleId = id;
    if (!run(s.c->onLoadSale()) || !s.settle())
        qFatal("bill %s could not be read", qPrintable(id));
    SaleModel bill = SaleController::copyOf(s.c->sale());
    s.c->isEdit = false;
    return bill;
}

// The cash the drawer's statement counts as taken on the shift's paid bills (less the change given), in the main
// currency, as the server answers the drawer page.
inline double drawerCash()
{
    const server_read::Answer<drawer_statement::Rows> read = run(drawer_statement::readForCheck(
        App::currentWorkingDay.id.value_or(QString()), App::currentCashierShift.id.value_or(QString())));
    if (!read.read || !read.found)
        qFatal("the drawer's statement could not be read");
    double sum = 0;
    for (const CashDrawerAmountInfoModel &row : *read.found) {
        if (row.transaction_type == QStringLiteral("Cash Collected"))
            sum += row.base_currency_amount.value_or(0.0);
    }
    return sum;
}

// Amounts by currency id, each in its own currency.
using ByCurrency = std::map<int, double>;

// The cash of each currency the drawer's statement counts as taken on the shift's paid bills, less the change given.
inline ByCurrency drawerCashByCurrency()
{
    const server_read::Answer<drawer_statement::Rows> read = run(drawer_statement::readForCheck(
        App::currentWorkingDay.id.value_or(QString()), App::currentCashierShift.id.value_or(QString())));
    if (!read.read || !read.found)
        qFatal("the drawer's statement could not be read");
    ByCurrency out;
    for (const CashDrawerAmountInfoModel &row : *read.found) {
        if (row.transaction_type == QStringLiteral("Cash Collected"))
            out[row.currency_id.value_or(0)] += row.amount.value_or(0.0);
    }
    return out;
}

// The cash that these payments (those not deleted) put in the drawer, in the main currency when `inMain` and else in
// each payment's own currency under its id (the main currency's when `inMain`): each cash payment's amount, less its
// change when `net`.
inline ByCurrency cashByCurrency(const std::vector<SalePaymentModel> &payments, bool net, bool inMain)
{
    const auto isCash = [](std::optional<int> typeId) {
        for (const PaymentTypeModel &t : App::paymentTypeList) {
            if (t.id == typeId)
                return t.payment_type_group == QStringLiteral("Cash");
        }
        return false;
    };
    ByCurrency out;
    for (const SalePaymentModel &p : payments) {
        const double rate = p.exchange_rate.value_or(1.0);
        if (p.is_deleted == true || !(rate > 0) || !isCash(p.payment_type_id))
            continue;
        const double amount = p.payment_amount.value_or(0.0) - (net ? p.change_amount.value_or(0.0) : 0.0);
        out[inMain ? App::mainCurrency().id.value_or(0) : p.currency_id.value_or(0)] += inMain ? amount / rate : amount;
    }
    return out;
}

inline double cashOf(const std::vector<SalePaymentModel> &payments, bool net)
{
    double sum = 0;
    for (const auto &[currency, amount] : cashByCurrency(payments, net, true))
        sum += amount;
    return sum;
}

// What the bill's live payments on a house account (a credit type) charge, less their change, in the main currency.
inline double chargedOf(const SaleModel &bill)
{
    double sum = 0;
    for (const SalePaymentModel &p : bill.sale_payments.value_or(std::vector<SalePaymentModel> {})) {
        const bool credit = p.is_credit == true || p.payment_type_id == kCreditType;
        if (p.is_deleted != true && credit)
            sum += (p.payment_amount.value_or(0.0) - p.change_amount.value_or(0.0)) / p.exchange_rate.value_or(1.0);
    }
    return sum;
}

// The change these payments (those not deleted) record, by currency, each in its own.
inline ByCurrency changeByCurrency(const std::vector<SalePaymentModel> &payments)
{
    ByCurrency out;
    for (const SalePaymentModel &p : payments) {
        if (p.is_deleted != true)
            out[p.currency_id.value_or(0)] += p.change_amount.value_or(0.0);
    }
    return out;
}

// Whether two sets of amounts by currency agree, a currency missing from one counting 0.
inline bool sameByCurrency(const ByCurrency &a, const ByCurrency &b)
{
    ByCurrency all = a;
    for (const auto &[currency, amount] : b)
        all[currency] -= amount;
    for (const auto &[currency, difference] : all) {
        if (std::abs(difference) > 1e-6)
            return false;
    }
    return true;
}

inline QString textOf(const ByCurrency &amounts)
{
    QStringList out;
    for (const auto &[currency, amount] : amounts)
        out << QStringLiteral("%1 in currency %2").arg(num(amount)).arg(currency);
    return out.join(QStringLiteral(", "));
}

// A payment type that gives change: one that allows it and is no credit, single or free-of-charge payment.
inline bool typeGivesChange(std::optional<int> typeId)
{
    for (const PaymentTypeModel &t : App::paymentTypeList) {
        if (t.id == typeId)
            return t.allow_change == true && !t.is_credit && t.is_single_payment != true && t.is_foc != true;
    }
    return false;
}

// The settle step of the driver, and what it counts for the random sequences.
class SettleChecks : public StepChecks
{
public:
    using StepChecks::StepChecks;

    int billsClosed = 0;
    int surplusesGivenBack = 0;
    int couponsOnPaidPart = 0;
    // Closes that gave change in a currency other than the main one.
    int changesInOtherCurrency = 0;
    // What the last settle moved the drawer's cash by, the change it recorded by currency, and the bill it closed.
    double drawerMoved = 0;
    ByCurrency lastChange;
    QString lastClosedId;

protected:
    // "settle page": the payment page opened (the payments entered so far kept), the rest paid in cash, then the
    // settle; "settle quick": quick pay, confirmed. A bill the checks refuse stays as it was.
    bool settle(const QString &how)
    {
        const bool quick = how == QLatin1String("quick");
        const SaleModel before = SaleController::copyOf(c()->sale());
        const QString id = before.id.value_or(QString());
        // What it holds beyond its total lowers its house-account charges first: only the rest is given back, as the
        // shown figures give it.
        const double over = money_precision::shownDifferenceInMain(
            heldNet(before) - chargedOf(before), before.get_total_amount() - before.rounding_amount);
        const double surplus = over > 0 ? over : 0.0;
        const double shownTotal = before.get_total_amount();
        const double shownCoupon = before.couponAmount();
        const double voucherBefore = storedVoucherBalance();
        const qsizetype savesBefore = m_s.station->saves().size();
        const double drawerBefore = drawerCash();
        const ByCurrency drawerBeforeBy = drawerCashByCurrency();
        // The cash the bill already holds is in the drawer; its statement counts it once the bill is paid.
        const Json storedBefore = uuid::isEmpty(id) ? Json() : m_s.station->storedBill(id);
        const bool countedBefore = storedBefore.is_object() && storedBefore.value("is_closed", false) == true
            && storedBefore.value("is_deleted", false) != true && inThisShift(storedBefore);
        const std::vector<SalePaymentModel> held = before.sale_payments.value_or(std::vector<SalePaymentModel> {});
        const double heldCash = cashOf(held, true);
        ui().finishSnackbars();
        ui().snackbars.clear();
        ui().confirms.clear();
        ui().opened.clear();
        // The change the page or quick pay's question told, in the main currency, and as told in the currency of the
        // payment that gives it: the page's own rows, read as the cashier reads them.
        double shownChange = 0;
        double shownRefund = 0;
        ByCurrency told;
        QString asked;
        // The payments this close takes: the page's as they stand at the press, quick pay's one as it enters it.
        std::vector<SalePaymentModel> entered;
        if (quick) {
            closeEntry();
            const QMetaObject::Connection watch = QObject::connect(&c()->payments, &ObservableBase::changed, [&] {
                if (!c()->payments().empty())
                    entered = c()->payments();
            });
            ui().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
            run(c()->onQuickPaymentPressed());
            QObject::disconnect(watch);
            ui().confirmAnswer = FakeUi::ConfirmAnswer::Leave;
            if (!m_s.settle())
                return false;
            asked = ui().confirms.isEmpty() ? QString() : ui().confirms.back().message;
            if (sale_surplus::givenBackInCash())
                shownChange = amountIn(asked, QStringLiteral("bill_holds_more_than_its_total"));
            else
                shownRefund = amountIn(asked, QStringLiteral("bill_holds_more_than_its_total_refund"));
            if (shownChange > 0)
                told[App::mainCurrency().id.value_or(0)] = shownChange;
            // Quick pay takes the balance as shown: cash a drawer can hold.
            for (const auto &[currency, amount] : cashByCurrency(entered, false, false)) {
                if (!isWhole(amount, currency))
                    m_found << QStringLiteral("quick pay took %1 in currency %2").arg(num(amount)).arg(currency);
            }
        } else {
            run(c()->onPaymentPressed());
            if (!m_s.settle())
                return false;
            if (!ui().lastOpened(sale_payment_dialog::name))
                return true; // refused by the checks before the page
            if (!m_payments)
                m_payments = Registry::instance().put<SalePaymentController>();
            if (money_precision::isPositiveInMain(c()->paymentBalance())) {
                m_payments->inputAmount = m_payments->formattedRemaining();
                for (const PaymentTypeModel &type : App::paymentTypeList) {
                    if (type.id == 1)
                        run(m_payments->onPaymentTypePressed(type));
                }
            }
            told = changeRows(shownChange);
            shownRefund = sale_surplus::givenBackInCash() ? 0.0 : m_payments->shownSurplusAmount();
            entered = c()->payments();
            run(c()->onPaymentProcces(QStringLiteral("no_print")));
            if (!m_s.settle())
                return false;
        }
        // The cash the cashier took at this close, and what was given back in cash, in the main currency.
        const double tendered = cashOf(entered, false);
        double givenBack = 0;
        for (const auto &[currency, amount] : told) {
            const std::optional<CurrencyModel> giver = App::getCurrency(currency);
            givenBack += amount / (giver ? giver->exchange_rate.value_or(1.0) : 1.0);
        }
        closeEntry();
        const Json stored = m_s.station->saves().size() > savesBefore ? closedBill(id) : Json();
        putScreenBack();
        if (stored.is_null())
            return true;
        ++billsClosed;
        lastClosedId = QString::fromStdString(stored.value("id", std::string()));
        const SaleModel closed = SaleModel::fromJson(stored);
        const std::vector<SalePaymentModel> paid = closed.sale_payments.value_or(std::vector<SalePaymentModel> {});

        // The drawer's cash moves by what went in and out of it: the cash taken now less the change given, and the
        // cash the bill held before, once it counts; in the main currency, and in each currency as it was taken and
        // given, in whole units of that currency when what was taken in it was.
        drawerMoved = drawerCash() - drawerBefore;
        const double moved = tendered - givenBack + (countedBefore ? 0.0 : heldCash);
        if (std::abs(drawerMoved - moved) > 1e-6)
            m_found << QStringLiteral(
                "the drawer's cash moved by %1, the cash in and out by %2 (taken %3, given back %4)")
                           .arg(num(drawerMoved), num(moved), num(tendered), num(givenBack));
        ByCurrency movedBy = drawerCashByCurrency();
        for (const auto &[currency, amount] : drawerBeforeBy)
            movedBy[currency] -= amount;
        const ByCurrency taken = cashByCurrency(entered, false, false);
        ByCurrency inAndOut = taken;
        for (const auto &[currency, amount] : told)
            inAndOut[currency] -= amount;
        if (!countedBefore) {
            for (const auto &[currency, amount] : cashByCurrency(held, true, false))
                inAndOut[currency] += amount;
        }
        if (!sameByCurrency(movedBy, inAndOut))
            m_found << QStringLiteral("the drawer's cash moved by %1, the cash in and out by %2")
                           .arg(textOf(movedBy), textOf(inAndOut));
        for (const auto &[currency, amount] : taken) {
            if (isWhole(amount, currency) && !isWhole(movedBy[currency], currency))
                m_found << QStringLiteral("%1 taken in currency %2 moved the drawer by %3")
                               .arg(num(amount))
                               .arg(currency)
                               .arg(num(movedBy[currency]));
        }

        // The change recorded at this close is the change told: in its currency, at its rate, in whole units of it.
        ByCurrency recorded = changeByCurrency(paid);
        for (const auto &[currency, amount] : changeByCurrency(held))
            recorded[currency] -= amount;
        lastChange = recorded;
        changesInOtherCurrency += told.count(App::mainCurrency().id.value_or(0)) ? 0 : int(told.size());
        if (!sameByCurrency(recorded, told))
            m_found << QStringLiteral("change recorded: %1; told: %2").arg(textOf(recorded), textOf(told));
        for (const auto &[currency, amount] : recorded) {
            if (!isWhole(amount, currency))
                m_found << QStringLiteral("a change of %1 recorded in currency %2").arg(num(amount)).arg(currency);
        }

        // The bill saved is the bill shown: its total and its coupon.
        const double total = stored.value("total_amount", Json(0.0)).get<double>();
        if (!near(total, shownTotal) || !near(closed.coupon_voucher_amount.value_or(0.0), shownCoupon))
            m_found << QStringLiteral("shown at %1 with a coupon of %2, closed at %3 with a coupon of %4")
                           .arg(num(shownTotal), num(shownCoupon), num(total),
                               num(closed.coupon_voucher_amount.value_or(0.0)));

        // What it holds is its total as shown: paid in full as it shows, and no more.
        const double net = heldNet(closed);
        if (money_precision::shownInMain(net) != money_precision::shownInMain(total - closed.rounding_amount))
            m_found << QStringLiteral("closed at %1 holding %2").arg(num(total), num(net));
        for (const SalePaymentModel &p : paid) {
            if (p.is_deleted == true)
                continue;
            // No change sits on a payment whose type gives none.
            if (p.change_amount.value_or(0.0) > kTolerance && !typeGivesChange(p.payment_type_id))
                m_found << QStringLiteral("change of %1 on a payment of type %2, which gives none")
                               .arg(num(p.change_amount.value_or(0.0)))
                               .arg(p.payment_type_id.value_or(0));
            // A fee of a percentage is that percentage of the payment, however the payment was lowered.
            const double percent = p.payment_fee.value_or(0.0);
            if (percent > 0
                && !near(p.payment_fee_amount.value_or(0.0), p.payment_amount.value_or(0.0) * percent / 100))
                m_found << QStringLiteral("a fee of %1 % on %2 is %3")
                               .arg(num(percent), num(p.payment_amount.value_or(0.0)),
                                   num(p.payment_fee_amount.value_or(0.0)));
        }
        // A charge to a house account is owed by the bill's customer: it never closes without one.
        if (chargedOf(closed) > kTolerance && str(stored.value("customer_id", Json())).isEmpty())
            m_found << QStringLiteral("closed holding a house-account charge of %1 and no customer")
                           .arg(num(chargedOf(closed)));
        // What it held beyond its total was shown as change (or as a refund) before it closed.
        if (surplus > 0) {
            ++surplusesGivenBack;
            const bool shown = !money_precision::isPositiveInMain(surplus - std::max(shownChange, shownRefund));
            if (!shown)
                m_found << QStringLiteral("closed holding %1 more than its total, not shown (change %2, asked \"%3\")")
                               .arg(num(surplus), num(shownChange), asked);
        }
        // The voucher gave what the bill saved, less what the bill had taken of it before.
        const double took
            = before.temp_coupon_voucher_id.value_or(QString()).compare(kVoucherCPV1001, Qt::CaseInsensitive) == 0
            ? before.temp_coupon_voucher_amount.value_or(0.0)
            : 0.0;
        const double saved = stored.value("coupon_voucher_id", Json(nullptr)).is_string()
                && QString::fromStdString(stored["coupon_voucher_id"].get<std::string>())
                        .compare(kVoucherCPV1001, Qt::CaseInsensitive)
                    == 0
            ? stored.value("coupon_voucher_amount", Json(0.0)).get<double>()
            : 0.0;
        if (!near(voucherBefore - storedVoucherBalance(), saved - took))
            m_found << QStringLiteral("the voucher gave %1 for a coupon saved at %2")
                           .arg(num(voucherBefore - storedVoucherBalance()), num(saved));
        return true;
    }

    // A coupon just applied pays no more than was left to pay before it, and leaves nothing to pay.
    void couponTookTheBalance(double leftBefore)
    {
        const double coupon = c()->sale().couponAmount();
        if (coupon > 0 && heldNet(c()->sale()) > 0)
            ++couponsOnPaidPart;
        if (coupon > leftBefore + kTolerance)
            m_found << QStringLiteral("a coupon of %1 on a bill with %2 left to pay").arg(num(coupon), num(leftBefore));
        if (money_precision::isPositiveInMain(c()->sale().get_balance()))
            m_found << QStringLiteral("a coupon of %1 taken on %2 left to pay leaves %3 to pay")
                           .arg(num(coupon), num(leftBefore), num(c()->sale().get_balance()));
    }

    // The change the page tells, read from its sheet of the change in every currency: the main currency's row as
    // `inMain`, and the row of the currency of the first payment entered that gives change (the main one when none
    // does) as the change told in it. Nothing when it tells none.
    ByCurrency changeRows(double &inMain)
    {
        ByCurrency out;
        inMain = 0;
        ui().opened.clear();
        m_payments->onViewChangeAllCurrenciesPressed();
        const FakeUi::Opened *sheet = ui().lastOpened(sale_payment_currency_sheet::changeName);
        if (!sheet)
            return out;
        const std::vector<SalePaymentModel> givers = m_payments->getSalePaymentChange();
        const std::optional<int> giver = givers.empty() ? App::mainCurrency().id : givers.front().currency_id;
        for (const QVariant &row : sheet->args.value(sale_payment_currency_sheet::argRows).toList()) {
            const QVariantMap r = row.toMap();
            for (const CurrencyModel &currency : App::currencyList) {
                if (App::textTranslate(currency.currency_name_en, currency.currency_name_kh)
                    != r.value(sale_payment_currency_sheet::argName).toString())
                    continue;
                const double figure = figureOf(r.value(sale_payment_currency_sheet::argAmount).toString());
                if (currency.is_main == true)
                    inMain = figure;
                if (currency.id == giver && figure > 0)
                    out[currency.id.value_or(0)] = figure;
            }
        }
        return out;
    }

    void closeEntry()
    {
        if (!m_payments)
            return;
        Registry::instance().remove<SalePaymentController>();
        m_payments = nullptr;
    }

private:
    // A bill of the drawer's statement: of the open working day, and of its shift or of none.
    static bool inThisShift(const Json &bill)
    {
        const auto idOf = [&bill](const char *key) {
            const Json v = bill.value(key, Json());
            return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString();
        };
        const QString shift = idOf("cashier_shift_id");
        return idOf("working_day_id").compare(App::currentWorkingDay.id.value_or(QString()), Qt::CaseInsensitive) == 0
            && (shift.isEmpty()
                || shift.compare(App::currentCashierShift.id.value_or(QString()), Qt::CaseInsensitive) == 0);
    }

    // The bill as the server holds it once closed; null when it is not closed (the settle was refused). A new bill is
    // saved first when it is paid: the last bill the back office holds.
    Json closedBill(const QString &id)
    {
        Json stored = uuid::isEmpty(id) ? m_s.station->bo->collection(QStringLiteral("Sale")).back()
                                        : m_s.station->storedBill(id);
        if (!stored.is_object() || stored.value("is_closed", false) != true)
            return Json();
        return stored;
    }

    // The payment leaves the sale screen in table mode and reloads an edited receipt's detail: the screen is put back
    // for the next steps.
    void putScreenBack()
    {
        Registry::instance().remove<SaleReceiptDetailController>();
        App::isPaymentDone = false;
        while (ui().isDialogOpen())
            ui().closeDialog();
        if (ui().currentRoute() != sale_routes::saleScreen)
            ui().navigate(sale_routes::saleScreen, {});
    }
};

} // namespace money
