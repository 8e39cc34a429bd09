// A bill keyed on the sale screen over the table plan, on the desktop layout or the phone's order page, with a form
// open over it, while the home screen's status loop runs. One read of that loop that fails (the server test or the
// working-day read: a server fault, a refused connection, a time-out) is not a closed period: the plan's loop leaves
// the pages as they are, the bill keeps its line, and a Submit pressed before the next read saves it into the shift.
// A read that finds the shift or the day closed on another station leaves the pages and says why.

#include "core/controllers/home_controllers/home_routes.h"
#include "core/controllers/sale_controllers/sale_bill_dialog_routes.h"
#include "core/controllers/table_plan_controllers/table_plan_controller.h"
#include "models/test_registry.h"
#include "plan_loop.h"
#include "sale/sale_fixture.h"

#include <QPointer>

using namespace sale_fixture;

namespace {

constexpr int kKeyedProduct = 104;

bool holdsUnsentLine(const SaleModel &bill)
{
    for (const SaleProductModel &l : bill.get_sale_products()) {
        if (l.product_id == kKeyedProduct && uuid::isEmpty(l.id.value_or(uuid::kEmpty)))
            return true;
    }
    return false;
}

bool holdsProduct(const Json &bill, int productId)
{
    for (const Json &l : bill["sale_products"]) {
        if (l["product_id"] == Json(productId) && l["is_deleted"] != Json(true))
            return true;
    }
    return false;
}

} // namespace

class TstTablePlanStatusReads : public QObject
{
    Q_OBJECT

    std::unique_ptr<SaleStation> station;
    QPointer<TablePlanController> plan;

    // The plan, and over it a new bill of T2 holding a line not yet sent: on the desktop the sale screen, on the
    // phone its menu page with the order page over it. A form is open over the bill (a dialog on the desktop, a
    // sheet on the phone), as while a discount or a note is being typed.
    SaleController *keyedBill(bool phone)
    {
        plan = Registry::instance().put<TablePlanController>();
        if (!QTest::qWaitFor([this] { return plan && !plan->isLoading(); }, 10000))
            return nullptr;
        FakeUi &ui = station->fakeUi();
        ui.navigate(sale_routes::tablePlanScreen, {});
        SaleController *c = station->openSale(uuid::kEmpty, tableNamed(QStringLiteral("T2")),
            saleTypeNamed(QStringLiteral("Dine in")), QStringLiteral("2"));
        if (!c)
            return nullptr;
        if (phone)
            ui.navigate(sale_routes::saleOrderItemScreen, {});
        addQueuedLine(c, kKeyedProduct);
        if (phone)
            ui.showBottomSheet(sale_discount_sheet::name, {});
        else
            ui.showDialog(sale_discount_dialog::name, {});
        return station->settle() ? c : nullptr;
    }

    // One pass of the plan's loop, which leaves the plan and its pages when the home screen holds no open shift.
    bool planPass() { return plan_loop::onePass(plan, *station); }

    // Said in a snackbar or a notice.
    bool told(const QString &key) const
    {
        for (const QList<FakeUi::Snack> *said : { &station->fakeUi().snackbars, &station->fakeUi().notices }) {
            for (const FakeUi::Snack &s : *said) {
                if (s.message == translate(key))
                    return true;
            }
        }
        return false;
    }

private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init()
    {
        station = std::make_unique<SaleStation>();
        QVERIFY(station->startSale());
        setSetting(99, QStringLiteral("1"));
    }
    void cleanup()
    {
        station.reset();
        API::setTimeout(std::chrono::seconds(20));
    }

    void oneFailedStatusReadLeavesTheBillAsKeyed_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("failure");
        for (const bool phone : { false, true }) {
            const char *layout = phone ? "phone" : "desktop";
            for (const char *failure : { "500", "refused", "time-out" }) {
                QTest::addRow("%s, server test, %s", layout, failure) << phone << "isClientAPIWork" << failure;
                QTest::addRow("%s, working-day read, %s", layout, failure) << phone << "workingday" << failure;
            }
        }
    }
    void oneFailedStatusReadLeavesTheBillAsKeyed()
    {
        QFETCH(bool, phone);
        QFETCH(QString, read);
        QFETCH(QString, failure);
        QPointer<SaleController> c = keyedBill(phone);
        QVERIFY(c);
        FakeUi &ui = station->fakeUi();
        const QStringList pages = ui.routeStack();
        HomeController *home = station->home();

        QVERIFY(passWithFailedRead(*station, read, failure));
        // The home page shows the lost connection for a server test that failed, and only then.
        QCOMPARE(home->isLostConnection(), read == u"isClientAPIWork");
        QVERIFY(planPass());

        QCOMPARE(ui.routeStack(), pages);
        QVERIFY(phone ? ui.isBottomSheetOpen() : ui.isDialogOpen());
        QVERIFY(c);
        QVERIFY(holdsUnsentLine(c->sale()));
        QVERIFY(!told(QStringLiteral("cashier_shift_closed_pages_left")));
        QVERIFY(!told(QStringLiteral("working_day_closed_pages_left")));

        // Submit, pressed before the loop's next read: its own check reads the shift open, so the bill is saved in it.
        if (phone)
            ui.closeBottomSheet();
        else
            ui.closeDialog();
        station->bo->clear();
        run(c->onSubmitPressed(phone));
        QVERIFY(station->settle());
        QCOMPARE(station->saves().size(), 1);
        const Json saved = station->lastSaveBody();
        QVERIFY(holdsProduct(saved, kKeyedProduct));
        JCOMPARE(saved["cashier_shift_id"], Json(backoffice::kCashierShiftId));
        JCOMPARE(saved["working_day_id"], Json(backoffice::kWorkingDayId));
        QVERIFY(!told(QStringLiteral("working_period_not_held")));
        // The sale pages closed after the save, as a submit closes them; the plan stays.
        QCOMPARE(ui.routeStack(), QStringList { sale_routes::tablePlanScreen });
    }

    void aReadThatFindsThePeriodClosedLeavesAndSaysSo_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::addColumn<bool>("day");
        for (const bool phone : { false, true }) {
            const char *layout = phone ? "phone" : "desktop";
            QTest::addRow("%s, the shift closed on another station", layout) << phone << false;
            QTest::addRow("%s, the shift and the day closed on another station", layout) << phone << true;
        }
    }
    void aReadThatFindsThePeriodClosedLeavesAndSaysSo()
    {
        QFETCH(bool, phone);
        QFETCH(bool, day);
        QVERIFY(keyedBill(phone));
        FakeUi &ui = station->fakeUi();
        HomeController *home = station->home();

        QVERIFY(OtherStation::closePeriod(day));
        QCoro::waitFor(home->onRefresh());
        QVERIFY(!home->isLostConnection());
        QVERIFY(!home->isCashierShiftOpened());
        QCOMPARE(home->isWorkingDayOpened(), !day);
        station->bo->clear();
        ui.snackbars.clear();
        QVERIFY(planPass());

        QVERIFY(ui.routeStack().isEmpty());
        QVERIFY(!ui.isDialogOpen());
        QVERIFY(!ui.isBottomSheetOpen());
        // Told in a notice that stays until the cashier closes it.
        QVERIFY(ui.noticed(translate(day ? QStringLiteral("working_day_closed_pages_left")
                                         : QStringLiteral("cashier_shift_closed_pages_left"))));
        QVERIFY(ui.isNoticeOpen());
        QVERIFY(station->saves().isEmpty());
    }
};

ORLIX_REGISTER_TEST(TstTablePlanStatusReads)
#include "tst_table_plan_status_reads.moc"
