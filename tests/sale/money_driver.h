#pragma once

// Drives the money of a bill through the sale controller's entry points, the split page and the merge, one step
// of text at a time, and checks what must hold after every step (money_checks.h), with what a step keeps of its
// own: a park keeps a product's units, a split and a merge the worth of the lines (money_step_checks.h); the split
// page's steps are in money_split_steps.h. The case table and the random sequences share it.
//
// Steps ("press 101 p1 +Fried egg", "qty 5", ...) act on the selected line:
//   press <product> [p<portion>] [+<option> ...]   a menu press; the chooser picks the portion and options
//   modify p<portion>                               the selected line's modify, with another portion
//   sel <n>                                         selects the n-th active line (n taken modulo their count)
//   qty <q> | price <p> | void <q> | free <q> | unfree | park <q> | unpark <q>
//   line <Percent|Amount> <value>                   the selected line's own discount
//   bill <Percent|Amount> <value>                   the bill discount on all groups
//   groups <ids> <percent>                          a percent on the lines of these product groups
//   clear                                           0 on all groups: every discount goes
//   tax <t1><t2><t3>                                the bill's tax flags, e.g. "tax 101"
//   pay <type> <amount|rem|rem+<d>>                 a payment in the payment entry ("rem": the remaining amount,
//                                                   "rem+d" that and d more)
//   unpay <n>                                       removes the n-th entered payment (modulo their count)
//   coupon [<credit>|short <d>] | uncoupon          a voucher applied by its code (with credit enough, this much
//                                                   credit, or d less than is left to pay), or removed
//   redeemed                                        a copy of the selected line as redeemed at 0 from an older park
//   merge <n>                                       the bill merged into an open bill of the store (n-th other one)
//   reopen                                          the bill saved (a pending merge first) and opened again
//   split                                           the split page opens over the bill; until "endsplit" the steps
//   cut <bill> <line> <q> <bill>                    move q of a line (0: the whole line) between bills of the split
//   newbill | rmbill <n> | endsplit                 a bill opened in the split, a bill taken off it (one holding a
//                                                   payment stays), the page left unsaved
//   savesplit                                       the split saved; the bill on screen is then opened again
//   nocustomer                                      the customer cleared from the bill's header
//   settle page | settle quick                      the bill closed on the payment page (the rest paid in cash) or
//                                                   by quick pay (money_settle.h)
//   rate <currency> <change rate>                   the currency given as change at this rate (taken at its own)
//   nocashchange                                    the main cash type gives no change: a surplus is refunded
//   edit                                            the bill the last settle closed, opened from its receipt for
//                                                   editing
// Every body posted by "reopen" and "savesplit" is looked at: a deleted copy holds no coupon, a saved bill is stored
// at what was shown, and a bill opened again is the bill saved.
// Bill and line positions in the split are taken modulo their counts.

#include "core/app/registry.h"
#include "core/controllers/sale_controllers/sale_park_routes.h"
#include "core/controllers/sale_controllers/sale_payment_controller.h"
#include "core/controllers/sale_merge_bill_controller/sale_merge_steps.h"
#include "core/extensions/amount_parsing.h"
#include "core/languages/language.h"
#include "guarded_fixture.h"
#include "money_checks.h"
#include "money_settle.h"
#include "money_split_steps.h"
#include "money_step_checks.h"

#include <cmath>
#include <functional>

namespace money {

using namespace guarded_fixture;

// The indexes in the bill of its active lines.
inline std::vector<int> activeIndexes(SaleController *c)
{
    std::vector<int> out;
    const auto &lines = c->sale().get_sale_products();
    for (int i = 0; i < int(lines.size()); ++i) {
        if (lines[i].is_deleted != true)
            out.push_back(i);
    }
    return out;
}

inline SaleDiscountSelectedModel discountChoice(const QString &type, double value, bool all, const QString &ids = {})
{
    SaleDiscountSelectedModel d;
    d.discountType = type;
    d.discountValue = value;
    d.isAllProductGroup = all;
    d.productGroupIds = ids;
    return d;
}

// What is left to pay before any coupon, as a cashier adds it up.
inline double leftToPay(const SaleModel &bill)
{
    return bill.temp_total_amount() - bill.rounding_amount - heldNet(bill);
}

class Driver : public SplitSteps
{
public:
    explicit Driver(GuardedStation &s) : SplitSteps(s) { }

