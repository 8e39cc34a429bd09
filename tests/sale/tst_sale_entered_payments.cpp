// What the payment page enters ends with the page, saved or left. A house-account charge entered on it is owed by the
// bill's customer only while the page is open: once the dialog is closed, the phone page left, the bill paid and the
// next one started, or another bill put on screen, the customer of a bill that holds no charge can be corrected. A
// charge the bill holds itself (an edited receipt's carried payment) keeps its customer whatever the page does, and a
// post whose answer was lost is kept with exactly the charge it carried.

#include "core/app/money_precision.h"
#include "core/controllers/customer_controller/customer_picker.h"
#include "core/controllers/sale_controllers/sale_payment_controller.h"
#include "core/controllers/sale_controllers/sale_payment_routes.h"
#include "core/writes/unsettled_posts.h"
#include "house_account_fixture.h"

#include <memory>

using namespace house_account;

class TstSaleEnteredPayments : public QObject, HouseAccountStation
{
    Q_OBJECT

    bool phone = false;

    SalePaymentController *page() const { return Registry::instance().find<SalePaymentController>(); }
    bool pageShown() { return phone ? ui().routeStack().contains(sale_payment_screen::name) : ui().isDialogOpen(); }
    // As the screens hold it: the page's controller goes when the dialog or the phone page is taken down.
    void followThePage()
    {
        if (page() && !pageShown())
            Registry::instance().remove<SalePaymentController>();
    }
    SalePaymentController *openPage()
    {
        run(phone ? c->onSmallScreenPaymentPressed() : c->onPaymentPressed());
        return pageShown() ? Registry::instance().put<SalePaymentController>() : nullptr;
    }
    void leavePage()
    {
        if (phone)
            run(page()->onSmallScreenClose());
        else
            ui().closeDialog();
        followThePage();
    }
    void pay()
    {
        run(c->onPaymentProcces(QStringLiteral("no_print"), false, phone));
        QVERIFY(station->settle());
        followThePage();
    }
    void quickPay()
    {
        ui().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        run(c->onQuickPaymentPressed());
        ui().confirmAnswer = FakeUi::ConfirmAnswer::Leave;
        QVERIFY(station->settle());
    }

    // The next post of a bill leaves and its connection drops unanswered; the read that would check it fails too.
    void loseTheNextSaveUnchecked()
    {
        bo().failNext(QStringLiteral("Sale/Save"), BackOffice::Fault::drop(), BackOffice::Method::Post);
        auto posted = std::make_shared<bool>(false);
        auto watch = std::make_shared<QMetaObject::Connection>();
        *watch = QObject::connect(&bo(), &BackOffice::requestReceived, &bo(), [this, posted, watch](const auto &r) {
            if (r.method == BackOffice::Method::Post && r.path == QStringLiteral("Sale/Save")) {
                *posted = true;
            } else if (*posted && r.method == BackOffice::Method::Get
                && (r.path == QStringLiteral("Sale") || r.path.startsWith(QStringLiteral("Sale(")))) {
                bo().failNext(r.path, BackOffice::Fault::withStatus(503), BackOffice::Method::Get);
                QObject::disconnect(*watch);
            }
        });
    }

    void pick(const QString &customerId)
    {
        c->onSearchCustomerPressed();
        const FakeUi::Opened *picker = ui().lastOpened(customer_picker::route);
        QVERIFY(picker);
        picker->args.value(customer_picker::argOnCustomerPressed)
            .value<UiValueCallback>()(
                QVariant(json::dump(*bo().store().findById(QStringLiteral("Customer"), customerId))));
    }

