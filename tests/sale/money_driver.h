#pragma once

// Drives the money of a bill through the sale controller's entry points, the split page and the merge, one step
// of text at a time, and checks what must hold after every step (money_checks.h), with what a step keeps of its
// own: a park keeps a product's units, a split and a merge the worth of the lines. The case table and the random
// sequences share it.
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
//   coupon | uncoupon                               a voucher with credit enough applied by its code, or removed
//   redeemed                                        a copy of the selected line as redeemed at 0 from an older park
//   merge <n>                                       the bill merged into an open bill of the store (n-th other one)
//   reopen                                          the bill saved (a pending merge first) and opened again
//   split                                           the split page opens over the bill; until "endsplit" the steps
//   cut <bill> <line> <q> <bill>                    move q of a line (0: the whole line) between bills of the split
//   newbill | rmbill <n> | endsplit                 a bill opened in the split, a bill taken off it, the page left
//                                                   unsaved
//   savesplit                                       the split saved; the bill on screen is then opened again
// Every body posted by "reopen" and "savesplit" is looked at: a deleted copy holds no coupon, a saved bill is stored
// at what was shown, and a bill opened again is the bill saved.
// Bill and line positions in the split are taken modulo their counts.

#include "core/app/registry.h"
#include "core/controllers/sale_controllers/sale_park_routes.h"
#include "core/controllers/sale_controllers/sale_payment_controller.h"
#include "core/controllers/sale_merge_bill_controller/sale_merge_steps.h"
#include "core/controllers/sale_split_bill_controller/sale_split_bill_controller.h"
#include "core/controllers/sale_split_bill_controller/sale_split_bill_routes.h"
#include "core/extensions/amount_parsing.h"
#include "core/languages/language.h"
#include "guarded_fixture.h"
#include "money_checks.h"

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
        endSplit();
        endPayments();
        restoreStore();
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
        m_found.clear();
        if (isSplitStep(op))
            return splitStep(op, w);
        endSplit();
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
        if (op == QLatin1String("coupon") || op == QLatin1String("uncoupon"))
            return coupon(op == QLatin1String("coupon"));
        if (op == QLatin1String("redeemed"))
            return redeemed();
        if (op == QLatin1String("merge"))
            return merge(int(number(1)));
        if (op == QLatin1String("reopen"))
            return reopen();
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

    // What must hold after the step just run: the split's bills while the split is open, else the bill on
    // screen; and what the step itself had to keep.
    QStringList faults()
    {
        QStringList out = m_found;
        if (m_split) {
            out += splitFaults();
            return out;
        }
        out += money::faults(c(), m_s.station->service(), m_payments);
        return out;
    }

    // The split page left unsaved.
    void endSplit()
    {
        if (!m_split)
            return;
        Registry::instance().remove<SaleSplitBillController>();
        m_split = nullptr;
        if (ui().currentRoute() == sale_split_bill_screen::route)
            ui().back();
    }

    SaleSplitBillController *split() const { return m_split; }

    // What the steps reached, so that random sequences cannot pass by doing nothing.
    int movesAcrossBills = 0;
    int couponsApplied = 0;

    // The worth of the lines themselves: sub-totals less the lines' own discounts. No move of a split and no
    // merge changes it.
    static double linesWorth(const SaleModel &bill)
    {
        double sum = 0;
        for (const SaleProductModel &l : bill.get_sale_products()) {
            if (l.is_deleted != true)
                sum += l.get_sub_total() - l.get_sale_product_discount_amount();
        }
        return sum;
    }

    // Saves the steps made, so that random sequences cannot pass without saving.
    int billsSaved = 0;
    // Every reset puts back the bills and vouchers the store held at the first one (with the vouchers and the
    // parked sales loaded then), so that what one sequence saved is not there for the next.
    bool restoresStore = false;

