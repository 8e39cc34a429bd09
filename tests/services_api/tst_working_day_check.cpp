// The working-day check without shift management, against the test back office over real HTTP.

#include "back_office.h"
#include "fake_clock.h"
#include "fake_ui.h"
#include "fixture_ids.h"

#include "core/app/app.h"
#include "core/services/api_service/api.h"
#include "models/test_registry.h"

#include <QCoroTask>
#include <QtTest>

#include <memory>

using namespace std::chrono_literals;
using BoJson = BackOffice::Json;

// Compares JSON values by their text, so a failure shows both.
#define JCOMPARE(actual, expected)                                                                                     \
    QCOMPARE(QString::fromStdString(BoJson(actual).dump()), QString::fromStdString(BoJson(expected).dump()))

// Drives App::onCheckWorkingDay against a local HTTP server and checks both directions: the JSON
// that is posted and what the reply does to the current day and shift held in App. Because App
// keeps its state in statics, init rebuilds clock, server, branch, outlet, station and user before
// each test or data row, and cleanup takes them down again. Tests change the server's behaviour
// with a route or a fault before they make the call, then read the recorded request, the returned
// answer or App. Expected values depend on the fixed time and the user set in init.
class TstWorkingDayCheck : public QObject
{
    Q_OBJECT

    std::unique_ptr<BackOffice> bo;
    std::unique_ptr<FakeClock> clock;
    // Holds a raw pointer to the clock above. Members are destroyed in reverse order, so declaring
    // it last lets it go before the clock does.
    std::unique_ptr<ScopedClock> clockScope;

    // Parses the last recorded request to the endpoint. With no request it returns a null JSON
    // value, which the is_object check in postsTheProposal turns into a failure.
    BoJson postedBody() const
    {
        const auto r = bo->lastRequest(QStringLiteral("CheckWorkingDay"));
        return r ? r->json() : BoJson();
    }

private Q_SLOTS:
    void init()
    {
        App::resetForTests();
        // postsTheProposal expects exactly this time as text, 2026-01-15T09:30:05.250, so change
        // both together. The non-zero milliseconds show that the fraction is sent too.
        clock = std::make_unique<FakeClock>(DateTime::local(2026, 1, 15, 9, 30, 5, 250));
        clockScope = std::make_unique<ScopedClock>(clock.get());
        bo = std::make_unique<BackOffice>();
        // A result of 0 counts as failure. The server must be listening before its base URL is
        // handed to App on the next line.
        QVERIFY(bo->listen() != 0);
        App::localApi = bo->baseUrl();

        // Branch and outlet are read from the server's own fixtures, so the ids in the proposal
        // can be compared with the backoffice constants.
        App::businessBranch = BusinessBranchModel::fromJson(bo->configData(QStringLiteral("business_branch"))[0]);
        App::currentOutlet = OutletModel::fromJson(bo->configData(QStringLiteral("outlet_config"))[0]);
        // Needs the outlet from the line above. The first station is the one the proposal tests
        // expect as "Cashier 1".
        App::currentStation = App::currentOutlet.stations->at(0);
        App::currentUser.id = 2;
        App::currentUser.username = QStringLiteral("sokha");
        App::currentUser.password = QStringLiteral("secret");
    }

    // Runs after a failed test as well, so the timeout is restored here and not at the end of the
    // test that shortens it. The clock scope goes before the clock it points to.
    void cleanup()
    {
        bo.reset();
        clockScope.reset();
        clock.reset();
        API::setTimeout(20s);
        App::resetForTests();
    }

