// The figures of the payment entry: what the page shows agrees with itself (the remaining and the change worked out
// from the shown figures), the change recorded once over the payments and again when one is removed, and the change
// and the remaining in other currencies.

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

    // What the page shows agrees with itself: the remaining is the shown total less the shown paid and the change the
    // shown paid less the shown total (3.155 shows as 3.16), whatever binary noise the unrounded figures carry, and the
    // settle asks for what the page shows as still to pay, nothing when half a cent is left. Where the shown
    // figures are half a cent or more off what the bill owes (a riel payment of 3.1463 shows as 3.15 beside 3.15 of
    // 3.1549), the page shows what it owes. The amount field offers the remaining shown, and the other currencies'
    // remaining is that figure converted.
    void theFiguresShownAreThoseTheShownFiguresGive_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<QStringList>("presses");
        QTest::addColumn<double>("due");
        QTest::addColumn<double>("paid");
        QTest::addColumn<double>("remaining");
        QTest::addColumn<double>("change");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<double>("inRiel"); // the remaining in riel, at 4,100
        QTest::newRow("3.155, nothing entered")
            << 3.155 << QStringList {} << 3.16 << 0.0 << 3.16 << 0.0 << "3.16" << 12956.0;
        QTest::newRow("3.155 less 2") << 3.155 << QStringList { "1:2" } << 3.16 << 2.0 << 1.16 << 0.0 << "1.16"
                                      << 4756.0;
        // Typed past the cent, 1.004 shows as 1.00 yet leaves 2.151: 2.16 would ask 0.009 more than is owed.
        QTest::newRow("3.155 less 1.004")
            << 3.155 << QStringList { "1:1.004" } << 3.16 << 1.0 << 2.15 << 0.0 << "2.15" << 8819.0;
        QTest::newRow("3.155 less 3.15: half a cent is nothing left")
            << 3.155 << QStringList { "1:3.15" } << 3.16 << 3.15 << 0.0 << 0.0 << "0" << 0.0;
        QTest::newRow("3.845 less 3.83: a cent and a half left, shown as the figures give it")
            << 3.845 << QStringList { "1:3.83" } << 3.85 << 3.83 << 0.02 << 0.0 << "0.02" << 82.0;
        // In riel the amount due shown less what was paid in it: 12,915 less 12,900; with the fee, 51,250 less
        // 41,020.5.
        QTest::newRow("3.1549 less 12,900 riel: a cent left")
            << 3.1549 << QStringList { "2:12,900" } << 3.15 << 3.15 << 0.01 << 0.0 << "0.01" << 15.0;
        QTest::newRow("3.845 paid with 5")
            << 3.845 << QStringList { "1:5" } << 3.85 << 5.0 << 0.0 << 1.15 << "0" << 0.0;
        QTest::newRow("1 paid with 2.155")
            << 1.0 << QStringList { "1:2.155" } << 1.0 << 2.16 << 0.0 << 1.16 << "0" << 0.0;
        QTest::newRow("a fee shows on top of the paid")
            << 12.5 << QStringList { "3:10.005" } << 12.5 << 10.01 + 0.25 << 2.49 << 0.0 << "2.49" << 10230.0;
    }
    void theFiguresShownAreThoseTheShownFiguresGive()
    {
        QFETCH(double, total);
        QFETCH(QStringList, presses);
        QFETCH(double, due);
        QFETCH(double, paid);
        QFETCH(double, remaining);
        QFETCH(double, change);
        QFETCH(QString, offered);
        QFETCH(double, inRiel);
        SalePaymentController *p = startEntry(total);
        QVERIFY(p);
        for (const QString &entry : presses)
            press(p, entry.endsWith(u':') ? entry + p->inputAmount() : entry);
        QCOMPARE(p->shownDueAmount(), due);
        QCOMPARE(p->shownPaidAmount(), paid);
        QCOMPARE(p->shownRemainingAmount(), remaining);
        QCOMPARE(p->shownChangeAmount(), change);
        QCOMPARE(p->inputAmount(), offered);
        QCOMPARE(p->getRemainingInCurrency(riel()), App::currencyFormat(2, inRiel));
        // The main currency's row of the phone sheets says the same.
        p->onViewRemainingAllCurrenciesPressed();
        p->onViewChangeAllCurrenciesPressed();
        const QList<std::pair<QString, double>> sheets { { sale_payment_currency_sheet::remainingName, remaining },
            { sale_payment_currency_sheet::changeName, change } };
        for (const auto &[name, figure] : sheets) {
            const FakeUi::Opened *sheet = station->fakeUi().lastOpened(name);
            QVERIFY(sheet);
            const QVariantList rows = sheet->args.value(sale_payment_currency_sheet::argRows).toList();
            QCOMPARE(rows[0].toMap().value(sale_payment_currency_sheet::argAmount).toString(),
                App::currencyFormat(1, figure));
        }
        // The change told is the change the payments record.
        double recorded = 0;
        for (const SalePaymentModel &payment : sale->payments())
            recorded += v(payment.change_amount) / v(payment.exchange_rate);
        QCOMPARE(recorded, change);
        // The settle asks for what the page shows as still to pay, and for nothing else.
        run(sale->onPaymentProcces(QStringLiteral("no_print")));
        QCOMPARE(warnings(QStringLiteral("remaining_amount_cannot_more_than_zero")), remaining > 0 ? 1 : 0);
        QCOMPARE(station->saves().size(), remaining > 0 ? 0 : 1);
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
