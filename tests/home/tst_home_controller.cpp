// The home controller's start and status loop against the back office, with the fake clock so that
// the loop's one-second waits pass at once.

#include "core/app/setup_locator.h"
#include "core/controllers/widget_controllers/refresh_controller.h"
#include "core/models/uuid.h"
#include "home_fixture.h"
#include "wait_until.h"
#include "models/test_registry.h"

using namespace home_fixture;

namespace {
const QString kDay = QString::fromLatin1(backoffice::kWorkingDayId);
const QString kShift = QString::fromLatin1(backoffice::kCashierShiftId);
const QString kDrawer = QString::fromLatin1(backoffice::kCashDrawerId);

// The home controller and App both hold the fixture's open day and shift.
bool holdsOpenPeriod(const HomeController &home)
{
    // The optionals are tested before their ids are read, and a missing id compares unequal to the
    // expected one, so a lost period gives false. App keeps its own copy of the period, hence both
    // places are asked.
    return home.isWorkingDayOpened() && home.isCashierShiftOpened() && home.workingDay()
        && home.workingDay()->id == kDay && home.cashierShift() && home.cashierShift()->id == kShift
        && App::currentWorkingDay.id == kDay && App::currentCashierShift.id == kShift;
}

// Changes the server's rows in place. The station learns of it at its next working-day read, whose
// filter asks only for shifts that are not closed.
void closeFixtureShift(BackOffice &bo)
{
    for (Json &s : bo.collection(QStringLiteral("CashierShift")))
        s["is_closed"] = true;
}
} // namespace

