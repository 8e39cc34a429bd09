// The report lists against the back office: the window of days of setting 7, when each tab loads and
// reloads, what a failed read leaves, the shift groups, and how a row's tap points the report detail.

#include "core/app/setup_locator.h"
#include "core/controllers/report_controllers/report_controller.h"
#include "core/controllers/report_controllers/report_detail_controller.h"
#include "core/controllers/report_controllers/report_detail_opening.h"
#include "home/home_fixture.h"
#include "models/test_registry.h"

#include <algorithm>

using namespace home_fixture;

namespace {

// The drawer id goes into the expected filters as it stands, so the queries compared below are
// exact text.
const QString kDrawer = QString::fromLatin1(backoffice::kCashDrawerId);
// The shift table in addRecentPeriods repeats these two ids as plain literals, so a change here
// has to be made there as well.
const QString kDay1 = QStringLiteral("da000011-0000-4000-8000-000000000011");
const QString kDay2 = QStringLiteral("da000012-0000-4000-8000-000000000012");

// Leaves at most one row with id 7: the existing ones are erased first, then one is added if a
// value is given. With nullopt the setting is missing altogether, which is a different case from a
// value that is no number.
void setSetting7(const std::optional<QString> &value)
{
    auto &list = App::settingList;
    list.erase(std::remove_if(list.begin(), list.end(), [](const SettingModel &s) { return s.id == 7; }), list.end());
    if (value) {
        SettingModel s;
        s.id = 7;
        s.setting_value = value;
        list.push_back(s);
    }
}

// Two working days of the last days and three shifts, the newest first: a shift of the second day,
// one of the first, another of the second.
void addRecentPeriods(BackOffice &bo)
{
    // The first stored day serves as the pattern, so every field not set here, such as the drawer,
    // keeps the pattern's value. The same copy is changed and stored twice, which means a field
    // set for the first day stays for the second unless it is set again.
    Json day = bo.collection(QStringLiteral("WorkingDay")).at(0);
    day["id"] = kDay1.toStdString();
    day["working_day_number"] = "WD-000011";
    // The expected windows all end on 2026-01-15. This day lies inside those starting on the 8th
    // and the 12th but outside the one starting on the 15th, which is why the last case of the
    // window test expects one day instead of two.
    day["working_date"] = "2026-01-13T08:00:00.000";
    day["created_date"] = "2026-01-13T08:00:00.000";
    day["is_closed"] = true;
    bo.collection(QStringLiteral("WorkingDay")).push_back(day);
    day["id"] = kDay2.toStdString();
    day["working_day_number"] = "WD-000012";
    day["working_date"] = "2026-01-15T08:00:00.000";
    day["created_date"] = "2026-01-15T08:00:00.000";
    day["is_closed"] = false;
    bo.collection(QStringLiteral("WorkingDay")).push_back(day);

    Json shift = bo.collection(QStringLiteral("CashierShift")).at(0);
    // Stored oldest first, so a newest-first list can only come from the requested order.
    // CS-000012 has the working date of the 15th but was created on the 14th: it sorts between the
    // other two by created_date, while working_date alone would tie it with CS-000013.
    const struct
    {
        const char *id, *day, *number, *date, *created;
    } shifts[] = {
        { "c5000011-0000-4000-8000-000000000011", "da000011-0000-4000-8000-000000000011", "CS-000011",
            "2026-01-13T08:00:00.000", "2026-01-13T08:00:00.000" },
        { "c5000012-0000-4000-8000-000000000012", "da000012-0000-4000-8000-000000000012", "CS-000012",
            "2026-01-15T08:00:00.000", "2026-01-14T07:00:00.000" },
        { "c5000013-0000-4000-8000-000000000013", "da000012-0000-4000-8000-000000000012", "CS-000013",
            "2026-01-15T08:00:00.000", "2026-01-15T09:00:00.000" },
    };
    for (const auto &s : shifts) {
        shift["id"] = s.id;
        shift["working_day_id"] = s.day;
        shift["cashier_shift_number"] = s.number;
        shift["working_date"] = s.date;
        shift["created_date"] = s.created;
        bo.collection(QStringLiteral("CashierShift")).push_back(shift);
    }
}

// A shift without a number gives an empty string instead of being skipped, so the result has one
// entry for each shift and a missing number shows up in the comparison.
QStringList numbersOf(const std::vector<CashierShiftModel> &shifts)
{
    QStringList out;
    for (const auto &s : shifts)
        out << s.cashier_shift_number.value_or(QString());
    return out;
}

} // namespace