private:
    GuardedStation &m_s;
    // The bills and vouchers as the store held them at the first reset, so that every sequence starts from them.
    std::optional<Json> m_storedSales;
    std::optional<Json> m_storedVouchers;

    void restoreStore()
    {
        if (!restoresStore)
            return;
        EntityStore &store = m_s.station->bo->store();
        if (!m_storedSales) {
            // The vouchers and the parked sales are there for every sequence.
            loadVouchers();
            if (!store.findById(QStringLiteral("Sale"), QString::fromLatin1(backoffice::kParkedSaleId)))
                m_s.station->bo->loadParkedSales();
            m_storedSales = store.rows(QStringLiteral("Sale"));
            m_storedVouchers = store.rows(QStringLiteral("CouponVoucher"));
            return;
        }
        store.rows(QStringLiteral("Sale")) = *m_storedSales;
        store.rows(QStringLiteral("CouponVoucher")) = *m_storedVouchers;
        // The bill on screen is read with its stamp again, as the store now holds it.
        c()->mergeSale = std::optional<SaleModel> {};
    }

    // The bill saves posted since the request at `from`: a deleted copy (merged away, split away, deleted) holds
    // no coupon.
    void lookAtPosts(qsizetype from)
    {
        const QList<BackOffice::Request> all = m_s.station->bo->requests();
        for (qsizetype i = from; i < all.size(); ++i) {
            if (all[i].path != QLatin1String("Sale/Save"))
                continue;
            const Json body = all[i].json();
            if (!body.is_object())
                continue;
            const bool deleted = body.value("is_deleted", false) == true;
            const Json amount = body.value("coupon_voucher_amount", Json(nullptr));
            if (deleted && amount.is_number() && amount.get<double>() > 0)
                m_found << QStringLiteral("the deleted copy %1 was posted with a coupon of %2")
                               .arg(QString::fromStdString(body.value("sale_number", Json("")).dump()),
                                   num(amount.get<double>()));
        }
    }

    // The bill of this id as the server holds it is at the total shown, and opened again it shows that total.
    void compareStored(const QString &id, double shown, const QString &what)
    {
        const Json stored = m_s.station->storedBill(id);
        if (!stored.is_object()) {
            m_found << QStringLiteral("%1: nothing stored").arg(what);
            return;
        }
        const double kept = stored.value("total_amount", Json(0.0)).get<double>();
        if (!near(kept, shown))
            m_found << QStringLiteral("%1: shown %2, saved %3").arg(what, num(shown), num(kept));
    }

    bool openAgain(const QString &id, double saved)
    {
        c()->saleId = id;
        if (!run(c()->onLoadSale()) || !m_s.settle())
            return false;
        if (!near(c()->sale().get_total_amount(), saved))
            m_found << QStringLiteral("opened again at %1, saved at %2")
                           .arg(num(c()->sale().get_total_amount()), num(saved));
        return true;
    }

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

    // What a stored bill comes to, computed from its lines as they are stored; 0 unless it is open.
    static double openTotal(const Json &row)
    {
        if (!row.is_object() || row.value("is_deleted", false) == true || row.value("is_closed", false) == true)
            return 0.0;
        return SaleModel::fromJson(row).get_total_amount();
    }

    // What the open bills on the server come to.
    double storedOpenBills() const
    {
        double sum = 0;
        for (const Json &row : m_s.station->bo->store().rows(QStringLiteral("Sale")))
            sum += openTotal(row);
        return sum;
    }

    // The split saved: the open bills on the server change by what the split's columns showed less what its saved
    // bills held before, and the bill on screen is opened again from the server.
    bool saveSplit()
    {
        double shown = 0;
        double before = storedOpenBills();
        for (const GroupSaleModel &g : m_split->bills()) {
            shown += g.sale.get_total_amount();
            if (!uuid::isEmpty(g.sale.id.value_or(QString())))
                before -= openTotal(m_s.station->storedBill(g.sale.id.value_or(QString())));
        }
        for (const GroupSaleModel &g : m_split->removedBills) {
            if (!uuid::isEmpty(g.sale.id.value_or(QString())))
                before -= openTotal(m_s.station->storedBill(g.sale.id.value_or(QString())));
        }
        const QString onScreen = c()->sale().id.value_or(QString());
        const qsizetype from = m_s.station->bo->requests().size();
        ui().snackbars.clear();
        run(m_split->onSavePressed());
        if (!m_s.settle())
            return false;
        lookAtPosts(from);
        const bool closed = ui().currentRoute() != sale_split_bill_screen::route;
        endSplit();
        if (!closed) {
            m_found << QStringLiteral("the split was not saved");
            return true;
        }
        ++billsSaved;
        if (!near(storedOpenBills() - before, shown))
            m_found << QStringLiteral("the split showed %1, its bills were saved at %2")
                           .arg(num(shown), num(storedOpenBills() - before));
        const Json stored = m_s.station->storedBill(onScreen);
        if (!stored.is_object() || stored.value("is_deleted", false) == true)
            return true;
        return openAgain(onScreen, stored.value("total_amount", Json(0.0)).get<double>());
    }
    SalePaymentController *m_payments = nullptr;
    SaleSplitBillController *m_split = nullptr;
    QStringList m_found; // what the last step broke of its own rule
    bool m_vouchersLoaded = false;
    // The split at its start: the worth of its lines, what the bills came to and whether any had a bill discount.
    double m_splitWorth = 0;
    double m_splitTotal = 0;

    static bool isSplitStep(const QString &op)
    {
        for (const char *name : { "split", "cut", "newbill", "rmbill", "endsplit", "savesplit" }) {
            if (op == QLatin1String(name))
                return true;
        }
        return false;
    }

    static double unitsOf(const SaleModel &bill, std::optional<int> productId, bool redeemedOnly = false)
    {
        double sum = 0;
        for (const SaleProductModel &l : bill.get_sale_products()) {
            if (l.is_deleted != true && l.product_id == productId && (!redeemedOnly || l.is_redeem_park == true))
                sum += l.quantity;
        }
        return sum;
    }

    // Parking and un-parking move units between lines; a product's units on the bill stay as they were.
    bool keepsUnits(const QString &op, const std::function<bool()> &step)
    {
        const SaleProductModel *line = c()->selectedLine();
        const std::optional<int> product = line ? line->product_id : std::nullopt;
        const double before = unitsOf(c()->sale(), product);
        const bool ran = step();
        const double after = unitsOf(c()->sale(), product);
        if (line && !near(before, after))
            m_found << QStringLiteral("%1 changed the units of %2 from %3 to %4")
                           .arg(op)
                           .arg(product.value_or(0))
                           .arg(num(before), num(after));
        return ran;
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

    void loadVouchers()
    {
        if (m_vouchersLoaded)
            return;
        if (!m_s.station->bo->store().single(QStringLiteral("CouponVoucher"), QStringLiteral("CPV1001"), {}))
            m_s.station->bo->loadCardsAndVouchers();
        setFeature(QStringLiteral("CPV"), true);
        m_vouchersLoaded = true;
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

    bool coupon(bool apply)
    {
        if (!apply) {
            ui().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
            const bool ran = wait(c()->onRemoveCouponPressed());
            ui().confirmAnswer = FakeUi::ConfirmAnswer::Leave;
            return ran;
        }
        loadVouchers();
        run(c()->onApplyCouponVoucher(QStringLiteral("CPV1001")));
        couponsApplied += c()->sale().couponAmount() > 0 ? 1 : 0;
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
        // The coupon goes with its lines: the target pays with it what the bill paid.
        if (merged && !near(c()->sale().couponAmount(), coupon))
            m_found << QStringLiteral("the merged bill's coupon pays %1, the bill's paid %2")
                           .arg(num(c()->sale().couponAmount()), num(coupon));
        return true;
    }

    bool splitStep(const QString &op, const QStringList &w)
    {
        const auto at = [&](int i, int count) { return count > 0 ? w.value(i).toInt() % count : 0; };
        if (op == QLatin1String("endsplit")) {
            endSplit();
            return true;
        }
        if (op == QLatin1String("savesplit"))
            return m_split ? saveSplit() : true;
        if (op == QLatin1String("split")) {
            if (m_split)
                return true;
            // The sale screen opens the split only over saved lines, as its button does.
            const std::vector<SaleProductModel> active = c()->sale().active_sale_products();
            const bool allSaved = std::all_of(active.begin(), active.end(),
                [](const SaleProductModel &l) { return !uuid::isEmpty(l.id.value_or(QString())); });
            if (active.empty() || !allSaved)
                return true;
            endPayments();
            ui().navigate(sale_split_bill_screen::route, {});
            m_split = Registry::instance().put<SaleSplitBillController>();
            if (!m_split || !waitUntil([this] { return !m_split->isLoading(); }, 10000))
                return false;
            m_splitWorth = 0;
            m_splitTotal = 0;
            for (const GroupSaleModel &g : m_split->bills()) {
                m_splitWorth += linesWorth(g.sale);
                m_splitTotal += g.sale.get_total_amount();
            }
            return true;
        }
        if (!m_split)
            return true;
        const auto &bills = m_split->bills();
        const int count = int(bills.size());
        if (op == QLatin1String("newbill")) {
            run(m_split->onNewBillPressed());
            return m_s.settle();
        }
        if (op == QLatin1String("rmbill")) {
            if (count > 1)
                m_split->onRemoveBillPressed(bills[size_t(at(1, count))].generateId, bills[0].generateId);
            return true;
        }
        // cut <bill> <line> <q> <bill>
        const int from = at(1, count);
        const int lines = int(bills[size_t(from)].sale.get_sale_products().size());
        if (lines == 0)
            return true;
        const int line = at(2, lines);
        const double q = w.value(3).toDouble();
        const int to = at(4, count);
        const double whole = bills[size_t(from)].sale.get_sale_products()[size_t(line)].quantity;
        movesAcrossBills += from != to ? 1 : 0;
        if (q > 0 && q < whole) {
            m_split->bills.raw()[size_t(from)].sale.get_sale_products()[size_t(line)].selectedQuantity = q;
            m_split->moveSaleProduct(line, from, 0, to);
        } else {
            m_split->moveSaleProduct(line, from, 0, to, true);
        }
        return true;
    }

    // Every bill of the split holds as a bill; the moves keep the worth of the lines, and without a bill
    // discount anywhere, and with the same taxes on every bill (a moved line takes those of its new bill), the
    // bills come to no less than they did, a coupon held to its bill being all that lowers what it pays.
    QStringList splitFaults()
    {
        QStringList out;
        double worth = 0;
        double total = 0;
        bool mayComeToLess = false;
        std::optional<QString> taxes;
        for (const GroupSaleModel &g : m_split->bills()) {
            for (const QString &f : billFaults(c(), m_s.station->service(), g.sale))
                out << QStringLiteral("bill %1: %2").arg(g.no).arg(f);
            worth += linesWorth(g.sale);
            total += g.sale.get_total_amount();
            mayComeToLess = mayComeToLess || g.sale.get_sale_discount_amount() > 0;
            const QString flags = QStringLiteral("%1%2%3")
                                      .arg(g.sale.is_sale_use_tax_1 == true)
                                      .arg(g.sale.is_sale_use_tax_2 == true)
                                      .arg(g.sale.is_sale_use_tax_3 == true);
            mayComeToLess = mayComeToLess || (taxes && *taxes != flags);
            taxes = flags;
        }
        if (!near(worth, m_splitWorth))
            out << QStringLiteral("the split's lines are worth %1, not %2").arg(num(worth), num(m_splitWorth));
        if (!mayComeToLess && total < m_splitTotal - kTolerance * std::max(1.0, m_splitTotal))
            out << QStringLiteral("the split's bills come to %1, less than %2").arg(num(total), num(m_splitTotal));
        return out;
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

} // namespace money
