// A handover on one station with nothing else acting: a receipt opened for editing and left unchanged, home, sign-out,
// the next user signs in and taps POS. The table plan opens and stays open: nothing the receipt's road brought up
// outlives its pages, and the plan leaves only when a read found the shift closed, never for a home screen that has
// gone (signed out) or has not read its period yet. The pages are walked as the Ui port records them; each page's
// controller is registered and removed as that page does it.

#include "core/controllers/customer_controller/customer_controller.h"
#include "core/controllers/home_controllers/home_routes.h"
#include "core/controllers/receipt_controllers/sale_receipt_detail_controller.h"
#include "core/controllers/table_plan_controllers/table_plan_controller.h"
#include "models/test_registry.h"
#include "plan_loop.h"
#include "sale/sale_fixture.h"

#include <QPointer>

using namespace sale_fixture;

class TstTablePlanHandover : public QObject
{
    Q_OBJECT

    std::unique_ptr<SaleStation> station;

    FakeUi &ui() { return station->fakeUi(); }

    // The closed receipts, a closed bill's detail, its Edit (no PIN, no reason asked) and the sale page it opens, left
    // as it came; then home, each page closing with its controller.
    bool editReceiptAndGoHome(bool phone)
    {
        ui().navigate(home_routes::closeSale, {});
        ui().navigate(sale_receipt_detail_routes::screen, {});
        auto *detail = Registry::instance().put<SaleReceiptDetailController>();
        QCoro::waitFor(detail->onInitState(SaleModel::fromJson(station->storedBill(kClosedBill))));
        App::reportUser = App::currentUser;
        App::reportUserName = App::currentUser.username.value_or(QString());
        PopupMenuItemModel edit;
        edit.key = QStringLiteral("edit");
        edit.isVisable = true;
        detail->onPopupSelected(edit, MyResponsiveScreen { phone ? 400.0 : 1280.0, nullptr });
        const QString salePage = phone ? sale_routes::saleOrderItemScreen : sale_routes::saleScreen;
        if (!QTest::qWaitFor([&] { return ui().currentRoute() == salePage; }, 10000))
            return false;
        auto *sale = Registry::instance().put<SaleController>();
        if (!QTest::qWaitFor([sale] { return !sale->isLoading(); }, 10000) || !sale->isEdit())
            return false;
        if (!station->settle())
            return false;

        ui().back();
        Registry::instance().remove<SaleController>();
        ui().back();
        Registry::instance().remove<SaleReceiptDetailController>();
        ui().back();
        return station->settle() && ui().routeStack().isEmpty();
    }

    bool toldPlanLeft() const
    {
        return station->fakeUi().noticed(translate(QStringLiteral("cashier_shift_closed_pages_left")))
            || station->fakeUi().noticed(translate(QStringLiteral("working_day_closed_pages_left")));
    }

private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init()
    {
        station = std::make_unique<SaleStation>();
        QVERIFY(station->startSale(QStringLiteral("admin")));
        setSetting(99, QStringLiteral("1"));
        setSetting(22, QStringLiteral("0"));
        setSetting(23, QStringLiteral("0"));
    }
    void cleanup()
    {
        station.reset();
        setSetting(22, QStringLiteral("0"));
        setSetting(23, QStringLiteral("0"));
    }

    void thePlanStaysOpenAfterAHandover_data()
    {
        QTest::addColumn<QString>("before"); // what the first user did before signing out
        QTest::newRow("a receipt's Edit on the desktop, left unchanged") << "desktop edit";
        QTest::newRow("a receipt's Edit on a phone, left unchanged") << "phone edit";
        QTest::newRow("a handover alone") << "nothing";
    }
    void thePlanStaysOpenAfterAHandover()
    {
        QFETCH(QString, before);
        const int registered = Registry::instance().size();
        if (before != u"nothing") {
            QVERIFY(editReceiptAndGoHome(before == u"phone edit"));
            // What the receipt's road brought up went with its pages.
            QVERIFY(!Registry::instance().isRegistered<TablePlanController>());
            QVERIFY(!Registry::instance().isRegistered<CustomerController>());
            QCOMPARE(Registry::instance().size(), registered);
        }

        station->app->onLogoutPressed();
        QVERIFY(station->settle());
        QVERIFY(signIn(QStringLiteral("sokha")));
        station->app->isLoggedIn = true;
        HomeController *home = station->home();
        QVERIFY(QCoro::waitFor(home->onInitState()));
        QVERIFY(home->isCashierShiftOpened());
        ui().reset();

        run(home->onPOSTablePlanPressed());
        QCOMPARE(ui().routeStack(), QStringList { home_routes::tablePlan });
        // The plan page holds the plan's controller while it shows.
        QObject planPage;
        QPointer<TablePlanController> plan = Registry::instance().hold<TablePlanController>(&planPage);
        QVERIFY(plan);
        QVERIFY(QTest::qWaitFor([&] { return !plan || !plan->isLoading(); }, 10000));
        QVERIFY(plan);
        QCOMPARE(plan->homeController.data(), home);
        QVERIFY(plan_loop::onePass(plan, *station));

        QVERIFY(plan);
        QCOMPARE(ui().routeStack(), QStringList { home_routes::tablePlan });
        QVERIFY(!toldPlanLeft());
        ui().back();
    }

    void thePlanLeavesOnlyForAShiftFoundClosed_data()
    {
        QTest::addColumn<QString>("home");
        QTest::addColumn<bool>("leaves");
        QTest::newRow("the home screen signed out") << "signed out" << false;
        QTest::newRow("a home screen that has not read its period") << "not read" << false;
        QTest::newRow("a read found the shift closed on another station") << "found closed" << true;
    }
    void thePlanLeavesOnlyForAShiftFoundClosed()
    {
        QFETCH(QString, home);
        QFETCH(bool, leaves);
        if (home == u"not read")
            Registry::instance().remove<HomeController>();
        QObject planPage;
        QPointer<TablePlanController> plan = Registry::instance().hold<TablePlanController>(&planPage);
        QVERIFY(QTest::qWaitFor([&] { return !plan->isLoading(); }, 10000));
        QVERIFY(station->settle());
        ui().reset();
        ui().navigate(home_routes::tablePlan, {});
        if (home == u"signed out") {
            station->app->onLogoutPressed();
            QVERIFY(QTest::qWaitFor([&] { return !plan->homeController; }, 5000));
        } else if (home == u"not read") {
            QVERIFY(plan->homeController);
            QVERIFY(!plan->homeController->isCashierShiftOpened());
        } else {
            QVERIFY(OtherStation::closePeriod(false));
            QCoro::waitFor(station->home()->onRefresh());
            QVERIFY(!station->home()->isCashierShiftOpened());
        }

        QVERIFY(plan_loop::onePass(plan, *station));
        QCOMPARE(ui().routeStack().isEmpty(), leaves);
        QCOMPARE(toldPlanLeft(), leaves);
    }
};

ORLIX_REGISTER_TEST(TstTablePlanHandover)
#include "tst_table_plan_handover.moc"
