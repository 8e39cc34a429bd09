// The money of a bill that already holds payments, whatever the order of the steps: taken elsewhere (a part-paid
// bill, a deposit over the bill by card, on a house account or in cash) or before a paid receipt was opened for
// editing. A coupon pays only what the payments leave, before any change; what the bill holds beyond its total is
// shown, then given back as change on this close's cash payment, and the drawer's cash moves by what went in and out
// of it; a part-paid bill on the split keeps its lines. Each row is a sequence of steps through the sale controller
// (money_rows.h); after every step the bill must hold, and the row's own checks follow at the end.

#include "models/test_registry.h"
#include "money_rows.h"

using namespace money;

class TstSaleMoneyHeld : public QObject, MoneyRows
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init() { QVERIFY(startRows()); }
    void cleanup() { stopRows(); }

    void aBillThatHoldsPaymentsHoldsWhateverTheOrderOfSteps_data()
    {
        QTest::addColumn<QString>("bill");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("checks");

        // A coupon on a bill that already holds a payment takes only what is left: the bill closes at what it holds
        // and the voucher gives what the bill saved (the settle checks both).
        QTest::newRow("a coupon on a bill part-paid elsewhere, paid on the payment page")
            << "partpaid"
            << "coupon; settle page"
            << "coupon 5.5925; total 10; closed 1";
        QTest::newRow("a coupon on a bill part-paid elsewhere, by quick pay") << "partpaid"
                                                                              << "coupon; settle quick"
                                                                              << "coupon 5.5925; total 10; closed 1";
        // The receipt holds 7: the 2 taken elsewhere and the 5 its removed payment took.
        QTest::newRow("no coupon on an edited receipt its payments pay") << "receipt"
                                                                         << "coupon"
                                                                         << "coupon 0; told coupon_nothing_left_to_pay";
        QTest::newRow("a coupon on an edited receipt raised above what it holds")
            << "receipt"
            << "sel 0; price 10; coupon; settle page"
            << "total 7; closed 1; givenback 0";
        QTest::newRow("no coupon on a receipt lowered below what it holds")
            << "receipt"
            << "sel 0; price 0.5; coupon"
            << "coupon 0; told coupon_nothing_left_to_pay";

        // A paid receipt opened for editing and lowered below what it holds (2 taken elsewhere for 0.5775) closes only
        // once the 1.4225 over was shown as change, and with it recorded as given back.
        QTest::newRow("an edited receipt lowered below what it holds, paid on the payment page")
            << "receipt"
            << "sel 0; price 0.5; settle page"
            << "total 0.5775; closed 1; givenback 1";
        QTest::newRow("an edited receipt lowered below what it holds, by quick pay")
            << "receipt"
            << "sel 0; price 0.5; settle quick"
            << "total 0.5775; closed 1; givenback 1";

        // What a bill holds beyond its total goes back as change on this close's cash payment, never on a card or a
        // house account: the drawer's cash moves by what leaves it (and by a cash deposit, once its bill is paid), the
        // 4.41 that 20.00 less the 15.59 shown tells of 4.4075. A house account's charge was never paid in cash: it is
        // lowered to the bill, and no cash leaves the drawer.
        for (const char *how : { "quick", "page" }) {
            const QString settle = QStringLiteral("settle ") + QLatin1String(how);
            QTest::addRow("a card deposit over the bill, settled by %s", how)
                << "carddeposit" << settle << "closed 1; givenback 1; drawer -4.41";
            QTest::addRow("a house account's deposit over the bill, settled by %s", how)
                << "creditdeposit" << settle << "closed 1; givenback 0; drawer 0";
            QTest::addRow("a cash deposit over the bill, settled by %s", how)
                << "cashdeposit" << settle << "closed 1; givenback 1; drawer 15.59";
            // A receipt paid here keeps what its removed payment took: lowered, the rest is given back out of the
            // drawer; raised, only the rest is paid.
            QTest::addRow("a receipt paid 10 for 9.24, lowered to 8.08 by an edit, settled by %s", how)
                << "new"
                << "press 203; price 9.24; tax 000; pay 1 10; settle page; edit; sel 0; price 8.08; " + settle
                << "closed 2; givenback 1; drawer -1.16";
            QTest::addRow("a receipt paid 10 for 9.24, raised to 12 by an edit, settled by %s", how)
                << "new"
                << "press 203; price 9.24; tax 000; pay 1 10; settle page; edit; sel 0; price 12; " + settle
                << "closed 2; givenback 0; drawer 2.76";
            // Riel taken at 4,100 and given at 4,000: a receipt paid 20,000 riel for 4.50 and lowered to 2.77 holds
            // 1.73 over, told in dollars (and as 6,920 riel at the rate riel is given at): it is recorded so, on a
            // dollar payment of this close, never on the riel payment the receipt carries.
            QTest::addRow("a receipt paid in riel, lowered by an edit, settled by %s", how)
                << "new"
                << "rate 2 4000; press 203; price 4.5; tax 000; pay 2 20000; settle page; edit; sel 0; price 2.77; "
                    + settle
                << "closed 2; givenback 1; drawer -1.73";
            QTest::addRow("a receipt paid in riel, raised by an edit, settled by %s", how)
                << "new"
                << "rate 2 4000; press 203; price 4.5; tax 000; pay 2 20000; settle page; edit; sel 0; price 6; "
                    + settle
                << "closed 2; givenback 0; drawer 1.5";
        }
        // The change recorded is the change told, on every road that gives it: 3.845 paid with 5 tells 1.15 (5.00 less
        // the 3.85 shown), records it, prints it, and the drawer keeps 3.85; paid with 20,500 riel it tells and records
        // 4,715 riel (1.15 at 4,100). Quick pay takes the 3.16 it shows of 3.155; an edited receipt lowered to 3.845 of
        // the 10 it holds gives back the 6.15 it tells.
        QTest::newRow("3.845 paid with 5") << "new"
                                           << "press 203; price 3.845; tax 000; pay 1 5; settle page"
                                           << "closed 1; change 1 1.15; printed 1.15; drawer 3.85";
        QTest::newRow("3.845 paid with 20,500 riel")
            << "new"
            << "rate 2 4000; press 203; price 3.845; tax 000; pay 2 20500; "
               "settle page"
            << "closed 1; change 2 4715; change 1 0; printed 1.15; drawer 3.85";
        QTest::newRow("3.155 by quick pay") << "new"
                                            << "press 203; price 3.155; tax 000; settle quick"
                                            << "closed 1; drawer 3.16";
        for (const char *how : { "quick", "page" }) {
            QTest::addRow("a receipt paid 10, lowered to 3.845 by an edit, settled by %s", how)
                << "new"
                << QStringLiteral(
                       "press 203; price 10; tax 000; pay 1 10; settle page; edit; sel 0; price 3.845; settle ")
                    + QLatin1String(how)
                << "closed 2; givenback 1; change 1 6.15; printed 6.15; drawer -6.15";
        }
        // The rest of a raised receipt paid in riel gives its change in riel, at the rate riel was taken at.
        QTest::newRow("a receipt paid in riel, raised by an edit, the rest paid in riel")
            << "new"
            << "rate 2 4000; press 203; price 4.5; tax 000; pay 2 20000; settle page; edit; sel 0; price 6; "
               "pay 2 10000; settle page"
            << "closed 2; givenback 0; drawer 1.5";

        // Paid a fraction of a cent over what is left (in riel, or typed), a bill with a coupon is saved as shown: the
        // coupon keeps what it paid, and nothing is given back.
        QTest::newRow("a coupon, the rest paid in riel a fraction of a cent over")
            << "new"
            << "press 203; price 6; tax 000; coupon; press 202; price 4; pay 2 16410; settle page"
            << "closed 1; givenback 0; drawer 4.00243902439";
        QTest::newRow("a coupon, the rest paid 0.004 over") << "new"
                                                            << "press 203; price 6; tax 000; coupon; press 202; "
                                                               "price 4; pay 1 rem+0.004; settle page"
                                                            << "closed 1; givenback 0; drawer 4.004";
        QTest::newRow("a coupon on a part-paid bill raised, the rest paid in riel a fraction of a cent over")
            << "partpaid"
            << "coupon; sel 0; price 5; pay 2 14210; settle page"
            << "closed 1; givenback 0";

        // Where the main cash type gives no change, what a bill holds over is refunded the way it was paid: a card
        // lowered takes its fee down with it, a percentage of it or a fee keyed as an amount in proportion.
        QTest::newRow("a receipt paid by card with its 2.5 % fee, lowered by an edit, refunded")
            << "new"
            << "nocashchange; press 203; price 10; tax 000; pay 3 rem; settle page; edit; sel 0; price 8; settle page"
            << "closed 2; givenback 1; drawer 0; fees 0.2";
        QTest::newRow("a card deposit with a keyed fee, refunded down to the bill")
            << "cardfeedeposit"
            << "nocashchange; settle page"
            << "closed 1; givenback 1; drawer 0; fees 0.7795";

        // A coupon holds to what the bill's other payments leave: lowered, the bill gives the voucher its credit back
        // first, before any change; raised again, the coupon pays what it did.
        QTest::newRow("a coupon on a part-paid bill, then a line voided") << "partpaid"
                                                                          << "coupon; sel 0; void 1"
                                                                          << "coupon 1.55; total 10";
        QTest::newRow("a coupon on a part-paid bill, then a line priced lower") << "partpaid"
                                                                                << "coupon; sel 0; price 3"
                                                                                << "coupon 4.4375; total 10";
        QTest::newRow("a coupon on a part-paid bill, then a line priced lower and back")
            << "partpaid"
            << "coupon; sel 0; price 3; price 3.5"
            << "coupon 5.5925; total 10";
        QTest::newRow("a coupon on a part-paid bill, a line voided, then paid: no change")
            << "partpaid"
            << "coupon; sel 0; void 1; settle page"
            << "closed 1; givenback 0; drawer 0";

        // A bill part-paid elsewhere on the table is a bill of the split like another, of its own lines: it is not
        // taken off, never left without lines, and a line moved out of it joins no line of another bill. The split's
        // bills: the open bill, S-000002, the part-paid bill.
        QTest::newRow("split beside a part-paid bill: taken off twice, refused")
            << "besidepaid"
            << "groups 2 100; split; rmbill 1; rmbill 1"
            << "told split_bill_holds_payment; column 1 15.5925";
        QTest::newRow("split beside a part-paid bill: its line moved above a line at 100 %")
            << "besidepaid"
            << "groups 2 100; split; cut 2 1 0 0"
            << "column 0 line 0 discount 0; column 2 13.86";
        QTest::newRow("split beside a part-paid bill: every line moved out of it, saved")
            << "besidepaid"
            << "groups 2 100; split; cut 2 0 0 0; cut 2 0 0 0; cut 2 0 0 0; cut 2 0 0 0; cut 2 0 0 0; savesplit"
            << "";
        // A voided line is no line of the bill: the last line charged stays with the payment.
        QTest::newRow("split beside a part-paid bill: all but its voided line moved out")
            << "besidepaid"
            << "split; cut 2 0 0 0; cut 2 0 0 0; cut 2 1 0 0; cut 2 1 0 0"
            << "told split_bill_holds_payment; column 2 3.465";
        QTest::newRow("a part-paid bill split: all but its voided line moved to a new bill, saved")
            << "partpaid"
            << "split; newbill; cut 0 0 0 1; cut 0 0 0 1; cut 0 1 0 1; cut 0 1 0 1; savesplit"
            << "";
    }
    void aBillThatHoldsPaymentsHoldsWhateverTheOrderOfSteps()
    {
        QFETCH(QString, bill);
        QFETCH(QString, steps);
        QFETCH(QString, checks);
        runRow(bill, steps, checks);
    }
};

ORLIX_REGISTER_TEST(TstSaleMoneyHeld)
#include "tst_sale_money_held.moc"
