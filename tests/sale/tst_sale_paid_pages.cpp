// Where a paid bill's road ends. Quick pay, the payment dialog and the phone's payment page (its close pressed while
// the save runs included) close the bill's own pages, counted from what is open when the save is done: in table mode
// (takeaway from the plan too) and from a receipt down to the page the bill was opened from, at the counter down to
// the sale screen, which takes the next bill. The bill is paid once whatever was closed meanwhile.

#include "core/controllers/home_controllers/home_routes.h"
#include "core/controllers/receipt_controllers/sale_receipt_detail_controller.h"
#include "core/controllers/sale_controllers/sale_payment_routes.h"
#include "sale_fixture.h"
#include "wait_until.h"

using namespace sale_fixture;

// Plays each payment row end to end against a fake UI and back office and checks which routes
// remain. openPages builds the row's route stack and yields the controller of its bill; the test
// then pays by quick pay, by the dialog, by the payment page, or by that page closed mid-save. The
// stack is compared before the payment and twice after it, along with the number of saves and the
// closed flag in the body sent. Each row gets its own station from init, while the App flags are
// static and have to be set back around it.
class TstSalePaidPages : public QObject
{
    Q_OBJECT

    std::unique_ptr<SaleStation> station;

    // The pages open when the payment is pressed, in order; the first of the bill's pages opens the bill and
    // registers its controller, as that screen does.
    SaleController *openPages(const QString &bill, bool tableMode, const QStringList &pages)
    {
        FakeUi &ui = station->fakeUi();
        SaleController *c = nullptr;
        for (const QString &page : pages) {
            const bool billsPage = page == sale_routes::saleScreen || page == sale_routes::saleOrderItemScreen;
            // Once a controller exists, further bill pages are pushed without arguments, so one
            // bill is shared by the whole stack. With plan, menu, bill page, the plan is pushed
            // bare, the menu page opens the bill and the bill page only lies on top.
            if (!billsPage || c) {
                ui.navigate(page, {});
                continue;
            }
            QVariantMap args;
            const bool isNew = bill == u"new" || bill == u"new takeaway";
            // Counter mode makes every bill a takeaway; in table mode only "new takeaway" is one,
            // and it carries an empty table.
            const bool takeaway = bill == u"new takeaway" || !tableMode;
            // "saved" and "receipt" both open kOpenBill; they differ only in the two receipt
            // arguments added below.
            args.insert(sale_routes::argSaleId, isNew ? uuid::kEmpty : kOpenBill);
            const TableModel table
                = takeaway ? TableModel {} : tableNamed(isNew ? QStringLiteral("T2") : QStringLiteral("T1"));
            args.insert(sale_routes::argTable, json::dump(table.toJson()));
            const SaleTypeModel type = saleTypeNamed(takeaway ? QStringLiteral("Takeaway") : QStringLiteral("Dine in"));
            args.insert(sale_routes::argSaleType, json::dump(type.toJson()));
            args.insert(sale_routes::argGuestCover, QStringLiteral("2"));
            if (bill == u"receipt") {
                args.insert(sale_routes::argIsEdit, true);
                args.insert(sale_routes::argIsFromSaleReceipt, true);
            }
            // The arguments travel with the route and are not handed to put(), so the route has to
            // be open before the controller is made.
            ui.navigate(page, args);
            c = Registry::instance().put<SaleController>();
            // The wait keeps the event loop running so loading can finish. After 10 seconds the
            // null result fails the caller's QVERIFY.
            if (!QTest::qWaitFor([c] { return !c->isLoading(); }, 10000))
                return nullptr;
            // A new bill needs a line to have something to pay; an existing one gets a customer
            // set on the loaded copy instead.
            if (isNew)
                addQueuedLine(c, 103);
            else
                c->sale.update([](SaleModel &b) { b.customer_id = QStringLiteral("c1"); });
        }
        // Null also when the list held no bill page or the station did not settle, so a payment
        // never starts from a half-open stack.
        return c && station->settle() ? c : nullptr;
    }

    static void enterFullPayment(SaleController *c)
    {
        // One cash payment for the exact total; the balance is written by hand to match it.
        c->payments = std::vector<SalePaymentModel> { cashPayment(c->sale().get_total_amount()) };
        c->paymentBalance = 0.0;
    }

private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init()
    {
        station = std::make_unique<SaleStation>();
        QVERIFY(station->startSale());
        App::isPrintOnLocal = false;
        App::isPaymentDone = false;
    }
    void cleanup()
    {
        station.reset();
        App::isPaymentDone = false;
    }

