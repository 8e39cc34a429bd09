// The expense list against the back office: the start, the query and summary texts of the filter states,
// paging, the panel and its chips, the date picker, late replies, failures and the window menu.

#include "core/app/setup_locator.h"
#include "core/controllers/widget_controllers/date_range_picker.h"
#include "core/languages/language.h"
#include "expense_fixture.h"
#include "models/test_registry.h"

#include <QDate>

using namespace expense_fixture;

namespace {
// The request target right after the start: the working day as both ends of the date range, the
// drawer, the first twenty rows and an empty keyword. The comparison is on the whole text, so the
// order of the parameters and of the conditions counts too.
const QString kStartQuery = QStringLiteral(
    "Expense?$orderby=created_date desc&$filter=expense_date ge 2024-06-01 and expense_date le 2024-06-01 and "
    "is_deleted eq false and cash_drawer_id eq cd000001-0000-4000-8000-000000000001&$top=20&$skip=0&keyword=");
// The parameters of the summary procedure in the same state. As the rows below show, they hold the
// branch, first and last date, category, item, user name, two texts empty in every row here, the
// drawer, the keyword and the reply format. An unset filter is sent as an empty text and keeps its
// position.
const QString kStartSummary = QStringLiteral("'bb000001-0000-4000-8000-000000000001','2024-06-01','2024-06-01','','',"
                                             "N'','','','cd000001-0000-4000-8000-000000000001', N'','json'");
} // namespace

