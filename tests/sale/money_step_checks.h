#pragma once

// What the money driver (money_driver.h) checks of its steps besides what must hold of every bill
// (money_checks.h): what a step keeps of its own (a park a product's units, a split and a merge the worth of the
// lines), that the bills it posts and stores are the bills shown, and the store put back between sequences.

#include "core/controllers/sale_split_bill_controller/sale_split_bill_controller.h"
#include "core/controllers/sale_split_bill_controller/split_bill_marks.h"
#include "guarded_fixture.h"
#include "money_checks.h"

#include <functional>
#include <optional>

namespace money {

using namespace guarded_fixture;

// The voucher the steps apply ("CPV1001").
inline const QString kVoucherCPV1001 = QStringLiteral("c7100001-0000-4000-8000-000000000000");

// The state the driver's steps leave and what it checks of them; the driver derives from it.
class StepChecks
{
public:
    explicit StepChecks(GuardedStation &s) : m_s(s) { }

    SaleController *c() const { return m_s.c; }
    FakeUi &ui() { return m_s.ui(); }

    // What must hold after the step just run: the split's bills while the split is open, else the bill on
    // screen; and what the step itself had to keep.
    QStringList faults()
    {
        QStringList out = m_found;
        out += voucherFaults();
        if (m_split) {
            out += splitFaults();
            return out;
        }
        out += money::faults(c(), m_s.station->service(), m_payments);
        return out;
    }

    // What the steps reached, so that random sequences cannot pass by doing nothing.
    int movesAcrossBills = 0;
    int couponsApplied = 0;
    int paymentsEntered = 0;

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

    // The voucher's top-ups as they stand: what it holds and what the bills' coupons took of it. The steps refund
    // nothing, so from here on its balance is these less the coupons of the bills not deleted; a test that changes
    // the voucher as another station would counts them again.
    void countTopUps() { m_voucherTopUps = storedVoucherBalance() + storedCoupons(); }

    // Saves the steps made, so that random sequences cannot pass without saving.
    int billsSaved = 0;
    // Every reset puts back the bills and vouchers the store held at the first one (with the vouchers and the
    // parked sales loaded then), so that what one sequence saved is not there for the next.
    bool restoresStore = false;

protected:
    GuardedStation &m_s;
    // The bills and vouchers as the store held them at the first reset, so that every sequence starts from them.
    std::optional<Json> m_storedSales;
    std::optional<Json> m_storedVouchers;
    SalePaymentController *m_payments = nullptr;
    SaleSplitBillController *m_split = nullptr;
    QStringList m_found; // what the last step broke of its own rule
    bool m_vouchersLoaded = false;
    // The split at its start: the worth of its lines, what the bills came to and whether any had a bill discount.
    double m_splitWorth = 0;
    double m_splitTotal = 0;
    // The voucher's top-ups, once the store is kept between sequences.
    std::optional<double> m_voucherTopUps;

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
            countTopUps();
            return;
        }
        store.rows(QStringLiteral("Sale")) = *m_storedSales;
        store.rows(QStringLiteral("CouponVoucher")) = *m_storedVouchers;
        // The bill on screen is read with its stamp again, as the store now holds it.
        c()->mergeSale = std::optional<SaleModel> {};
        countTopUps();
    }

    // What the fixture's voucher CPV1001 holds on the server, and what the coupons of the bills not deleted take of
    // it.
    double storedVoucherBalance() const
    {
        const std::optional<Json> voucher
            = m_s.station->bo->store().findById(QStringLiteral("CouponVoucher"), kVoucherCPV1001);
        return voucher ? voucher->value("total_balance", Json(0.0)).get<double>() : 0.0;
    }
    double storedCoupons() const
    {
        double sum = 0;
        for (const Json &bill : m_s.station->bo->store().rows(QStringLiteral("Sale"))) {
            const Json voucher = bill.value("coupon_voucher_id", Json());
            const Json amount = bill.value("coupon_voucher_amount", Json());
            if (bill.value("is_deleted", false) != true && voucher.is_string() && amount.is_number()
                && QString::fromStdString(voucher.get<std::string>()).compare(kVoucherCPV1001, Qt::CaseInsensitive)
                    == 0)
                sum += amount.get<double>();
        }
        return sum;
    }

    QStringList voucherFaults() const
    {
        if (!m_voucherTopUps)
            return {};
        const double balance = storedVoucherBalance();
        const double coupons = storedCoupons();
        QStringList out;
        if (std::abs(balance - (*m_voucherTopUps - coupons)) > 1e-6)
            out << QStringLiteral("the voucher holds %1, its top-ups %2 less the coupons of the live bills %3")
                       .arg(num(balance), num(*m_voucherTopUps), num(coupons));
        if (balance < -kTolerance)
            out << QStringLiteral("the voucher holds %1, below 0").arg(num(balance));
        return out;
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
            if (split_bill::holdsPayment(g.sale) && g.sale.active_sale_products().empty())
                out << QStringLiteral("bill %1 holds a payment and no line but voided ones").arg(g.no);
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
};

} // namespace money