// Some tests run the status loop with streamHome() and count its passes; others await onRefresh()
// or onInitState() for a single pass with no loop beside it. cleanup() runs after a failed test
// too, so a loop still running is ended before the next one starts.
class TstHomeController : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init() { station = std::make_unique<Station>(); }
    void cleanup() { station.reset(); }

    void aHealthyServerReloadsTheOpenDayAndShift()
    {
        QVERIFY(station->start(QStringLiteral("sokha")));
        HomeController *home = station->home();
        QVERIFY(home->isLoading());
        home->streamHome();
        // passes() counts from its own call on, so the same line further down waits for one more
        // pass.
        QVERIFY(station->passes(home, 1));
        QVERIFY(!home->isLostConnection());
        QVERIFY(home->isWorkingDayOpened());
        QVERIFY(home->isCashierShiftOpened());
        QCOMPARE(home->workingDay()->id, std::optional<QString>(kDay));
        QCOMPARE(home->cashierShift()->id, std::optional<QString>(kShift));
        QCOMPARE(App::currentWorkingDay.id, std::optional<QString>(kDay));
        QCOMPARE(App::currentCashierShift.id, std::optional<QString>(kShift));

        // The newest open day of this station's drawer, with its open shifts of that drawer.
        const auto read = station->bo->lastRequest(QStringLiteral("workingday"));
        QVERIFY(read);
        // The drawer limit stands twice in the query, once for the expanded shifts and once for
        // the days. The comparison is by exact text, so the blanks at both ends of the limit
        // count.
        const QString limit = QStringLiteral(" and cash_drawer_id eq ") + kDrawer + QStringLiteral(" ");
        QCOMPARE(read->query,
            QStringLiteral("$expand=cash_drawer_amounts,cashier_shifts($filter=is_closed eq false  ") + limit
                + QStringLiteral(" )&$top=1&$orderby=created_date  desc&$filter=is_closed eq false ") + limit);
        QVERIFY(!station->bo->lastRequest(QStringLiteral("isClientAPIWork"))->hasHeader("authorization"));

        // Later passes follow the server: the shift closes, the day stays.
        QVERIFY(station->passes(home, 1));
        QVERIFY(!home->isLoading());
        closeFixtureShift(*station->bo);
        // A wait and not a single pass: a pass already under way may have read the shift before it
        // was closed.
        QVERIFY(waitUntil([&] { return !home->isCashierShiftOpened(); }, 10000));
        QVERIFY(home->isWorkingDayOpened());
        QVERIFY(!home->cashierShift().has_value());
        QVERIFY(!App::currentCashierShift.id.has_value());
        QCOMPARE(App::currentWorkingDay.id, std::optional<QString>(kDay));
    }

    // A server that stopped answering is a lost connection, not a closed period: the home page says the connection
    // is lost, the day and shift stay held (a sale screen or form keyed meanwhile keeps its period), and the server
    // coming back clears the notice.
    void aStoppedServerShowsTheLostConnectionAndKeepsThePeriod()
    {
        QVERIFY(station->start());
        HomeController *home = station->home();
        home->streamHome();
        QVERIFY(station->passes(home, 1));
        QVERIFY(home->isWorkingDayOpened());
        // Kept before the server goes, as the station goes on asking this address and the new
        // server has to take the same port.
        const quint16 port = station->bo->port();

        // Until a new server is made, only Station calls that do not use the back office, such as
        // passes(), may follow.
        station->bo.reset(); // the server stops
        QVERIFY(waitUntil([&] { return home->isLostConnection(); }, 15000));
        QVERIFY(station->passes(home, 1));
        QVERIFY(home->isLostConnection());
        QVERIFY(holdsOpenPeriod(*home));
        QVERIFY(home->isStreamRunning()); // it keeps asking

        // The server comes back on the same address: the next pass reloads and clears the flag.
        station->bo = std::make_unique<BackOffice>();
        QCOMPARE(station->bo->listen(QHostAddress::LocalHost, port), port);
        QVERIFY(waitUntil([&] { return !home->isLostConnection(); }, 15000));
        // The new server holds the reference data with the same ids, so the reload finds the same
        // shift.
        QVERIFY(home->isCashierShiftOpened());
        QCOMPARE(App::currentCashierShift.id, std::optional<QString>(kShift));
    }

    // One read of a pass that fails, in any way, tells nothing of the period: what the last read found stays, and
    // only a failed server test shows the lost connection. A read that finds no open day clears the period.
    void oneFailedReadKeepsThePeriod_data()
    {
        // Eight rows: three failures for each of the two reads, made by passWithFailedRead(), and
        // two bad replies to the working-day read that the test sets up itself.
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("failure");
        for (const char *failure : { "500", "refused", "time-out" }) {
            QTest::addRow("server test, %s", failure) << "isClientAPIWork" << failure;
            QTest::addRow("working-day read, %s", failure) << "workingday" << failure;
        }
        QTest::newRow("working-day read, not JSON") << "workingday"
                                                    << "malformed";
        QTest::newRow("working-day read, a row that is not a day") << "workingday"
                                                                   << "not a day";
    }
    // Runs a healthy pass, a failed one and a healthy one again. The status loop is not started,
    // since passWithFailedRead() needs the server to itself: its "refused" case is timed by the
    // requests answered.
    void oneFailedReadKeepsThePeriod()
    {
        QFETCH(QString, read);
        QFETCH(QString, failure);
        QVERIFY(station->start());
        HomeController *home = station->home();
        QCoro::waitFor(home->onRefresh());
        QVERIFY(home->isCashierShiftOpened());

        if (failure == u"malformed") {
            station->bo->failNext(read, BackOffice::Fault::malformedJson());
            QCoro::waitFor(home->onRefresh());
        } else if (failure == u"not a day") {
            // Valid JSON in the expected list, but the id is a number where a day has text. Unlike
            // failNext(), the route stays in place for later reads, so this row returns before the
            // last healthy pass.
            station->bo->route(
                read, [](const BackOffice::Request &) { return BackOffice::Reply::text("{\"value\":[{\"id\":42}]}"); });
            QCoro::waitFor(home->onRefresh());
        } else {
            QVERIFY(passWithFailedRead(*station, read, failure));
        }
        // Only the server test decides on the connection. With "workingday" and "refused" the
        // server goes away after answering one request, which is that test, so the pass finds the
        // connection good and the flag stays false.
        QCOMPARE(home->isLostConnection(), read == u"isClientAPIWork");
        QVERIFY(holdsOpenPeriod(*home));
        // Nothing was left behind as a period the station no longer holds.
        QVERIFY(App::leftWorkingDayId.isEmpty());
        QVERIFY(App::leftCashierShiftId.isEmpty());
        if (failure == u"not a day")
            return;

        QCoro::waitFor(home->onRefresh());
        QVERIFY(!home->isLostConnection());
        QVERIFY(home->isCashierShiftOpened());
    }

    void aReadThatFindsNoOpenDayClearsThePeriod()
    {
        QVERIFY(station->start());
        HomeController *home = station->home();
        home->streamHome();
        QVERIFY(station->passes(home, 1));
        QVERIFY(home->isWorkingDayOpened());
        // The next read succeeds with an empty list. That is an answer, unlike a failed read, so
        // the day and its shift are dropped while the connection still counts as good.
        station->bo->collection(QStringLiteral("WorkingDay")).clear();
        QVERIFY(waitUntil([&] { return !home->isWorkingDayOpened(); }, 10000));
        QVERIFY(!home->isCashierShiftOpened());
        QVERIFY(!App::currentWorkingDay.id.has_value());
        QVERIFY(!home->isLostConnection());
        // A save made now is checked against the period the station held.
        QCOMPARE(App::leftWorkingDayId, kDay);
        QCOMPARE(App::leftCashierShiftId, kShift);
    }

    // This station starts without a drawer, so its read cannot be limited to one; the drawer comes
    // from the open shift it finds, and both App and the application controller must take it over.
    void anOrderStationReadsAnyDrawerAndTakesOverTheShiftsDrawer()
    {
        QVERIFY(station->start(QStringLiteral("dara"), QString::fromLatin1(backoffice::kOrderStationId)));
        QVERIFY(!App::currentStation.cash_drawer_id.has_value());
        HomeController *home = station->home();
        home->streamHome();
        QVERIFY(station->passes(home, 1));
        const auto read = station->bo->lastRequest(QStringLiteral("workingday"));
        QVERIFY(read);
        QVERIFY(!read->query.contains(QStringLiteral("cash_drawer_id")));
        QVERIFY(read->query.endsWith(QStringLiteral("desc&$filter=is_closed eq false  ")));
        QVERIFY(home->isCashierShiftOpened());
        QCOMPARE(App::currentStation.cash_drawer_id, std::optional<QString>(kDrawer));
        QCOMPARE(App::currentStation.cash_drawer_name, std::optional<QString>(QStringLiteral("Main Drawer")));
        QCOMPARE(station->app->station().cash_drawer_id, std::optional<QString>(kDrawer));
    }

    // With the feature off, a pass does not read the open period. It posts a proposed day and
    // shift to CheckWorkingDay and takes the period from the reply.
    void withoutShiftManagementTheLoopChecksTheWorkingDay()
    {
        // The feature has to be off before start() brings the station up with its configuration.
        // start() listens only while the port is 0, so it goes on with the server opened here.
        station->bo->listen();
        station->bo->setFeature(QStringLiteral("SHIFT_MGR"), false);
        QVERIFY(station->start(QStringLiteral("sokha")));
        HomeController *home = station->home();
        home->streamHome();
        QVERIFY(station->passes(home, 1));
        QVERIFY(!station->bo->lastRequest(QStringLiteral("workingday")));
        const auto check = station->bo->lastRequest(QStringLiteral("CheckWorkingDay"));
        QVERIFY(check);
        QCOMPARE(check->methodName, QStringLiteral("POST"));

        // An unsaved day of today and an unsaved "Daily Shift" of this station.
        const Json body = check->json();
        const Json day = body["working_day"];
        const Json shift = body["cashier_shift"];
        const QString station1 = QString::fromLatin1(backoffice::kStationId);
        QCOMPARE(text(day, "id"), uuid::kEmpty);
        // Only the front of the text is compared, so a time behind the date does not matter. The
        // date can be fixed because the station runs on the fake clock.
        QVERIFY(text(day, "working_date").startsWith(QStringLiteral("2026-01-15")));
        QCOMPARE(text(day, "cash_drawer_id"), kDrawer);
        QCOMPARE(text(day, "opened_station_id"), station1);
        QCOMPARE(text(day, "outlet_id"), QString::fromLatin1(backoffice::kOutletId));
        QCOMPARE(text(day, "business_branch_id"), QString::fromLatin1(backoffice::kBusinessBranchId));
        QCOMPARE(text(day, "created_by"), QStringLiteral("sokha"));
        QCOMPARE(text(shift, "id"), uuid::kEmpty);
        QCOMPARE(text(shift, "shift_name"), QStringLiteral("Daily Shift"));
        QCOMPARE(text(shift, "opened_station_id"), station1);
        QCOMPARE(text(shift, "cash_drawer_id"), kDrawer);
        QCOMPARE(text(shift, "created_by"), QStringLiteral("sokha"));

        QVERIFY(home->isWorkingDayOpened());
        QVERIFY(home->isCashierShiftOpened());
        const auto dayId = home->workingDay()->id;
        const auto shiftId = home->cashierShift()->id;
        // The ids posted were the empty one, so a real id here shows that the period held is the
        // server's and not the proposal.
        QVERIFY(dayId && !uuid::isEmpty(*dayId));
        QVERIFY(shiftId && !uuid::isEmpty(*shiftId));
        QCOMPARE(App::currentWorkingDay.id, dayId);

        // A failed check keeps what the last one gave.
        station->bo->setFault(QStringLiteral("CheckWorkingDay"), BackOffice::Fault::withStatus(500));
        const int before = station->bo->requestsTo(QStringLiteral("CheckWorkingDay")).size();
        // Waits for two more checks after the fault was set: with 3 before, until there are 5. The
        // last may still be unanswered then, so the pass below lets its failure be handled before
        // the state is compared.
        QVERIFY(waitUntil(
            [&] { return station->bo->requestsTo(QStringLiteral("CheckWorkingDay")).size() >= before + 2; }, 10000));
        QVERIFY(station->passes(home, 1));
        QVERIFY(home->isWorkingDayOpened());
        QVERIFY(home->isCashierShiftOpened());
        QCOMPARE(home->workingDay()->id, dayId);
        QCOMPARE(App::currentCashierShift.id, shiftId);
    }

    void aReplyWithoutAShiftStillCountsAsOpen()
    {
        station->bo->listen();
        station->bo->setFeature(QStringLiteral("SHIFT_MGR"), false);
        QVERIFY(station->start());
        // Gives the day back as it was sent, with a null shift. The controller then holds a shift
        // without an id, so code that needs the id must test the id and not only the optional
        // shift.
        station->bo->route(QStringLiteral("CheckWorkingDay"), [](const BackOffice::Request &r) {
            Json reply = Json::object();
            reply["working_day"] = r.json()["working_day"];
            reply["cashier_shift"] = nullptr;
            return BackOffice::Reply::json(reply);
        });
        HomeController *home = station->home();
        auto reload = home->onInitState();
        QVERIFY(QCoro::waitFor(std::move(reload)));
        QVERIFY(home->isCashierShiftOpened());
        QVERIFY(home->cashierShift().has_value());
        QVERIFY(!home->cashierShift()->id.has_value());
    }

    void theStartLoadsShiftsAndCustomerGroups_data()
    {
        QTest::addColumn<bool>("shiftsFail");
        QTest::addColumn<bool>("groupsFail");
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("both load") << false << false << QStringList {};
        QTest::newRow("shifts fail") << true << false << QStringList { "system_cannot_load_list_of_shift_name" };
        QTest::newRow("groups fail") << false << true << QStringList { "system_cannot_load_customer_group_list" };
    }
    // Making the controller starts both loads, so the faults and the emptied shift list have to be
    // in place before home() is called. A filled list afterwards then proves a fresh load.
    void theStartLoadsShiftsAndCustomerGroups()
    {
        QFETCH(bool, shiftsFail);
        QFETCH(bool, groupsFail);
        QFETCH(QStringList, errors);
        QVERIFY(station->start());
        App::shiftList.clear();
        if (shiftsFail)
            station->bo->setFault(QStringLiteral("shift"), BackOffice::Fault::withStatus(500));
        // The groups come from configuration data already in memory, so their failure is made with
        // text that does not parse and not with a server fault.
        if (groupsFail) {
            for (ConfigDataModel &c : App::configDataList) {
                if (c.config_type == QStringLiteral("customer_group"))
                    c.data = QStringLiteral("{unreadable");
            }
        }
        HomeController *home = station->home();
        QCOMPARE(home->popupMenuItems().size(), size_t(2)); // not Windows: no minimize and exit
        QVERIFY(waitUntil([&] { return station->bo->lastRequest(QStringLiteral("shift")).has_value(); }, 5000));
        // With no error expected this is true at once; settle() below gives an unwanted message
        // time to appear before the lists are compared.
        QVERIFY(waitUntil([&] { return station->fakeUi().snackbars.size() >= errors.size(); }, 5000));
        // the list is decoded on a worker after the reply has come, so network idle is not enough
        QVERIFY(waitUntil([&] { return App::shiftList.empty() == shiftsFail; }, 5000));
        QVERIFY(station->settle());
        QStringList shown;
        for (const auto &s : station->fakeUi().snackbars)
            shown << s.message;
        QStringList expected;
        for (const QString &key : errors)
            expected << translate(key);
        QCOMPARE(shown, expected);
    }

    void theWindowMenuOnWindowsEndsWithMinimizeAndExit()
    {
        station->platform->info->currentOs = IPlatformInfo::Os::Windows;
        QVERIFY(station->start());
        HomeController *home = station->home();
        QStringList keys;
        for (const auto &item : home->popupMenuItems())
            keys << item.key.value_or(QString());
        // The extra parentheses keep the commas of the braced list from splitting the macro's
        // arguments. The order checked here is what lets the presses below pick entries 2 and 3.
        QCOMPARE(keys, (QStringList { "update_menu", "update_database", "minimize", "exit" }));
        QVERIFY(home->isWindowsPlatform());

        auto minimize = home->onPopupSelected(home->popupMenuItems()[2]);
        QCoro::waitFor(std::move(minimize));
        auto exit = home->onPopupSelected(home->popupMenuItems()[3]);
        QCoro::waitFor(std::move(exit));
        // The fake window records the calls and the exit code instead of acting on them, so the
        // test runs on.
        QCOMPARE(station->platform->window->calls, (QStringList { "minimize", "exit:0" }));
    }

    void theLoopStopsWhenNobodyListensAndAtLogout()
    {
        QVERIFY(station->start());
        HomeController *home = station->home();
        home->streamHome();
        QVERIFY(station->passes(home, 2));
        home->cancelStreamHome();
        QVERIFY(waitUntil([&] { return !home->isStreamRunning(); }, 10000));
        // a loop still running always has a pass waiting on the clock or the server: it never settles
        QVERIFY(station->settle());
        // The count is taken once all is quiet and again after another settle(). On the fake clock
        // a loop's wait passes at once, so a loop still alive would have asked again.
        const int asked = station->bo->requestsTo(QStringLiteral("isClientAPIWork")).size();
        QVERIFY(station->settle());
        QCOMPARE(station->bo->requestsTo(QStringLiteral("isClientAPIWork")).size(), asked);

        // Listening again starts a new loop; signing out removes the controller and ends it.
        home->streamHome();
        QVERIFY(station->passes(home, 1));
        // Signing out deletes the controller, so home must not be used afterwards. The QPointer
        // turns null by itself and shows when the deletion is done, which is waited for apart from
        // the removal from the registry.
        QPointer<HomeController> alive(home);
        station->app->onLogoutPressed();
        QVERIFY(!Registry::instance().isRegistered<HomeController>());
        QVERIFY(waitUntil([&] { return alive.isNull(); }, 5000));
        QVERIFY(station->settle());
        const int after = station->bo->requestsTo(QStringLiteral("isClientAPIWork")).size();
        QVERIFY(station->settle());
        QCOMPARE(station->bo->requestsTo(QStringLiteral("isClientAPIWork")).size(), after);
        QVERIFY(station->home() != nullptr); // the next sign-in gets a fresh one
    }

    void pullToRefreshRunsOnePass()
    {
        QVERIFY(station->start());
        HomeController *home = station->home();
        // Puts the refresh control in its refreshing state, as a pull would, so that the check
        // below proves onRefresh() ends it.
        home->refreshController->beginRefresh();
        auto refresh = home->onRefresh();
        QCoro::waitFor(std::move(refresh));
        QVERIFY(!home->isLoading());
        QVERIFY(!home->refreshController->isRefreshing());
        QVERIFY(home->isCashierShiftOpened());
        // start() cleared the log and no loop runs, so the one server test is the refresh's own.
        QCOMPARE(station->bo->requestsTo(QStringLiteral("isClientAPIWork")).size(), 1);
    }

private:
    std::unique_ptr<Station> station;
};

ORLIX_REGISTER_GUI_TEST(TstHomeController)
#include "tst_home_controller.moc"