    // A fresh start from this bill: no payments, no selection, nothing typed, nothing shown; `edit` when it is a closed
    // receipt opened for editing.
    void reset(const SaleModel &bill, bool edit = false)
    {
        endSplit();
        endPayments();
        restoreStore();
        c()->isEdit = edit;
        c()->payments = std::vector<SalePaymentModel> {};
        c()->quantityInput = QString();
        c()->replaceSale(SaleController::copyOf(bill));
        ui().finishSnackbars();
        ui().snackbars.clear();
    }

    // Runs the steps, checking the bill after each one: the first fault seen, with the step it followed, or "" when
    // the bill held throughout.
    QString walk(const QStringList &steps)
    {
        for (const QString &step : steps) {
            if (!apply(step))
                return QStringLiteral("\"%1\" could not be run").arg(step);
            const QStringList found = faults();
            if (!found.isEmpty())
                return QStringLiteral("after \"%1\": %2").arg(step, found.join(QStringLiteral("; ")));
        }
        return QString();
    }

    // Runs one step; false when the step is not understood.
    bool apply(const QString &step)
    {
        const QStringList w = step.split(u' ', Qt::SkipEmptyParts);
        if (w.isEmpty())
            return false;
        // What an earlier step left open (a refused chooser, a pad kept open) is closed first, as the cashier would.
        while (ui().isDialogOpen())
            ui().closeDialog();
        while (ui().isBottomSheetOpen())
            ui().closeBottomSheet();
        const QString op = w[0];
        const auto number = [&](int i) { return i < w.size() ? w[i].toDouble() : 0.0; };
        m_found.clear();
        if (isSplitStep(op))
            return splitStep(op, w);
        endSplit();
        if (op == QLatin1String("pay"))
            return pay(int(number(1)), w.value(2));
        if (op == QLatin1String("unpay"))
            return unpay(int(number(1)));
        if (op == QLatin1String("settle"))
            return settle(w.value(1));
        if (op == QLatin1String("rate")) {
            for (CurrencyModel &currency : App::currencyList) {
                if (currency.id == int(number(1)))
                    currency.change_exchange_rate = number(2);
            }
            return true;
        }
        if (op == QLatin1String("nocashchange")) {
            for (PaymentTypeModel &type : App::paymentTypeList) {
                if (type.id == kCashType)
                    type.allow_change = false;
            }
            return true;
        }
        endPayments();
        if (op == QLatin1String("press"))
            return press(step);
        if (op == QLatin1String("sel")) {
            const std::vector<int> active = activeIndexes(c());
            if (!active.empty())
                c()->selectSaleProductAt(active[size_t(int(number(1)) % int(active.size()))]);
            return true;
        }
        if (op == QLatin1String("modify"))
            return modify(w.value(1).mid(1).toInt());
        if (op == QLatin1String("qty"))
            return numberStep(number(1), [this] { return c()->onChangeQuantityPressed(); });
        if (op == QLatin1String("price"))
            return numberStep(number(1), [this] { return c()->onChangePricePressed(); });
        if (op == QLatin1String("void"))
            return voidStep(number(1));
        if (op == QLatin1String("free"))
            return numberStep(number(1), [this] { return c()->onFreePressed(); });
        if (op == QLatin1String("unfree"))
            return wait(c()->onRemoveFreePressed());
        if (op == QLatin1String("park")) {
            answerConfirmPark();
            return keepsUnits(op, [&] { return numberStep(number(1), [this] { return c()->onParkItemPressed(); }); });
        }
        if (op == QLatin1String("unpark")) {
            return keepsUnits(
                op, [&] { return numberStep(number(1), [this] { return c()->onRemoveParkItemPressed(); }); });
        }
        if (op == QLatin1String("coupon") || op == QLatin1String("uncoupon")) {
            if (w.value(1) == QLatin1String("short"))
                return coupon(true, std::max(0.0, leftToPay(c()->sale()) - number(2)));
            return coupon(
                op == QLatin1String("coupon"), w.size() > 1 ? std::optional<double>(number(1)) : std::nullopt);
        }
        if (op == QLatin1String("redeemed"))
            return redeemed();
        if (op == QLatin1String("merge"))
            return merge(int(number(1)));
        if (op == QLatin1String("reopen"))
            return reopen();
        if (op == QLatin1String("edit"))
            return editClosed();
        if (op == QLatin1String("line")) {
            if (c()->selectedSaleProductIndex() < 0)
                return true;
            c()->_onDiscountConfirmNote(discountChoice(w.value(1), number(2), false), c()->selectedSaleProductIndex());
            return m_s.settle();
        }
        if (op == QLatin1String("bill")) {
            c()->_onDiscountConfirmNote(discountChoice(w.value(1), number(2), true), std::nullopt);
            return m_s.settle();
        }
        if (op == QLatin1String("groups")) {
            c()->_onDiscountConfirmNote(
                discountChoice(QStringLiteral("Percent"), number(2), false, w.value(1)), std::nullopt);
            return m_s.settle();
        }
        if (op == QLatin1String("clear")) {
            c()->_onDiscountConfirmNote(discountChoice(QStringLiteral("Percent"), 0, true), std::nullopt);
            return m_s.settle();
        }
        if (op == QLatin1String("tax"))
            return tax(w.value(1));
        if (op == QLatin1String("nocustomer"))
            return removeCustomer();
        return false;
    }