// Each case runs against its own station, with the two recent days already stored. Putting a
// ReportController in the registry starts the read of the working days by itself, so a case sets
// its settings, drawer or platform first, then creates the controller and waits for isLoading to
// drop. The shifts are read only once tab 1 is selected.
class TstReportController : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    // The periods are added before a test creates a controller, because the controller reads as
    // soon as it exists. If the station does not start, QVERIFY leaves init at once and Qt Test
    // does not run the test function.
    void init()
    {
        station = std::make_unique<Station>();
        QVERIFY(station->start());
        addRecentPeriods(*station->bo);
    }
    // Qt Test calls this after a failed test too. Without the reset, the assignment in init would
    // construct the next station while the old one was still alive.
    void cleanup() { station.reset(); }

    // The window ends on 2026-01-15 and begins the setting's number of days earlier: 3 gives the
    // 12th and 0 gives the 15th itself. A missing or unreadable setting counts as 7 days and gives
    // the 8th.
    void theWindowOfDaysComesFromSetting7_data()
    {
        QTest::addColumn<QString>("setting"); // null: missing
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("days");
        QTest::newRow("missing") << QString() << "2026-01-08" << 2;
        QTest::newRow("not a number") << "abc"
                                      << "2026-01-08" << 2;
        QTest::newRow("3") << "3"
                           << "2026-01-12" << 2;
        QTest::newRow("0: today only") << "0"
                                       << "2026-01-15" << 1;
    }
    void theWindowOfDaysComesFromSetting7()
    {
        QFETCH(QString, setting);
        QFETCH(QString, from);
        QFETCH(int, days);
        // Tests for a null string, not an empty one: only the row made with QString() removes the
        // setting, and "0" or "abc" is stored as it is.
        setSetting7(setting.isNull() ? std::nullopt : std::optional<QString>(setting));
        // Both tabs must ask for the same window and order, so this tail is built once and put
        // behind the drawer condition of the day query and of the shift query.
        const QString window = QStringLiteral(" and (working_date ge ") + from
            + QStringLiteral(" and working_date le 2026-01-15) &$orderby=created_date desc");

        // The setting has to be in place by now, since creating the controller starts the read.
        // isLoading is already true before the event loop has run.
        auto *c = Registry::instance().put<ReportController>();
        QVERIFY(c->isLoading());
        QVERIFY(QTest::qWaitFor([c] { return !c->isLoading(); }, 10000));
        QVERIFY(c->isWorkingDayLoaded() && !c->isCashierShiftLoaded());
        // The request path is spelled "Workingday", while the back office's collection filled
        // above is "WorkingDay".
        const auto read = station->bo->lastRequest(QStringLiteral("Workingday"));
        QVERIFY(read);
        QCOMPARE(read->query, QStringLiteral("$expand=cashier_shifts&$filter=cash_drawer_id eq ") + kDrawer + window);
        QCOMPARE(int(c->workingDayList().size()), days);
        // Newest first, as asked.
        QCOMPARE(c->workingDayList().front().id, std::optional<QString>(kDay2));
        // Has to come before tab 1 is selected below; from then on a shift request is expected.
        QVERIFY(!station->bo->lastRequest(QStringLiteral("CashierShift")));

        QCoro::waitFor(c->onCurrentIndexSelected(1));
        const auto shifts = station->bo->lastRequest(QStringLiteral("CashierShift"));
        QVERIFY(shifts);
        QCOMPARE(shifts->query, QStringLiteral("$filter=cash_drawer_id eq ") + kDrawer + window);
    }

    // Follows the request counts through tab changes and reloads. Selecting a tab that is already
    // loaded sends nothing, while onRefresh and onSmartRefresher each send one request, for the
    // tab on show.
    void theShiftTabLoadsOnceAndReloadsTakeTheTabOnShow()
    {
        auto *c = Registry::instance().put<ReportController>();
        QVERIFY(QTest::qWaitFor([c] { return !c->isLoading(); }, 10000));
        QCOMPARE(c->reportTitle(), QStringLiteral("working_day_report"));
        // Counts everything sent to the path since the station started, so the expected numbers
        // add up over the test and are not counts per step.
        auto count = [this](const char *path) { return int(station->bo->requestsTo(QLatin1String(path)).size()); };
        QCOMPARE(count("Workingday"), 1);

        QCoro::waitFor(c->onCurrentIndexSelected(1));
        QCOMPARE(c->tabIndex(), 1);
        QCOMPARE(c->reportTitle(), QStringLiteral("cashier_shift_report"));
        QCOMPARE(numbersOf(c->cashierShiftList()), (QStringList { "CS-000013", "CS-000012", "CS-000011" }));
        QCoro::waitFor(c->onCurrentIndexSelected(0));
        QCOMPARE(c->reportTitle(), QStringLiteral("working_day_report"));
        QCoro::waitFor(c->onCurrentIndexSelected(1));
        QCOMPARE(count("CashierShift"), 1);
        QCOMPARE(count("Workingday"), 1);

        // The reload action and the pull-down on the shift tab reload the shifts only.
        QCoro::waitFor(c->onRefresh());
        QCOMPARE(count("CashierShift"), 2);
        // Puts the refresh control in the state a pull-down leaves it in. onSmartRefresher has to
        // end that state itself, or the indicator would go on showing after the reload.
        c->refreshController.beginRefresh();
        QVERIFY(c->refreshController.isRefreshing());
        QCoro::waitFor(c->onSmartRefresher());
        QVERIFY(!c->refreshController.isRefreshing() && !c->refreshController.isLoading());
        QCOMPARE(count("CashierShift"), 3);
        QCOMPARE(count("Workingday"), 1);
        QVERIFY(!c->isLoading());

        // The days were loaded at the start, so selecting the tab adds no request. The two reloads
        // bring the count from 1 to 3, and the shift count stays at 3.
        QCoro::waitFor(c->onCurrentIndexSelected(0));
        QCoro::waitFor(c->onRefresh());
        QCoro::waitFor(c->onSmartRefresher());
        QCOMPARE(count("Workingday"), 3);
        QCOMPARE(count("CashierShift"), 3);
    }

    // Three kinds of failure for each of the two tabs: an error status, text that is not JSON, and
    // valid JSON whose entries are not usable records.
    void aFailedReadKeepsTheList_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("fault");
        for (int tab : { 0, 1 }) {
            QTest::addRow("tab %d, status 500", tab) << tab << "500";
            QTest::addRow("tab %d, malformed", tab) << tab << "malformed";
            QTest::addRow("tab %d, not a list of records", tab) << tab << "records";
        }
    }
    void aFailedReadKeepsTheList()
    {
        QFETCH(int, tab);
        QFETCH(QString, fault);
        auto *c = Registry::instance().put<ReportController>();
        QVERIFY(QTest::qWaitFor([c] { return !c->isLoading(); }, 10000));
        // Tab 1 is visited first in both cases so that both lists are filled; then the tab under
        // test is put on show, because onRefresh reloads that one.
        QCoro::waitFor(c->onCurrentIndexSelected(1));
        QCoro::waitFor(c->onCurrentIndexSelected(tab));
        const std::size_t days = c->workingDayList().size();
        const std::size_t shifts = c->cashierShiftList().size();
        // Makes sure there is something to keep. With empty lists the size comparisons after the
        // failure would pass without proving anything.
        QVERIFY(days == 2 && shifts == 3);

        const QString path = tab == 0 ? QStringLiteral("Workingday") : QStringLiteral("CashierShift");
        // The fault is set only after the first loads have succeeded, so it hits nothing but the
        // reload below.
        if (fault == QStringLiteral("500"))
            station->bo->setFault(path, BackOffice::Fault::withStatus(500));
        else if (fault == QStringLiteral("malformed"))
            station->bo->setFault(path, BackOffice::Fault::malformedJson());
        else
            station->bo->route(path, [](const BackOffice::Request &) {
                // The reply has the usual "value" list, but the entry's id is the number 5 where
                // the model holds a text. It therefore fails when the records are read, not in the
                // request or in the JSON parser.
                return BackOffice::Reply::json(Json { { "value", Json::array({ Json { { "id", 5 } } }) } });
            });
        // Both flags are lowered by hand, so a true flag afterwards must have been set by the
        // failed reload itself. The tab counts as loaded even though its old rows are still shown.
        c->isWorkingDayLoaded = false;
        c->isCashierShiftLoaded = false;
        QCoro::waitFor(c->onRefresh());
        QCOMPARE(c->workingDayList().size(), days);
        QCOMPARE(c->cashierShiftList().size(), shifts);
        QVERIFY(tab == 0 ? c->isWorkingDayLoaded() : c->isCashierShiftLoaded());
        QVERIFY(!c->isLoading());
        QCOMPARE(station->fakeUi().snackbars.size(), 0);
    }

    // A drawer id with spaces and operators would become part of the filter expression, where ids
    // stand without quotes. The controller sends no request for it, yet finishes loading with an
    // empty list. The id is set before the controller exists because the first read starts with
    // it.
    void aDrawerIdThatIsNoIdIsNotRead()
    {
        App::currentStation.cash_drawer_id = QStringLiteral("1 or 1 eq 1");
        auto *c = Registry::instance().put<ReportController>();
        QVERIFY(QTest::qWaitFor([c] { return !c->isLoading(); }, 10000));
        QVERIFY(c->isWorkingDayLoaded());
        QVERIFY(c->workingDayList().empty());
        QVERIFY(!station->bo->lastRequest(QStringLiteral("Workingday")));
    }

    void theWindowMenuIsTheWindowsOne()
    {
        auto *c = Registry::instance().put<ReportController>();
        QVERIFY(c->popupMenuItems().empty());
        Registry::instance().remove<ReportController>();
        // The removal may take effect only when the event loop runs, so the test waits until the
        // type is no longer registered. Putting a new controller earlier could meet the old one.
        QVERIFY(QTest::qWaitFor([] { return !Registry::instance().isRegistered<ReportController>(); }, 3000));
        station->platform->info->currentOs = IPlatformInfo::Os::Windows;
        c = Registry::instance().put<ReportController>();
        QCOMPARE(int(c->popupMenuItems().size()), 2);
        c->onPopupSelected(c->popupMenuItems()[0]);
        QCOMPARE(station->platform->window->calls.last(), QStringLiteral("minimize"));
    }

    // The tap handlers are static and get only a model, so no ReportController is created here.
    // The first tap creates the detail controller, and the second re-points that same one.
    void aRowTapPointsTheReportDetail()
    {
        WorkingDayModel day;
        day.id = kDay1;
        day.working_day_number = QStringLiteral("WD-000011");
        ReportController::onWorkingDayPressed(day);
        auto *detail = Registry::instance().find<ReportDetailController>();
        QVERIFY(detail);
        QCOMPARE(station->fakeUi().routeStack(), QStringList { report_detail::route });
        QCOMPARE(detail->workingDayId(), std::optional<QString>(kDay1));
        QCOMPARE(detail->reportNumber(), std::optional<QString>(QStringLiteral("WD-000011")));
        QVERIFY(!detail->cashierShiftId() && !detail->reportCashierShiftId());

        CashierShiftModel shift;
        shift.id = QStringLiteral("c5000012-0000-4000-8000-000000000012");
        shift.working_day_id = kDay2;
        shift.cashier_shift_number = QStringLiteral("CS-000012");
        ReportController::onCashierShiftPressed(shift);
        QCOMPARE(Registry::instance().find<ReportDetailController>(), detail);
        // The day now comes from the shift's own working_day_id, so kDay2 replaces the kDay1 of
        // the first tap.
        QCOMPARE(detail->workingDayId(), std::optional<QString>(kDay2));
        QCOMPARE(detail->cashierShiftId(), shift.id);
        QCOMPARE(detail->reportCashierShiftId(), shift.id);
        QCOMPARE(detail->reportNumber(), std::optional<QString>(QStringLiteral("CS-000012")));
        // The request has to be in the log before the next line dereferences it.
        QVERIFY(QTest::qWaitFor([detail] { return detail->isSummaryLoaded(); }, 10000));
        QCOMPARE(station->bo->lastRequest(QStringLiteral("CashierShift"))->query,
            QStringLiteral("$filter=id eq c5000012-0000-4000-8000-000000000012"));
    }

    void shiftsGroupByTheirWorkingDay()
    {
        // A null day leaves working_day_id unset, which is how S0 becomes a shift that belongs to
        // no day.
        auto shift = [](const char *number, const char *day, std::optional<DateTime> date = std::nullopt) {
            CashierShiftModel s;
            s.cashier_shift_number = QLatin1String(number);
            if (day)
                s.working_day_id = QLatin1String(day);
            s.working_date = date;
            return s;
        };
        WorkingDayModel d1;
        d1.id = QStringLiteral("d1");
        d1.working_day_number = QStringLiteral("WD-1");
        WorkingDayModel d2;
        d2.id = QStringLiteral("d2");
        d2.working_day_number = QStringLiteral("WD-2");
        App::settingList.clear(); // the default date pattern

        // Two shifts of one day apart from each other share one group, at the place of the first.
        const auto groups = ReportController::groupCashierShifts(
            { shift("S4", "d2"), shift("S3", "d1"), shift("S2", "d2"), shift("S1", "d9", DateTime::local(2026, 1, 2)),
                shift("S0", nullptr) },
            { d1, d2 });
        // Five shifts give four groups: d2 with S4 and S2, d1 with S3, the unknown d9 with S1, and
        // the shift without a day. The groups follow the first appearance of their shifts, not the
        // order of the day list, where d1 comes first.
        QCOMPARE(int(groups.size()), 4);
        QCOMPARE(groups[0].title, QStringLiteral("Working Day #WD-2"));
        QCOMPARE(numbersOf(groups[0].shifts), (QStringList { "S4", "S2" }));
        QCOMPARE(groups[1].title, QStringLiteral("Working Day #WD-1"));
        QCOMPARE(numbersOf(groups[1].shifts), QStringList { "S3" });
        // A day not in the list, with or without a date, keeps the bare heading.
        QCOMPARE(groups[2].title, QStringLiteral("Working Day #"));
        QCOMPARE(groups[3].title, QStringLiteral("Working Day #"));
        // A day without shifts gets no group, so the day list only supplies titles.
        QVERIFY(ReportController::groupCashierShifts({}, { d1 }).empty());
    }

private:
    std::unique_ptr<Station> station;
};

// The class has Q_OBJECT inside a .cpp file, so its generated moc code has to be included here,
// after the full class definition.
ORLIX_REGISTER_TEST(TstReportController)
#include "tst_report_controller.moc"
