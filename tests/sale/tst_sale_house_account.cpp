// A bill that holds a charge to a customer's house account (a payment of the Credit type) is owed by its customer:
// every road that closes a bill refuses it without one and says why, and the customer of such a bill is never taken
// off it or changed. What such a bill holds beyond its total lowers the charge: no cash goes back for a charge nobody
// paid in cash.

#include "core/app/money_precision.h"
#include "core/controllers/customer_controller/customer_picker.h"
#include "core/controllers/sale_controllers/sale_payment_controller.h"
#include "core/controllers/sale_controllers/sale_payment_routes.h"
#include "core/controllers/sale_merge_bill_controller/sale_merge_steps.h"
#include "guarded_fixture.h"
#include "house_account_fixture.h"
#include "models/test_registry.h"

using namespace guarded_fixture;
using namespace house_account;

namespace {

bool isLiveCharge(const Json &p)
{
    return p.value("is_deleted", Json(false)) != Json(true)
        && (p.value("is_credit", Json(false)) == Json(true)
            || p.value("payment_type_id", Json(0)) == Json(kHouseAccountType))
        && p.value("payment_amount", Json(0.0)).get<double>() - p.value("change_amount", Json(0.0)).get<double>()
        > 0.005;
}

// The closed bills the server holds with a live house-account charge and no customer to owe it.
QStringList closedWithoutTheirDebtor(BackOffice &bo)
{
    QStringList out;
    for (const Json &bill : bo.store().rows(QStringLiteral("Sale"))) {
        if (bill.value("is_closed", Json(false)) != Json(true) || !str(bill.value("customer_id", Json())).isEmpty())
            continue;
        for (const Json &p : bill.value("sale_payments", Json::array())) {
            if (isLiveCharge(p)) {
                out << str(bill.value("sale_number", Json()));
                break;
            }
        }
    }
    return out;
}

} // namespace

class TstSaleHouseAccount : public QObject, house_account::HouseAccountStation
{
    Q_OBJECT

    // The road pressed as the cashier presses it; a page that opens is paid in cash for what is left.
    void payBy(const QString &road)
    {
        if (road == QLatin1String("pay all")) {
            TablePlanChooseBillController *plan
                = openBills(tableNamed(QStringLiteral("T4")), { choose_bill_fixture::listed(bo(), kChargedBill) });
            run(plan->onPaymentPressed());
            ui().confirms.last().actions->at(1).onPressed();
            QVERIFY(QTest::qWaitFor([plan] { return !plan->isProcessing(); }, 10000));
            QVERIFY(station->settle());
            return;
        }
        if (road == QLatin1String("quick pay")) {
            ui().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
            run(c->onQuickPaymentPressed());
            ui().confirmAnswer = FakeUi::ConfirmAnswer::Leave;
            QVERIFY(station->settle());
            return;
        }
        const bool phone = road == QLatin1String("phone page");
        if (phone) {
            run(c->onSmallScreenPaymentPressed());
            if (ui().currentRoute() != sale_payment_screen::name)
                return;
        } else {
            run(c->onPaymentPressed());
            if (!ui().lastOpened(sale_payment_dialog::name))
                return;
        }
        const double left = c->sale().get_balance();
        c->payments = left > 0 ? std::vector<SalePaymentModel> { cashPayment(left) } : std::vector<SalePaymentModel> {};
        c->paymentBalance = 0.0;
        run(c->onPaymentProcces(QStringLiteral("no_print"), false, phone));
        QVERIFY(station->settle());
    }

private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init()
    {
        QVERIFY(restart(QStringLiteral("admin")));
        App::isPaymentDone = false;
        // No PIN or reason asked on the way of a price change.
        for (int id : { 30, 31, 33, 34, 38, 39, 40, 41, 42, 43, 67, 68, 73, 74, 83 })
            setSetting(id, QStringLiteral("0"));
    }
    void cleanup()
    {
        Registry::instance().remove<SalePaymentController>();
        c = nullptr;
        closeStation();
        App::isPaymentDone = false;
    }

