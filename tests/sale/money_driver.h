#pragma once

// Drives the money of a bill through the sale controller's entry points, one step of text at a time, and checks
// what must hold after every step: the amounts are numbers, no line and no bill goes below 0, the screen's
// totals are those of the save body and of the bill written and read back, and the payments less their change
// are what is paid. The case table and the random sequences share it.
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
//   pay <type> <amount|rem>                         a payment in the payment entry ("rem": the remaining amount)
//   unpay <n>                                       removes the n-th entered payment (modulo their count)

#include "core/app/registry.h"
#include "core/controllers/sale_controllers/sale_park_routes.h"
#include "core/controllers/sale_controllers/sale_payment_controller.h"
#include "core/extensions/amount_parsing.h"
#include "core/languages/language.h"
#include "guarded_fixture.h"

#include <cmath>
#include <functional>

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

// Opens the fixture's open bill in English, with no PIN, no reason and no permission gate in the way of the steps.
inline bool openWithoutGates(GuardedStation &s)
{
    Language::setCurrent(QStringLiteral("en"));
    if (!s.open())
        return false;
    for (int id : { 30, 31, 33, 34, 38, 39, 40, 41, 42, 43, 67, 68, 73, 74, 83 })
        setSetting(id, QStringLiteral("0"));
    return true;
}

class Driver
{
public:
    Driver(GuardedStation &s) : m_s(s) { }

    SaleController *c() const { return m_s.c; }
    FakeUi &ui() { return m_s.ui(); }

    // A fresh start from this bill: no payments, no selection, nothing typed, nothing shown.
    void reset(const SaleModel &bill)
    {
        endPayments();
        c()->payments = std::vector<SalePaymentModel> {};
        c()->quantityInput = QString();
        c()->replaceSale(SaleController::copyOf(bill));
        ui().finishSnackbars();
        ui().snackbars.clear();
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
        if (op == QLatin1String("pay"))
            return pay(int(number(1)), w.value(2));
        if (op == QLatin1String("unpay"))
            return unpay(int(number(1)));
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
            return numberStep(number(1), [this] { return c()->onVoidItemPressed(); });
        if (op == QLatin1String("free"))
            return numberStep(number(1), [this] { return c()->onFreePressed(); });
        if (op == QLatin1String("unfree"))
            return wait(c()->onRemoveFreePressed());
        if (op == QLatin1String("park")) {
            answerConfirmPark();
            return numberStep(number(1), [this] { return c()->onParkItemPressed(); });
        }
        if (op == QLatin1String("unpark"))
            return numberStep(number(1), [this] { return c()->onRemoveParkItemPressed(); });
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
        return false;
    }

    // The payment entry is open while payments are entered; a change of the bill closes it, as the dialog
    // would have to be closed for it.
    SalePaymentController *payments() { return m_payments; }
    // The expiry the park confirmation is answered with.
    DateTime parkExpiry = DateTime::local(2024, 7, 1);
    void endPayments()
    {
        if (!m_payments)
            return;
        Registry::instance().remove<SalePaymentController>();
        m_payments = nullptr;
    }

private:
    GuardedStation &m_s;
    SalePaymentController *m_payments = nullptr;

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
            if (amount != QLatin1String("rem"))
                m_payments->inputAmount = amount;
            run(m_payments->onPaymentTypePressed(type));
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

// What must hold of the bill on screen after every step; each fault as a line of text.
inline QStringList faults(SaleController *c, ISaleService &service, SalePaymentController *entry)
{
    QStringList out;
    const SaleModel &bill = c->sale();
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

    // Written and read back.
    const SaleModel back = SaleModel::fromJson(json::parse(json::dump(bill.toJson())));
    if (!near(back.get_total_amount(), total) || !near(back.get_total_tax_amount(), tax))
        fault(QStringLiteral("read back: total %1 tax %2")
                  .arg(num(back.get_total_amount()), num(back.get_total_tax_amount())));

    // The payments entered: less their change they are what is paid, and the closed bill keeps that balance.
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
        const double due = entry->dueAmount();
        if (!near(kept, std::min(paid, due)))
            fault(QStringLiteral("payments less change %1, paid %2 of %3").arg(num(kept), num(paid), num(due)));
        SaleModel closing = SaleController::copyOf(bill);
        closing.sale_payments = c->payments();
        const Json closed
            = json::parse(service.submitSaleData(true, c->oldSaleType().sale_type_name.value_or(QString()),
                c->oldTable(), closing, c->saleType().sale_type_name.value_or(QString()), c->table()));
        if (!near(closed["balance"].get<double>(), c->paymentBalance()))
            fault(QStringLiteral("remaining %1, the closed bill's balance %2")
                      .arg(num(c->paymentBalance()), num(closed["balance"].get<double>())));
    }
    return out;
}

} // namespace money