    // A wrong name corrected: another customer picked, then none. "changed" when both went through, "refused" when
    // both were refused with the house-account reason and the customer stayed.
    QString correctTheCustomer()
    {
        // The next bill starts without one: the wrong name is tapped first.
        if (c->sale().customer_id.value_or(QString()).isEmpty())
            pick(kDebtor);
        const QString before = c->sale().customer_id.value_or(QString());
        ui().snackbars.clear();
        ui().finishSnackbars();
        pick(kOtherCustomer);
        const bool picked = c->sale().customer_id.value_or(QString()) == kOtherCustomer;
        c->onRemoveCustomerPressed();
        const bool removed = c->sale().customer_id.value_or(QString()).isEmpty();
        if (picked && removed)
            return QStringLiteral("changed");
        if (!picked && !removed && c->sale().customer_id.value_or(QString()) == before
            && told(translate(QStringLiteral("house_account_charge_keeps_customer"))))
            return QStringLiteral("refused");
        return QStringLiteral("picked %1, removed %2 (%3)").arg(picked).arg(removed).arg(snackbars());
    }

    // The live house-account charges of a bill as posted.
    static double chargedIn(const Json &bill)
    {
        double charged = 0;
        for (const Json &p : bill.value("sale_payments", Json::array())) {
            if (p.value("is_deleted", Json(false)) != Json(true)
                && p.value("payment_type_id", Json(0)) == Json(kHouseAccountType))
                charged += p.value("payment_amount", Json(0.0)).get<double>();
        }
        return charged;
    }

private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init()
    {
        QVERIFY(restart(QStringLiteral("admin")));
        App::isPaymentDone = false;
    }
    void cleanup()
    {
        Registry::instance().remove<SalePaymentController>();
        c = nullptr;
        closeStation();
        App::isPaymentDone = false;
    }

