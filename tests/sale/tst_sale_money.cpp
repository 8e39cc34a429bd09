// The money of a bill whatever the order of the steps: one computation gives the screen's totals, each line's
// tax, the payment checks and the save body, and every discount stays within what it applies to. Each row is
// a sequence of steps through the sale controller; after every step the bill must hold (money::faults), and
// the row's own checks follow at the end. The vouchers and parked items taken across bills and stations are in
// tst_sale_money_vouchers.cpp.

#include "core/app/money_precision.h"
#include "core/languages/language.h"
#include "models/test_registry.h"
#include "money_rows.h"

using namespace money;

namespace {

// The stored row of the fixture's open bill, to put discounts on it before it is read.
Json &storedOpenBill(SaleStation &station)
{
    for (Json &row : station.bo->store().rows(QStringLiteral("Sale"))) {
        if (row.value("id", std::string()) == backoffice::kOpenBillId)
            return row;
    }
    qFatal("no open bill in the store");
}

} // namespace

class TstSaleMoney : public QObject, MoneyRows
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init() { QVERIFY(startRows()); }
    void cleanup() { stopRows(); }

    void theBillHoldsWhateverTheOrderOfSteps_data()
    {
        // The bill the steps start from (MoneyRows::start); the bills that hold payments are in
        // tst_sale_money_held.cpp.
        QTest::addColumn<QString>("bill");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("checks");

        // The bill discount is spread after every change of the lines: the screen is the save body.
        QTest::newRow("bill 50 %, then a press with an add-on") << "new"
                                                                << "bill Percent 50; press 101 +Fried egg"
                                                                << "";
        QTest::newRow("bill 12.5 %, then a press of a portion") << "new"
                                                                << "bill Percent 12.5; press 102 p0"
                                                                << "";
        QTest::newRow("bill 100 %, then a press: no tax on nothing") << "new"
                                                                     << "bill Percent 100; press 203"
                                                                     << "total 0; tax 0";
        QTest::newRow("open bill: bill amount 10, then a quantity of 5") << "open"
                                                                         << "bill Amount 10; sel 1; qty 5"
                                                                         << "";
        QTest::newRow("a table's 10 % on a new order") << "T6"
                                                       << "press 101 +Mild; press 202"
                                                       << "";

        // A discount that a later step pushes past its base is held at it, and the cashier is told.
        QTest::newRow("the whole 3.50 off, then the line free") << "new"
                                                                << "press 101; line Amount 3.5; free 10"
                                                                << "net 0 0; discount 0 3.5";
        QTest::newRow("open bill: 7 off two, then 1.5 voided") << "open"
                                                               << "sel 0; line Amount 7; void 1.5"
                                                               << "net 0 0; discount 0 1.75; voided 5.25";
        QTest::newRow("the whole 3 off three, then a price of 0.5") << "new"
                                                                    << "press 203; qty 3; line Amount 3; price 0.5"
                                                                    << "net 0 0; discount 0 3; told "
                                                                       "discount_held_to_its_base";
        QTest::newRow("2 off a large, then modified to small") << "new"
                                                               << "press 201 p1; line Amount 2; modify p0"
                                                               << "net 0 0; told discount_held_to_its_base";
        QTest::newRow("bill amount 10 on five, then a quantity of 1") << "new"
                                                                      << "press 105; qty 5; bill Amount 10; qty 1"
                                                                      << "total 0; told discount_held_to_its_base";
        QTest::newRow("bill amount 2 on two lines of 1, then one voided")
            << "new"
            << "press 203; press 202; price 1; bill Amount 2; sel 0; void 1"
            << "total 0; billdiscount 2; told discount_held_to_its_base";
        QTest::newRow("bill amount 0.3, then every group at 100 %") << "new"
                                                                    << "press 103; press 203; bill Amount 0.3; "
                                                                       "groups 1,2 100"
                                                                    << "total 0";
        QTest::newRow("open bill: a voided line, bill amount 0.3, a group at 25 %")
            << "open"
            << "sel 0; void 2; bill Amount 0.3; groups 2 25"
            << "";
        QTest::newRow("an empty bill has nothing to discount") << "new"
                                                               << "press 101 +Fried egg; void 1; bill Amount 4"
                                                               << "total 0; billdiscount 0; told "
                                                                  "discount_amount_over_discountable_amount";
        QTest::newRow("15 off 2 x 10, then 1 parked") << "new"
                                                      << "press 203; qty 2; price 10; line Amount 15; park 1"
                                                      << "discount 0 7.5; discount 1 7.5";
        QTest::newRow("15 off 2 x 10 parked, then 1 un-parked")
            << "new"
            << "press 203; qty 2; price 10; line Amount 15; park 2; unpark 1"
            << "discount 0 7.5; discount 1 7.5";
        QTest::newRow("15 off 2 x 10, then 1 free") << "new"
                                                    << "press 203; qty 2; price 10; line Amount 15; free 1"
                                                    << "discount 0 7.5; discount 1 7.5; net 1 0";

        // A line with its own discount takes no share of the bill's, whatever its amount now.
        QTest::newRow("a line's own 50 %, free while the bill takes 10 %, charged again")
            << "new"
            << "press 101; press 203; line Percent 50; free 1; bill Percent 10; unfree"
            << "share 1 0; share 0 10";
        QTest::newRow("a line's own 50 % at price 0 while the bill takes 10 %, priced again")
            << "new"
            << "press 101; press 203; line Percent 50; price 0; bill Percent 10; price 2"
            << "share 1 0; share 0 10";
        QTest::newRow("a share on a free line goes with the bill discount") << "new"
                                                                            << "press 203; free 1; bill Percent 10; "
                                                                               "clear; unfree"
                                                                            << "share 0 0";

        // A coupon pays no more than the bill comes to, whatever changes after it.
        QTest::newRow("a coupon, then a cheaper portion") << "new"
                                                          << "press 201 p1; coupon; modify p0"
                                                          << "total 0";
        QTest::newRow("a coupon, then a line voided and pressed again") << "new"
                                                                        << "press 203; press 202; coupon; sel 1; "
                                                                           "void 1; press 202"
                                                                        << "total 0";
        QTest::newRow("a coupon, then a quantity of 0.5 and removed") << "new"
                                                                      << "press 203; qty 2; coupon; qty 0.5; uncoupon"
                                                                      << "coupon 0";

        // A parked line voided gives units back only to the redeemed line it came from.
        QTest::newRow("a parked line at a price voided beside an older redeemed line")
            << "new"
            << "press 203; qty 3; redeemed; sel 0; park 2; sel 2; void 2"
            << "qty 0 1; qty 1 1";

        // The split: an amount discount is shared by quantity when a line is cut, and comes back with the part.
        QTest::newRow("split: 5 off 2 x 10, one unit to a new bill")
            << "open"
            << "sel 0; price 10; line Amount 5; split; newbill; cut 0 0 1 1"
            << "column 0 line 0 discount 2.5; column 1 line 0 discount 2.5";
        QTest::newRow("split: a cut part joins back with its share") << "open"
                                                                     << "sel 0; price 10; line Amount 5; split; "
                                                                        "newbill; cut 0 0 1 1; cut 1 0 0 0"
                                                                     << "column 0 line 0 discount 5";
        // A coupon stays with its bill and is held to what is left on it.
        QTest::newRow("split: 10 + 10 paid by a coupon, one line moved")
            << "new"
            << "press 203; price 10; press 202; price 10; coupon; reopen; split; newbill; cut 0 1 0 1"
            << "column 0 0";
        QTest::newRow("split: the coupon's line moved out and back")
            << "new"
            << "press 203; price 10; press 202; price "
               "10; coupon; reopen; split; newbill; cut 0 1 0 1; "
               "cut 1 0 0 0"
            << "column 0 0";
        QTest::newRow("merge: a bill with a coupon into another open bill") << "new"
                                                                            << "press 203; coupon; reopen; merge 0"
                                                                            << "";

        // A discount held to its base is saved and opened again at what it applies: the bill opens at the total
        // it was saved with.
        QTest::newRow("bill amount 10 on five, a quantity of 1, saved and opened again")
            << "new"
            << "press 105; qty 5; bill Amount 10; qty 1; reopen"
            << "total 0; billdiscount 10";
        QTest::newRow("bill amount 10 on five, a quantity of 0.25, saved and opened again")
            << "new"
            << "press 105; qty 5; bill Amount 10; qty 0.25; reopen"
            << "total 0";
        QTest::newRow("bill amount 10 on five, a price lowered, saved and opened again")
            << "new"
            << "press 105; qty 5; bill Amount 10; price 0.5; reopen"
            << "total 0";
        QTest::newRow("bill amount 10 on five made free, another line, saved and opened again")
            << "new"
            << "press 105; qty 5; bill Amount 10; free 10; press 203; reopen"
            << "total 0";
        QTest::newRow("open bill: bill amount 10, a line voided, saved and opened again")
            << "open"
            << "bill Amount 10; sel 0; void 2; reopen"
            << "";
        QTest::newRow("a line's 3 off three at a price of 0.5, saved and opened again")
            << "new"
            << "press 203; qty 3; line Amount 3; price 0.5; reopen"
            << "net 0 0; discount 0 3";

        // A line's typed discount is kept: charged again, the line is what it was.
        QTest::newRow("5 off 2 x 10, made free and charged again") << "new"
                                                                   << "press 203; qty 2; price 10; line Amount 5; "
                                                                      "free 10; unfree"
                                                                   << "net 0 15; discount 0 5";
        QTest::newRow("5 off 2 x 10, priced 0 and 10 again") << "new"
                                                             << "press 203; qty 2; price 10; line Amount 5; price 0; "
                                                                "price 10"
                                                             << "net 0 15";
        QTest::newRow("5 off 2 x 10, one unit free and charged again")
            << "new"
            << "press 203; qty 2; price 10; line Amount 5; free 1; unfree"
            << "net 0 7.5; net 1 7.5";

        // The coupon goes with its lines, and the merged-away copy is posted without it.
        QTest::newRow("merge: a bill with a coupon, saved and opened again")
            << "new"
            << "press 203; coupon; reopen; merge 0; reopen"
            << "";

        // Money is compared at half a cent: an amount equal to its limit is within it though the limit adds up a hair
        // below (3 x 0.70 is 2.0999999999999996), a cent over is refused.
        QTest::newRow("a line's amount of exactly its 3 x 0.70") << "new"
                                                                 << "press 203; qty 3; price 0.7; line Amount 2.1"
                                                                 << "discount 0 2.1; net 0 0";
        QTest::newRow("a line's amount a cent over its 3 x 0.70")
            << "new"
            << "press 203; qty 3; price 0.7; line Amount 2.11"
            << "discount 0 0; told discount_amount_over_discountable_amount";
        QTest::newRow("the bill's amount of exactly its 3 x 2.55") << "new"
                                                                   << "press 203; qty 3; price 2.55; bill Amount 7.65"
                                                                   << "billdiscount 7.65; total 0";
        QTest::newRow("the bill's amount a cent over its 3 x 2.55")
            << "new"
            << "press 203; qty 3; price 2.55; bill Amount 7.66"
            << "billdiscount 0; told discount_amount_over_discountable_amount";
        // 3 x 1.10 is 3.3000000000000003: a voucher holding 3.30 pays it.
        QTest::newRow("a voucher holding exactly the bill") << "new"
                                                            << "press 203; qty 3; price 1.1; tax 000; coupon 3.3"
                                                            << "coupon 3.3; total 0";
        QTest::newRow("a voucher a cent short of the bill") << "new"
                                                            << "press 203; qty 3; price 1.1; tax 000; coupon 3.29"
                                                            << "coupon 0; told coupon_not_enough_credit_balance";
        // A voucher is taken only when it leaves nothing to pay: short of the bill, as both are, by half a cent at
        // most. 10.585 and 10.5925 both show 10.59, yet a cent would be left to pay.
        const struct
        {
            const char *bill;
            const char *credit;
            bool taken;
            // What the bill shows left once the voucher is taken, and asks in cash: the half cent 0.005 shows 0.01.
            const char *drawer;
        } vouchers[] = { { "10.5925", "10.585", false, "" }, { "15.5925", "15.586", false, "" },
            { "10.5925", "10.587", false, "" }, { "10.5925", "10.5875", true, "0.01" },
            { "10.5925", "10.59", true, "0" }, { "41.92", "41.915", true, "0.01" },
            { "10.59", "10.585", true, "0.01" } };
        for (const auto &v : vouchers) {
            // Taken, it closes with what the bill shows left paid, nothing when it shows nothing.
            QTest::addRow("a voucher of %s on a bill of %s", v.credit, v.bill)
                << "new"
                << QStringLiteral("press 203; price %1; tax 000; coupon %2%3")
                       .arg(v.bill, v.credit, v.taken ? QStringLiteral("; settle page") : QString())
                << (v.taken ? QStringLiteral("closed 1; drawer %1").arg(QLatin1String(v.drawer))
                            : QStringLiteral("coupon 0; told coupon_not_enough_credit_balance"));
        }

        // A split saves what it shows: the bill on screen with its changes not yet saved, a refilled bill with the
        // coupon it showed.
        QTest::newRow("split over a 10 % discount not yet saved") << "open"
                                                                  << "bill Percent 10; split; savesplit"
                                                                  << "";
        QTest::newRow("split over a quantity raised to 5 not yet saved") << "open"
                                                                         << "sel 1; qty 5; split; savesplit"
                                                                         << "";
        QTest::newRow("split: a saved coupon bill emptied into a new bill")
            << "open"
            << "coupon; reopen; split; newbill; cut 0 0 0 1; cut 0 0 0 1; cut 0 0 0 1; cut 0 0 0 1; cut 0 0 0 1; "
               "savesplit"
            << "";
    }
    void theBillHoldsWhateverTheOrderOfSteps()
    {
        QFETCH(QString, bill);
        QFETCH(QString, steps);
        QFETCH(QString, checks);
        runRow(bill, steps, checks);
    }

    // What the cashier is asked to pay is what the server keeps, closed or reopened.
    void theBillPaidIsTheBillSaved_data()
    {
        QTest::addColumn<QString>("bill");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("pays");
        QTest::newRow("a table's 10 %: saved and read again") << "T6"
                                                              << "press 101 +Mild; press 202; press 203" << false;
        QTest::newRow("open bill: amount 10, a quantity of 5, paid as due") << "open"
                                                                            << "bill Amount 10; sel 1; qty 5; "
                                                                               "pay 1 rem"
                                                                            << true;
    }
    void theBillPaidIsTheBillSaved()
    {
        QFETCH(QString, bill);
        QFETCH(QString, steps);
        QFETCH(bool, pays);
        if (bill != QLatin1String("open")) {
            s.c->table = tableNamed(bill);
            s.c->oldTable = tableNamed(bill);
        }
        driver->reset(start(bill));
        walk(steps);
        if (QTest::currentTestFailed())
            return;
        const double due = s.c->sale().get_total_amount();
        QString id = s.c->sale().id.value_or(QString());
        if (pays) {
            QVERIFY(money_precision::isNothingInMain(s.c->paymentBalance()));
            run(s.c->onPaymentProcces(QStringLiteral("no_print")));
            QVERIFY(s.settle());
        } else {
            const SaleModel saved = run(s.c->onSaveSale(s.c->sale()));
            id = saved.id.value_or(QString());
        }
        const Json stored = s.station->storedBill(id);
        QVERIFY(!stored.is_null());
        QVERIFY2(near(stored["total_amount"].get<double>(), due),
            qPrintable(QStringLiteral("asked %1, stored %2").arg(num(due), num(stored["total_amount"].get<double>()))));
        if (pays) {
            QCOMPARE(stored.value("is_closed", false), true);
            // Paid as shown, to the cent: within half a cent of what was due.
            QVERIFY(money_precision::isNothingInMain(stored["balance"].get<double>()));
            QVERIFY(money_precision::sameAmount(stored["paid_amount"].get<double>(), due));
            return;
        }
        s.c->saleId = id;
        QVERIFY(run(s.c->onLoadSale()));
        QVERIFY(near(s.c->sale().get_total_amount(), due));
    }

    // A discount the bill comes with that no station could have saved (a percent above 100, a value below 0) is not
    // applied, and the cashier is told; any other stays, an amount above its base held to it as on the screen. A
    // table's amount waits for lines: an empty bill is not below 0.
    void aDiscountOutOfBoundsIsNotApplied_data()
    {
        QTest::addColumn<QString>("source"); // "saved" bill or "line" of it, or a "table" default
        QTest::addColumn<QString>("type");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("applied");
        QTest::addColumn<bool>("told");
        QTest::newRow("saved bill at 150 %") << "saved"
                                             << "Percent" << 150.0 << 0.0 << true;
        QTest::newRow("saved bill at -10 %") << "saved"
                                             << "Percent" << -10.0 << 0.0 << true;
        QTest::newRow("saved bill amount over what can be discounted: held, as on the screen")
            << "saved"
            << "Amount" << 20.0 << 20.0 << false;
        QTest::newRow("saved bill at 10 %") << "saved"
                                            << "Percent" << 10.0 << 10.0 << false;
        QTest::newRow("saved line amount over its sub-total: held, as on the screen")
            << "line"
            << "Amount" << 9.0 << 9.0 << false;
        QTest::newRow("saved line amount below 0") << "line"
                                                   << "Amount" << -1.0 << 0.0 << true;
        QTest::newRow("saved line amount within it") << "line"
                                                     << "Amount" << 7.0 << 7.0 << false;
        QTest::newRow("table at 150 %") << "table"
                                        << "Percent" << 150.0 << 0.0 << true;
        QTest::newRow("table amount of 20 on an empty bill") << "table"
                                                             << "Amount" << 20.0 << 20.0 << false;
    }
    void aDiscountOutOfBoundsIsNotApplied()
    {
        QFETCH(QString, source);
        QFETCH(QString, type);
        QFETCH(double, value);
        QFETCH(double, applied);
        QFETCH(bool, told);
        s.ui().snackbars.clear();
        if (source == QLatin1String("table")) {
            TableModel t = tableNamed(QStringLiteral("T6"));
            t.discount_type = type;
            t.discount_value = value;
            const SaleModel created
                = run(s.station->service().onCreateSale(0, saleTypeNamed(QStringLiteral("Dine in")), t));
            QCOMPARE(wasTold(s.ui(), QStringLiteral("discount_out_of_bounds_not_applied")), told);
            driver->reset(created);
            QVERIFY(near(s.c->sale().sale_discount_value, applied));
            QVERIFY(near(s.c->sale().get_total_amount(), 0.0));
        } else {
            // The open bill: Fried Rice 2 x 3.50 first, 13.50 in all to discount.
            Json &stored = storedOpenBill(*s.station);
            if (source == QLatin1String("line")) {
                stored["sale_products"][0]["sale_product_discount_type"] = type.toStdString();
                stored["sale_products"][0]["sale_product_discount_value"] = value;
            } else {
                stored["sale_discount_type"] = type.toStdString();
                stored["sale_discount_value"] = value;
            }
            QVERIFY(run(s.c->onLoadSale()));
            const double got = source == QLatin1String("line")
                ? s.c->sale().get_sale_products()[0].sale_product_discount_value
                : s.c->sale().sale_discount_value;
            QVERIFY2(near(got, applied), qPrintable(num(got)));
        }
        if (source != QLatin1String("table"))
            QCOMPARE(wasTold(s.ui(), QStringLiteral("discount_out_of_bounds_not_applied")), told);
        const QStringList found = faults(s.c, s.station->service(), nullptr);
        QVERIFY2(found.isEmpty(), qPrintable(found.join("; ")));
        if (source == QLatin1String("table")) {
            walk(QStringLiteral("press 101 +Mild"));
            // 20 off takes the whole 3.50 and no more; without a discount the line is paid.
            const double total = s.c->sale().get_total_amount();
            QVERIFY2(applied > 0 ? near(total, 0.0) : total >= 3.5, qPrintable(num(total)));
        }
    }

    // The totals are read without writing the lines: a bill whose lines hold stale shares, codes and notes gives
    // its totals and leaves them as they were; the save body carries the shares the totals used.
    void readingTheTotalsChangesNoLine()
    {
        walk(QStringLiteral("press 101; press 203; price 4; bill Percent 10"));
        SaleModel bill = SaleController::copyOf(s.c->sale());
        for (SaleProductModel &l : bill.get_sale_products()) {
            l.sale_discount_value = 55;
            l.sale_product_discount_type = QStringLiteral("Amount");
            l.discount_code = QStringLiteral("OLD");
            l.discount_note = QStringLiteral("stale");
        }
        const auto inputs = [](const SaleModel &b) {
            QStringList out;
            for (const SaleProductModel &l : b.get_sale_products())
                out << QStringLiteral("%1 %2 %3 %4")
                           .arg(num(l.sale_discount_value), l.sale_product_discount_type.value_or(QString()),
                               l.discount_code.value_or(QString()), l.discount_note.value_or(QString()));
            return out;
        };
        const QStringList before = inputs(bill);
        const double total = bill.get_total_amount();
        bill.get_balance();
        bill.get_total_tax_amount();
        bill.get_total_discount_amount();
        bill.temp_total_amount();
        QCOMPARE(inputs(bill), before);
        QVERIFY(near(total, s.c->sale().get_total_amount()));
        const Json body = bill.toJson();
        QCOMPARE(inputs(bill), before);
        for (const Json &l : body["sale_products"]) {
            QVERIFY(near(l["sale_discount_value"].get<double>(), 10.0));
            QCOMPARE(l["discount_code"].get<std::string>(), std::string());
        }
        QVERIFY(near(body["total_amount"].get<double>(), total));
    }
};

ORLIX_REGISTER_TEST(TstSaleMoney)
#include "tst_sale_money.moc"