    // The payment entry is open while payments are entered; a change of the bill closes it, as the dialog
    // would have to be closed for it.
    SalePaymentController *payments() { return m_payments; }
    // The expiry the park confirmation is answered with.
    DateTime parkExpiry = DateTime::local(2024, 7, 1);
    void endPayments() { closeEntry(); }

private:
    bool reopen()
    {
        endPayments();
        if (!activeIndexes(c()).size() && !c()->isSaleSaved())
            return true;
        const qsizetype from = m_s.station->bo->requests().size();
        const double shown = c()->sale().get_total_amount();
        ui().snackbars.clear();
        const SaleModel saved = run(c()->onSaveSale(SaleController::copyOf(c()->sale())));
        if (!m_s.settle())
            return false;
        lookAtPosts(from);
        const QString id = saved.id.value_or(QString());
        if (uuid::isEmpty(id)) {
            QStringList told;
            for (const FakeUi::Snack &snack : ui().snackbars)
                told << snack.message;
            m_found << QStringLiteral("the bill was not saved: %1").arg(told.join(QStringLiteral(" / ")));
            return true;
        }
        ++billsSaved;
        compareStored(id, shown, QStringLiteral("the bill"));
        return openAgain(id, shown);
    }

    // The bill header's clear of the customer. A house-account charge is owed by the customer the bill has: that one
    // stays.
    bool removeCustomer()
    {
        const QString before = c()->sale().customer_id.value_or(QString());
        c()->onRemoveCustomerPressed();
        if (chargedOf(c()->sale()) > kTolerance && !uuid::isEmpty(before)
            && c()->sale().customer_id.value_or(QString()) != before)
            m_found << QStringLiteral("the customer of a house-account charge of %1 was taken off")
                           .arg(num(chargedOf(c()->sale())));
        return true;
    }

    // The bill the last settle closed, opened from its receipt for editing.
    bool editClosed()
    {
        if (lastClosedId.isEmpty())
            return true;
        readBill(m_s, lastClosedId, true);
        c()->isEdit = true;
        return true;
    }

    // A parked line voided gives units back only to the redeemed line it came from at 0; one parked at a price
    // came from no redeemed line.
    bool voidStep(double quantity)
    {
        const SaleProductModel *line = c()->selectedLine();
        const bool paidPark = line && line->is_park == true && line->price != 0;
        const std::optional<int> product = line ? line->product_id : std::nullopt;
        const double before = unitsOf(c()->sale(), product, true);
        const bool ran = numberStep(quantity, [this] { return c()->onVoidItemPressed(); });
        if (paidPark && !near(before, unitsOf(c()->sale(), product, true)))
            m_found << QStringLiteral("a void of a parked line took the redeemed units of %1 from %2 to %3")
                           .arg(product.value_or(0))
                           .arg(num(before), num(unitsOf(c()->sale(), product, true)));
        return ran;
    }

