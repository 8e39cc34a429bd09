// The figures of the payment entry: what the page shows adds up (every figure from the amount due as shown and the
// payments as they are), the change recorded once over the payments and again when one is removed, and the change and
// the remaining in other currencies.

#include "core/app/money_precision.h"
#include "core/controllers/sale_controllers/sale_payment_routes.h"
#include "payment_entry_fixture.h"

using namespace payment_entry;

class TstSalePaymentFigures : public PaymentEntryTest
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init() { QVERIFY(setUp()); }
    void cleanup() { tearDown(); }

    // Every figure of the page comes from the amount due as shown and the payments as they are: the paid is their sum
    // shown once, the remaining the amount due less it (what the amount field offers), the change the paid less the
    // amount due, so that they add up; in riel (at 4,100) the remaining is the amount due less the payments and the
    // change the payments less the amount due, in whole riel. The change recorded is the one told, in the currency of
    // the payment that gives it, and the press settles only when nothing shows as remaining: a cent shown is a cent to
    // pay. The sheets of the phone page tell the same.
    void theFiguresAddUpOnOneBasis_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<QStringList>("presses"); // "type:amount"; "type:" takes the amount the field offers
        QTest::addColumn<double>("due");
        QTest::addColumn<double>("paid");
        QTest::addColumn<double>("remaining");
        QTest::addColumn<double>("change");
        QTest::addColumn<double>("rielRemaining");
        QTest::addColumn<double>("rielChange");
        QTest::newRow("3.155, nothing entered")
            << 3.155 << QStringList {} << 3.16 << 0.0 << 3.16 << 0.0 << 12956.0 << 0.0;
        QTest::newRow("3.155 less 2") << 3.155 << QStringList { "1:2" } << 3.16 << 2.0 << 1.16 << 0.0 << 4756.0 << 0.0;
        // Typed past the cent, 1.004 is paid as 1.00: 2.16 shows as left, and paying it leaves nothing shown.
        QTest::newRow("3.155 less 1.004")
            << 3.155 << QStringList { "1:1.004" } << 3.16 << 1.0 << 2.16 << 0.0 << 8840.0 << 0.0;
        QTest::newRow("3.155 less 1.004, then the 2.16 offered")
            << 3.155 << QStringList { "1:1.004", "1:" } << 3.16 << 3.16 << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("3.155 less 3.15: a cent shown is a cent to pay")
            << 3.155 << QStringList { "1:3.15" } << 3.16 << 3.15 << 0.01 << 0.0 << 41.0 << 0.0;
        QTest::newRow("3.845 less 3.83") << 3.845 << QStringList { "1:3.83" } << 3.85 << 3.83 << 0.02 << 0.0 << 82.0
                                         << 0.0;
        QTest::newRow("18.845 less 10 and 8.84")
            << 18.845 << QStringList { "1:10", "1:8.84" } << 18.85 << 18.84 << 0.01 << 0.0 << 41.0 << 0.0;
        QTest::newRow("1.005 shows 1.01: 1.00 leaves a cent")
            << 1.005 << QStringList { "1:1" } << 1.01 << 1.0 << 0.01 << 0.0 << 41.0 << 0.0;
        QTest::newRow("1.005 paid 1.01") << 1.005 << QStringList { "1:1.01" } << 1.01 << 1.01 << 0.0 << 0.0 << 0.0
                                         << 0.0;
        // After 1,000 riel the field offers 1.16 less 0.24; in riel 4,756 less 1,000. Either pays the bill.
        QTest::newRow("1.155 less 1,000 riel")
            << 1.155 << QStringList { "2:1,000" } << 1.16 << 0.24 << 0.92 << 0.0 << 3756.0 << 0.0;
        QTest::newRow("1.155 less 1,000 riel, then the 0.92 offered")
            << 1.155 << QStringList { "2:1,000", "1:" } << 1.16 << 1.16 << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("1.155 less 1,000 riel, then 3,756 riel")
            << 1.155 << QStringList { "2:1,000", "2:3,756" } << 1.16 << 1.16 << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("1.155 less 1,000 riel and 0.91: a cent to pay")
            << 1.155 << QStringList { "2:1,000", "1:0.91" } << 1.16 << 1.15 << 0.01 << 0.0 << 25.0 << 0.0;
        QTest::newRow("3.155 less 12,935 riel")
            << 3.155 << QStringList { "2:12,935" } << 3.16 << 3.15 << 0.01 << 0.0 << 21.0 << 0.0;
        // 12,900 riel is 3.1463, shown 3.15 as the total 3.1549 is.
        QTest::newRow("3.1549 less 12,900 riel: paid as shown")
            << 3.1549 << QStringList { "2:12,900" } << 3.15 << 3.15 << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("3.845 paid with 5")
            << 3.845 << QStringList { "1:5" } << 3.85 << 5.0 << 0.0 << 1.15 << 0.0 << 4715.0;
        // In riel the payment less the amount due at the rate: 1.155 is 4,736 riel, shown as 1.16.
        QTest::newRow("1 paid with 2.155")
            << 1.0 << QStringList { "1:2.155" } << 1.0 << 2.16 << 0.0 << 1.16 << 0.0 << 4736.0;
        // The riel payment gives the change: 33,500 riel less 33,169, and 0.08 in dollars as shown.
        QTest::newRow("8.085 paid $5 and 13,000 riel")
            << 8.085 << QStringList { "1:5", "2:13,000" } << 8.09 << 8.17 << 0.0 << 0.08 << 0.0 << 331.0;
        QTest::newRow("1.155 paid $1 and 1,000 riel")
            << 1.155 << QStringList { "1:1", "2:1,000" } << 1.16 << 1.24 << 0.0 << 0.08 << 0.0 << 344.0;
        QTest::newRow("58.905 paid $20 and 160,000 riel")
            << 58.905 << QStringList { "1:20", "2:160,000" } << 58.91 << 59.02 << 0.0 << 0.11 << 0.0 << 469.0;
        // The fee is shown on top of the paid and pays nothing: 12.50 less 10.01 leaves 2.49.
        QTest::newRow("a fee shows on top of the paid")
            << 12.5 << QStringList { "3:10.005" } << 12.5 << 10.01 + 0.25 << 2.49 << 0.0 << 10230.0 << 0.0;
    }
    void theFiguresAddUpOnOneBasis()
    {
        QFETCH(double, total);
        QFETCH(QStringList, presses);
        QFETCH(double, due);
        QFETCH(double, paid);
        QFETCH(double, remaining);
        QFETCH(double, change);
        QFETCH(double, rielRemaining);
        QFETCH(double, rielChange);
        SalePaymentController *p = startEntry(total);
        QVERIFY(p);
        for (const QString &entry : presses)
            press(p, entry.endsWith(u':') ? entry + p->inputAmount() : entry);
        QCOMPARE(p->shownDueAmount(), due);
        QCOMPARE(p->shownPaidAmount(), paid);
        QCOMPARE(p->shownRemainingAmount(), remaining);
        QCOMPARE(p->shownChangeAmount(), change);
        QCOMPARE(sale->paymentBalance(), remaining);
        // They add up: the paid shown (its fees apart) and the remaining less the change are the amount due.
        const double fees = money_precision::shownInMain(p->totalPaymentFeeAmount());
        QCOMPARE(money_precision::shownInMain(p->shownPaidAmount() - fees + remaining - change), due);
        QCOMPARE(p->inputAmount(), remaining > 0 ? App::numberFormat(remaining, "#,###,##0.####") : "0");
        QCOMPARE(p->getRemainingInCurrency(riel()), App::currencyFormat(2, rielRemaining));
        QCOMPARE(p->getSecondCurrencyChange(riel()), App::currencyFormat(2, rielChange));
        // The sheets of the phone page say the same, in every currency.
        p->onViewRemainingAllCurrenciesPressed();
        p->onViewChangeAllCurrenciesPressed();
        const QList<std::tuple<QString, double, double>> sheets { { sale_payment_currency_sheet::remainingName,
                                                                      remaining, rielRemaining },
            { sale_payment_currency_sheet::changeName, change, rielChange } };
        for (const auto &[name, inMain, inRiel] : sheets) {
            const FakeUi::Opened *sheet = station->fakeUi().lastOpened(name);
            QVERIFY(sheet);
            const QVariantList rows = sheet->args.value(sale_payment_currency_sheet::argRows).toList();
            QCOMPARE(rows.size(), 2);
            QCOMPARE(rows[0].toMap().value(sale_payment_currency_sheet::argAmount).toString(),
                App::currencyFormat(1, inMain));
            QCOMPARE(rows[1].toMap().value(sale_payment_currency_sheet::argAmount).toString(),
                App::currencyFormat(2, inRiel));
        }
        // The change recorded is the one told: in riel as the riel row tells it when a riel payment gives it, in
        // dollars as the dollar row does, and as shown in dollars either way.
        double recorded = 0;
        for (const SalePaymentModel &payment : sale->payments()) {
            recorded += v(payment.change_amount) / v(payment.exchange_rate);
            if (v(payment.change_amount) > 0)
                QCOMPARE(v(payment.change_amount), payment.currency_id == 2 ? rielChange : change);
        }
        QCOMPARE(money_precision::shownInMain(recorded), change);
        // The press settles only when nothing shows as remaining, and the bill it closes holds, less its change, the
        // amount due as shown.
        run(sale->onPaymentProcces(QStringLiteral("no_print")));
        QCOMPARE(warnings(QStringLiteral("remaining_amount_cannot_more_than_zero")), remaining > 0 ? 1 : 0);
        QCOMPARE(station->saves().size(), remaining > 0 ? 0 : 1);
        if (remaining > 0)
            return;
        const SaleModel closed = SaleModel::fromJson(station->saves().back().json());
        double kept = 0;
        for (const SalePaymentModel &payment : v(closed.sale_payments))
            kept += (v(payment.payment_amount) - v(payment.change_amount)) / v(payment.exchange_rate);
        QCOMPARE(money_precision::shownInMain(kept), due);
    }

    // A bill that already holds a payment is due its balance as shown, in every currency the same way: 1.155 holding
    // 1,000 riel is due 1.16 less 0.24 in dollars and 4,756 less 1,000 riel, and either pays it.
    void aBillHoldingAPaymentIsDueItsBalanceAsShown()
    {
        SaleModel bill = billOf(sale->sale(), 1.155);
        SalePaymentModel held;
        held.id = uuid::v4();
        held.payment_amount = 1000;
        held.exchange_rate = 4100;
        held.currency_id = 2;
        held.is_deleted = false;
        held.payment_type_id = 2;
        bill.sale_payments = std::vector<SalePaymentModel> { held };
        sale->replaceSale(bill);
        SalePaymentController *p = Registry::instance().put<SalePaymentController>();
        QCOMPARE(p->shownDueAmount(), 0.92);
        QCOMPARE(p->dueTitle(), translate(QStringLiteral("balance_due")));
        QCOMPARE(p->dueIn(riel()), 3756.0);
        QCOMPARE(p->getRemainingInCurrency(riel()), App::currencyFormat(2, 3756));
        QCOMPARE(p->inputAmount(), QStringLiteral("0.92"));
        press(p, QStringLiteral("2:3,756"));
        QCOMPARE(p->shownRemainingAmount(), 0.0);
        QCOMPARE(p->shownChangeAmount(), 0.0);
        p->onRemovePayment(0);
        press(p, QStringLiteral("1:0.92"));
        QCOMPARE(p->shownRemainingAmount(), 0.0);
        run(sale->onPaymentProcces(QStringLiteral("no_print")));
        QCOMPARE(station->saves().size(), 1);
    }

    // The change told is recorded once over the payments, whatever comes after the payment that made it: a further
    // payment of a type that allows 0, or the removal of another payment. Told from the shown figures (16.09 less
    // 15.59), it leaves the payments less their change within half a cent of the balance.
    void theChangeIsRecordedOnce_data()
    {
        QTest::addColumn<double>("balance");
        QTest::addColumn<QStringList>("presses"); // "-n" removes the n-th payment
        QTest::addColumn<double>("change");
        QTest::newRow("16.09 then 0") << 15.5925 << QStringList { "1:16.09", "1:0" } << 0.5;
        QTest::newRow("20 then the remaining 0") << 15.38 << QStringList { "1:20", "1:" } << 4.62;
        QTest::newRow("two payments give change, a third is removed")
            << 10.0 << QStringList { "1:6", "2:41,000", "1:5", "-0" } << 5.0;
        QTest::newRow("riel change, then 0 in dollars") << 10.0 << QStringList { "2:82,000", "1:0" } << 10.0;
        QTest::newRow("riel change of 1.155, told as 1.15") << 3.845 << QStringList { "2:20,500" } << 1.15;
    }
    void theChangeIsRecordedOnce()
    {
        QFETCH(double, balance);
        QFETCH(QStringList, presses);
        QFETCH(double, change);
        typeRef(1).is_allow_zero = true;
        SalePaymentController *p = startEntry(balance);
        QVERIFY(p);
        for (const QString &entry : presses) {
            if (entry.startsWith(u'-'))
                p->onRemovePayment(entry.mid(1).toInt());
            else
                press(p, entry.section(u':', 1).isEmpty() ? entry + p->inputAmount() : entry);
        }
        QCOMPARE(p->changeAmount(), change);
        double recorded = 0;
        double kept = 0;
        for (const SalePaymentModel &payment : sale->payments()) {
            recorded += v(payment.change_amount) / v(payment.exchange_rate);
            kept += (v(payment.payment_amount) - v(payment.change_amount)) / v(payment.exchange_rate);
            QVERIFY(v(payment.change_amount) <= v(payment.payment_amount));
            // Given in whole units of its currency: cents, whole riel.
            QCOMPARE(
                money_precision::shown(v(payment.change_amount), payment.currency_format), v(payment.change_amount));
        }
        QVERIFY2(qFuzzyCompare(recorded, change), qPrintable(QString::number(recorded)));
        QVERIFY2(money_precision::sameAmount(kept, balance), qPrintable(QString::number(kept)));
        // A payment in riel that gives the change gives it as the page tells it in riel.
        const std::vector<SalePaymentModel> givers = p->getSalePaymentChange();
        if (givers.size() == 1 && givers[0].currency_id == 2)
            QCOMPARE(p->getSecondCurrencyChange(riel()), App::currencyFormat(2, v(givers[0].change_amount)));
        // The bill saved closed with these payments has nothing left to pay.
        SaleModel closing = sale->sale();
        closing.sale_payments = sale->payments();
        QVERIFY(money_precision::isNothingInMain(closing.get_balance()));
    }

    // Removing the payment that made the change clears it; removing another lowers it, recorded again on each
    // payment that still gives change, in its own currency.
    void removingAPaymentRecomputesTheChange()
    {
        SalePaymentController *p = startEntry(10.0);
        QVERIFY(p);
        press(p, QStringLiteral("1:3"));
        press(p, QStringLiteral("2:82,000"));
        QCOMPARE(p->changeAmount(), 13.0);
        QCOMPARE(v(sale->payments()[1].change_amount), 13.0 * 4100);
        p->onRemovePayment(0);
        QCOMPARE(sale->payments().size(), size_t(1));
        QCOMPARE(p->paidAmount(), 20.0);
        QCOMPARE(p->changeAmount(), 10.0);
        QCOMPARE(v(sale->payments()[0].change_amount), 10.0 * 4100);
        QVERIFY(p->isFirstInput);

        press(p, QStringLiteral("1:0.5")); // refused: nothing left
        p->onRemovePayment(0);
        QVERIFY(sale->payments().empty());
        QCOMPARE(p->paidAmount(), 0.0);
        QCOMPARE(p->changeAmount(), 0.0);
        QCOMPARE(sale->paymentBalance(), 10.0);
        QCOMPARE(p->inputAmount(), QStringLiteral("10"));
        p->onRemovePayment(3); // not there
        QCOMPARE(sale->paymentBalance(), 10.0);
    }

    // Change from a main-currency payment goes out at the change rate; from another currency at the ordinary rate.
    void theChangeAndTheRemainderInOtherCurrencies()
    {
        riel().change_exchange_rate = 4000.0;
        SalePaymentController *p = startEntry(12.5);
        QVERIFY(p);
        QVERIFY(p->getSalePaymentChange().empty());
        QCOMPARE(p->getSecondCurrencyChange(riel()), App::currencyFormat(2, 0));
        press(p, QStringLiteral("1:5"));
        QCOMPARE(p->getRemainingInCurrency(riel()), App::currencyFormat(2, 7.5 * 4100));
        press(p, QStringLiteral("1:10"));
        QCOMPARE(p->getSalePaymentChange().size(), size_t(1));
        QCOMPARE(p->getSecondCurrencyChange(riel()), App::currencyFormat(2, 2.5 * 4000));

        p->onRemovePayment(1);
        press(p, QStringLiteral("2:41,000"));
        QCOMPARE(p->changeAmount(), 2.5);
        QCOMPARE(p->getSecondCurrencyChange(riel()), App::currencyFormat(2, 2.5 * 4100));

        // The phone sheets list every currency, the main one too.
        p->onViewChangeAllCurrenciesPressed();
        const FakeUi::Opened *sheet = station->fakeUi().lastOpened(sale_payment_currency_sheet::changeName);
        QVERIFY(sheet);
        const QVariantList rows = sheet->args.value(sale_payment_currency_sheet::argRows).toList();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].toMap().value(sale_payment_currency_sheet::argAmount).toString(), App::currencyFormat(1, 2.5));
        QCOMPARE(rows[1].toMap().value(sale_payment_currency_sheet::argAmount).toString(),
            App::currencyFormat(2, 2.5 * 4100));
    }
};

ORLIX_REGISTER_TEST(TstSalePaymentFigures)
#include "tst_sale_payment_figures.moc"
