// Random sequences of what a cashier can do to a bill, from fixed seeds, saving it, opening it again, saving
// splits and merges on the way, and half of them closing it on the payment page or by quick pay: after every step
// the bill must hold (money::faults) and the voucher hold its top-ups less the coupons of the live bills, never below
// 0; every save must store what was shown; no bill closes holding more than its total unless that surplus was shown
// as change, no change sits on a payment whose type gives none, and the drawer's cash moves by what went in and out of
// it (money_settle.h). They start from a new bill, an open one, one part-paid elsewhere (on the open bill's table, so
// that splits take it in from both), a paid receipt opened for editing, one holding a card deposit over its total, and
// receipts paid at a terminal in riel and in dollars opened for editing, riel being taken at 4,100 and given at 4,000.
// The change a close records is the change it told, in its currency and at its rate, a voucher taken leaves nothing to
// pay, and the bill closed is the bill shown (money_settle.h). A sequence that breaks it is cut down to the fewest
// steps that still break it, and those are what the failure prints, ready to become a row of tst_sale_money.

#include "core/languages/language.h"
#include "models/test_registry.h"
#include "money_station.h"

#include <QRandomGenerator>

using namespace money;

namespace {

constexpr int kSequences = 100;
// Sequences after those from the bills without payments, from the bills that already hold some.
constexpr int kPaidSequences = 130;
// Sequences from a bill that holds a charge to the guest's house account.
constexpr int kChargeSequences = 24;
constexpr int kShortest = 6;
constexpr int kLongest = 18;

template <class T, size_t N> const T &pick(QRandomGenerator &rng, const T (&values)[N])
{
    return values[rng.bounded(int(N))];
}

// One step on the bill; `acrossBills` lets it merge the bill into another.
QString randomStep(QRandomGenerator &rng, bool acrossBills)
{
    static const char *const presses[] = { "press 101", "press 101 +Fried egg", "press 101 +Extra chicken +Hot",
        "press 102 p0", "press 102 p1", "press 103", "press 105", "press 105 +Fried egg", "press 201 p0",
        "press 201 p1", "press 202", "press 203", "press 204" };
    static const char *const quantities[] = { "0.5", "1", "1.5", "2", "3", "5" };
    static const char *const prices[] = { "0", "0.5", "1", "2.5", "10" };
    static const char *const parts[] = { "0.5", "1", "1.5", "2", "10" };
    static const char *const amounts[] = { "0.3", "1", "2", "3.5", "4", "7", "10", "15", "20" };
    static const char *const percents[] = { "10", "12.5", "25", "50", "100" };
    static const char *const groups[] = { "1", "2", "1,2" };
    static const char *const taxes[] = { "111", "011", "100", "000" };
    static const char *const payments[]
        = { "1 rem", "1 5", "1 20", "2 rem", "2 41000", "2 100000", "3 rem", "3 5", "1 0", "1 rem+0.004", "2 20500" };
    // What a voucher's credit falls short of the bill by: up to half a cent it is taken, past it refused.
    static const char *const shortOf[] = { "0", "0.0025", "0.005", "0.0055", "0.0075", "0.01" };
    const auto a = [](const char *text) { return QString::fromLatin1(text); };
    const int roll = rng.bounded(100);
    if (roll < 24)
        return a(pick(rng, presses));
    if (roll < 32)
        return a("sel ") + QString::number(rng.bounded(6));
    if (roll < 39)
        return a("qty ") + a(pick(rng, quantities));
    if (roll < 43)
        return a("price ") + a(pick(rng, prices));
    if (roll < 48)
        return a("void ") + a(pick(rng, parts));
    if (roll < 52)
        return a("free ") + a(pick(rng, parts));
    if (roll < 54)
        return a("unfree");
    if (roll < 57)
        return a("modify p") + QString::number(rng.bounded(2));
    if (roll < 61)
        return a("line Amount ") + a(pick(rng, amounts));
    if (roll < 63)
        return a("line Percent ") + a(pick(rng, percents));
    if (roll < 67)
        return a("bill Amount ") + a(pick(rng, amounts));
    if (roll < 70)
        return a("bill Percent ") + a(pick(rng, percents));
    if (roll < 73)
        return a("groups ") + a(pick(rng, groups)) + u' ' + a(pick(rng, percents));
    if (roll < 75)
        return a("clear");
    if (roll < 77)
        return a("tax ") + a(pick(rng, taxes));
    if (roll < 81)
        return a("park ") + a(pick(rng, parts));
    if (roll < 84)
        return a("unpark ") + a(pick(rng, parts));
    if (roll < 90)
        return a("pay ") + a(pick(rng, payments));
    if (roll < 92)
        return a("unpay ") + QString::number(rng.bounded(3));
    if (roll < 97) {
        const int coupon = rng.bounded(8);
        if (coupon < 2)
            return a("uncoupon");
        return coupon < 6 ? a("coupon") : a("coupon short ") + a(pick(rng, shortOf));
    }
    if (roll < 98)
        return a("redeemed");
    if (!acrossBills)
        return a("reopen");
    return a("merge ") + QString::number(rng.bounded(3));
}

// A visit to the split page: lines cut, moved and joined back, bills opened and taken off, then left unsaved.
QStringList randomSplit(QRandomGenerator &rng)
{
    static const char *const quantities[] = { "0", "0", "0.5", "1", "2" };
    // The first move takes a part of the bill that was on screen to another bill.
    QStringList steps { QStringLiteral("split"), QStringLiteral("newbill"),
        QStringLiteral("cut 0 %1 %2 1").arg(rng.bounded(5)).arg(QString::fromLatin1(pick(rng, quantities))) };
    const int length = 2 + rng.bounded(6);
    for (int i = 0; i < length; ++i) {
        const int roll = rng.bounded(10);
        // Mostly from the bill that was on screen, where its discounts and its coupon are.
        if (roll < 6)
            steps << QStringLiteral("cut %1 %2 %3 %4")
                         .arg(rng.bounded(2) == 0 ? 0 : rng.bounded(4))
                         .arg(rng.bounded(5))
                         .arg(QString::fromLatin1(pick(rng, quantities)))
                         .arg(rng.bounded(4));
        else if (roll < 8)
            steps << QStringLiteral("newbill");
        else
            steps << QStringLiteral("rmbill %1").arg(rng.bounded(4));
    }
    // A third of the visits save the split.
    steps << (rng.bounded(3) == 0 ? QStringLiteral("savesplit") : QStringLiteral("endsplit"));
    return steps;
}

} // namespace