    // Every road that closes a bill, on a bill holding a house-account charge whose customer the cashier tries to
    // remove (refused: it closes with its customer), that never had one, or that was charged on another station
    // (through the terminal's own save) with none: without a customer nothing is saved closed, and the cashier is
    // told why.
    void aBillWithAHouseChargeClosesOnlyWithItsCustomer_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("bill"); // removed, never, elsewhere
        const char *const roads[] = { "payment page", "phone page", "quick pay", "nothing due", "pay all", "receipt" };
        for (const char *road : roads) {
            for (const char *bill : { "removed", "never", "elsewhere" }) {
                const QString r = QString::fromLatin1(road);
                // Pay all offers no removal; a receipt is charged where it was closed.
                if ((r == QLatin1String("pay all") && QLatin1String(bill) == QLatin1String("removed"))
                    || (r == QLatin1String("receipt") && QLatin1String(bill) == QLatin1String("elsewhere")))
                    continue;
                QTest::addRow("%s, customer %s", road, bill) << r << QString::fromLatin1(bill);
            }
        }
    }
    void aBillWithAHouseChargeClosesOnlyWithItsCustomer()
    {
        QFETCH(QString, road);
        QFETCH(QString, bill);
        const bool receipt = road == QLatin1String("receipt");
        // Part of the bill on the house account; all of it where nothing is left to pay, or on a paid receipt.
        const double charge = receipt || road == QLatin1String("nothing due") ? chargedBillTotal(bo()) : 5.0;
        const bool removed = bill == QLatin1String("removed");
        if (bill == QLatin1String("elsewhere")) {
            storeChargedBill(bo(), false, {}, true, false);
            // Another station charges the open bill to the house account and saves it through its own save.
            OtherStation other;
            SaleModel theirs = other.open(kChargedBill);
            QCOMPARE(theirs.id, kChargedBill);
            theirs.sale_payments.emplace().push_back(typedPayment(kHouseAccountType, charge));
            QVERIFY(other.save(theirs));
        } else {
            storeChargedBill(bo(), receipt, { { kHouseAccountType, charge } }, receipt, removed);
        }
        if (road != QLatin1String("pay all"))
            QVERIFY(openOnScreen(receipt));
        if (removed) {
            c->onRemoveCustomerPressed();
            QVERIFY2(told(translate(QStringLiteral("house_account_charge_keeps_customer"))), qPrintable(snackbars()));
            QCOMPARE(c->sale().customer_id, kDebtor);
            ui().finishSnackbars();
        }
        const qsizetype savesBefore = station->saves().size();
        // A receipt an earlier version closed without its customer is one of them already.
        const QStringList orphansBefore = closedWithoutTheirDebtor(bo());
        payBy(road);

        // Saved closed by the road: the bill as posted, whatever the server held before.
        bool closedNow = false;
        const auto saves = station->saves();
        for (qsizetype i = savesBefore; i < saves.size(); ++i) {
            const Json body = saves[i].json();
            closedNow
                = closedNow || (str(body["id"]) == kChargedBill && body.value("is_closed", Json(false)) == Json(true));
        }
        QCOMPARE(closedNow, removed);
        const Json stored = station->storedBill(kChargedBill);
        QCOMPARE(closedWithoutTheirDebtor(bo()), orphansBefore);
        if (removed) {
            QCOMPARE(str(stored["customer_id"]), kDebtor);
            return;
        }
        const QString why = road == QLatin1String("pay all")
            ? translate(QStringLiteral("bills_need_their_customer"),
                { { QStringLiteral("bills"), QStringLiteral("#S-0000C1") } })
            : translate(QStringLiteral("house_account_charge_needs_customer"));
        QVERIFY2(told(why), qPrintable(snackbars()));
        QVERIFY(!App::isPaymentDone);
    }

    // The customer of a bill holding a live house-account charge stays: cleared on the bill, another picked or
    // added in the picker, a membership card of another holder, a merge into a bill without it. The same customer
    // picked again, or any change on a bill without a charge, goes through.
    void theCustomerOfAHouseChargeStays_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<double>("charge"); // on the house account; below 0: no such payment
        QTest::addColumn<QString>("after"); // the bill's customer after it; "" none
        QTest::newRow("cleared") << "clear" << 5.0 << kDebtor;
        QTest::newRow("another picked") << "pick another" << 5.0 << kDebtor;
        QTest::newRow("none picked") << "pick none" << 5.0 << kDebtor;
        QTest::newRow("another added in the picker") << "add another" << 5.0 << kDebtor;
        QTest::newRow("a card of another holder") << "card" << 5.0 << kDebtor;
        QTest::newRow("merged into a bill without a customer") << "merge" << 5.0 << kDebtor;
        QTest::newRow("the same customer picked again") << "pick same" << 5.0 << kDebtor;
        // A charge entered on the payment page, not saved yet, is owed the same while the page is open.
        QTest::newRow("a charge entered on the open page: cleared") << "clear entered" << -1.0 << kDebtor;
        QTest::newRow("no charge: cleared") << "clear" << -1.0 << "";
        QTest::newRow("no charge: another picked") << "pick another" << -1.0 << kOtherCustomer;
        // A charge lowered to nothing charges nothing.
        QTest::newRow("a charge lowered to nothing: cleared") << "clear" << 0.0 << "";
    }
    void theCustomerOfAHouseChargeStays()
    {
        QFETCH(QString, how);
        QFETCH(double, charge);
        QFETCH(QString, after);
        const bool charged = charge > 0 || how == QLatin1String("clear entered");
        std::vector<std::pair<int, double>> payments;
        if (charge >= 0)
            payments.push_back({ kHouseAccountType, charge });
        storeChargedBill(bo(), false, payments, false, true);
        QVERIFY(openOnScreen(false));
        const double discountBefore = c->sale().sale_discount_value;
        if (how.startsWith(QLatin1String("clear"))) {
            if (how == QLatin1String("clear entered")) {
                auto *page = Registry::instance().put<SalePaymentController>();
                run(page->onPaymentTypePressed(typeOfId(kHouseAccountType)));
                QVERIFY(!c->payments().empty());
            }
            c->onRemoveCustomerPressed();
        } else if (how.startsWith(QLatin1String("pick")) || how == QLatin1String("add another")) {
            c->onSearchCustomerPressed();
            const FakeUi::Opened *picker = ui().lastOpened(customer_picker::route);
            QVERIFY(picker);
            const QString id = how == QLatin1String("pick same") ? kDebtor : kOtherCustomer;
            const QVariant chosen = how == QLatin1String("pick none")
                ? QVariant()
                : QVariant(json::dump(*bo().store().findById(QStringLiteral("Customer"), id)));
            const QString arg = how == QLatin1String("add another") ? customer_picker::argOnSavedCustomerChanged
                                                                    : customer_picker::argOnCustomerPressed;
            picker->args.value(arg).value<UiValueCallback>()(chosen);
        } else if (how == QLatin1String("card")) {
            bo().loadCardsAndVouchers();
            setFeature(QStringLiteral("MSC"), true);
            run(c->onSearchProductSubmitted(QStringLiteral("1001")));
            QVERIFY(station->settle());
        } else if (how == QLatin1String("merge")) {
            const SaleModel target = run(station->service().onLoadSaleResult(std::nullopt, false, kHeldBill)).sale;
            QVERIFY(!run(sale_merge::mergeInto(
                c, target, QStringLiteral("Merge Bill"), translate(QStringLiteral("merge_bills")), 0)));
        }
        QCOMPARE(c->sale().customer_id.value_or(QString()), after);
        const bool refused = charged && how != QLatin1String("pick same");
        QCOMPARE(told(translate(QStringLiteral("house_account_charge_keeps_customer"))), refused);
        if (refused)
            QCOMPARE(c->sale().sale_discount_value, discountBefore);
    }

    // A paid receipt charged to the house account (all of it, or with cash beside it), opened for editing and lowered:
    // what it holds beyond its new total lowers the charge first, and only what is left of it goes back in cash. The
    // closed bill holds its total, the charge no more than the bill's share of it.
    void aLoweredReceiptLowersItsChargeBeforeAnyChange_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<double>("cash"); // paid in cash beside the charge
        QTest::addColumn<double>("price"); // the line's price after the edit, from 7
        QTest::addColumn<bool>("past"); // the cut goes past the charge: the rest goes back in cash
        for (const char *road : { "payment page", "quick pay" }) {
            const QString r = QString::fromLatin1(road);
            QTest::addRow("all on the account, %s", road) << r << 0.0 << 5.0 << false;
            QTest::addRow("cash beside, the charge covers the cut, %s", road) << r << 5.0 << 5.0 << false;
            QTest::addRow("cash beside, the cut past the charge, %s", road) << r << 5.0 << 3.0 << true;
        }
    }
    void aLoweredReceiptLowersItsChargeBeforeAnyChange()
    {
        QFETCH(QString, road);
        QFETCH(double, cash);
        QFETCH(double, price);
        QFETCH(bool, past);
        const double held = chargedBillTotal(bo());
        std::vector<std::pair<int, double>> payments;
        if (cash > 0)
            payments.push_back({ 1, cash });
        payments.push_back({ kHouseAccountType, held - cash });
        storeChargedBill(bo(), true, payments, true, true);
        QVERIFY(openOnScreen(true));
        c->selectSaleProductAt(0);
        answerNumber(ui(), price);
        run(c->onChangePricePressed());
        QVERIFY(station->settle());
        // What the receipt holds beyond its new total comes off the charge; what the charge cannot take, off the cash:
        // the cash less the new total as shown, as the change is told.
        const double over = held - c->sale().get_total_amount();
        const double charge = std::max(0.0, held - cash - over);
        const double change = std::max(0.0, money_precision::shownDifferenceInMain(cash, c->sale().get_total_amount()));
        QVERIFY(over > 0);
        QCOMPARE(change > 0, past);
        ui().snackbars.clear();
        payBy(road);

        const Json stored = station->storedBill(kChargedBill);
        QVERIFY2(stored.value("is_closed", Json(false)) == Json(true), qPrintable(snackbars()));
        double charged = 0;
        double given = 0;
        for (const Json &p : stored["sale_payments"]) {
            if (p.value("is_deleted", Json(false)) == Json(true))
                continue;
            given += p.value("change_amount", Json(0.0)).get<double>();
            if (p.value("payment_type_id", Json(0)) == Json(kHouseAccountType)) {
                charged += p.value("payment_amount", Json(0.0)).get<double>();
                QCOMPARE(p.value("change_amount", Json(0.0)).get<double>(), 0.0);
            }
        }
        QVERIFY2(qAbs(charged - charge) < 1e-6, qPrintable(QString::number(charged)));
        QVERIFY2(qAbs(given - change) < 1e-6, qPrintable(QString::number(given)));
        // Quick pay names only cash it gives back.
        if (road == QLatin1String("quick pay")) {
            const bool asksChange = !ui().confirms.isEmpty()
                && ui().confirms.back().message.contains(
                    translate(QStringLiteral("bill_holds_more_than_its_total")).section(u'@', 0, 0));
            QCOMPARE(asksChange, change > 0);
        }
    }
};

ORLIX_REGISTER_TEST(TstSaleHouseAccount)
#include "tst_sale_house_account.moc"
