// A check-in whose answer is lost is read back among the bills its waiter made on the station that day. A bill the
// same waiter checked in on another table in the same second is not it: a check-in that never reached the server is
// never told "Check-In Success" for it, and that other bill is left as it is; one that reached the server is paired
// with its own table's bill.

#include "core/controllers/table_plan_controllers/table_plan_controller.h"
#include "core/services/api_service/api.h"
#include "core/writes/unsettled_posts.h"
#include "models/test_registry.h"
#include "sale/sale_fixture.h"

using namespace sale_fixture;
using namespace std::chrono_literals;

class TstTablePlanCheckInTwins : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init()
    {
        station = std::make_unique<SaleStation>();
        QVERIFY(station->startSale());
        Language::setCurrent(QStringLiteral("en"));
        App::currentLanguage = QStringLiteral("en");
        station->bo->setRefusesDateTimeLiterals(true);
        plan = Registry::instance().put<TablePlanController>();
        QVERIFY(QTest::qWaitFor([this] { return !plan->isLoading(); }, 10000));
        station->bo->clear();
        station->fakeUi().reset();
    }
    void cleanup()
    {
        plan = nullptr;
        station.reset();
        API::setTimeout(20s);
    }

    void aCheckInIsNeverTakenForItsWaitersOtherCheckIn_data()
    {
        QTest::addColumn<bool>("arrived");
        QTest::newRow("never reached the server") << false;
        QTest::newRow("reached the server, answer lost") << true;
    }
    void aCheckInIsNeverTakenForItsWaitersOtherCheckIn()
    {
        QFETCH(bool, arrived);
        FakeUi &ui = station->fakeUi();
        const TableModel t3 = tableNamed(QStringLiteral("T3")); // its only bill is closed
        const TableModel vip = tableNamed(QStringLiteral("VIP 1"));
        station->clock.set(DateTime::local(2024, 6, 1, 10, 17, 42, 200));
        QVERIFY(run(plan->_onTableCheckIn(t3)));
        QCOMPARE(openBillsOn(t3).size(), std::size_t(1));
        const Json other = openBillsOn(t3).front();
        ui.reset();

        // The same waiter checks in the VIP table within that second.
        station->clock.set(DateTime::local(2024, 6, 1, 10, 17, 42, 700));
        API::setTimeout(600ms);
        station->bo->failNext(QStringLiteral("Sale/Save"),
            arrived ? BackOffice::Fault::keepThenDrop() : BackOffice::Fault::drop(), BackOffice::Method::Post);
        const bool checkedIn = run(plan->_onTableCheckIn(vip));
        QCOMPARE(checkedIn, arrived);
        QCOMPARE(openBillsOn(vip).size(), std::size_t(arrived ? 1 : 0));
        // The other table's bill is left as it is.
        QCOMPARE(openBillsOn(t3).size(), std::size_t(1));
        QVERIFY(openBillsOn(t3).front() == other);
        const QString success = translate(QStringLiteral("check_in")) + u' ' + translate(QStringLiteral("success"));
        bool toldSuccess = false;
        for (const FakeUi::Snack &s : ui.snackbars)
            toldSuccess = toldSuccess || s.message == success;
        QCOMPARE(toldSuccess, arrived);
        if (arrived) {
            QVERIFY(unsettled::all(sale_posts::kCheckIn).empty());
            return;
        }
        // Told that whether it went through cannot be told, kept until the waiter sets it aside; or that it did not
        // reach the server.
        const QString text = translate(QStringLiteral("kept_post_cannot_tell_set_aside"));
        bool asked = false;
        for (const ConfirmRequest &c : ui.confirms)
            asked = asked || (c.actions && c.message.startsWith(text.left(text.indexOf(u'@'))));
        bool notThere = false;
        for (const FakeUi::Snack &s : ui.snackbars)
            notThere = notThere || s.message == translate(QStringLiteral("save_not_reached_server"));
        QVERIFY(asked || notThere);
        QCOMPARE(unsettled::all(sale_posts::kCheckIn).empty(), !asked);
    }

private:
    std::vector<Json> openBillsOn(const TableModel &table) const
    {
        std::vector<Json> out;
        for (const Json &bill : station->bo->collection(QStringLiteral("Sale"))) {
            if (bill.value("table_id", Json()) == Json(*table.id) && bill.value("is_deleted", Json(false)) != Json(true)
                && bill.value("is_closed", Json(false)) != Json(true))
                out.push_back(bill);
        }
        return out;
    }

    std::unique_ptr<SaleStation> station;
    TablePlanController *plan = nullptr;
};

ORLIX_REGISTER_TEST(TstTablePlanCheckInTwins)
#include "tst_table_plan_check_in_twins.moc"