    // A line parked on the fixture's paid sale that nothing redeemed yet, made for the step that redeems it.
    QString freshParkedLine()
    {
        for (Json &row : m_s.station->bo->store().rows(QStringLiteral("Sale"))) {
            if (row.value("id", std::string()) != backoffice::kParkedSaleId)
                continue;
            Json line = row["sale_products"][0];
            const QString id = uuid::v4();
            line["id"] = id.toStdString();
            line["is_park"] = true;
            line["is_deleted"] = false;
            line["redeem_sale_product_id"] = nullptr;
            row["sale_products"].push_back(line);
            return id;
        }
        return QStringLiteral("5e000001-0000-4000-8000-000000000001");
    }

    bool coupon(bool apply, std::optional<double> credit)
    {
        if (!apply) {
            ui().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
            const bool ran = wait(c()->onRemoveCouponPressed());
            ui().confirmAnswer = FakeUi::ConfirmAnswer::Leave;
            return ran;
        }
        loadVouchers();
        // What an earlier step told has gone by the time the code is scanned: what the voucher tells is seen.
        ui().finishSnackbars();
        if (credit) {
            for (Json &v : m_s.station->bo->store().rows(QStringLiteral("CouponVoucher"))) {
                if (QString::fromStdString(v.value("id", std::string())).compare(kVoucherCPV1001, Qt::CaseInsensitive)
                    == 0)
                    v["total_balance"] = *credit;
            }
            countTopUps();
        }
        const SaleModel &bill = c()->sale();
        const double left = leftToPay(bill);
        const double was = bill.coupon_voucher_amount.value_or(0.0);
        run(c()->onApplyCouponVoucher(QStringLiteral("CPV1001")));
        couponsApplied += c()->sale().couponAmount() > 0 ? 1 : 0;
        // A refused voucher leaves the coupon the bill had.
        if (c()->sale().coupon_voucher_amount.value_or(0.0) != was)
            couponTookTheBalance(left);
        return m_s.settle();
    }

    bool redeemed()
    {
        const SaleProductModel *line = c()->selectedLine();
        if (!line)
            return true;
        SaleProductModel copy = SaleProductModel::fromJson(line->toJson());
        copy.id = uuid::kEmpty;
        copy.quantity = 1;
        copy.price = 0;
        copy.is_park = false;
        copy.is_redeem_park = true;
        copy.park_sale_product_id = freshParkedLine();
        copy.sale_product_discount_value = 0;
        addLine(c(), std::move(copy));
        return true;
    }

    // The merge takes every line of the bill into the target as the server holds it.
    bool merge(int n)
    {
        // The sale screen merges a bill with lines; the server checks both bills by their saved stamps, so a bill
        // never saved is not merged here.
        if (!c()->isSaleSaved() || c()->sale().get_sale_products().empty())
            return true;
        std::vector<SaleModel> targets;
        for (const Json &row : m_s.station->bo->store().rows(QStringLiteral("Sale"))) {
            const QString id = QString::fromStdString(row.value("id", std::string()));
            if (row.value("is_closed", false) != true && row.value("is_print_invoice", false) != true
                && id != c()->sale().id.value_or(QString()))
                targets.push_back(SaleModel::fromJson(row));
        }
        if (targets.empty())
            return true;
        const SaleModel target = targets[size_t(n) % targets.size()];
        const double expected = linesWorth(c()->sale()) + linesWorth(target);
        const double coupon = c()->sale().couponAmount();
        endPayments();
        const bool merged = run(sale_merge::mergeInto(
            c(), target, QStringLiteral("Merge Bill"), translate(QStringLiteral("merge_bills")), 0));
        if (!m_s.settle())
            return false;
        if (merged && !near(linesWorth(c()->sale()), expected))
            m_found << QStringLiteral("the merged lines are worth %1, not %2")
                           .arg(num(linesWorth(c()->sale())), num(expected));
        // The coupon goes with its lines: the target pays with it what the bill paid, as far as the target's own
        // payments leave anything to pay.
        const SaleModel &into = c()->sale();
        const double left = leftToPay(into);
        // Payments over what is left by no more than half a cent leave it as it was.
        const double limit = money_precision::isPositiveInMain(coupon - left) ? left : coupon;
        if (merged && !near(into.couponAmount(), std::max(0.0, std::min(coupon, limit))))
            m_found << QStringLiteral("the merged bill's coupon pays %1, the bill's paid %2 with %3 left to pay")
                           .arg(num(into.couponAmount()), num(coupon), num(left));
        return true;
    }

    bool wait(QCoro::Task<void> task)
    {
        run(std::move(task));
        return m_s.settle();
    }