    void aPaidBillLeavesItsOwnPages_data()
    {
        QTest::addColumn<bool>("tableMode");
        QTest::addColumn<QString>("bill");
        QTest::addColumn<QStringList>("pages"); // open when the payment is pressed
        // "page" and "dialog" make the same call and differ only in its last argument; "page
        // closed" passes true like "page", then goes back during the save.
        QTest::addColumn<QString>("way");
        QTest::addColumn<QStringList>("left");
        const QString &plan = sale_routes::tablePlanScreen;
        const QString &menuPage = sale_routes::saleScreen;
        const QString &billPage = sale_routes::saleOrderItemScreen;
        const QString &payPage = sale_payment_screen::name;
        const QString &receipts = home_routes::closeSale;
        const QString &receipt = sale_receipt_detail_routes::screen;
        const QStringList atPlan { plan };
        const QStringList atReceipt { receipts, receipt };
        const QStringList atCounter { menuPage };

        QTest::newRow("table, desktop, new bill, quick pay")
            << true << "new" << QStringList { plan, menuPage } << "quick" << atPlan;
        QTest::newRow("table, desktop, saved bill, payment dialog")
            << true << "saved" << QStringList { plan, menuPage } << "dialog" << atPlan;
        QTest::newRow("table, phone, new bill, quick pay on its bill page")
            << true << "new" << QStringList { plan, menuPage, billPage } << "quick" << atPlan;
        QTest::newRow("table, phone, new bill, payment page")
            << true << "new" << QStringList { plan, menuPage, billPage, payPage } << "page" << atPlan;
        QTest::newRow("table, phone, new bill, payment page closed while saving")
            << true << "new" << QStringList { plan, menuPage, billPage, payPage } << "page closed" << atPlan;
        QTest::newRow("table, phone, saved bill, quick pay")
            << true << "saved" << QStringList { plan, billPage } << "quick" << atPlan;
        QTest::newRow("table, phone, saved bill, payment page closed while saving")
            << true << "saved" << QStringList { plan, billPage, payPage } << "page closed" << atPlan;
        // This bill has no table, yet it must still end at the plan it was started from.
        QTest::newRow("table, phone, takeaway from the plan, quick pay")
            << true << "new takeaway" << QStringList { plan, menuPage, billPage } << "quick" << atPlan;
        QTest::newRow("table, desktop, receipt edited, payment dialog")
            << true << "receipt" << QStringList { receipts, receipt, menuPage } << "dialog" << atReceipt;
        QTest::newRow("table, phone, receipt edited, payment page closed while saving")
            << true << "receipt" << QStringList { receipts, receipt, billPage, payPage } << "page closed" << atReceipt;
        QTest::newRow("counter, desktop, quick pay")
            << false << "new" << QStringList { menuPage } << "quick" << atCounter;
        QTest::newRow("counter, desktop, payment dialog")
            << false << "new" << QStringList { menuPage } << "dialog" << atCounter;
        QTest::newRow("counter, phone, quick pay on the bill page")
            << false << "new" << QStringList { menuPage, billPage } << "quick" << atCounter;
        QTest::newRow("counter, phone, payment page")
            << false << "new" << QStringList { menuPage, billPage, payPage } << "page" << atCounter;
        QTest::newRow("counter, phone, payment page closed while saving")
            << false << "new" << QStringList { menuPage, billPage, payPage } << "page closed" << atCounter;
    }
    void aPaidBillLeavesItsOwnPages()
    {
        QFETCH(bool, tableMode);
        QFETCH(QString, bill);
        QFETCH(QStringList, pages);
        QFETCH(QString, way);
        QFETCH(QStringList, left);
        // Set before openPages, because the controller is created in there.
        setSetting(99, tableMode ? QStringLiteral("1") : QStringLiteral("0"));
        SaleController *c = openPages(bill, tableMode, pages);
        QVERIFY(c);
        FakeUi &ui = station->fakeUi();
        QCOMPARE(ui.routeStack(), pages);
        // Cleared after the opening traffic, so the single save expected below is the payment's
        // own.
        station->bo->clear();

        if (way == u"quick") {
            // The answer must be in place before the call, which runs to its end inside run().
            ui.confirmAnswer = FakeUi::ConfirmAnswer::Yes;
            run(c->onQuickPaymentPressed());
        } else if (way == u"page closed") {
            // The cashier closes the payment page while its save is on its way; the save goes on.
            enterFullPayment(c);
            // The 400 ms delay holds the save open long enough for the page to be closed under it.
            station->bo->failNext(QStringLiteral("Sale/Save"), BackOffice::Fault::delay(400), BackOffice::Method::Post);
            // Not wrapped in run(), so the test regains control while the save is pending.
            c->onPaymentProcces(QStringLiteral("no_print"), false, true);
            QVERIFY(waitUntil([&] { return station->saves().size() == 1; }, 10000));
            // Shows that back() removes the payment page itself. From plan, menu, bill page,
            // payment page, two bill pages then remain to close; a count of three taken at the
            // press would close the plan too.
            QCOMPARE(ui.currentRoute(), sale_payment_screen::name);
            ui.back();
        } else {
            enterFullPayment(c);
            run(c->onPaymentProcces(QStringLiteral("no_print"), false, way == u"page"));
        }
        // Polled, since the "page closed" way returns before its save is done; on a timeout the
        // message prints the routes actually open.
        QVERIFY2(waitUntil([&] { return ui.routeStack() == left; }, 10000), qPrintable(ui.routeStack().join(u',')));
        QVERIFY(station->settle());

        // Nothing more closes once the road has ended, and the bill was paid once.
        QCOMPARE(ui.routeStack(), left);
        QCOMPARE(station->saves().size(), 1);
        JCOMPARE(station->lastSaveBody()["is_closed"], Json(true));
    }
};

ORLIX_REGISTER_TEST(TstSalePaidPages)
#include "tst_sale_paid_pages.moc"