    // The proposal: an unsaved day of today and an unsaved "Daily Shift" of this station.
    void postsTheProposal()
    {
        // waitFor runs an event loop until the coroutine has finished, so the request is already
        // recorded when the next line looks for it.
        QVERIFY(QCoro::waitFor(App::onCheckWorkingDay()));
        const auto sent = bo->lastRequest(QStringLiteral("CheckWorkingDay"));
        QVERIFY(sent);
        QCOMPARE(sent->methodName, QStringLiteral("POST"));
        QCOMPARE(sent->target(), QStringLiteral("CheckWorkingDay"));
        QCOMPARE(sent->header("authorization"), "Basic " + QByteArray("sokha:secret").toBase64());

        const BoJson body = postedBody();
        QVERIFY(body.is_object());
        QCOMPARE(body.size(), std::size_t(2));
        // "cashier_shift" sorts before "working_day", so this holds only if the day is sent first
        // and the JSON type keeps the order of keys.
        QCOMPARE(body.begin().key(), std::string("working_day"));
        const BoJson &day = body["working_day"];
        const BoJson &shift = body["cashier_shift"];
        const std::string now = "2026-01-15T09:30:05.250";
        const std::string zero = "00000000-0000-0000-0000-000000000000";

        JCOMPARE(day["id"], zero);
        JCOMPARE(day["business_branch_id"], backoffice::kBusinessBranchId);
        JCOMPARE(day["business_branch_name_en"], "Orlix Demo Restaurant");
        JCOMPARE(day["business_branch_name_kh"],
            bo->configData(QStringLiteral("business_branch"))[0]["business_branch_name_kh"]);
        JCOMPARE(day["cash_drawer_id"], backoffice::kCashDrawerId);
        JCOMPARE(day["cash_drawer_name"], "Main Drawer");
        JCOMPARE(day["working_date"], now);
        JCOMPARE(day["created_date"], now);
        // The proposal carries a closing time, user and station equal to the opening ones,
        // although is_closed is false.
        JCOMPARE(day["closed_date"], now);
        JCOMPARE(day["created_by"], "sokha");
        JCOMPARE(day["closed_by"], "sokha");
        JCOMPARE(day["outlet_id"], backoffice::kOutletId);
        JCOMPARE(day["outlet_name_en"], "Riverside");
        JCOMPARE(day["opened_station_id"], backoffice::kStationId);
        // The day record spells this key "opended", while the shift record uses "opened". The two
        // contains checks pin each spelling, so neither can be changed on one side alone.
        JCOMPARE(day["opended_station_name_en"], "Cashier 1");
        JCOMPARE(day["closed_station_id"], backoffice::kStationId);
        JCOMPARE(day["closed_station_name_en"], "Cashier 1");
        JCOMPARE(day["closed_station_name_kh"], day["opended_station_name_kh"]);
        // Two null values would pass the comparison above, so the type is checked as well.
        QVERIFY(day["closed_station_name_kh"].is_string());
        JCOMPARE(day["total_cashier_shifts"], 1);
        JCOMPARE(day["is_closed"], false);
        JCOMPARE(day["is_deleted"], false);
        JCOMPARE(day["status"], true);
        QVERIFY(!day.contains("opened_station_name_en"));

        JCOMPARE(shift["id"], zero);
        JCOMPARE(shift["shift_name"], "Daily Shift");
        JCOMPARE(shift["created_by"], "sokha");
        JCOMPARE(shift["closed_by"], "sokha");
        JCOMPARE(shift["created_date"], now);
        JCOMPARE(shift["closed_date"], now);
        JCOMPARE(shift["working_date"], now);
        JCOMPARE(shift["business_branch_name"], "Orlix Demo Restaurant");
        JCOMPARE(shift["outlet_id"], backoffice::kOutletId);
        JCOMPARE(shift["outlet_name_en"], "Riverside");
        JCOMPARE(shift["opened_station_id"], backoffice::kStationId);
        JCOMPARE(shift["opened_station_name_en"], "Cashier 1");
        JCOMPARE(shift["closed_station_id"], backoffice::kStationId);
        JCOMPARE(shift["closed_station_name_en"], "Cashier 1");
        JCOMPARE(shift["cash_drawer_id"], backoffice::kCashDrawerId);
        JCOMPARE(shift["cash_drawer_name"], "Main Drawer");
        // The proposed shift is sent without a link to its day; takesTheServersAnswer checks the
        // link that comes back.
        QVERIFY(shift["working_day_id"].is_null());
        QVERIFY(!shift.contains("opended_station_name_en"));
    }

    // The first row expects the username from init, the second that authUserName takes precedence
    // over it.
    void actingName_data()
    {
        QTest::addColumn<QString>("authUserName");
        QTest::addColumn<QString>("expected");
        QTest::newRow("signed-in user") << ""
                                        << "sokha";
        QTest::newRow("authorising user") << "manager"
                                          << "manager";
    }

    void actingName()
    {
        QFETCH(QString, authUserName);
        QFETCH(QString, expected);
        App::authUserName = authUserName;
        QVERIFY(QCoro::waitFor(App::onCheckWorkingDay()));
        const BoJson body = postedBody();
        for (const char *record : { "working_day", "cashier_shift" }) {
            JCOMPARE(body[record]["created_by"], expected.toStdString());
            JCOMPARE(body[record]["closed_by"], expected.toStdString());
        }
    }

