// Print all of a table's bills against the back office: which bills go, in what order with their kitchen
// tickets and receipts, the layout each keeps, and how a run ends when a read, a save or its answer fails.

#include "choose_bill_fixture.h"
#include "core/app/local_store.h"
#include "core/services/api_service/api.h"
#include "core/writes/bill_write.h"
#include "core/writes/unsettled_posts.h"
#include "models/test_registry.h"

#include <algorithm>
#include <chrono>

using namespace choose_bill_fixture;
using namespace std::chrono_literals;

class TstTablePlanPrintAll : public QObject, public ChooseBillStation
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init() { QVERIFY(restart(QStringLiteral("admin"))); }
    void cleanup()
    {
        API::setTimeout(20s);
        closeStation();
    }

    void printAllPrintsTheBillsNotPrintedYet()
    {
        setSetting(18, layouts(1));
        setFeature(QStringLiteral("KOT"), true);
        const TableModel t1 = tableNamed(QStringLiteral("T1"));
        TablePlanChooseBillController *c
            = openBills(t1, { listed(bo(), kOpenBill), listed(bo(), kHeldBill), listed(bo(), kPrintedBill) });
        QPointer<TablePlanChooseBillController> live = c;
        const int sleepsBefore = station->clock.sleeps();
        run(c->onPrinBillPressed());

        // The printed bill is not read again; the held one is printed with the open one.
        QCOMPARE(billReads(), QStringList({ kOpenBill, kHeldBill }));
        const auto saves = station->saves();
        QCOMPARE(saves.size(), 2);
        for (const auto &save : saves) {
            QCOMPARE(save.target(), QStringLiteral("Sale/Save"));
            QCOMPARE(save.json()["status_id"].get<int>(), 3);
            QCOMPARE(save.json()["is_print_invoice"].get<bool>(), true);
            QCOMPARE(save.json()["table_id"].get<int>(), t1.id.value());
        }
        QCOMPARE(printed(QStringLiteral("print_to_kitchen")).size(), 2);
        const QList<Json> bills = printed(QStringLiteral("print_request_bill"));
        QCOMPARE(bills.size(), 2);
        QCOMPARE(str(bills[0]["sale_id"]), kOpenBill);
        QCOMPARE(str(bills[0]["receipt_name"]), QStringLiteral("r1"));
        // Each kitchen ticket follows its own save, and each bill waits half a second on the clock.
        const auto all = bo().requests();
        int firstSave = -1, firstKitchen = -1, secondSave = -1;
        for (int i = 0; i < all.size(); ++i) {
            if (all[i].path == QStringLiteral("Sale/Save"))
                (firstSave < 0 ? firstSave : secondSave) = i;
            else if (all[i].path == QStringLiteral("PrintRequest") && str(all[i].json()["action"]) == "print_to_kitchen"
                && firstKitchen < 0)
                firstKitchen = i;
        }
        QVERIFY(firstSave < firstKitchen && firstKitchen < secondSave);
        QCOMPARE(station->clock.sleeps() - sleepsBefore, 2);

        for (const SaleModel &s : plan->tableSaleList())
            QCOMPARE(s.status_id.value_or(0), 3);
        QVERIFY(!ui().isDialogOpen());
        QCOMPARE(ui().lastSnackbar().kind, SnackbarKind::Success);
        QCOMPARE(ui().lastSnackbar().message, translate(QStringLiteral("print_success")));
        QCOMPARE(App::authUserName, QStringLiteral("admin"));
        if (live)
            QVERIFY(!live->isProcessing());
    }

    void twoLayoutsAreOfferedByDescription()
    {
        setSetting(18, layouts(2));
        TablePlanChooseBillController *c = openBills(tableNamed(QStringLiteral("T1")), { listed(bo(), kOpenBill) });
        run(c->onPrinBillPressed());
        QCOMPARE(ui().confirms.size(), 1);
        const ConfirmRequest &list = ui().confirms.last();
        QCOMPARE(list.title, translate(QStringLiteral("receipt_list")));
        QVERIFY(list.actions);
        QCOMPARE(list.actions->size(), 3);
        QCOMPARE(list.actions->at(0).label, QStringLiteral("Layout 1"));
        QCOMPARE(list.actions->at(1).label, QStringLiteral("Layout 2"));
        QCOMPARE(list.actionLayout, ConfirmRequest::ActionLayout::Column);
        QVERIFY(station->saves().isEmpty());
        list.actions->at(1).onPressed();
        QVERIFY(QTest::qWaitFor([&] { return printed(QStringLiteral("print_request_bill")).size() == 1; }, 5000));
        QCOMPARE(str(printed(QStringLiteral("print_request_bill"))[0]["receipt_name"]), QStringLiteral("r2"));
    }

    // A bill whose save fails is neither ticketed nor printed, and the run ends in an error.
    void aFailedSaveShowsAnErrorAndNoSuccess()
    {
        setSetting(18, layouts(1));
        setFeature(QStringLiteral("KOT"), true);
        bo().failNext(QStringLiteral("Sale/Save"), BackOffice::Fault::withStatus(500), BackOffice::Method::Post);
        TablePlanChooseBillController *c
            = openBills(tableNamed(QStringLiteral("T1")), { listed(bo(), kOpenBill), listed(bo(), kHeldBill) });
        run(c->onPrinBillPressed());
        QCOMPARE(station->saves().size(), 2);
        QCOMPARE(printed(QStringLiteral("print_to_kitchen")).size(), 1);
        QCOMPARE(printed(QStringLiteral("print_request_bill")).size(), 1);
        QCOMPARE(str(printed(QStringLiteral("print_request_bill"))[0]["sale_id"]), kHeldBill);
        QCOMPARE(plan->tableSaleList()[0].status_id.value_or(0), 1);
        QCOMPARE(plan->tableSaleList()[1].status_id.value_or(0), 3);
        QCOMPARE(ui().count(SnackbarKind::Success), 0);
        QCOMPARE(ui().count(SnackbarKind::Error), 1);
        QVERIFY(!ui().isDialogOpen());
    }

    // The bill keeps the layout it was printed with, so its payment receipt comes out in the same one; a void
    // that went out before this run gets no ticket again.
    void eachBillKeepsItsLayoutAndNoOldVoidIsTicketedAgain()
    {
        setSetting(18, layouts(2));
        setFeature(QStringLiteral("KOT"), true);
        TablePlanChooseBillController *c = openBills(tableNamed(QStringLiteral("T1")), { listed(bo(), kOpenBill) });
        run(c->onPrinBillPressed());
        ui().confirms.last().actions->at(1).onPressed();
        QVERIFY(QTest::qWaitFor([&] { return printed(QStringLiteral("print_request_bill")).size() == 1; }, 5000));

        const Json body = station->lastSaveBody();
        const ReceiptModel second = App::getReceiptList().at(1);
        QCOMPARE(str(body["pos_invoice"]), json::dump(second.toJson()));
        // Only the new coffee sends; the beer voided before this run, the sent, parked and printer-less lines do not.
        for (const Json &l : body["sale_products"]) {
            QCOMPARE(
                l.value("sale_product_print_queues", Json::array()).size(), size_t(l["product_id"] == 201 ? 1 : 0));
        }
        QVERIFY(std::any_of(body["sale_products"].begin(), body["sale_products"].end(),
            [](const Json &l) { return l["product_id"] == 204 && l["is_deleted"] == true; }));

        // Paid later, the bill's receipt takes the layout it was printed with, not the site's first.
        const SaleModel stored = SaleModel::fromJson(station->storedBill(kOpenBill));
        QVERIFY(PrintRequest::reached(run(station->service().onPaymentPrint(stored))));
        QCOMPARE(str(printed(QStringLiteral("print_receipt")).last()["receipt_name"]), QStringLiteral("r2"));
    }

    // A bill that cannot be read is not taken for a closed one: the run ends in an error, not in success.
    void aBillThatCannotBeReadIsAFailure()
    {
        setSetting(18, layouts(1));
        bo().failNext(
            QStringLiteral("Sale(") + kOpenBill + u')', BackOffice::Fault::withStatus(500), BackOffice::Method::Get);
        TablePlanChooseBillController *c
            = openBills(tableNamed(QStringLiteral("T1")), { listed(bo(), kOpenBill), listed(bo(), kHeldBill) });
        run(c->onPrinBillPressed());
        QCOMPARE(station->saves().size(), 1);
        QCOMPARE(str(station->lastSaveBody()["id"]), kHeldBill);
        QCOMPARE(printed(QStringLiteral("print_request_bill")).size(), 1);
        QCOMPARE(plan->tableSaleList()[0].status_id.value_or(0), 1);
        QCOMPARE(ui().count(SnackbarKind::Success), 0);
        QCOMPARE(ui().lastSnackbar().kind, SnackbarKind::Error);
        QCOMPARE(ui().lastSnackbar().title, translate(QStringLiteral("print_bill")));
        QVERIFY(!ui().isDialogOpen());
    }

    // The answer of a printed save is lost. The run reads the bill back before anything is posted again: found
    // printed, it gets its tickets and receipt; not there, the failure shows and the next press saves it; not
    // readable either, the next press reads it again. Whatever the case, the bill prints exactly once.
    void aLostAnswerStillGivesOneReceipt_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("committed");
        QTest::addColumn<QString>("firstRun"); // "printed", or the failure the first run ends with
        QTest::newRow("saved, answer lost") << "delay" << true << "printed";
        QTest::newRow("dropped before saving") << "drop" << false << "save_not_reached_server";
        QTest::newRow("saved, answer lost, read back fails")
            << "delay, unreadable" << true << "save_outcome_still_unknown";
    }
    void aLostAnswerStillGivesOneReceipt()
    {
        QFETCH(QString, fault);
        QFETCH(bool, committed);
        QFETCH(QString, firstRun);
        setSetting(18, layouts(1));
        setFeature(QStringLiteral("KOT"), true);
        API::setTimeout(300ms);
        if (fault == u"drop")
            bo().setFault(QStringLiteral("Sale/Save"), BackOffice::Fault::drop(), BackOffice::Method::Post);
        else
            bo().failNext(QStringLiteral("Sale/Save"), BackOffice::Fault::delay(1500), BackOffice::Method::Post);
        QMetaObject::Connection unreadable;
        if (fault.endsWith(u"unreadable")) {
            unreadable = connect(&bo(), &BackOffice::requestReceived, this, [this](const BackOffice::Request &r) {
                if (r.path == QStringLiteral("Sale/Save"))
                    bo().failNext(QStringLiteral("Sale(") + kOpenBill + u')', BackOffice::Fault::withStatus(500),
                        BackOffice::Method::Get);
            });
        }
        const TableModel t1 = tableNamed(QStringLiteral("T1"));
        run(openBills(t1, { listed(bo(), kOpenBill) })->onPrinBillPressed());
        disconnect(unreadable);

        QCOMPARE(station->storedBill(kOpenBill)["status_id"].get<int>(), committed ? 3 : 1);
        const bool printedNow = firstRun == u"printed";
        QCOMPARE(printed(QStringLiteral("print_request_bill")).size(), printedNow ? 1 : 0);
        QCOMPARE(printed(QStringLiteral("print_to_kitchen")).size(), printedNow ? 1 : 0);
        QCOMPARE(plan->tableSaleList()[0].status_id.value_or(0), printedNow ? 3 : 1);
        if (printedNow) {
            QCOMPARE(ui().lastSnackbar().kind, SnackbarKind::Success);
        } else {
            QCOMPARE(ui().lastSnackbar().kind, SnackbarKind::Error);
            QCOMPARE(ui().lastSnackbar().message, translate(firstRun));
        }
        // While the bill was read back the cashier was told the save may have gone through.
        QVERIFY(std::any_of(ui().snackbars.begin(), ui().snackbars.end(),
            [](const FakeUi::Snack &s) { return s.message == translate(QStringLiteral("save_outcome_unknown")); }));

        // The cashier presses again on the table as the server now holds it.
        bo().clearFaults();
        API::setTimeout(20s);
        const int savesBefore = int(station->saves().size());
        run(openBills(t1, { listed(bo(), kOpenBill) })->onPrinBillPressed());
        QCOMPARE(printed(QStringLiteral("print_request_bill")).size(), 1);
        QCOMPARE(printed(QStringLiteral("print_to_kitchen")).size(), 1);
        QCOMPARE(station->storedBill(kOpenBill)["status_id"].get<int>(), 3);
        QCOMPARE(int(station->saves().size()) - savesBefore, committed ? 0 : 1);
        QCOMPARE(ui().lastSnackbar().kind, SnackbarKind::Success);
    }

    // Every post of the table plan whose answer is lost, against a back office that keeps times to 1/300 s and
    // money to the cent: answered too late, cut halfway, committed only after the check's first read, answered
    // with a body that is not the bill, or left unchecked and the terminal restarted (the plan that opens then
    // settles it and tells the cashier, with the receipt and the drawer of its success). The record is on the
    // server once and the page ends as after a success.
    void aLostPlanPostEndsAsAfterASuccess_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("loss");
        for (const char *road : { "print all", "pay all", "check-in" }) {
            for (const char *loss :
                { "answer late", "answer cut", "committed late", "answer not the bill", "unchecked, restart" })
                QTest::addRow("%s, %s", road, loss) << QString::fromLatin1(road) << QString::fromLatin1(loss);
        }
    }
    void aLostPlanPostEndsAsAfterASuccess()
    {
        QFETCH(QString, road);
        QFETCH(QString, loss);
        setSetting(18, layouts(1));
        bo().setKeepsOwnPrecision(true);
        unsettled::setSecondReadDelay(100ms);
        API::setTimeout(300ms);
        const TableModel t1 = tableNamed(QStringLiteral("T1"));
        const TableModel vip = tableNamed(QStringLiteral("VIP 1"));
        const auto aimed = [&](const Json &body) {
            return road == u"check-in" ? !body["check_in_by"].is_null() : str(body["id"]) == kOpenBill;
        };
        int posts = 0;
        const QMetaObject::Connection counting
            = connect(&bo(), &BackOffice::requestReceived, this, [&](const BackOffice::Request &r) {
                  if (r.method != BackOffice::Method::Post || r.path != QStringLiteral("Sale/Save") || !aimed(r.json()))
                      return;
                  if (++posts > 1)
                      return;
                  BackOffice::Fault fault = BackOffice::Fault::delay(1500);
                  if (loss == u"answer cut")
                      fault = BackOffice::Fault::cutBody();
                  else if (loss == u"committed late")
                      fault = BackOffice::Fault::lateCommit();
                  else if (loss == u"answer not the bill")
                      fault = BackOffice::Fault::keepThenStatus(200, QByteArrayLiteral("{\"message\":\"saved\"}"));
                  bo().failNext(QStringLiteral("Sale/Save"), fault, BackOffice::Method::Post);
                  if (loss.startsWith(u"unchecked"))
                      bo().failNext(QStringLiteral("*"), BackOffice::Fault::withStatus(503), BackOffice::Method::Get);
              });
        const auto press = [&] {
            if (road == u"print all") {
                run(openBills(t1, { listed(bo(), kOpenBill) })->onPrinBillPressed());
            } else if (road == u"pay all") {
                TablePlanChooseBillController *c = openBills(t1, { listed(bo(), kOpenBill) });
                ui().confirms.clear();
                ui().notices.clear();
                run(c->onPaymentPressed());
                QVERIFY(!ui().confirms.isEmpty());
                ui().confirms.last().actions->at(0).onPressed();
                QVERIFY(QTest::qWaitFor([c] { return !c->isProcessing(); }, 15000));
            } else {
                run(plan->_onTableCheckIn(vip));
            }
            QVERIFY(station->settle());
        };
        press();
        if (loss.startsWith(u"unchecked")) {
            // Nothing was sent again, and the cashier was told so.
            QCOMPARE(posts, 1);
            QVERIFY(ui().saidCheckCouldNotRead());
            // The terminal starts again over the same data: the plan that opens settles the post before a table is
            // pressed, and tells the cashier it went through.
            Registry::instance().remove<TablePlanChooseBillController>();
            Registry::instance().remove<TablePlanController>();
            LocalStore::closeAll();
            LocalStore::openAll(station->stores->dir.path());
            API::setTimeout(20s);
            ui().finishSnackbars();
            ui().confirms.clear();
            ui().notices.clear();
            plan = Registry::instance().put<TablePlanController>();
            QVERIFY(QTest::qWaitFor([this] { return !plan->isLoading(); }, 10000));
            QVERIFY(station->settle());
            QCOMPARE(ui().notices.size(), 1);
            QCOMPARE(ui().notices.first().title, translate(QStringLiteral("kept_bills_checked")));
        }
        disconnect(counting);
        const bool restarted = loss.startsWith(u"unchecked");

        QCOMPARE(posts, 1);
        for (const FakeUi::Snack &s : ui().snackbars) {
            QVERIFY2(s.message != QStringLiteral("connection_timeout"), "a raw key shown");
            QVERIFY2(s.message != translate(QStringLiteral("table_was_checked_in_on_other_device")),
                "its own check-in taken for another's");
        }
        if (road == u"print all") {
            QCOMPARE(station->storedBill(kOpenBill)["status_id"].get<int>(), 3);
            QVERIFY(QTest::qWaitFor([&] { return printed(QStringLiteral("print_request_bill")).size() == 1; }, 10000));
            if (!restarted)
                QCOMPARE(ui().lastSnackbar().message, translate(QStringLiteral("print_success")));
        } else if (road == u"pay all") {
            const Json stored = station->storedBill(kOpenBill);
            QCOMPARE(stored["is_closed"].get<bool>(), true);
            QCOMPARE(stored["sale_payments"].size(), size_t(1));
            QVERIFY(QTest::qWaitFor([&] { return printed(QStringLiteral("open_cashdrawer")).size() == 1; }, 10000));
            QVERIFY(QTest::qWaitFor([&] { return printed(QStringLiteral("print_receipt")).size() == 1; }, 10000));
            QCOMPARE(ui().count(SnackbarKind::Error), restarted ? 2 : 0);
        } else {
            int checkIns = 0;
            for (const Json &bill : bo().collection(QStringLiteral("Sale"))) {
                if (bill["table_id"] == Json(vip.id.value_or(0)) && !bill["check_in_by"].is_null())
                    ++checkIns;
            }
            QCOMPARE(checkIns, 1);
            if (!restarted)
                QCOMPARE(ui().lastSnackbar().kind, SnackbarKind::Success);
        }
        QVERIFY(unsettled::all(sale_posts::kPrintAll).empty() && unsettled::all(sale_posts::kPayAll).empty()
            && unsettled::all(sale_posts::kCheckIn).empty());
        unsettled::setSecondReadDelay(1500ms);
    }
};

ORLIX_REGISTER_GUI_TEST(TstTablePlanPrintAll)
#include "tst_table_plan_print_all.moc"
