// A check-in whose answer is lost is read back among the bills its waiter made on the station that day. A bill the
// same waiter checked in on another table in the same second is not it: a check-in that never reached the server is
// never told "Check-In Success" for it, and that other bill is left as it is; one that reached the server is paired
// with its own table's bill.

#include "core/controllers/table_plan_controllers/table_plan_controller.h"
#include "core/services/api_service/api.h"
#include "core/writes/unsettled_posts.h"
#include "models/test_registry.h"
#include "sale/sale_fixture.h"

#include <utility>

using namespace sale_fixture;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(BackOffice::TimePrecision)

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
        QTest::addColumn<BackOffice::TimePrecision>("precision");
        for (const auto &[name, precision] : { std::pair { "1/300 s", BackOffice::TimePrecision::SqlDatetime },
                 std::pair { "whole seconds", BackOffice::TimePrecision::WholeSeconds } }) {
            QTest::addRow("%s, never reached the server", name) << false << precision;
            QTest::addRow("%s, reached the server, answer lost", name) << true << precision;
        }
    }
    void aCheckInIsNeverTakenForItsWaitersOtherCheckIn()
    {
        QFETCH(bool, arrived);
        QFETCH(BackOffice::TimePrecision, precision);
        station->bo->setKeepsOwnPrecision(true);
        station->bo->setTimePrecision(precision);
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
        // The server stamps a bill at every save: the other bill may be this check-in changed since. Told that whether
        // it went through cannot be told, it stays kept until the waiter sets it aside.
        const QString text = translate(QStringLiteral("kept_post_cannot_tell_set_aside"));
        const ConfirmRequest *asked = nullptr;
        for (const ConfirmRequest &c : ui.confirms) {
            if (c.actions && c.message.startsWith(text.left(text.indexOf(u'@'))))
                asked = &c;
        }
        QVERIFY(asked);
        // Named as what it is: the check-in of its table.
        QVERIFY2(asked->message.contains(translate(QStringLiteral("check_in")) + QStringLiteral(" VIP 1, ")),
            qPrintable(asked->message));
        QVERIFY(!unsettled::all(sale_posts::kCheckIn).empty());
        for (const DialogAction &a : *asked->actions) {
            if (a.label == translate(QStringLiteral("set_aside")))
                a.onPressed();
        }
        QVERIFY(unsettled::all(sale_posts::kCheckIn).empty());
        QVERIFY(openBillsOn(t3).front() == other);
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