    bool numberStep(double value, const std::function<QCoro::Task<void>()> &entry)
    {
        if (!c()->selectedLine())
            return true;
        answerNumber(ui(), value);
        return wait(entry());
    }

    void answerConfirmPark()
    {
        ui().answer(confirm_park_dialog::name, [expiry = parkExpiry](const QVariantMap &args) {
            const auto done = args.value(confirm_park_dialog::argOnConfirm).value<UiValueCallback>();
            done(QVariantMap { { confirm_park_dialog::argParkExpiredDate, expiry.toIso8601() },
                { confirm_park_dialog::argParkNote, QStringLiteral("later") } });
            return QVariant();
        });
    }

    // Marks the portion and the options named, and the first option of each required group left empty.
    void choose(int portion, const QStringList &options)
    {
        c()->productPortions.update([portion](std::vector<ProductPortionModel> &ps) {
            for (int i = 0; i < int(ps.size()); ++i)
                ps[i].is_selected = i == portion % int(ps.size());
        });
        const auto &groups = c()->productModifiers();
        for (int g = 0; g < int(groups.size()); ++g) {
            const auto &children = groups[g].children.value_or(std::vector<ProductModifierModel> {});
            bool any = false;
            for (int o = 0; o < int(children.size()); ++o) {
                if (children[o].is_selected)
                    any = true;
                else if (options.contains(children[o].modifier_name.value_or(QString()))) {
                    c()->onModifierOptionPressed(g, o);
                    any = true;
                }
            }
            if (!any && groups[g].is_required == true && !children.empty())
                c()->onModifierOptionPressed(g, 0);
        }
    }

    static QStringList optionsOf(const QString &step)
    {
        QStringList out;
        for (const QString &part : step.split(u'+').mid(1))
            out.append(part.trimmed());
        return out;
    }

    bool press(const QString &step)
    {
        const QStringList w = step.section(u'+', 0, 0).split(u' ', Qt::SkipEmptyParts);
        const ProductModel &p = product(w.value(1).toInt());
        const int portion = w.size() > 2 ? w[2].mid(1).toInt() : 0;
        run(c()->onMenuProductPressed(2, p));
        if (ui().isDialogOpen()) {
            choose(portion, optionsOf(step));
            run(c()->onModifierPortionAccepted(2, p, std::nullopt));
        }
        return m_s.settle();
    }

    bool modify(int portion)
    {
        const SaleProductModel *line = c()->selectedLine();
        if (!line)
            return true;
        const ProductModel &p = product(line->product_id.value_or(0));
        const int index = c()->selectedSaleProductIndex();
        c()->onModifyPressed();
        if (!ui().isDialogOpen())
            return true;
        choose(portion, {});
        run(c()->onModifierPortionAccepted(std::nullopt, p, index));
        return m_s.settle();
    }

    bool tax(const QString &flags)
    {
        SaleModel edited = SaleController::copyOf(c()->sale());
        edited.is_sale_use_tax_1 = flags.mid(0, 1) == QLatin1String("1");
        edited.is_sale_use_tax_2 = flags.mid(1, 1) == QLatin1String("1");
        edited.is_sale_use_tax_3 = flags.mid(2, 1) == QLatin1String("1");
        return wait(c()->_onSaleTaxValueChanged(edited, std::nullopt));
    }

    bool pay(int typeId, const QString &amount)
    {
        if (!m_payments) {
            m_payments = Registry::instance().put<SalePaymentController>();
            if (!m_payments)
                return false;
        }
        for (const PaymentTypeModel &type : App::paymentTypeList) {
            if (type.id != typeId)
                continue;
            if (amount.startsWith(QLatin1String("rem+")))
                m_payments->inputAmount = num(c()->paymentBalance() + amount.mid(4).toDouble());
            else if (amount != QLatin1String("rem"))
                m_payments->inputAmount = amount;
            const std::size_t before = c()->payments().size();
            run(m_payments->onPaymentTypePressed(type));
            paymentsEntered += c()->payments().size() > before ? 1 : 0;
            return m_s.settle();
        }
        return false;
    }

    bool unpay(int n)
    {
        if (!m_payments || c()->payments().empty())
            return true;
        m_payments->onRemovePayment(n % int(c()->payments().size()));
        return true;
    }
};

} // namespace money