class TstSaleMoneyProperty : public QObject
{
    Q_OBJECT

    GuardedStation s;
    std::unique_ptr<Driver> driver;
    struct Start
    {
        SaleModel bill;
        bool edit = false; // a closed receipt opened for editing
    };
    // The open bill, a new bill of T3 and one of T6; then a bill part-paid elsewhere, a paid receipt opened for
    // editing, a bill that holds a card deposit over its total, and receipts paid here in riel and in dollars opened
    // for editing.
    std::vector<Start> bills;
    static constexpr std::size_t kUnpaidStarts = 3;
    static constexpr std::size_t kPartPaidStart = kUnpaidStarts;

    // The steps run from the bill; the first fault seen, with the step it followed, or "" when the bill held.
    QString firstFault(const Start &bill, const QStringList &steps)
    {
        driver->endSplit();
        driver->reset(bill.bill, bill.edit);
        return driver->walk(steps);
    }

    // Drops steps one at a time while the sequence still fails.
    QStringList shortest(const Start &bill, QStringList steps)
    {
        for (bool dropped = true; dropped;) {
            dropped = false;
            for (int i = steps.size() - 1; i >= 0; --i) {
                QStringList fewer = steps;
                fewer.removeAt(i);
                if (!firstFault(bill, fewer).isEmpty()) {
                    steps = fewer;
                    dropped = true;
                }
            }
        }
        return steps;
    }

private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init()
    {
        QVERIFY(startDriver(s, driver));
        const SaleTypeModel dineIn = saleTypeNamed(QStringLiteral("Dine in"));
        bills = { { SaleController::copyOf(s.c->sale()) },
            { run(s.station->service().onCreateSale(0, dineIn, tableNamed(QStringLiteral("T3")))) },
            { run(s.station->service().onCreateSale(0, dineIn, tableNamed(QStringLiteral("T6")))) } };
        // Bills that already hold payments, read before the driver's first start keeps the store as it is then. The
        // part-paid bill stands on T1, beside the open bill: the open bill's splits take it in.
        storePartPaidBill(s, 10.0, QStringLiteral("T1"));
        bills.push_back({ readBill(s, kPartPaidBill, false) });
        bills.push_back({ readBill(s, kClosedBill, true), true });
        storePartPaidBill(s, 20.0, QStringLiteral("T5"), kCardType, kDepositBill);
        bills.push_back({ readBill(s, kDepositBill, false) });
        // Paid at this terminal before the driver keeps the store, so that every sequence finds them closed.
        driver->restoresStore = false;
        for (const auto &[table, paying] : { std::pair { "T4", "press 203; press 101; tax 110; pay 2 50000" },
                 std::pair { "T2", "press 202; qty 2; pay 1 20" } }) {
            driver->reset(run(s.station->service().onCreateSale(0, dineIn, tableNamed(QLatin1String(table)))));
            const QString fault = driver->walk(stepsOf(QStringLiteral("rate 2 4000; %1; settle page").arg(paying)));
            QVERIFY2(fault.isEmpty() && !driver->lastClosedId.isEmpty(), qPrintable(fault));
            bills.push_back({ readBill(s, driver->lastClosedId, true), true });
        }
        driver->restoresStore = true;
    }
    void cleanup() { stopDriver(s, driver); }