    // The bill, with its customer and nothing paid, charged in full to the house account on the page; the page then
    // ends by a road, and the cashier corrects the customer: while the page is open its charge keeps the customer,
    // once it is left nothing it entered stays behind. An edited receipt's carried charge is the bill's own.
    void whatThePageEnteredEndsWithThePage_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("onPhone");
        QTest::addColumn<QString>("whileOpen"); // the correction while the page is still open after the road; "" none
        QTest::addColumn<QString>("afterLeaving"); // the correction once it is left
        for (const bool onPhone : { false, true }) {
            const char *const where = onPhone ? "phone page" : "dialog";
            const auto row = [&](const char *road, const char *whileOpen) {
                QTest::addRow("%s: %s", where, road) << QString::fromLatin1(road) << onPhone << whileOpen << "changed";
            };
            row("left unpaid", "");
            // The dialog closes with the press; the phone page stays for another press until it is left.
            row("save refused", onPhone ? "refused" : "");
            row("answer lost", onPhone ? "refused" : "");
            row("paid, the next bill", "");
            row("the next bill put on screen", "changed");
        }
        QTest::newRow("quick pay: paid, the next bill") << "quick pay, the next bill" << false << ""
                                                        << "changed";
        QTest::newRow("quick pay: save refused") << "quick pay refused" << false << ""
                                                 << "changed";
        QTest::newRow("edited receipt: dialog left") << "receipt left" << false << ""
                                                     << "refused";
        QTest::newRow("edited receipt: phone page left") << "receipt left" << true << ""
                                                         << "refused";
    }
    void whatThePageEnteredEndsWithThePage()
    {
        QFETCH(QString, road);
        QFETCH(bool, onPhone);
        QFETCH(QString, whileOpen);
        QFETCH(QString, afterLeaving);
        phone = onPhone;
        const bool receipt = road.startsWith(QLatin1String("receipt"));
        const bool nextBill = road.contains(QLatin1String("next bill"));
        setSetting(99, nextBill ? QStringLiteral("0") : QStringLiteral("1"));
        std::vector<std::pair<int, double>> held;
        if (receipt)
            held.push_back({ kHouseAccountType, chargedBillTotal(bo()) });
        storeChargedBill(bo(), receipt, held, receipt, true);
        QVERIFY(openOnScreen(receipt));
        const double due = c->sale().get_balance();

        if (road.startsWith(QLatin1String("quick pay"))) {
            if (road.contains(QLatin1String("refused")))
                bo().failNext(QStringLiteral("Sale/Save"),
                    BackOffice::Fault::withStatus(409, QByteArrayLiteral("{\"message\":\"bill_is_locked\"}")));
            quickPay();
        } else {
            SalePaymentController *entry = openPage();
            QVERIFY(entry);
            if (!receipt) {
                run(entry->onPaymentTypePressed(typeOfId(kHouseAccountType)));
                QCOMPARE(c->payments().size(), size_t(1));
                QVERIFY(c->payments()[0].is_credit == true);
                // The charge takes the balance as shown.
                QCOMPARE(c->payments()[0].payment_amount.value_or(0.0), money_precision::shownInMain(due));
            }
            if (road == QLatin1String("left unpaid") || receipt) {
                leavePage();
            } else if (road == QLatin1String("the next bill put on screen")) {
                run(c->_createdNewSale());
                // The page starts again from the bill now on screen.
                QVERIFY(page());
                QCOMPARE(page()->dueAmount(), c->sale().get_balance());
            } else {
                if (road == QLatin1String("save refused"))
                    bo().failNext(QStringLiteral("Sale/Save"),
                        BackOffice::Fault::withStatus(409, QByteArrayLiteral("{\"message\":\"bill_is_locked\"}")));
                if (road == QLatin1String("answer lost"))
                    loseTheNextSaveUnchecked();
                pay();
            }
        }
        if (nextBill && !road.contains(QLatin1String("put on screen"))) {
            QVERIFY(station->storedBill(kChargedBill).value("is_closed", Json(false)) == Json(true));
            QVERIFY(QTest::qWaitFor([this] { return !c->isSaleSaved() && !c->isLoading(); }, 10000));
        }
        if (road == QLatin1String("answer lost")) {
            // Kept with exactly what was posted: the charge entered, whatever became of the page.
            const std::vector<unsettled::Post> kept = unsettled::all(sale_posts::kBill);
            QCOMPARE(kept.size(), size_t(1));
            JCOMPARE(json::parse(kept[0].body), station->lastSaveBody());
            QCOMPARE(chargedIn(station->lastSaveBody()), money_precision::shownInMain(due));
        }

        if (pageShown()) {
            QVERIFY2(!whileOpen.isEmpty(), "the page is still open");
            QCOMPARE(correctTheCustomer(), whileOpen);
            leavePage();
            if (whileOpen != QLatin1String("refused")) {
                QVERIFY(c->payments().empty());
                return;
            }
        } else {
            QVERIFY2(whileOpen.isEmpty(), "the page was left");
        }
        QCOMPARE(c->payments().size(), size_t(0));
        QCOMPARE(correctTheCustomer(), afterLeaving);
    }

    // The bill read again under the open page without its customer (one picked here and not saved, dropped with what
    // was changed here): the charge entered is owed by nobody, so the press is refused and nothing is posted.
    void aChargeEnteredIsNotClosedOnABillThatLostItsCustomer_data()
    {
        QTest::addColumn<bool>("onPhone");
        QTest::newRow("dialog") << false;
        QTest::newRow("phone page") << true;
    }
    void aChargeEnteredIsNotClosedOnABillThatLostItsCustomer()
    {
        QFETCH(bool, onPhone);
        phone = onPhone;
        setSetting(99, QStringLiteral("1"));
        storeChargedBill(bo(), false, {}, false, true);
        QVERIFY(openOnScreen(false));
        SalePaymentController *entry = openPage();
        QVERIFY(entry);
        run(entry->onPaymentTypePressed(typeOfId(kHouseAccountType)));
        QCOMPARE(c->payments().size(), size_t(1));
        SaleModel readAgain = c->sale();
        readAgain.customer_id = std::nullopt;
        readAgain.customer_name = std::nullopt;
        c->replaceSale(readAgain);
        const int posts = int(station->saves().size());
        ui().snackbars.clear();
        run(c->onPaymentProcces(QStringLiteral("no_print"), false, phone));
        QCOMPARE(int(station->saves().size()), posts);
        QVERIFY2(told(translate(QStringLiteral("house_account_charge_needs_customer"))), qPrintable(snackbars()));
        QVERIFY(station->storedBill(kChargedBill).value("is_closed", Json(false)) != Json(true));
    }
};

ORLIX_REGISTER_TEST(TstSaleEnteredPayments)
#include "tst_sale_entered_payments.moc"
