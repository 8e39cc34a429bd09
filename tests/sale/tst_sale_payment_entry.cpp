// The payment entry: what each press of a payment type or a predefined amount adds (currency, rate, cap, fee,
// change) and what it refuses, the keypad's text, the types offered, the room of a "Pay to Room" method and the
// manual fee. The figures it shows, the change and the removal of a payment: tst_sale_payment_figures.cpp.

#include "core/controllers/sale_controllers/sale_payment_fee_entry.h"
#include "core/controllers/sale_controllers/sale_payment_routes.h"
#include "payment_entry_fixture.h"

using namespace payment_entry;

// Drives the payment controller through presses written as "type id:keyed text" and checks what
// lands in the sale's payment list, in the controller's totals and in the warnings shown. A test
// first adjusts the shared payment types or currencies, then opens an entry for a given balance,
// presses, and compares. Payments live in the sale, while the keyed text and the totals are read
// from the controller, so many checks look at both. Dialogs are answered by calling the callback
// found in the arguments recorded by the fake UI, after which the test waits for the payment to
// arrive. Saves are read back from the fake station as JSON.
class TstSalePaymentEntry : public PaymentEntryTest
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    // Runs before each test function and again before each data row, so payments and changed types
    // from one row are not meant to reach the next. QVERIFY here makes a failed set-up skip the
    // row instead of running it on a half-built state.
    void init() { QVERIFY(setUp()); }
    void cleanup() { tearDown(); }

    // Currencies, rates, caps, change and the refusals, press by press.
    void aTableOfPayments_data()
    {
        // The rows below must stream their values in this order and with these exact types: QTest
        // rejects an int where a double column is declared, which is why zeros are written 0.0.
        // The paid, change, remaining and fees columns are in the main currency; lastAmount and
        // lastChange are in the currency of the last payment.
        QTest::addColumn<double>("balance");
        QTest::addColumn<double>("rielRate");
        QTest::addColumn<bool>("rielGivesChange");
        QTest::addColumn<QStringList>("presses");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("paid");
        QTest::addColumn<double>("change");
        QTest::addColumn<double>("remaining");
        QTest::addColumn<double>("lastAmount");
        QTest::addColumn<double>("lastChange");
        QTest::addColumn<double>("fees");
        QTest::addColumn<int>("refused");
        const QStringList none;
        // 20 - 12.5 = 7.5. The payment keeps the full 20 that was handed over and carries the
        // change beside it.
        QTest::newRow("cash over the balance gives change")
            << 12.5 << 4100.0 << true << QStringList { "1:20" } << 1 << 20.0 << 7.5 << 0.0 << 20.0 << 7.5 << 0.0 << 0;
        // 20 is cut to the 12.5 due, and the fee is then 2.5 % of the capped amount: 12.5 x 0.025
        // = 0.3125. A fee on the keyed 20 would be 0.5. The paid total stays 12.5.
        QTest::newRow("a type without change is capped, its fee on top")
            << 12.5 << 4100.0 << true << QStringList { "3:20" } << 1 << 12.5 << 0.0 << 0.0 << 12.5 << 0.0 << 0.3125
            << 0;
        // 82,000 / 4100 = 20, so both presses together make exactly 40. The grouping comma in the
        // keyed text must be accepted as part of the number.
        QTest::newRow("20 USD and 82,000 KHR pay 40") << 40.0 << 4100.0 << true << QStringList { "1:20", "2:82,000" }
                                                      << 2 << 40.0 << 0.0 << 0.0 << 82000.0 << 0.0 << 0.0 << 0;
        // 50,000 / 4000 = 12.5 against 10 due, so the change is 2.5 in the main currency and 2.5 x
        // 4000 = 10,000 on the payment itself.
        QTest::newRow("riel over the balance: change in riel")
            << 10.0 << 4000.0 << true << QStringList { "2:50,000" } << 1 << 12.5 << 2.5 << 0.0 << 50000.0 << 10000.0
            << 0.0 << 0;
        // The cap is worked out in the payment's currency: 10 x 4000 = 40,000 of the 50,000 keyed
        // is kept.
        QTest::newRow("riel without change is capped at the balance in riel")
            << 10.0 << 4000.0 << false << QStringList { "2:50,000" } << 1 << 10.0 << 0.0 << 0.0 << 40000.0 << 0.0 << 0.0
            << 0;
        QTest::newRow("part payment leaves a remainder") << 40.0 << 4100.0 << true << QStringList { "1:15.25" } << 1
                                                         << 15.25 << 0.0 << 24.75 << 15.25 << 0.0 << 0.0 << 0;
        // The keyed 0 does not matter for type 5: it takes the whole 12.5, not the 7.5 left after
        // the first press, because the earlier 5 is removed. Hence one payment, not two.
        QTest::newRow("free of charge drops what came before and pays all")
            << 12.5 << 4100.0 << true << QStringList { "1:5", "5:0" } << 1 << 12.5 << 0.0 << 0.0 << 12.5 << 0.0 << 0.0
            << 0;
        QTest::newRow("zero is refused") << 12.5 << 4100.0 << true << QStringList { "1:0" } << 0 << 0.0 << 0.0 << 12.5
                                         << 0.0 << 0.0 << 0.0 << 1;
        QTest::newRow("letters are no number and are refused")
            << 12.5 << 4100.0 << true << QStringList { "1:abc" } << 0 << 0.0 << 0.0 << 12.5 << 0.0 << 0.0 << 0.0 << 1;
        // The refused press must leave the earlier payment and its change of 7.5 as they were.
        QTest::newRow("an amount below 0 is refused") << 12.5 << 4100.0 << true << QStringList { "1:20", "1:-10" } << 1
                                                      << 20.0 << 7.5 << 0.0 << 20.0 << 7.5 << 0.0 << 1;
        // The first press pays the bill exactly, so the second has nothing to cover, and type 1
        // does not take zero here. Compare aZeroAllowedTypeAfterTheBalanceIsPaid, where the same
        // kind of press is added.
        QTest::newRow("nothing left to pay is refused") << 12.5 << 4100.0 << true << QStringList { "1:12.5", "1:5" }
                                                        << 1 << 12.5 << 0.0 << 0.0 << 12.5 << 0.0 << 0.0 << 1;
        // Money is compared at half a cent: 10.01 - 10 is a cent to pay, not "nothing left" by a binary hair.
        QTest::newRow("10.01 less 10 leaves a cent, and it is paid")
            << 10.01 << 4100.0 << true << QStringList { "1:10", "1:0.01" } << 2 << 10.01 << 0.0 << 0.0 << 0.01 << 0.0
            << 0.0 << 0;
        QTest::newRow("2.01 less 2 leaves a cent, and it is paid")
            << 2.01 << 4100.0 << true << QStringList { "1:2", "1:0.01" } << 2 << 2.01 << 0.0 << 0.0 << 0.01 << 0.0
            << 0.0 << 0;
        QTest::newRow("a balance of a cent is paid")
            << 0.01 << 4100.0 << true << QStringList { "1:0.01" } << 1 << 0.01 << 0.0 << 0.0 << 0.01 << 0.0 << 0.0 << 0;
        // 41 / 4100 = 0.01, so a cent left over from one currency can be closed in another without
        // change or remainder.
        QTest::newRow("the last cent paid in riel") << 10.01 << 4100.0 << true << QStringList { "1:10", "2:41" } << 2
                                                    << 10.01 << 0.0 << 0.0 << 41.0 << 0.0 << 0.0 << 0;
        // The remaining column is the remaining shown: a balance of half a cent shows, and is due, a cent; what pays
        // it as shown pays it.
        QTest::newRow("half a cent shows a cent to pay") << 0.005 << 4100.0 << true << QStringList { "1:0.005" } << 1
                                                         << 0.005 << 0.0 << 0.0 << 0.005 << 0.0 << 0.0 << 0;
        // 39,990 / 4000 = 9.9975, which leaves 0.0025. That is under half a cent, so the remainder
        // is 0 and the press of 1 is refused, while the paid total stays at the unrounded 9.9975.
        QTest::newRow("riel leaving under half a cent: nothing more to pay")
            << 10.0 << 4000.0 << true << QStringList { "2:39,990", "1:1" } << 1 << 9.9975 << 0.0 << 0.0 << 39990.0
            << 0.0 << 0.0 << 1;
        // Converting to the main currency divides by the rate, so a rate of 0 would give an
        // infinite amount. The press has to be refused before a payment is made.
        QTest::newRow("a rate of 0 is refused")
            << 10.0 << 0.0 << true << QStringList { "2:41,000" } << 0 << 0.0 << 0.0 << 10.0 << 0.0 << 0.0 << 0.0 << 1;
        // Dividing by a negative rate would turn 41,000 into -10 and raise the remainder instead
        // of lowering it.
        QTest::newRow("a negative rate is refused") << 10.0 << -4100.0 << true << QStringList { "2:41,000" } << 0 << 0.0
                                                    << 0.0 << 10.0 << 0.0 << 0.0 << 0.0 << 1;
    }
    void aTableOfPayments()
    {
        QFETCH(double, balance);
        QFETCH(double, rielRate);
        QFETCH(bool, rielGivesChange);
        QFETCH(QStringList, presses);
        QFETCH(int, count);
        QFETCH(double, paid);
        QFETCH(double, change);
        QFETCH(double, remaining);
        QFETCH(double, lastAmount);
        QFETCH(double, lastChange);
        QFETCH(double, fees);
        QFETCH(int, refused);
        // Both rates get the same value so that the expected change follows from one number. With
        // different rates the 2.5 of change in the riel row would no longer come back as 10,000.
        riel().exchange_rate = rielRate;
        riel().change_exchange_rate = rielRate;
        typeRef(2).allow_change = rielGivesChange;
        SalePaymentController *p = startEntry(balance);
        QVERIFY(p);
        QCOMPARE(p->dueAmount(), balance);
        for (const QString &entry : presses)
            press(p, entry);

        const std::vector<SalePaymentModel> &entered = sale->payments();
        QCOMPARE(int(entered.size()), count);
        QCOMPARE(p->paidAmount(), paid);
        QCOMPARE(p->changeAmount(), change);
        // QCOMPARE on doubles allows only a relative difference, so an expected 0 is met by an
        // exact 0 alone. A leftover such as 1e-13 from binary subtraction would fail the row.
        QCOMPARE(sale->paymentBalance(), remaining);
        QCOMPARE(p->totalPaymentFeeAmount(), fees);
        // An added payment puts the remaining amount in the field; a refusal leaves what was keyed.
        QCOMPARE(p->inputAmount(),
            refused ? presses.last().section(QLatin1Char(':'), 1)
                    : App::numberFormat(remaining, QStringLiteral("#,###,##0.####")));
        // The four messages are added up, so a row states how many presses were refused but not
        // for which reason. anAmountThatIsNoNumberOrBelowZeroIsRefused ties the text to its
        // message.
        QCOMPARE(warnings(QStringLiteral("this_payment_type_not_allow_with_amount_zero"))
                + warnings(QStringLiteral("currency_exchange_rate_is_not_valid"))
                + warnings(QStringLiteral("number_is_not_valid"))
                + warnings(QStringLiteral("payment_amount_cannot_be_less_than_zero")),
            refused);
        // Rows where nothing was added have no last payment, and back() on an empty vector is
        // undefined. The fallback of -1 makes an unset amount fail, since no row expects it.
        if (count > 0) {
            QCOMPARE(entered.back().payment_amount.value_or(-1), lastAmount);
            QCOMPARE(entered.back().change_amount.value_or(-1), lastChange);
        }
        for (const SalePaymentModel &payment : entered) {
            // The rate is stored with the payment and used to convert it, so zero, negative,
            // infinite or NaN values must not get into the list.
            QVERIFY(std::isfinite(*payment.exchange_rate) && *payment.exchange_rate > 0);
            QCOMPARE(v(payment.created_by), QStringLiteral("sokha"));
        }
    }

    // A bill a cent above a round payment is not closed a cent short: the settle refuses until the cent is paid,
    // then saves the bill closed with both payments. The main currency's pattern counts every decimal it shows,
    // required or optional.
    void theLastCentIsPaidBeforeTheBillCloses_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("rest");
        QTest::addColumn<QString>("pattern"); // of the main currency
        QTest::newRow("10.01 paid 10") << 10.01 << "10"
                                       << "0.01"
                                       << "#,##0.00";
        QTest::newRow("2.01 paid 2") << 2.01 << "2"
                                     << "0.01"
                                     << "#,##0.00";
        // The same bill is paid under patterns with required and optional decimals: 15.53 - 15.49
        // = 0.04. If the optional # places were not counted, "#,##0.##" would mean no decimals and
        // "#,##0.0#" one, and 0.04 would round to 0 and let the bill close four cents short.
        for (const char *pattern : { "#,##0.##", "#,##0.0#", "#,##0.00", "#,###.00##" })
            QTest::addRow("15.53 paid 15.49 in %s", pattern) << 15.53 << "15.49"
                                                             << "0.04" << QString::fromLatin1(pattern);
    }
    void theLastCentIsPaidBeforeTheBillCloses()
    {
        QFETCH(double, total);
        QFETCH(QString, first);
        QFETCH(QString, rest);
        QFETCH(QString, pattern);
        // The pattern is changed in the shared currency list before the entry opens, because the
        // number of decimals it shows decides what counts as still owed. is_main is compared with
        // true so that an unset flag counts as not main.
        for (CurrencyModel &c : App::currencyList) {
            if (c.is_main == true)
                c.currency_format = pattern;
        }
        SalePaymentController *p = startEntry(total);
        QVERIFY(p);
        press(p, QStringLiteral("1:") + first);
        // The field is pre-filled with what is left, so the cashier sees the open cent and can pay
        // it as shown.
        QCOMPARE(p->inputAmount(), rest);
        run(sale->onPaymentProcces(QStringLiteral("no_print")));
        // The refused settle must not reach the back office at all; a save here would mean the
        // bill went out with an open remainder.
        QCOMPARE(station->saves().size(), 0);
        QCOMPARE(warnings(QStringLiteral("remaining_amount_cannot_more_than_zero")), 1);

        press(p, QStringLiteral("1:") + rest);
        QCOMPARE(sale->payments().size(), size_t(2));
        // The same call as before now goes through, so the refusal left the sale open for another
        // payment and another attempt.
        run(sale->onPaymentProcces(QStringLiteral("no_print")));
        QCOMPARE(station->saves().size(), 1);
        const Json body = station->lastSaveBody();
        QCOMPARE(body["is_closed"].get<bool>(), true);
        QCOMPARE(body["sale_payments"].size(), size_t(2));
        // The second payment is sent at exactly the cent that was keyed. Neither the subtraction's
        // binary remainder nor any change may show up in the saved figures.
        QCOMPARE(body["sale_payments"][1]["payment_amount"].get<double>(), rest.toDouble());
        QCOMPARE(body["sale_payments"][1]["change_amount"].get<double>(), 0.0);
        QCOMPARE(body["paid_amount"].get<double>(), total);
        QCOMPARE(body["balance"].get<double>(), 0.0);
    }

    // The fields of a payment as the bill carries it to the back office.
    void aPaymentCarriesItsCurrencyAndMethod()
    {
        SalePaymentController *p = startEntry(40.0);
        QVERIFY(p);
        // 82,000 / 4100 = 20 is half of the 40 due, so neither a cap nor change alters the keyed
        // amount.
        press(p, QStringLiteral("2:82,000"));
        QCOMPARE(sale->payments().size(), size_t(1));
        const SalePaymentModel &payment = sale->payments()[0];
        // A new payment goes out with the empty id, while its outlet and sale ids are already
        // filled in from the current outlet and bill.
        QCOMPARE(v(payment.id), uuid::kEmpty);
        QCOMPARE(v(payment.currency_id), 2);
        QCOMPARE(v(payment.exchange_rate), 4100.0);
        QCOMPARE(v(payment.change_exchange_rate), 4100.0);
        QCOMPARE(v(payment.currency_name_en), QStringLiteral("Riel"));
        QCOMPARE(v(payment.currency_format), QStringLiteral("#,##0"));
        QCOMPARE(v(payment.payment_type_id), 2);
        QCOMPARE(v(payment.payment_type_name_en), QStringLiteral("Cash KHR"));
        QCOMPARE(v(payment.payment_type_group), QStringLiteral("Cash"));
        // The payment holds its payment type as an object besides the copied id, names and group,
        // and the two must agree.
        QCOMPARE(payment.payment_type->id.value_or(0), 2);
        QCOMPARE(v(payment.outlet_id), v(App::currentOutlet.id));
        QCOMPARE(v(payment.sale_id), v(sale->sale().id));
        QVERIFY(!v(payment.is_credit));
        QCOMPARE(v(payment.payment_fee), 0.0);
        QCOMPARE(v(payment.payment_fee_amount), 0.0);
    }

    // The field opens with the balance as a suggestion, which the first key replaces; later keys
    // append. Paying or clearing puts the remaining amount back and makes the next key replace
    // again.
    void theKeypadReplacesThenAppends()
    {
        SalePaymentController *p = startEntry(1234.5);
        QVERIFY(p);
        QCOMPARE(p->inputAmount(), QStringLiteral("1,234.5"));
        p->onKeypadPressed(QStringLiteral("3"));
        p->onKeypadPressed(QStringLiteral("0"));
        QCOMPARE(p->inputAmount(), QStringLiteral("30"));
        // The second point is dropped, as a number can hold only one: "30" becomes "30.", stays
        // "30.", and "00" makes it "30.00".
        p->onKeypadPressed(QStringLiteral("."));
        p->onKeypadPressed(QStringLiteral("."));
        p->onKeypadPressed(QStringLiteral("00"));
        QCOMPARE(p->inputAmount(), QStringLiteral("30.00"));
        // Clearing restores the amount still due rather than emptying the field. The point pressed
        // next therefore replaces the text and stands alone, not after "1,234.5".
        p->onKeypadClearPressed();
        QCOMPARE(p->inputAmount(), QStringLiteral("1,234.5"));
        p->onKeypadPressed(QStringLiteral("."));
        QCOMPARE(p->inputAmount(), QStringLiteral("."));
        // A press after a payment replaces the remaining amount it pre-filled.
        p->onKeypadPressed(QStringLiteral("5"));
        // The field holds ".5" at this press, which pays 0.5 and leaves 1234.5 - 0.5 = 1234.
        run(p->onPaymentTypePressed(type(1)));
        QCOMPARE(p->inputAmount(), QStringLiteral("1,234"));
        p->onKeypadPressed(QStringLiteral("9"));
        QCOMPARE(p->inputAmount(), QStringLiteral("9"));
    }

    // Credit only for a bill with a customer; lowest sort order first. A new opening starts without payments.
    void theTypesOfferedAndAFreshStart()
    {
        // Moves type 1 behind the others, so the expected list shows that the order comes from
        // sort_order and not from the id or the place in the list.
        typeRef(1).sort_order = 9;
        SalePaymentController *p = startEntry(10.0);
        QVERIFY(p);
        QList<int> ids;
        for (const PaymentTypeModel &t : p->paymentTypes())
            ids.append(t.id.value_or(0));
        // Type 6, the credit type, is missing because this bill has no customer yet.
        QCOMPARE(ids, QList<int>({ 2, 3, 4, 5, 1 }));
        press(p, QStringLiteral("1:4"));
        QCOMPARE(sale->payments().size(), size_t(1));

        // Removing the controller and putting a new one stands for closing and reopening the
        // payment view. The old pointer must not be used after this line; p is assigned again
        // below. The customer is set in between, so the new controller meets a bill that may be
        // paid on credit.
        Registry::instance().remove<SalePaymentController>();
        sale->sale.update([](SaleModel &s) { s.customer_id = QStringLiteral("c1000001-0000-4000-8000-000000000001"); });
        p = Registry::instance().put<SalePaymentController>();
        // The 4 entered through the previous controller is dropped, and the whole 10 is due again.
        QVERIFY(sale->payments().empty());
        QCOMPARE(sale->paymentBalance(), 10.0);
        ids.clear();
        for (const PaymentTypeModel &t : p->paymentTypes())
            ids.append(t.id.value_or(0));
        QCOMPARE(ids, QList<int>({ 2, 3, 4, 5, 6, 1 }));
        // Credit never takes an amount of 0, even when its type allows zero.
        typeRef(6).is_allow_zero = true;
        press(p, QStringLiteral("6:0"));
        QVERIFY(sale->payments().empty());
        // Credit gives no change, so 25 is cut to the 10 due; a customer is not charged more than
        // the bill.
        press(p, QStringLiteral("6:25"));
        QCOMPARE(sale->payments().size(), size_t(1));
        QCOMPARE(v(sale->payments()[0].payment_amount), 10.0); // capped
        QVERIFY(v(sale->payments()[0].is_credit));
        QCOMPARE(v(sale->payments()[0].payment_note), QStringLiteral("Customer credit"));
    }

    // A type that allows zero still adds once nothing is left: 0 when it gives no change, the keyed amount when
    // it does.
    void aZeroAllowedTypeAfterTheBalanceIsPaid()
    {
        typeRef(3).is_allow_zero = true;
        typeRef(1).is_allow_zero = true;
        SalePaymentController *p = startEntry(10.0);
        QVERIFY(p);
        press(p, QStringLiteral("1:10"));
        // Type 3 is capped at the balance, which is now 0, so the keyed 5 is added as 0.
        press(p, QStringLiteral("3:5"));
        QCOMPARE(sale->payments().size(), size_t(2));
        QCOMPARE(v(sale->payments()[1].payment_amount), 0.0);
        // Type 1 is not capped: the 5 is taken in full, and since nothing was due the whole of it
        // comes back as change.
        press(p, QStringLiteral("1:5"));
        QCOMPARE(v(sale->payments()[2].payment_amount), 5.0);
        QCOMPARE(p->changeAmount(), 5.0);
        QCOMPARE(sale->paymentBalance(), 0.0);
    }

    // Text that is no number, and an amount below 0, are refused even by a type that takes 0: neither becomes a
    // payment, on the dialog or the phone page.
    void anAmountThatIsNoNumberOrBelowZeroIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("letters") << "abc"
                                 << "number_is_not_valid";
        QTest::newRow("a point") << "."
                                 << "number_is_not_valid";
        QTest::newRow("below 0") << "-10"
                                 << "payment_amount_cannot_be_less_than_zero";
    }
    void anAmountThatIsNoNumberOrBelowZeroIsRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        // Allowing zero takes the zero rule out of play. If "abc" or "." were simply read as 0,
        // this type would add it as a payment, so the refusal must come from checking the text
        // itself.
        typeRef(1).is_allow_zero = true;
        SalePaymentController *p = startEntry(12.5);
        QVERIFY(p);
        press(p, QStringLiteral("1:20"));
        press(p, QStringLiteral("1:") + typed);
        QCOMPARE(sale->payments().size(), size_t(1));
        QCOMPARE(warnings(message), 1);
        // Still 20 - 12.5, so the refused press changed neither the payments nor the totals.
        QCOMPARE(p->changeAmount(), 7.5);
    }

    void predefinedAmountsPayInTheirType()
    {
        SalePaymentController *p = startEntry(12.5);
        QVERIFY(p);
        // The amount arrives as text and is in the currency of the given type: 20,000 riel is
        // about 4.88 at 4100, under the 12.5 due, so it is added uncapped.
        run(p->onPaymentPredefinedAmountPressed(2, QStringLiteral("20000.0")));
        QCOMPARE(sale->payments().size(), size_t(1));
        QCOMPARE(v(sale->payments()[0].payment_type_id), 2);
        QCOMPARE(v(sale->payments()[0].payment_amount), 20000.0);
        // An id that matches no payment type is ignored silently: no payment is added and no
        // message is shown.
        run(p->onPaymentPredefinedAmountPressed(99, QStringLiteral("5.0")));
        QCOMPARE(sale->payments().size(), size_t(1));
        QCOMPARE(station->fakeUi().snackbars.size(), 0);
    }

    // A room method asks for the room first; the room becomes the payment's note, the method list stays as
    // loaded. As a single payment it replaces what was entered.
    void aRoomIsChosenFirst()
    {
        SalePaymentController *p = startEntry(30.0);
        QVERIFY(p);
        press(p, QStringLiteral("1:5"));
        press(p, QStringLiteral("4:50"));
        // The one payment is still the cash 5. The room press has only opened the chooser, and
        // what was entered is replaced once a room is picked.
        QCOMPARE(sale->payments().size(), size_t(1));
        const FakeUi::Opened *chooser = station->fakeUi().lastOpened(sale_payment_room_dialog::name);
        QVERIFY(chooser);
        const QStringList rooms = chooser->args.value(sale_payment_room_dialog::argRooms).toStringList();
        QCOMPARE(rooms, QStringList({ "101", "102", "201" }));
        // The search matches anywhere in the room number: "0" is found in all three, though none
        // starts with it, while "10" leaves out 201.
        p->roomSearch = QStringLiteral("0");
        QCOMPARE(p->visibleRooms(rooms), rooms);
        p->roomSearch = QStringLiteral("10");
        QCOMPARE(p->visibleRooms(rooms), QStringList({ "101", "102" }));
        // Calls what the dialog would call when a room is pressed. The payment is added
        // asynchronously after that, so the result has to be waited for.
        chooser->args.value(sale_payment_room_dialog::argOnRoomPressed).value<UiValueCallback>()(QStringLiteral("102"));
        // The count alone would not do, since the list already held one payment before the room
        // was chosen; the type id tells the new payment from the old.
        QVERIFY(QTest::qWaitFor(
            [&] { return sale->payments().size() == 1 && sale->payments()[0].payment_type_id == 4; }, 5000));
        QVERIFY(!station->fakeUi().isDialogOpen());
        const SalePaymentModel &room = sale->payments()[0];
        QCOMPARE(v(room.payment_note), QStringLiteral("Room #102"));
        // The keyed 50 is capped at the full 30, not at the 25 left after the cash, because the
        // cash payment is gone.
        QCOMPARE(v(room.payment_amount), 30.0);
        QCOMPARE(sale->paymentBalance(), 0.0);
        // The room belongs to this payment only. A note written to the shared type would follow
        // the method into later bills.
        QVERIFY(!type(4).note.has_value());

        // Without rooms the method goes straight on.
        Registry::instance().remove<SalePaymentController>();
        // The room list is JSON text, so "[]" is a list without entries rather than an empty
        // string.
        typeRef(4).room_numbers = QStringLiteral("[]");
        p = Registry::instance().put<SalePaymentController>();
        // The number of dialogs opened so far is kept, because the chooser from the first half is
        // still in the record; only a rise would mean that a room was asked for again.
        const int dialogs = station->fakeUi().opened.size();
        press(p, QStringLiteral("4:30"));
        QCOMPARE(sale->payments().size(), size_t(1));
        QCOMPARE(station->fakeUi().opened.size(), dialogs);
    }

    // A manual-fee method asks for the fee: a percentage of the amount, or an amount in the payment's currency.
    void aManualFeeIsAskedFor_data()
    {
        QTest::addColumn<bool>("isPercent");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("fee");
        QTest::addColumn<double>("feeAmount");
        // 3 % of the 100 pressed below is 3.0, so the rate and the amount happen to be equal.
        QTest::newRow("3 %") << true << 3.0 << 3.0 << 3.0;
        // A fee given as an amount stores no percentage, so payment_fee stays 0 and only
        // payment_fee_amount carries the 2.
        QTest::newRow("2 as an amount") << false << 2.0 << 0.0 << 2.0;
    }
    void aManualFeeIsAskedFor()
    {
        QFETCH(bool, isPercent);
        QFETCH(double, value);
        QFETCH(double, fee);
        QFETCH(double, feeAmount);
        typeRef(3).manual_payment_fee = true;
        SalePaymentController *p = startEntry(150.0);
        QVERIFY(p);
        press(p, QStringLiteral("3:100"));
        // Nothing is added until the fee is accepted, so the balance is untouched while the dialog
        // is open.
        QVERIFY(sale->payments().empty());
        const FakeUi::Opened *entry = station->fakeUi().lastOpened(sale_payment_fee_dialog::name);
        QVERIFY(entry);
        // The accept callback takes a list whose order matters: first whether the value is a
        // percentage, then the value.
        entry->args.value(sale_payment_fee_dialog::argOnAccepted)
            .value<UiValueCallback>()(QVariantList { isPercent, value });
        QVERIFY(QTest::qWaitFor([&] { return sale->payments().size() == 1; }, 5000));
        QVERIFY(!station->fakeUi().isDialogOpen());
        QCOMPARE(v(sale->payments()[0].payment_fee), fee);
        QCOMPARE(v(sale->payments()[0].payment_fee_amount), feeAmount);
        QCOMPARE(p->totalPaymentFeeAmount(), feeAmount);
        // The fee is on top: the paid total and the remainder do not count it.
        QCOMPARE(p->paidAmount(), 100.0);
        QCOMPARE(sale->paymentBalance(), 50.0);
    }

    void theFeeEntryRefusesWhatCannotBeAFee_data()
    {
        QTest::addColumn<bool>("isPercent");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<double>("accepted");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("nothing keyed") << true << QStringList() << 0.0 << "the_value_entry_must_be_more_than_zero";
        QTest::newRow("150 %") << true << QStringList { "1", "5", "0" } << 0.0
                               << "fee_percentage_can_not_be_more_than_100";
        // The limit of 100 applies to percentages only; the same keys pass when the fee is an
        // amount.
        QTest::newRow("150 as an amount") << false << QStringList { "1", "5", "0" } << 150.0 << "";
        QTest::newRow("2.5 %") << true << QStringList { "2", ".", "5" } << 2.5 << "";
        // Unlike the payment keypad, this entry does not drop the second point. "1.." is no number
        // and reads as 0, so it is refused with the message for zero.
        QTest::newRow("two points read 0")
            << true << QStringList { "1", ".", "." } << 0.0 << "the_value_entry_must_be_more_than_zero";
    }
    // Works on the fee entry alone, without a controller or dialog. An accepted value comes back
    // with its kind; a refusal returns an empty optional and explains itself in a snackbar. The
    // accepted column is compared only when no refusal is expected.
    void theFeeEntryRefusesWhatCannotBeAFee()
    {
        QFETCH(bool, isPercent);
        QFETCH(QStringList, keys);
        QFETCH(double, accepted);
        QFETCH(QString, refusal);
        SalePaymentFeeEntry entry;
        QCOMPARE(entry.feeText, QStringLiteral("0"));
        entry.isPercent = isPercent;
        for (const QString &k : keys)
            entry.onValueChanged(k);
        const auto result = entry.accept();
        QCOMPARE(result.has_value(), refusal.isEmpty());
        if (result) {
            QCOMPARE(result->value, accepted);
            QCOMPARE(result->isPercent, isPercent);
        } else {
            QCOMPARE(station->fakeUi().lastSnackbar().title, translate(QStringLiteral("payment_fee")));
            QCOMPARE(station->fakeUi().lastSnackbar().message, translate(refusal));
        }
        // Clearing returns to the starting "0" whether the value was accepted or refused. That
        // zero is replaced by the first key, so 7 gives "7" and not "07".
        entry.onClearValuePressed();
        QCOMPARE(entry.feeText, QStringLiteral("0"));
        entry.onValueChanged(QStringLiteral("7"));
        QCOMPARE(entry.feeText, QStringLiteral("7"));
    }

    // The phone layout opens the payment page after the same checks; a negative total is refused there too.
    void thePhonePaymentPage()
    {
        sale->replaceSale(billOf(sale->sale(), 12.0));
        run(sale->onSmallScreenPaymentPressed());
        QCOMPARE(station->fakeUi().currentRoute(), sale_payment_screen::name);
        // Leaves the payment page again, so that the later check on the route can tell whether the
        // refused press opened it.
        station->fakeUi().back();

        // A coupon is held to its bill; a line priced below 0 still takes a bill below 0.
        SaleModel negative = billOf(sale->sale(), 12.0);
        negative.coupon_voucher_amount = 20.0;
        // The coupon of 20 on a bill of 12 cannot by itself bring the total below 0, so the
        // negative price is what sets up the refusal.
        negative.get_sale_products()[0].price = -8.0;
        sale->replaceSale(negative);
        // Guards the set-up: if the total were not negative, the check below would test an
        // ordinary bill.
        QVERIFY(sale->sale().get_total_amount() < 0);
        station->fakeUi().finishSnackbars();
        run(sale->onSmallScreenPaymentPressed());
        QVERIFY(station->fakeUi().currentRoute() != sale_payment_screen::name);
        QCOMPARE(station->fakeUi().lastSnackbar().message,
            translate(QStringLiteral("you_cannot_proccess_payment_on_amount_less_than_zero")));
    }
};

ORLIX_REGISTER_TEST(TstSalePaymentEntry)
#include "tst_sale_payment_entry.moc"