// Each test signs in a station, starts the controller on it, drives it through the calls the page
// would make, and then checks both the controller's state and the requests the back office
// recorded. Selections are pending until onFilterClick applies them, so many tests check the
// pending and the applied value separately. Rows added before startController are in the first
// page; the record is cleared before an action whose requests are to be told from those of the
// start.
class TstExpenseController : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    // Qt Test calls init and cleanup around every data row as well as every plain test, so no row
    // sees the expenses, planned faults or requests of another.
    void init() { station = std::make_unique<Station>(); }
    void cleanup() { station.reset(); }

    void theStartReadsThePageTheTotalsAndTheChoices()
    {
        QVERIFY(startStation(*station));
        addExpenses(*station->bo, 3);
        ExpenseController *c = startController(*station);
        QVERIFY(c);
        // A list with one entry, so this also checks that the start reads the page once.
        // startStation has already cleared the requests of the sign-in.
        QCOMPARE(targets(*station->bo, QStringLiteral("Expense")), QStringList { kStartQuery });
        QCOMPARE(summaryParameters(*station->bo), QStringList { kStartSummary });
        QCOMPARE(c->expenseList().size(), size_t(3));
        // The page number is the next one to read, not the one shown: after the first page it is
        // 2.
        QCOMPARE(c->page(), 2);
        // The three expenses of 10 dollars.
        QCOMPARE(c->totalExpense(), 3);
        QCOMPARE(c->totalExpenseAmount(), 30.0);
        // The working date twice: the start adds it to the one the controller was built with.
        QCOMPARE(c->dateRanges().size(), size_t(2));
        QCOMPARE(App::systemDateFormat(c->dateRanges().front()), QStringLiteral("2024-06-01"));

        QCOMPARE(c->popupMenuItems().front().key, QStringLiteral("synchronize"));
        // One more than the reference list, because an all-entry stands in front of the
        // categories.
        QCOMPARE(c->filterCategoryList().size(), App::expenseCategoryList.size() + 1);
        QCOMPARE(
            c->filterCategoryList().front().expense_category_name, translate(QStringLiteral("all_expense_category")));
        QCOMPARE(c->filterUserList().size(), App::userList.size() + 1);
        // The all-entries are preselected as pending, known by an empty id for the category and id
        // 0 for the user, while no filter is applied yet.
        QCOMPARE(c->pendingCategory()->id, QString());
        QCOMPARE(c->pendingUser()->id, 0);
        QVERIFY(!c->filterCategory() && !c->filterUser());

        const Json history = station->history(QStringLiteral("View Expense"));
        QCOMPARE(text(history, "description"), QStringLiteral("User admin view expense. shift: Morning."));
        QCOMPARE(text(history, "url"), QStringLiteral("cashiershift/") + kShift);
    }

    // The state column picks the branch of the test that brings the controller there; the other
    // columns are the texts expected in the request. The keyword is a parameter of its own and is
    // not part of the filter.
    void theQueryAndSummaryTexts_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("summary");
        // The conditions that hold in every state. The dates go before them and the chosen
        // category, item or user after them, in that fixed order.
        const QString base = QStringLiteral("is_deleted eq false and cash_drawer_id eq ") + kDrawer;
        QTest::newRow("start") << "start"
                               << "expense_date ge 2024-06-01 and expense_date le 2024-06-01 and " + base << ""
                               << kStartSummary;
        // A single chosen day serves as both the first and the last date.
        QTest::newRow("one day chosen") << "one day"
                                        << "expense_date ge 2024-05-20 and expense_date le 2024-05-20 and " + base << ""
                                        << "'" + kBranch + "','2024-05-20','2024-05-20','','',N'','','','" + kDrawer
                + "', N'','json'";
        QTest::newRow("category and item") << "category and item"
                                           << "expense_date ge 2024-06-01 and expense_date le 2024-06-01 and " + base
                + " and expense_category_id eq " + kKitchen + " and expense_item_id eq " + kGas
                                           << ""
                                           << "'" + kBranch + "','2024-06-01','2024-06-01','" + kKitchen + "','" + kGas
                + "',N'','','','" + kDrawer + "', N'','json'";
        // A quote inside a quoted text is doubled in both languages: O'Neil becomes 'O''Neil' in
        // the filter and N'O''Neil' in the procedure's parameters.
        QTest::newRow("user name with a quote")
            << "user"
            << "expense_date ge 2024-06-01 and expense_date le 2024-06-01 and " + base + " and expense_by eq 'O''Neil'"
            << ""
            << "'" + kBranch + "','2024-06-01','2024-06-01','','',N'O''Neil','','','" + kDrawer + "', N'','json'";
        // The keyword column holds the decoded value, so its quote stays single there, while the
        // summary text doubles it: c'd becomes c''d.
        QTest::newRow("keyword with ampersand, blank and quote")
            << "keyword"
            << "expense_date ge 2024-06-01 and expense_date le 2024-06-01 and " + base << "A&B c'd"
            << "'" + kBranch + "','2024-06-01','2024-06-01','','',N'','','','" + kDrawer + "', N'A&B c''d','json'";
        QTest::newRow("clear all") << "clear all"
                                   << "expense_date ge 2024-06-01 and expense_date le 2024-06-01 and " + base << ""
                                   << kStartSummary;
    }
    void theQueryAndSummaryTexts()
    {
        QFETCH(QString, state);
        QFETCH(QString, filter);
        QFETCH(QString, keyword);
        QFETCH(QString, summary);
        QVERIFY(startStation(*station));
        ExpenseController *c = startController(*station);
        QVERIFY(c);
        // Drops the requests of the start, so that the last request and the last summary below can
        // only come from the action under test.
        station->bo->clear();
        // This user is made up here and is not taken from the user list; the filter is built from
        // the name, not from the id.
        UserModel oneil;
        oneil.id = 9;
        oneil.username = QStringLiteral("O'Neil");
        if (state == QStringLiteral("start")) {
            QCoro::waitFor(c->expenseOnRefresh());
        } else if (state == QStringLiteral("one day")) {
            // Sets the dates directly, without the picker; they reach the request only through the
            // filter click.
            c->dateRanges = std::vector<DateTime> { DateTime::local(2024, 5, 20) };
            c->onFilterClick();
        } else if (state == QStringLiteral("category and item")) {
            // The category has to be chosen first, because that fills the item list. Index 0 there
            // is the all-entry, so index 2 is the second item, kGas.
            c->onSelectExpenseCategory(category(kKitchen));
            c->onSelectItem(c->filterItemList().at(2));
            c->onFilterClick();
        } else if (state == QStringLiteral("user")) {
            c->onSelectUser(oneil);
            c->onFilterClick();
        } else if (state == QStringLiteral("keyword")) {
            c->onSearchChanged(keyword);
        } else {
            // The clear-all case first applies a category and a user and checks that they took
            // hold; otherwise clearing would prove nothing.
            c->onSelectExpenseCategory(category(kKitchen));
            c->onSelectUser(oneil);
            c->onFilterClick();
            QVERIFY(station->settle());
            QVERIFY(c->filterCategory() && c->filterUser());
            station->bo->clear();
            c->onClearAllFilter();
            // Clearing leaves the pending choices null, unlike the start, which preselects the
            // all-entries.
            QVERIFY(!c->pendingCategory() && !c->pendingItem() && !c->pendingUser());
            QVERIFY(!c->filterCategory() && !c->filterUser());
        }
        QVERIFY(station->settle());
        const auto r = station->bo->lastRequest(QStringLiteral("Expense"));
        QVERIFY(r);
        QCOMPARE(r->queryItem(QStringLiteral("$filter")), filter);
        QCOMPARE(r->queryItem(QStringLiteral("keyword")), keyword);
        QCOMPARE(r->queryItem(QStringLiteral("$orderby")), QStringLiteral("created_date desc"));
        QCOMPARE(r->queryItem(QStringLiteral("$skip")), QStringLiteral("0"));
        // Checks the text as sent: a bare ampersand would end the keyword parameter at "A", so it
        // has to travel as %26.
        if (state == QStringLiteral("keyword"))
            QVERIFY(r->rawQuery.endsWith("keyword=A%26B%20c%27d"));
        QCOMPARE(summaryParameters(*station->bo).last(), summary);
        // Every one of these actions reads the list from the first page again, so the next page is
        // 2.
        QCOMPARE(c->page(), 2);
    }

    // With 45 expenses the start reads 20, and the four further calls give 40, 45, 45 and 45 rows.
    // The short third page of 5 still moves the page on to 4; the empty replies after it do not.
    void pagesOfTwentyAndAnEmptyPageKeepsThePage()
    {
        QVERIFY(startStation(*station));
        addExpenses(*station->bo, 45);
        ExpenseController *c = startController(*station);
        QVERIFY(c);
        const QList<size_t> rows { 40, 45, 45, 45 };
        const QList<int> pages { 3, 4, 4, 4 };
        for (int i = 0; i < rows.size(); ++i) {
            QCoro::waitFor(c->expenseOnLoadMore());
            QCOMPARE(c->expenseList().size(), rows[i]);
            QCOMPARE(c->page(), pages[i]);
            // The refresh control has to be released after an empty page too, not only after one
            // with rows.
            QVERIFY(!c->refreshController->isLoading());
        }
        QStringList skips;
        for (const auto &r : station->bo->requestsTo(QStringLiteral("Expense")))
            skips << r.queryItem(QStringLiteral("$skip"));
        // The skip is (page - 1) * 20. Page 4 is asked for twice because the empty reply left the
        // page at 4, so rows added later could still be found there.
        QCOMPARE(skips, (QStringList { "0", "20", "40", "60", "60" }));
        QVERIFY(!c->isLoading());
    }

    void thePanelChoicesAndChips()
    {
        QVERIFY(startStation(*station));
        ExpenseController *c = startController(*station);
        QVERIFY(c);
        // A category offers its items behind an all-entry; the all-category entry offers none.
        c->onSelectExpenseCategory(category(kUtilities));
        // Two items of the category plus the all-entry in front.
        QCOMPARE(c->filterItemList().size(), size_t(3));
        QCOMPARE(c->filterItemList().front().expense_item_name, translate(QStringLiteral("all_expense_item")));
        QCOMPARE(c->pendingItem()->id, QString());
        c->onSelectExpenseCategory(c->filterCategoryList().front());
        QVERIFY(c->filterItemList().empty());
        QVERIFY(!c->pendingItem());

        // Applying all-entries filters nothing.
        c->onSelectUser(c->filterUserList().front());
        // The pending choices are now no category, no item and the all-user entry; applying them
        // has to leave the applied filters null rather than holding an entry with an empty id.
        c->onFilterClick();
        QVERIFY(station->settle());
        QVERIFY(!c->filterCategory() && !c->filterItem() && !c->filterUser());

        // Removing the category chip keeps the item filter.
        c->onSelectExpenseCategory(category(kUtilities));
        // Index 1 is the first real item behind the all-entry, and index 2 in the user list is the
        // second real user.
        c->onSelectItem(c->filterItemList().at(1));
        c->onSelectUser(c->filterUserList().at(2));
        c->onFilterClick();
        QVERIFY(station->settle());
        QCOMPARE(c->filterItem()->id, kElectricity);
        station->bo->clear();
        // Removing a chip applies at once, without a filter click, and clears the pending choice
        // with the applied one, so the panel does not bring it back.
        c->onDeleteExpenseCategoryFilter();
        QVERIFY(station->settle());
        QVERIFY(!c->filterCategory() && !c->pendingCategory());
        QCOMPARE(c->filterItem()->id, kElectricity);
        QVERIFY(station->bo->lastRequest(QStringLiteral("Expense"))
                    ->queryItem(QStringLiteral("$filter"))
                    .contains(QStringLiteral("expense_item_id eq ") + kElectricity));
        c->onDeleteUserFilter();
        QVERIFY(station->settle());
        QVERIFY(!c->filterUser() && !c->pendingUser());
        c->onDeleteExpenseItemFilter();
        QVERIFY(station->settle());
        QVERIFY(!c->filterItem() && !c->pendingItem());
    }

    void theDatePicker()
    {
        QVERIFY(startStation(*station));
        ExpenseController *c = startController(*station);
        QVERIFY(c);
        FakeUi &ui = station->fakeUi();
        // Stands in for the user: the fake UI answers the picker with a list of the first and last
        // day.
        ui.answer(date_range_picker::name, [](const QVariantMap &) {
            return QVariant(QVariantList { QDate(2024, 3, 1), QDate(2024, 3, 3) });
        });
        QCoro::waitFor(c->showDatePicker());
        const auto *asked = ui.lastOpened(date_range_picker::name);
        QVERIFY(asked);
        // The picker opens on the dates in force, here the working day, and allows days back to
        // the year 2000.
        QCOMPARE(asked->args.value(date_range_picker::argInitialStart).toDate(), QDate(2024, 6, 1));
        QCOMPARE(asked->args.value(date_range_picker::argFirstDate).toDate(), QDate(2000, 1, 1));
        QCOMPARE(c->dateRanges().size(), size_t(2));
        QCOMPARE(App::systemDateFormat(c->dateRanges().at(1)), QStringLiteral("2024-03-03"));
        // Nothing applies before "search".
        QCOMPARE(App::systemDateFormat(c->startDate()), QStringLiteral("2024-06-01"));
        c->onFilterClick();
        QVERIFY(station->settle());
        QVERIFY(station->bo->lastRequest(QStringLiteral("Expense"))
                    ->queryItem(QStringLiteral("$filter"))
                    .startsWith(QStringLiteral("expense_date ge 2024-03-01 and expense_date le 2024-03-03")));

        // A dismissed picker goes back to the working date; applying then filters on it.
        ui.answer(date_range_picker::name, [](const QVariantMap &) { return QVariant(); });
        // The earlier choice of March is dropped from the pending dates, not kept, when the picker
        // returns an empty value.
        QCoro::waitFor(c->showDatePicker());
        QCOMPARE(App::systemDateFormat(c->dateRanges().front()), QStringLiteral("2024-06-01"));
        c->onFilterClick();
        QVERIFY(station->settle());
        QVERIFY(station->bo->lastRequest(QStringLiteral("Expense"))
                    ->queryItem(QStringLiteral("$filter"))
                    .startsWith(QStringLiteral("expense_date ge 2024-06-01 and expense_date le 2024-06-01")));
    }

    void anOlderSearchsLateReplyNeverWins()
    {
        QVERIFY(startStation(*station));
        addExpenses(*station->bo, 30);
        // Indexes count from 0, so these are the expenses numbered 10 and 20. Each search matches
        // one row, and the note tells whose reply is shown.
        station->bo->collection(QStringLiteral("Expense"))[9]["note"] = "first";
        station->bo->collection(QStringLiteral("Expense"))[19]["note"] = "second";
        ExpenseController *c = startController(*station);
        QVERIFY(c);
        station->bo->clear();
        // The fault is used up by the next Expense request, which must be that of the first
        // search; its reply then arrives after the second one's.
        station->bo->failNext(QStringLiteral("Expense"), BackOffice::Fault::delay(600));
        bool firstDone = false;
        bool secondDone = false;
        c->keyword = QStringLiteral("first");
        c->expenseOnRefresh().then([&] { firstDone = true; });
        // Waits until the first request has arrived before the second search starts. Without this
        // the delay could fall on the second request and the order of replies would not be the one
        // under test.
        QVERIFY(waitUntil([&] { return station->bo->requestsTo(QStringLiteral("Expense")).size() == 1; }));
        c->keyword = QStringLiteral("second");
        c->expenseOnRefresh().then([&] { secondDone = true; });
        QVERIFY(waitUntil([&] { return secondDone; }));
        // The late reply must have been handled before the list is checked, or the test would pass
        // without it ever having had the chance to overwrite anything.
        QVERIFY(waitUntil([&] { return firstDone; }));
        QCOMPARE(c->expenseList().size(), size_t(1));
        QCOMPARE(c->expenseList().front().note, QStringLiteral("second"));
        QCOMPARE(c->page(), 2);
        QVERIFY(!c->isLoading());
    }

    void failuresChangeNothing()
    {
        QVERIFY(startStation(*station));
        addExpenses(*station->bo, 25);
        ExpenseController *c = startController(*station);
        QVERIFY(c);
        station->bo->failNext(QStringLiteral("Expense"), BackOffice::Fault::withStatus(500));
        QCoro::waitFor(c->expenseOnLoadMore());
        QCOMPARE(c->expenseList().size(), size_t(20));
        // The page stays at 2, so the next attempt asks for the same twenty rows again instead of
        // skipping them. A failed list read shows no message.
        QCOMPARE(c->page(), 2);
        QCOMPARE(station->fakeUi().snackbars.size(), 0);

        // A failed summary keeps the totals; the procedure call shows its own error.
        station->bo->failNext(QStringLiteral("GetData"), BackOffice::Fault::withStatus(500));
        QCoro::waitFor(c->loadExpenseSummary());
        // The count of 25 is the total from the start's summary, although only 20 rows are loaded.
        QCOMPARE(c->totalExpense(), 25);
        QCOMPARE(station->fakeUi().count(SnackbarKind::Error), 1);
    }

    // The totals before the odd reply are 2 and 35.5. Each key is judged alone: a value of the
    // wrong type leaves its own total as it was, while a usable one beside it is taken.
    void anUnreadableSummaryKeepsTheTotals_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("amount");
        QTest::newRow("not json") << QByteArray("{\"total_expense\": 9,") << 2 << 35.5;
        QTest::newRow("a list") << QByteArray("[{\"total_expense\": 9}]") << 2 << 35.5;
        QTest::newRow("texts") << QByteArray("{\"total_expense\":\"9\",\"total_expense_amount\":\"1\"}") << 2 << 35.5;
        // 9.5 is no whole number, so the count stays 2, but the amount 1 is valid and replaces
        // 35.5.
        QTest::newRow("a fraction for the count")
            << QByteArray("{\"total_expense\":9.5,\"total_expense_amount\":1}") << 2 << 1.0;
        // The null amount keeps 35.5 while the count becomes 9.
        QTest::newRow("one key") << QByteArray("{\"total_expense\":9,\"total_expense_amount\":null}") << 9 << 35.5;
    }

    void anUnreadableSummaryKeepsTheTotals()
    {
        QVERIFY(startStation(*station));
        station->bo->collection(QStringLiteral("Expense")).push_back(expenseRow(1, 10));
        station->bo->collection(QStringLiteral("Expense")).push_back(expenseRow(2, 25.5));
        ExpenseController *c = startController(*station);
        QVERIFY(c);
        QCOMPARE(c->totalExpense(), 2);
        QFETCH(QByteArray, reply);
        // Replaced only after the start, so that the start still reads the real totals of 10 +
        // 25.5 = 35.5.
        station->bo->setProcedure(QStringLiteral("sp_get_expense_summary"),
            [reply](const QString &) { return BackOffice::Reply::text(reply); });
        QCoro::waitFor(c->loadExpenseSummary());
        QFETCH(int, count);
        QFETCH(double, amount);
        QCOMPARE(c->totalExpense(), count);
        QCOMPARE(c->totalExpenseAmount(), amount);
        // Unlike a failed call, a reply that arrives but cannot be read shows no message.
        QCOMPARE(station->fakeUi().snackbars.size(), 0);
    }

    // Ids stand in the filter without quotes, so a text such as "1 or true" would become part of
    // the condition itself. The load gives false before a request is made and still ends its
    // loading state.
    void anIdThatIsNotAnIdIsNeverSent()
    {
        QVERIFY(startStation(*station));
        ExpenseController *c = startController(*station);
        QVERIFY(c);
        station->bo->clear();
        ExpenseCategoryModel odd;
        odd.id = QStringLiteral("1 or true");
        // Set directly on the applied filter, past the panel and its pending choice.
        c->filterCategory = odd;
        QVERIFY(!QCoro::waitFor(c->loadExpense()));
        QVERIFY(station->bo->requestsTo(QStringLiteral("Expense")).isEmpty());
        QVERIFY(!c->isLoading());
    }

    void synchronize_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("sent") << 200 << "sync_request_success";
        QTest::newRow("refused") << 500 << "sync_data_error";
    }
    void synchronize()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        QVERIFY(startStation(*station));
        ExpenseController *c = startController(*station);
        QVERIFY(c);
        station->bo->clear();
        // The fault is planned only for the refused row; the other row gets the back office's
        // normal reply.
        if (status != 200)
            station->bo->failNext(QStringLiteral("SendSyncRequest"), BackOffice::Fault::withStatus(status));
        // The first entry of the window menu is the synchronize one, as the start test checks.
        QCoro::waitFor(c->onPopupSelected(c->popupMenuItems().front()));
        QCOMPARE(station->bo->requestsTo(QStringLiteral("SendSyncRequest")).size(), 1);
        QCOMPARE(station->fakeUi().lastSnackbar().message, translate(message));
        // The list is read again either way.
        QCOMPARE(station->bo->requestsTo(QStringLiteral("Expense")).size(), 1);
        QVERIFY(!c->isLoading());
    }

private:
    // Owned for the length of one test or data row: made in init and destroyed in cleanup.
    std::unique_ptr<Station> station;
};

ORLIX_REGISTER_GUI_TEST(TstExpenseController)
#include "tst_expense_controller.moc"
