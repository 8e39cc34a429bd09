// The table plan controller against the back office: its start, the lookups the sale engine uses,
// group selection and the once-a-second read of the outlet's open bills.

#include "core/controllers/home_controllers/home_routes.h"
#include "core/controllers/table_plan_controllers/table_plan_controller.h"
#include "sale/sale_fixture.h"
#include "models/test_registry.h"

#include <QSignalSpy>

using namespace sale_fixture;

namespace {

// Order is kept, so comparing with a list checks the order of the bills as well as which ones came
// back. A bill without an id becomes an empty string instead of being dropped, so the count still
// matches.
QStringList ids(const std::vector<SaleModel> &sales)
{
    QStringList out;
    for (const SaleModel &s : sales)
        out.append(s.id.value_or(QString()));
    return out;
}

} // namespace

// Test functions share nothing but the station member and the global App and Registry state. The
// controller works through coroutines and a loop, so the tests turn the event loop with
// QCoro::waitFor or QTest::qWaitFor before they look at a result.
class TstTablePlanController : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    // Qt Test runs this before every test function and data row, and a failed check here skips
    // that function. The sale must have started before a plan is opened, because the plan reads
    // the station's data as it starts.
    void init()
    {
        station = std::make_unique<SaleStation>();
        QVERIFY(station->startSale());
    }
    void cleanup() { station.reset(); }

    // Returns null when the plan is still loading after 10 seconds, so callers check the pointer
    // first. QVERIFY cannot be used here because it returns without a value. Qt Test only runs
    // slots that return void, so this helper is not taken for a test.
    TablePlanController *openPlan()
    {
        TablePlanController *plan = Registry::instance().put<TablePlanController>();
        if (!QTest::qWaitFor([plan] { return !plan->isLoading(); }, 10000))
            return nullptr;
        return plan;
    }

    void theStartChoosesTheFirstDiningOptionAndRoom()
    {
        TablePlanController *plan = openPlan();
        QVERIFY(plan);
        QCOMPARE(plan->currentSaleType.sale_type_name, std::optional<QString>(QStringLiteral("Dine in")));
        QVERIFY(plan->isTableLayout());
        QCOMPARE(plan->getCurrentDiningOption(), QStringLiteral("Dine in"));
        QStringList options;
        for (const SaleTypeModel &t : plan->diningOptions())
            options.append(t.sale_type_name.value_or(QString()));
        QCOMPARE(options, QStringList({ "Dine in", "Takeaway", "Delivery" }));
        QCOMPARE(int(plan->tableGroups().size()), 2);
        QCOMPARE(plan->getTableGroupSelected()->id, std::optional<int>(1));
        QCOMPARE(int(plan->getTableList().size()), 6);
        QCOMPARE(plan->getTable(9).table_name, std::optional<QString>(QStringLiteral("P3")));
        // An id no table has gives a blank table, never none.
        const TableModel blank = plan->getTable(999);
        QVERIFY(!blank.id.has_value());
        QCOMPARE(blank.discount_type, QStringLiteral("Percent"));
        // The menu must have entries on Windows only; on other platforms this passes whatever the
        // menu holds.
        QVERIFY(!plan->popupMenuItems().empty() || !App::isWindows());
    }

    void theChosenRoomAndDiningOptionSurviveReopening()
    {
        TablePlanController *plan = openPlan();
        QVERIFY(plan);
        // A copy, not a reference into the controller's list, so the same value can be pressed
        // twice and does not depend on what the controller does with its rooms.
        TableGroupModel terrace = plan->tableGroups()[1];
        QSignalSpy busy(&plan->isLoading, &ObservableBase::changed);
        QCoro::waitFor(plan->onTableGroupPressed(terrace));
        QCOMPARE(busy.count(), 2); // on and off
        QCOMPARE(plan->getTableGroupSelected()->id, std::optional<int>(2));
        QCOMPARE(int(plan->getTableList().size()), 4);
        // The selected room again: nothing changes, no busy overlay.
        busy.clear();
        QCoro::waitFor(plan->onTableGroupPressed(terrace));
        QCOMPARE(busy.count(), 0);

        // The choice is stored in App::saleTypeList, which outlives the controller. Only Takeaway
        // is left selected, and the next plan has to pick it up from there.
        for (SaleTypeModel &t : App::saleTypeList)
            t.is_selected = t.sale_type_name == QStringLiteral("Takeaway");
        Registry::instance().remove<TablePlanController>();
        // Turning the event loop once handles posted events, deferred deletions included, before
        // the next controller is put in the registry.
        QTest::qWait(0);
        plan = openPlan();
        QVERIFY(plan);
        QCOMPARE(plan->currentSaleType.sale_type_name, std::optional<QString>(QStringLiteral("Takeaway")));
        QVERIFY(!plan->isTableLayout());
        // No table layout for a dining option without tables: the rooms are left as they were.
        Registry::instance().remove<TablePlanController>();
        for (SaleTypeModel &t : App::saleTypeList)
            t.is_selected = t.sale_type_name == QStringLiteral("Dine in");
        plan = openPlan();
        QVERIFY(plan);
        // Room 2 was chosen two controllers ago, and the Takeaway plan in between did not reset it
        // to room 1.
        QCOMPARE(plan->getTableGroupSelected()->id, std::optional<int>(2));
    }

    void withoutShiftManagementTheDayIsCheckedUnlessItIsToday_data()
    {
        QTest::addColumn<bool>("dayOpen");
        QTest::addColumn<bool>("today");
        QTest::addColumn<bool>("checked");
        QTest::newRow("open today") << true << true << false;
        QTest::newRow("open another day") << true << false << true;
        QTest::newRow("not open") << false << true << true;
    }
    void withoutShiftManagementTheDayIsCheckedUnlessItIsToday()
    {
        QFETCH(bool, dayOpen);
        QFETCH(bool, today);
        QFETCH(bool, checked);
        // The feature has to be gone before the plan opens, since the choice between shift and
        // working day is made during its start.
        App::systemFeatureList.erase(std::remove_if(App::systemFeatureList.begin(), App::systemFeatureList.end(),
                                         [](const SystemFeatureModel &f) { return f.feature_code == "SHIFT_MGR"; }),
            App::systemFeatureList.end());
        HomeController *home = station->home();
        home->isWorkingDayOpened = dayOpen;
        // Emptied so that the shift id compared below can only have come from the reply.
        home->cashierShift = std::nullopt;
        // The open day is 1 June. 23:00 is still that day, while 01:00 is only two hours later but
        // falls on another date, so the date decides and not the hours passed.
        station->clock.set(today ? DateTime::local(2024, 6, 1, 23, 0) : DateTime::local(2024, 6, 2, 1, 0));
        station->bo->clear();
        QVERIFY(openPlan());
        QCOMPARE(station->bo->requestsTo(QStringLiteral("CheckWorkingDay")).size(), checked ? 1 : 0);
        if (checked) {
            // The reply's shift lands in the home controller; its open flags stay as they were.
            QCOMPARE(
                home->cashierShift()->id, std::optional<QString>(QString::fromLatin1(backoffice::kCashierShiftId)));
            QCOMPARE(home->isWorkingDayOpened(), dayOpen);
        }
    }

    void theSaleEngineReadsTheBillsOfOneSaleTypeAndTable()
    {
        TablePlanController *plan = openPlan();
        QVERIFY(plan);
        SaleTypeModel dineIn;
        dineIn.sale_type_name = QStringLiteral("DINE IN");
        QCoro::waitFor(plan->loadSaleList(dineIn));
        // The name is compared without regard to case on the server; printed bills are included.
        QCOMPARE(ids(plan->tempSaleList()), QStringList({ kOpenBill, kHeldBill, kPrintedBill }));
        // By default the lookup filters the list loadSaleList has just filled; passing false makes
        // it filter the list kept by the loop.
        QCOMPARE(ids(plan->getSaleList(1)), QStringList({ kOpenBill, kHeldBill }));
        QCOMPARE(ids(plan->getSaleList(2)), QStringList({ kPrintedBill }));
        // The plan's own list is filled only by its loop.
        QVERIFY(plan->getSaleList(1, false).empty());
    }

    void theLoopReadsTheOutletsBillsOnceASecond()
    {
        TablePlanController *plan = openPlan();
        QVERIFY(plan);
        int passes = 0;
        // The lambda writes to a local variable, so the loop has to be stopped before this
        // function returns.
        connect(plan, &TablePlanController::streamSaleListEvent, this, [&passes] { ++passes; });
        station->bo->clear();
        plan->streamSaleList();
        QVERIFY(QTest::qWaitFor([&] { return passes >= 2; }, 10000));
        // Two passes need at least one sleep between them, which shows that the loop waits on the
        // station's clock instead of spinning.
        QVERIFY(station->clock.sleeps() >= 1);
        // A dining option with tables shows the bills of every sale type on the tables.
        QCOMPARE(ids(plan->saleList()), QStringList({ kOpenBill, kHeldBill, kTakeawayBill, kPrintedBill }));
        QCOMPARE(plan->allSaleList().size(), plan->saleList().size());
        QCOMPARE(ids(plan->getSaleList(1, false)), QStringList({ kOpenBill, kHeldBill }));

        // A dining option without tables lists only its own bills.
        plan->currentSaleType = saleTypeNamed(QStringLiteral("Takeaway"));
        // The new dining option only shows after a later pass, when the four bills shrink to one.
        QVERIFY(QTest::qWaitFor([&] { return plan->saleList().size() == 1; }, 10000));
        QCOMPARE(ids(plan->saleList()), QStringList({ kTakeawayBill }));

        // No reads while tables are being dragged.
        plan->isAllowDragTable = true;
        // A read may already be under way when dragging starts, so two passes go by before the
        // count is taken. With 5 passes now, the reads are counted at 7 and must be the same at 9:
        // the event keeps coming, but nothing is fetched.
        const int before = passes;
        QVERIFY(QTest::qWaitFor([&] { return passes >= before + 2; }, 10000));
        const int reads = station->bo->requestsTo(QStringLiteral("sale")).size();
        QVERIFY(QTest::qWaitFor([&] { return passes >= before + 4; }, 10000));
        QCOMPARE(station->bo->requestsTo(QStringLiteral("sale")).size(), reads);

        // The loop ends once its listener has gone.
        plan->cancelStreamSaleList();
        // Cancelling does not end the loop on the spot, so the end is waited for.
        QVERIFY(QTest::qWaitFor([&] { return !plan->isStreamRunning(); }, 10000));
    }

    void aClosedShiftTakesTheTerminalBackBelowThePlan()
    {
        TablePlanController *plan = openPlan();
        QVERIFY(plan);
        FakeUi &ui = station->fakeUi();
        ui.navigate(home_routes::tablePlan, {});
        ui.navigate(home_routes::sale, {});
        ui.showDialog(QStringLiteral("SomeDialog"), {});
        station->home()->isCashierShiftOpened = false;
        // The clock may have slept already while the station and plan started, so only the
        // difference counts.
        const int sleepsBefore = station->clock.sleeps();
        plan->streamSaleList();
        QVERIFY(QTest::qWaitFor([&] { return ui.routeStack().isEmpty() && !ui.isDialogOpen(); }, 10000));
        // Dialog, sale screen and plan close one after the other, 50 ms apart.
        QVERIFY(station->clock.sleeps() - sleepsBefore >= 2);
        plan->cancelStreamSaleList();
    }

    void closingThePlanReadsTheHomeWorkingPeriodAgain()
    {
        QVERIFY(openPlan());
        station->bo->clear();
        // The request log is cleared before the removal, so a working day request found afterwards
        // comes from closing the plan and not from its start.
        Registry::instance().remove<TablePlanController>();
        QVERIFY(
            QTest::qWaitFor([&] { return station->bo->lastRequest(QStringLiteral("workingday")).has_value(); }, 10000));
    }

private:
    std::unique_ptr<SaleStation> station;
};

ORLIX_REGISTER_TEST(TstTablePlanController)
#include "tst_table_plan_controller.moc"