    void randomSequencesKeepTheBillWhole()
    {
        // What the sequences reached, so that they cannot pass by doing nothing.
        int withLines = 0;
        int withDiscounts = 0;
        int withPayments = 0;
        for (quint32 seed = 1; seed <= quint32(kSequences + kPaidSequences); ++seed) {
            QRandomGenerator rng(seed);
            const std::size_t which = seed <= quint32(kSequences)
                ? seed % kUnpaidStarts
                : kUnpaidStarts + seed % (bills.size() - kUnpaidStarts);
            const Start &bill = bills[which];
            QStringList steps;
            const int length = kShortest + rng.bounded(kLongest - kShortest + 1);
            // A bill that already holds payments is merged into no other: its money decisions are what is tried. The
            // part-paid one is split with the bills of its table, the receipt opened for editing is not.
            const bool acrossBills = which < kUnpaidStarts;
            const bool splits = acrossBills || which == kPartPaidStart;
            for (int i = 0; i < length; ++i) {
                const int roll = rng.bounded(100);
                if (roll < 12 && splits)
                    steps.append(randomSplit(rng));
                else if (roll < 22)
                    steps.append(QStringLiteral("reopen"));
                else
                    steps.append(randomStep(rng, acrossBills));
            }
            // Half of them close the bill at the end.
            const int close = rng.bounded(4);
            if (close < 2)
                steps.append(close == 0 ? QStringLiteral("settle page") : QStringLiteral("settle quick"));
            // What the payment page entered ends with it: a sequence counts when it entered some.
            const int enteredBefore = driver->paymentsEntered;
            if (firstFault(bill, steps).isEmpty()) {
                withLines += activeIndexes(s.c).empty() ? 0 : 1;
                withDiscounts += s.c->sale().get_total_discount_amount() > 0 ? 1 : 0;
                withPayments += driver->paymentsEntered > enteredBefore ? 1 : 0;
                continue;
            }
            const QStringList cut = shortest(bill, steps);
            QFAIL(qPrintable(QStringLiteral("seed %1, bill %2, steps \"%3\": %4")
                                 .arg(seed)
                                 .arg(which)
                                 .arg(cut.join(QStringLiteral("; ")), firstFault(bill, cut))));
        }
        QVERIFY2(withLines > kSequences / 2 && withDiscounts > kSequences / 8 && withPayments > kSequences / 8
                && driver->movesAcrossBills > kSequences / 2 && driver->couponsApplied > kSequences / 8
                && driver->billsSaved > kSequences / 4 && driver->billsClosed > kSequences / 5
                && driver->surplusesGivenBack > kPaidSequences / 20 && driver->couponsOnPaidPart > kPaidSequences / 12
                && driver->splitsWithPaidBill > kSequences / 5 && driver->paidBillsKept > kSequences / 20
                && driver->changesInOtherCurrency > 0,
            qPrintable(QStringLiteral("lines %1, discounts %2, payments %3, moves %4, coupons %5, saves %6, closed %7, "
                                      "surpluses given back %8, coupons on a part-paid bill %9, splits with a "
                                      "part-paid bill %10, part-paid bills kept on the split %11, changes given in "
                                      "another currency %12")
                           .arg(withLines)
                           .arg(withDiscounts)
                           .arg(withPayments)
                           .arg(driver->movesAcrossBills)
                           .arg(driver->couponsApplied)
                           .arg(driver->billsSaved)
                           .arg(driver->billsClosed)
                           .arg(driver->surplusesGivenBack)
                           .arg(driver->couponsOnPaidPart)
                           .arg(driver->splitsWithPaidBill)
                           .arg(driver->paidBillsKept)
                           .arg(driver->changesInOtherCurrency)));
    }