    // The server's open day and shift of the cash drawer become the current ones.
    void takesTheServersAnswer()
    {
        const auto answer = QCoro::waitFor(App::onCheckWorkingDay());
        QVERIFY(answer);
        QCOMPARE(answer->working_day->id, QString::fromLatin1(backoffice::kWorkingDayId));
        QCOMPARE(App::currentWorkingDay.id, QString::fromLatin1(backoffice::kWorkingDayId));
        QCOMPARE(App::currentCashierShift.id, QString::fromLatin1(backoffice::kCashierShiftId));
        QCOMPARE(App::currentCashierShift.working_day_id, QString::fromLatin1(backoffice::kWorkingDayId));
    }

    // A null day in the reply still counts as an answer: the shift is taken over and the current
    // day is replaced by an empty record.
    void replyWithoutWorkingDay()
    {
        bo->route(QStringLiteral("CheckWorkingDay"), [](const BackOffice::Request &) {
            BoJson reply = { { "working_day", nullptr },
                { "cashier_shift",
                    { { "id", "c5000009-0000-4000-8000-000000000009" }, { "shift_name", "Daily Shift" } } } };
            return BackOffice::Reply::json(reply);
        });
        // A leftover id makes the later check meaningful, since it shows that the old day was
        // cleared and not merely never set.
        App::currentWorkingDay.id = QStringLiteral("old-day");
        const auto answer = QCoro::waitFor(App::onCheckWorkingDay());
        QVERIFY(answer);
        QVERIFY(!answer->working_day);
        QCOMPARE(App::currentCashierShift.id, QStringLiteral("c5000009-0000-4000-8000-000000000009"));
        QVERIFY(!App::currentWorkingDay.id); // an empty record: no open day
        // Comparing with an optional tells false apart from unset.
        QCOMPARE(App::currentWorkingDay.is_closed, std::optional<bool>(false));
    }

    // A failed call or an unreadable answer: nothing, the current day and shift kept, nothing shown.
    void failuresKeepTheCurrentDay_data()
    {
        // Each text selects a branch in the test below. "wrong type" has no comparison of its own
        // and falls to the last else, as would a new row without a branch.
        QTest::addColumn<QString>("failure");
        QTest::newRow("status 500") << "500";
        QTest::newRow("no connection") << "drop";
        QTest::newRow("time-out") << "delay";
        QTest::newRow("answer not JSON") << "malformed";
        QTest::newRow("answer not an object") << "list";
        QTest::newRow("answer with a wrong type") << "wrong type";
    }

    void failuresKeepTheCurrentDay()
    {
        QFETCH(QString, failure);
        const QString path = QStringLiteral("CheckWorkingDay");
        if (failure == u"500")
            bo->setFault(path, BackOffice::Fault::withStatus(500, "{\"message\":\"boom\"}"));
        else if (failure == u"drop")
            bo->setFault(path, BackOffice::Fault::drop());
        else if (failure == u"delay") {
            // The client gives up after 300 ms while the server waits 3000 ms, so the time-out
            // comes first.
            API::setTimeout(300ms);
            bo->setFault(path, BackOffice::Fault::delay(3000));
        } else if (failure == u"malformed")
            bo->setFault(path, BackOffice::Fault::malformedJson());
        else if (failure == u"list")
            bo->route(path, [](const BackOffice::Request &) { return BackOffice::Reply::json(BoJson::array({ 1 })); });
        else
            bo->route(path, [](const BackOffice::Request &) {
                // Valid JSON and an object, but with a fraction where the proposal sends the whole
                // number 1, so only the field's type is wrong.
                return BackOffice::Reply::json({ { "working_day", { { "total_cashier_shifts", 1.5 } } } });
            });

        // Marker ids set before the call, so that any overwriting or clearing shows up afterwards.
        App::currentWorkingDay.id = QStringLiteral("kept-day");
        App::currentCashierShift.id = QStringLiteral("kept-shift");
        // Must exist before the call so that it can record a message shown during it.
        ScopedFakeUi fake;
        QVERIFY(!QCoro::waitFor(App::onCheckWorkingDay()));
        QCOMPARE(App::currentWorkingDay.id, QStringLiteral("kept-day"));
        QCOMPARE(App::currentCashierShift.id, QStringLiteral("kept-shift"));
        QVERIFY(fake.ui.snackbars.isEmpty());
        // Shows that the request reached the server; otherwise a call that gave up before sending
        // would pass too.
        QVERIFY(!bo->requestsTo(path).isEmpty());
    }
};

// The moc include that follows is needed because a Q_OBJECT class is defined in this .cpp and not
// in a header.
ORLIX_REGISTER_TEST(TstWorkingDayCheck)
#include "tst_working_day_check.moc"