    // Sequences from a bill that holds 20 on the guest's house account, its customer cleared somewhere among the steps
    // and the bill closed at the end: the customer stays (the driver checks it), and no bill closes holding the charge
    // without one, nor gives back in cash what lowers the charge (the settle checks both).
    void randomSequencesKeepAHouseChargesCustomer()
    {
        const QString creditBill = QStringLiteral("5b000023-0000-4000-8000-000000000023");
        storePartPaidBill(s, 20.0, QStringLiteral("T4"), kCreditType, creditBill);
        const Start bill { readBill(s, creditBill, false) };
        QVERIFY(chargedOf(bill.bill) > 0 && !uuid::isEmpty(bill.bill.customer_id.value_or(QString())));
        for (quint32 seed = 1; seed <= quint32(kChargeSequences); ++seed) {
            QRandomGenerator rng(seed);
            QStringList steps;
            const int length = kShortest + rng.bounded(kLongest - kShortest + 1);
            for (int i = 0; i < length; ++i)
                steps.append(rng.bounded(10) == 0 ? QStringLiteral("reopen") : randomStep(rng, false));
            steps.insert(rng.bounded(int(steps.size()) + 1), QStringLiteral("nocustomer"));
            steps.append(rng.bounded(2) == 0 ? QStringLiteral("settle page") : QStringLiteral("settle quick"));
            if (firstFault(bill, steps).isEmpty())
                continue;
            const QStringList cut = shortest(bill, steps);
            QFAIL(qPrintable(QStringLiteral("seed %1, steps \"%2\": %3")
                                 .arg(seed)
                                 .arg(cut.join(QStringLiteral("; ")), firstFault(bill, cut))));
        }
        QVERIFY2(driver->billsClosed > kChargeSequences / 3, qPrintable(QString::number(driver->billsClosed)));
    }
};

ORLIX_REGISTER_TEST(TstSaleMoneyProperty)
#include "tst_sale_money_property.moc"
