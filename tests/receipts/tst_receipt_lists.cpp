// The closed and void receipt lists against the test back office: their start, query and summary
// texts, paging, dropped replies, the panel, chips and clear all, the date picker, the customer and
// the window menu.

#include "core/app/app.h"
#include "core/app/setup_locator.h"
#include "core/controllers/customer_controller/customer_picker.h"
#include "core/controllers/customer_controller/customer_routes.h"
#include "core/controllers/receipt_controllers/receipt_routes.h"
#include "core/controllers/receipt_controllers/sale_receipt_detail_controller.h"
#include "core/controllers/widget_controllers/date_range_picker.h"
#include "core/models/clock.h"
#include "models/test_registry.h"
#include "receipt_fixture.h"

#include <QTest>

using namespace receipt_fixture;

namespace {
// The start of the closed tab's filter on the station's working day. The texts are compared
// exactly, so the space at the end matters: further conditions are joined directly behind it.
const QString kClosedHead = QStringLiteral("closed_cash_drawer_id eq ") + kDrawer
    + QStringLiteral(" and (working_date ge 2024-06-01 and working_date le 2024-06-01) and is_closed eq true ");
// The void tab looks at another drawer field and at is_deleted instead of is_closed. The rest of
// the text has to stay in step with the closed one.
const QString kVoidHead = QStringLiteral("cash_drawer_id eq ") + kDrawer
    + QStringLiteral(" and (working_date ge 2024-06-01 and working_date le 2024-06-01) and is_deleted eq true ");

// Lets a test run the same steps on either tab: 0 is the closed controller itself, another index
// the void controller it holds. The cast gives both branches of the conditional one common type.
ReceiptListController *tab(CloseSaleController *c, int index)
{
    return index == 0 ? static_cast<ReceiptListController *>(c) : c->voidSaleController;
}

template <class T, class F> std::optional<T> find(const std::vector<T> &list, F &&match)
{
    for (const T &item : list)
        if (match(item))
            return item;
    return std::nullopt;
}

// The panel choices of one case of the query table.
void choose(ReceiptListController *c, const QString &setup)
{
    // The dates are written straight to the range in force, whereas the other cases set the
    // panel's selections. A name that is not listed, such as the empty one, leaves the controller
    // as it started.
    if (setup == QStringLiteral("one day")) {
        c->fromDate = DateTime::local(2024, 5, 30);
        c->toDate = DateTime::local(2024, 5, 30);
    } else if (setup == QStringLiteral("all entries")) {
        // Picks the "all" entry wherever the panel has one. The expected texts are those of an
        // untouched panel, so an "all" must not leave a condition behind.
        c->onSelectTableGroup(c->tableGroupList().front());
        c->onSelectSaleTpe(c->saleTypeList().front());
        c->onSelectShift(c->shiftList().front());
        c->selectedCustomer = ReceiptListController::emptyCustomer();
        TableModel allTable;
        allTable.id = 0;
        allTable.table_name = QStringLiteral("all");
        c->onSelectTable(allTable);
    } else if (setup == QStringLiteral("group, type, table")) {
        // The group has the same name in both languages, and the filter is expected to name it
        // twice all the same. The apostrophe has to be doubled inside the quoted text: Chef''s
        // Table.
        TableGroupModel g;
        g.id = 9;
        g.table_group_name_en = QStringLiteral("Chef's Table");
        g.table_group_name_kh = QStringLiteral("Chef's Table");
        c->onSelectTableGroup(g);
        // This is the App's own list, whose first entry is a real type, "Dine in". The
        // controller's saleTypeList() begins with "all" instead.
        c->onSelectSaleTpe(App::saleTypeList.front());
        TableModel t;
        t.id = 1;
        t.table_name = QStringLiteral("T1");
        c->onSelectTable(t);
    } else if (setup == QStringLiteral("customer")) {
        CustomerModel customer;
        customer.id = kSophea;
        c->selectedCustomer = customer;
    } else if (setup == QStringLiteral("shift")) {
        // Entry 0 is "all", so entry 1 is the first real shift, "Morning".
        c->onSelectShift(c->shiftList().at(1));
    } else if (setup == QStringLiteral("keyword")) {
        // The apostrophe, the spaces and the ampersand each need their own treatment, in the
        // summary's quoted text and in the URL.
        c->keyword = QStringLiteral("O'Neil & Co");
    }
}
} // namespace

// Each test runs the real controllers against a fresh station: the back office keeps the requests
// it was sent, and the fake UI keeps the routes and snackbars it was asked for. Most checks
// therefore compare both the controller's state and the exact texts that left it. Reads run
// asynchronously, so waitUntil() waits for a given state, and settle() lets replies still under
// way arrive before a count is taken as final or the station goes.
class TstReceiptLists : public QObject
{
    Q_OBJECT

private:
    // The station is owned by the fixture. The pointer closed does not own its controller, which
    // lives in the Registry, and is cleared in cleanup() before the station goes.
    std::unique_ptr<Station> station;
    CloseSaleController *closed = nullptr;

    BackOffice &bo() { return *station->bo; }
    FakeUi &ui() { return station->fakeUi(); }

private Q_SLOTS:
    void initTestCase() { setupLocator(); }

    void init()
    {
        station = std::make_unique<Station>();
        QVERIFY(startStation(*station));
        // Three days of ten sales each, of which the tests mostly see those of the working day.
        bo().generateReceipts(3, 10);
        // The summary leaves out the figure for deleted bills, so the start test can show that a
        // missing key leaves the controller's value as it was.
        Json figures = Json::object();
        figures["total_bill"] = 24;
        figures["total_revenue"] = 99.5;
        figures["total_foc_bill"] = 2;
        bo().setProcedure(QStringLiteral("sp_get_close_receipt_summary"), figures);
    }

    void cleanup()
    {
        closed = nullptr;
        station.reset();
    }

    void startReadsBothTabsAndFillsTheChoices()
    {
        CloseSaleController *c = Registry::instance().put<CloseSaleController>();
        QVERIFY(c->voidSaleController);
        QCOMPARE(Registry::instance().find<VoidSaleController>(), c->voidSaleController);
        VoidSaleController *v = c->voidSaleController;
        // The controllers may also be idle before their reads have begun, so the wait includes the
        // void tab's sort orders, which are filled during the start. settle() then lets the
        // remaining replies arrive.
        QVERIFY(waitUntil([&] { return !c->isLoading() && !v->isLoading() && !v->sortOrderList().empty(); }, 8000));
        QVERIFY(station->settle());

        // One list read per tab. The order in which the two leave is not fixed, so the texts are
        // looked for instead of compared by position.
        const QStringList reads = saleReads(bo());
        QCOMPARE(reads.size(), 2);
        QVERIFY(reads.contains(QStringLiteral("Sale?$expand=customer($select=customer_name_en,customer_name_kh)"
                                              "&$orderby=document_number desc&$top=20&$skip=0&keyword=&$filter=")
            + kClosedHead));
        QVERIFY(reads.contains(
            QStringLiteral("Sale?$orderby=sale_number desc&$top=20&$skip=0&keyword=&$filter=") + kVoidHead));
        // Both tabs load the customers for their own panel, hence two requests. The summary that
        // follows is asked for once, by the closed tab alone.
        QCOMPARE(bo().requestsTo(QStringLiteral("customer?$filter=is_deleted eq false and status=true")).size(), 2);
        QCOMPARE(summaryParameters(bo()),
            QStringList { QStringLiteral("N'','2024-06-01','2024-06-01','") + kOutlet
                + QStringLiteral("',N'',N'',N'','','','json'") });

        // The working day's sales only: 10 a day, every fifth deleted.
        QCOMPARE(int(c->saleList().size()), 8);
        QCOMPARE(int(v->saleList().size()), 2);
        // page() is the page to be read next: after the start has read page 1 it stands at 2.
        QCOMPARE(c->page(), 2);
        QCOMPARE(v->page(), 2);
        QCOMPARE(c->totalBill(), 24);
        QCOMPARE(c->totalRevenue(), 99.5);
        QCOMPARE(c->totalFOCBill(), 2);
        QCOMPARE(c->totalDeletedBill(), 0); // missing key: unchanged
        QCOMPARE(int(c->customerList().size()), 3);
        // The panel has to start alike on both tabs: the working day as a range of one day,
        // written as two equal dates, and the "all" entry selected in each of the choices.
        for (ReceiptListController *t :
            { static_cast<ReceiptListController *>(c), static_cast<ReceiptListController *>(v) }) {
            QCOMPARE(t->fromDate(), App::currentWorkingDay.working_date.value());
            QCOMPARE(t->dateRanges(), (std::vector<DateTime> { t->fromDate(), t->fromDate() }));
            QCOMPARE(t->tableGroupList().front().table_group_name_en, QStringLiteral("All"));
            QCOMPARE(int(t->tableGroupList().size()), 3);
            QCOMPARE(t->selectedTableGroup()->id, 0);
            QCOMPARE(t->shiftList().front().shift_name, translate(QStringLiteral("all")));
            QCOMPARE(t->selectedShift()->id, 0);
            QCOMPARE(t->saleTypeList().front().sale_type_name, QStringLiteral("all"));
            QCOMPARE(t->selectedSaleType()->id, QString());
        }
        QCOMPARE(int(c->sortOrderList().size()), 4);
        QCOMPARE(c->selectedSortOrder()->value, QStringLiteral("document_number desc"));
        QCOMPARE(int(v->sortOrderList().size()), 2);
        QCOMPARE(v->selectedSortOrder()->value, QStringLiteral("sale_number desc"));
        // Not Windows: synchronize alone.
        QCOMPARE(int(c->popupMenuItems().size()), 1);
        QCOMPARE(c->popupMenuItems().front().key, QStringLiteral("synchronize"));
        QCOMPARE(c->title(), QStringLiteral("receipt"));

        // Closing the screen's controller takes the void tab along.
        QVERIFY(Registry::instance().remove<CloseSaleController>());
        QVERIFY(!Registry::instance().isRegistered<VoidSaleController>());
    }

    void withNoWorkingDayBothTabsStartOnToday()
    {
        // The working day is emptied before the controllers start, as the start is when they take
        // their first dates from it.
        App::currentWorkingDay = WorkingDayModel {};
        CloseSaleController *c = startController(*station);
        QVERIFY(c);
        // Today comes from the station's clock and not from the computer's, so the date is fixed.
        // The comparison with 3 June makes sure that this clock is the one in use.
        const QDate today = clock_source::now().toLocal().date();
        QCOMPARE(today, QDate(2024, 6, 3));
        for (ReceiptListController *t :
            { static_cast<ReceiptListController *>(c), static_cast<ReceiptListController *>(c->voidSaleController) }) {
            QCOMPARE(t->fromDate().toLocal().date(), today);
            QCOMPARE(t->toDate().toLocal().date(), today);
            QCOMPARE(int(t->dateRanges().size()), 2);
            QCOMPARE(t->dateRanges().back().toLocal().date(), today);
        }
    }

    void queryAndSummaryTexts_data()
    {
        // The filter column holds the plain text behind "$filter=", before URL encoding. The
        // summary column is filled for the closed tab; the void rows leave it empty because the
        // test does not compare it for them.
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("summary");

        const QString o = kOutlet;
        const QString closedDefault
            = QStringLiteral("N'','2024-06-01','2024-06-01','") + o + "',N'',N'',N'','','','json'";
        QTest::newRow("closed, no filter") << 0 << "" << kClosedHead << closedDefault;
        QTest::newRow("void, no filter") << 1 << "" << kVoidHead << "";
        // The constant is copied before the change. replace() exchanges both dates at once, the
        // lower bound behind "ge" and the upper one behind "le".
        QTest::newRow("closed, one day")
            << 0 << "one day"
            << QString(kClosedHead).replace(QStringLiteral("2024-06-01"), QStringLiteral("2024-05-30"))
            << QStringLiteral("N'','2024-05-30','2024-05-30','") + o + "',N'',N'',N'','','','json'";
        QTest::newRow("void, one day") << 1 << "one day"
                                       << QString(kVoidHead).replace(
                                              QStringLiteral("2024-06-01"), QStringLiteral("2024-05-30"))
                                       << "";
        // Same expectation as the rows without a filter: the "all" entries, with their ids of 0 or
        // empty, add no condition and leave the summary's arguments empty.
        QTest::newRow("closed, all entries") << 0 << "all entries" << kClosedHead << closedDefault;
        QTest::newRow("void, all entries") << 1 << "all entries" << kVoidHead << "";
        // The same addition is expected on both tabs. The apostrophe is doubled, and each
        // condition ends with a space so that the next can follow it.
        const QString groupTypeTable
            = QStringLiteral("and (table_group_name eq 'Chef''s Table' or table_group_name eq "
                             "'Chef''s Table') and sale_type eq 'Dine in' and table_name eq 'T1' ");
        QTest::newRow("closed, group with equal names, type, table")
            << 0 << "group, type, table" << kClosedHead + groupTypeTable
            << QStringLiteral("N'','2024-06-01','2024-06-01','") + o
                + "',N'Chef''s Table',N'T1',N'Dine in','','','json'";
        QTest::newRow("void, group with equal names, type, table")
            << 1 << "group, type, table" << kVoidHead + groupTypeTable << "";
        // The tabs differ here: the closed tab writes the customer's id bare, the void tab puts it
        // in quotes. The summary has it in quotes in either case.
        QTest::newRow("closed, customer unquoted")
            << 0 << "customer" << kClosedHead + "and customer_id eq " + kSophea + " "
            << QStringLiteral("N'','2024-06-01','2024-06-01','") + o + "',N'',N'',N'','" + kSophea + "','','json'";
        QTest::newRow("void, customer quoted") << 1 << "customer" << kVoidHead + "and customer_id eq '" + kSophea + "' "
                                               << "";
        // The closed tab's shift condition ends without a space, the void tab's with one. The
        // comparison is exact, so the two texts must not be made alike.
        QTest::newRow("closed, shift") << 0 << "shift" << kClosedHead + "and shift_name eq 'Morning'"
                                       << QStringLiteral("N'','2024-06-01','2024-06-01','") + o
                + "',N'',N'',N'','','Morning','json'";
        QTest::newRow("void, shift") << 1 << "shift" << kVoidHead + "and shift_name eq 'Morning' "
                                     << "";
        // The keyword travels as its own URL parameter and leaves the filter unchanged. In the
        // summary it becomes a quoted text with the apostrophe doubled: N'O''Neil & Co'.
        QTest::newRow("closed, keyword") << 0 << "keyword" << kClosedHead
                                         << QStringLiteral("N'O''Neil & Co','2024-06-01','2024-06-01','") + o
                + "',N'',N'',N'','','','json'";
        QTest::newRow("void, keyword") << 1 << "keyword" << kVoidHead << "";
    }

    void queryAndSummaryTexts()
    {
        QFETCH(int, index);
        QFETCH(QString, setup);
        QFETCH(QString, filter);
        QFETCH(QString, summary);
        closed = startController(*station);
        QVERIFY(closed);
        ReceiptListController *c = tab(closed, index);
        choose(c, setup);

        // The filter is expected to follow the choices at once, with no onFilterClick() in
        // between.
        QCOMPARE(c->getFilter(), QStringLiteral("&$filter=") + filter);
        const QString head = index == 0
            ? QStringLiteral(
                "Sale?$expand=customer($select=customer_name_en,customer_name_kh)&$orderby=document_number desc")
            : QStringLiteral("Sale?$orderby=sale_number desc");
        // Encoded by hand: the apostrophe is %27, a space %20 and the ampersand %26. A bare
        // ampersand would end the parameter and cut the keyword to "O'Neil ".
        const QString keyword = setup == QStringLiteral("keyword") ? QStringLiteral("O%27Neil%20%26%20Co") : QString();
        // The start has read page 1, so the next read is page 2 and skips (2 - 1) * 20 = 20 sales.
        // In contrast to getFilter(), the whole query carries the filter encoded.
        QCOMPARE(c->listQuery().value_or(QString()),
            head + QStringLiteral("&$top=20&$skip=20&keyword=") + keyword + QStringLiteral("&$filter=")
                + API::encodeQueryValue(filter));
        if (index == 0)
            QCOMPARE(closed->summaryParameter(), summary);

        // The same texts reach the server, and the server's answer is taken.
        c->onRefresh();
        // A controller is idle before its read begins too, so the wait also asks for a logged
        // read.
        QVERIFY(waitUntil([&] { return !saleReads(bo()).isEmpty() && !c->isLoading(); }, 5000));
        const auto read = bo().lastRequest(QStringLiteral("Sale"));
        QVERIFY(read);
        // The back office gives the parameters back decoded, so they are compared with the plain
        // texts. A text encoded twice on the way would still hold percent signs here.
        QCOMPARE(read->queryItem(QStringLiteral("$filter")), filter);
        QCOMPARE(read->queryItem(QStringLiteral("keyword")), setup == QStringLiteral("keyword") ? "O'Neil & Co" : "");
        // The raw query shows what was really sent. This proves that the encoded keyword arrived
        // unchanged and still directly in front of the filter.
        QVERIFY(read->rawQuery.contains(QByteArray("keyword=" + keyword.toLatin1() + "&$filter=")));
        if (index == 0) {
            // The refresh also has to renew the summary figures, with exactly one call for the
            // same filter.
            QVERIFY(waitUntil([&] { return summaryParameters(bo()).size() == 1; }, 5000));
            QCOMPARE(summaryParameters(bo()).front(), summary);
        }
    }

    void keywordSearchFindsTheNote()
    {
        closed = startController(*station);
        QVERIFY(closed);
        closed->onSearchChanged(QStringLiteral("O'Neil & Co"));
        QVERIFY(waitUntil([&] { return !closed->isLoading() && !saleReads(bo()).isEmpty(); }, 5000));
        // Without this check an empty list would pass the loop below without a single comparison.
        QVERIFY(!closed->saleList().empty());
        for (const SaleModel &s : closed->saleList())
            QCOMPARE(s.sale_note, QStringLiteral("for O'Neil & Co"));
    }

    void unquotedCustomerMustBeAnId()
    {
        closed = startController(*station);
        QVERIFY(closed);
        CustomerModel odd;
        // The closed tab writes the id without quotes, so a text with spaces would be read as
        // further conditions. For such an id listQuery() gives no query at all.
        odd.id = QStringLiteral("1 or 1 eq 1");
        closed->selectedCustomer = odd;
        const auto before = closed->saleList().size();
        QVERIFY(!closed->listQuery());
        // With no query to send, the refresh has to end by itself: nothing is read, the list keeps
        // its sales and the loading flag is down again.
        QCoro::waitFor(closed->closeSaleOnRefresh());
        QVERIFY(saleReads(bo()).isEmpty());
        QCOMPARE(closed->saleList().size(), before);
        QVERIFY(!closed->isLoading());

        // The void tab quotes it: the read goes out with the quote inside doubled.
        odd.id = QStringLiteral("x' or 'a'='a");
        closed->voidSaleController->selectedCustomer = odd;
        QVERIFY(closed->voidSaleController->getFilter().endsWith(QStringLiteral("customer_id eq 'x'' or ''a''=''a' ")));
    }

    void paging_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("closed") << 0;
        QTest::newRow("void") << 1;
    }

    void paging()
    {
        QFETCH(int, index);
        // 45 closed and 45 deleted sales on the working day.
        bo().collection(QStringLiteral("Sale")) = Json::array();
        bo().generateReceipts(1, 90);
        for (Json &s : bo().collection(QStringLiteral("Sale"))) {
            // back() is a character, but the digits '0' to '9' have the codes 48 to 57, so an even
            // code means an even digit. A number ending in 2 becomes a deleted sale, one ending in
            // 1 a closed sale, which splits the 90 evenly.
            const bool deleted = s["sale_number"].get<std::string>().back() % 2 == 0;
            s["is_deleted"] = deleted;
            s["is_closed"] = !deleted;
            // The closed list filters by this drawer, so the deleted sales get none. Together with
            // the two flags this puts each sale in one of the two lists.
            s["closed_cash_drawer_id"] = deleted ? Json() : Json(kDrawer.toStdString());
        }
        closed = startController(*station);
        QVERIFY(closed);
        ReceiptListController *c = tab(closed, index);
        QCOMPARE(int(c->saleList().size()), 20);
        QCOMPARE(c->page(), 2);

        // The $skip of each sale read in the log, in the order sent. The expected list below
        // begins with 20, so the start's own read with skip 0 is not in the log.
        auto skips = [&] {
            QStringList out;
            for (const auto &r : bo().requestsTo(QStringLiteral("Sale")))
                out << r.queryItem(QStringLiteral("$skip"));
            return out;
        };
        QCoro::waitFor(c->onLoadMore());
        QCOMPARE(int(c->saleList().size()), 40);
        QCOMPARE(c->page(), 3);
        // Page 3 skips 40 and brings the last 5 of the 45 sales. A short page still moves the
        // counter on to 4.
        QCoro::waitFor(c->onLoadMore());
        QCOMPARE(int(c->saleList().size()), 45);
        QCOMPARE(c->page(), 4);
        // Past the last page: the same page is asked again, nothing changes.
        QCoro::waitFor(c->onLoadMore());
        QCoro::waitFor(c->onLoadMore());
        QCOMPARE(int(c->saleList().size()), 45);
        QCOMPARE(c->page(), 4);
        // Page 2 skips 20, page 3 skips 40 and page 4 skips 60. Page 4 comes back empty and leaves
        // the counter at 4, so the second try asks for 60 again.
        QCOMPARE(skips(), (QStringList { "20", "40", "60", "60" }));

        // A failed read changes nothing and says nothing.
        bo().failNext(QStringLiteral("Sale"), BackOffice::Fault::withStatus(500));
        QCoro::waitFor(c->onLoadMore());
        QCOMPARE(int(c->saleList().size()), 45);
        QCOMPARE(c->page(), 4);
        // For a refresh the failure matters more: the 45 sales have to stay, so the old list may
        // not be dropped before a new one has arrived.
        bo().failNext(QStringLiteral("Sale"), BackOffice::Fault::withStatus(500));
        QCoro::waitFor(c->onRefresh());
        QCOMPARE(int(c->saleList().size()), 45);
        QVERIFY(!c->isLoading());
        QVERIFY(ui().snackbars.isEmpty());

        // A refresh starts over: page 1 read, the next load more reads page 2.
        QCoro::waitFor(c->onRefresh());
        QCOMPARE(int(c->saleList().size()), 20);
        QCOMPARE(c->page(), 2);
        QCOMPARE(skips().last(), QStringLiteral("0"));
        // The pull-to-refresh indicator has to be released as well, or it would go on turning over
        // a finished list.
        QVERIFY(!c->refreshController->isRefreshing());
    }

    void laterReadWinsOverAnEarlierReply()
    {
        closed = startController(*station);
        QVERIFY(closed);
        // The first search answers late; the second, typed after it, decides the list.
        bo().failNext(QStringLiteral("Sale"), BackOffice::Fault::delay(400));
        closed->onSearchChanged(QStringLiteral("S-R000021"));
        // The second text is typed after the first read has left. Typed sooner, it could take the
        // place of the first, and there would be no late reply to test.
        QVERIFY(waitUntil([&] { return saleReads(bo()).size() == 1; }, 2000));
        closed->onSearchChanged(QStringLiteral("S-R000022"));
        QVERIFY(waitUntil([&] { return saleReads(bo()).size() == 2; }, 5000));
        // Both replies are in once nothing waits on the server.
        QVERIFY(station->settle());
        // The slow reply for 21 arrives last but must be dropped. The page is checked further down
        // because a late reply could also move it while leaving the list alone.
        QCOMPARE(int(closed->saleList().size()), 1);
        QCOMPARE(closed->saleList().front().sale_number, QStringLiteral("S-R000022"));
        QVERIFY(!closed->isLoading());
        QCOMPARE(closed->page(), 2);
    }

    void searchAppliesThePanel()
    {
        closed = startController(*station);
        QVERIFY(closed);
        for (int index : { 0, 1 }) {
            ReceiptListController *c = tab(closed, index);
            // Empties the request log, so that the counts of 1 and 2 below belong to the tab of
            // this round.
            bo().clear();
            CustomerModel sophea;
            sophea.id = kSophea;
            sophea.customer_name_en = QStringLiteral("Sophea Lim");
            c->selectedCustomer = sophea;
            c->onSelectShift(c->shiftList().at(1));
            // Choosing a group fills the table list with that group's tables and puts the table
            // choice back to "all".
            c->onSelectTableGroup(c->tableGroupList().at(1));
            QCOMPARE(c->selectedTable()->id, 0); // the group's "all" table
            QCOMPARE(c->tableList().size(), size_t(7));
            // The range holds a single date. Applying it has to use that date for both ends, which
            // gives 31 May to 31 May.
            c->dateRanges = std::vector<DateTime> { DateTime::local(2024, 5, 31) };
            // Moves the panel's pending choices into the filter in force. An "all" entry is
            // carried over as no filter, as the checks of table and sale type show.
            c->onFilterClick();
            // The reload waits for the current event to end.
            QVERIFY(saleReads(bo()).isEmpty());
            QCOMPARE(c->fromDate(), DateTime::local(2024, 5, 31));
            QCOMPARE(c->toDate(), DateTime::local(2024, 5, 31));
            QCOMPARE(c->filterCustomer()->id, kSophea);
            QCOMPARE(c->filterShift()->shift_name, QStringLiteral("Morning"));
            QCOMPARE(c->filterTableGroup()->table_group_name_en, QStringLiteral("Main Hall"));
            QVERIFY(!c->filterTable()); // "all" table
            QVERIFY(!c->filterSaleType()); // "all" sale type
            QVERIFY(waitUntil([&] { return saleReads(bo()).size() == 1 && !c->isLoading(); }, 5000));
            QCOMPARE(c->page(), 2);

            // An empty customer in the panel keeps the customer in force.
            c->selectedCustomer = ReceiptListController::emptyCustomer();
            c->onFilterClick();
            QCOMPARE(c->filterCustomer()->id, kSophea);
            QVERIFY(waitUntil([&] { return saleReads(bo()).size() == 2 && !c->isLoading(); }, 5000));
            // Replies of this round must not arrive in the next one, where they would disturb the
            // other tab's counts.
            QVERIFY(station->settle());
        }
    }

    void chipsAndTheirRemoval_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("remove");
        QTest::addColumn<QStringList>("chipsAfter");
        QTest::addColumn<bool>("tableKept");
        QTest::addColumn<QString>("saleType");
        QTest::addColumn<QString>("keywordAfter");

        const QStringList all { "dateChip", "tableGroupChip", "tableChip", "saleTypeChip", "customerChip",
            "shiftChip" };
        // Gives the full row of chips less the names passed in, so a row of the table shows just
        // what its removal takes away.
        auto without = [&](QStringList names) {
            QStringList out = all;
            for (const QString &n : names)
                out.removeAll(n);
            return out;
        };
        const QString dineIn = QStringLiteral("5e000001-0000-4000-8000-000000000001");
        // On the closed tab the table goes with its group. The void row below removes the same
        // chip and expects the table to stay, so two chips vanish here and one there.
        QTest::newRow("closed group") << 0 << "tableGroupChip" << without({ "tableGroupChip", "tableChip" }) << false
                                      << dineIn << "Neil";
        QTest::newRow("void group keeps the table")
            << 1 << "tableGroupChip" << without({ "tableGroupChip" }) << true << dineIn << "Neil";
        // The closed tab falls back to the "all" entry, while the void tab below ends with no
        // selected sale type. In both cases the chip is gone.
        QTest::newRow("closed sale type back to all")
            << 0 << "saleTypeChip" << without({ "saleTypeChip" }) << true << ""
            << "Neil";
        QTest::newRow("void sale type left empty")
            << 1 << "saleTypeChip" << without({ "saleTypeChip" }) << true << "<none>"
            << "Neil";
        QTest::newRow("closed table") << 0 << "tableChip" << without({ "tableChip" }) << false << dineIn << "Neil";
        QTest::newRow("void customer") << 1 << "customerChip" << without({ "customerChip" }) << true << dineIn
                                       << "Neil";
        QTest::newRow("closed shift") << 0 << "shiftChip" << without({ "shiftChip" }) << true << dineIn << "Neil";
        // The two tabs differ in the keyword: the closed one clears it with the filters, the void
        // one keeps it. The date chip stays on both, since a list has a date range even without
        // filters.
        QTest::newRow("closed clear all clears the keyword")
            << 0 << "clearAll" << QStringList { "dateChip" } << false << ""
            << "";
        QTest::newRow("void clear all keeps the keyword")
            << 1 << "clearAll" << QStringList { "dateChip" } << false << ""
            << "Neil";
    }

    void chipsAndTheirRemoval()
    {
        QFETCH(int, index);
        QFETCH(QString, remove);
        QFETCH(QStringList, chipsAfter);
        QFETCH(bool, tableKept);
        QFETCH(QString, saleType);
        QFETCH(QString, keywordAfter);
        closed = startController(*station);
        QVERIFY(closed);
        ReceiptListController *c = tab(closed, index);
        c->keyword = QStringLiteral("Neil");
        // The group has to be chosen before the table, because choosing a group refills the table
        // list and puts the table back to "all". Entry 1 is the first real one in each of these
        // lists.
        c->onSelectTableGroup(c->tableGroupList().at(1));
        c->onSelectTable(c->tableList().at(1));
        c->onSelectSaleTpe(c->saleTypeList().at(1));
        c->onSelectShift(c->shiftList().at(1));
        c->selectedCustomer = c->customerList().front();
        // Two different dates, so that the date chip has to write a span, "from to to", which is
        // compared below.
        c->dateRanges = std::vector<DateTime> { DateTime::local(2024, 5, 30), DateTime::local(2024, 6, 1) };
        c->onFilterClick();
        QVERIFY(waitUntil([&] { return saleReads(bo()).size() == 1 && !c->isLoading(); }, 5000));

        auto names = [&] {
            QStringList out;
            for (const ReceiptFilterChip &chip : c->filterChips())
                out << chip.name;
            return out;
        };
        QCOMPARE(names(),
            (QStringList { "dateChip", "tableGroupChip", "tableChip", "saleTypeChip", "customerChip", "shiftChip" }));
        QVERIFY(c->hasAppliedFilter());
        // Chip 3 is the sale type. The closed tab translates the name for display, while the void
        // tab shows it as stored.
        QCOMPARE(c->filterChips().at(3).value,
            index == 0 ? translate(QStringLiteral("Dine in")) : QStringLiteral("Dine in"));
        QCOMPARE(c->filterChips().front().value,
            App::dateFormat(DateTime::local(2024, 5, 30)) + u' ' + translate(QStringLiteral("to")) + u' '
                + App::dateFormat(DateTime::local(2024, 6, 1)));

        bo().clear();
        if (remove == QStringLiteral("clearAll")) {
            c->onClearAllFilter();
        } else {
            for (const ReceiptFilterChip &chip : c->filterChips())
                if (chip.name == remove)
                    chip.onDelete();
        }
        // The chips have to follow at once, before the reload has answered, since they are drawn
        // from the controller's state and not from the reply.
        QCOMPARE(names(), chipsAfter);
        QCOMPARE(bool(c->selectedTable() && c->selectedTable()->id), tableKept);
        // A missing choice and the "all" entry would both look empty if only the id were compared,
        // so the missing one is given a text of its own.
        QCOMPARE(
            c->selectedSaleType() ? c->selectedSaleType()->id.value_or(QString()) : QStringLiteral("<none>"), saleType);
        QCOMPARE(c->keyword(), keywordAfter);
        // One reload with the new state.
        QVERIFY(waitUntil([&] { return saleReads(bo()).size() == 1 && !c->isLoading(); }, 5000));
        // The wait above ends at the first read. Settling before the second count brings out a
        // reload that was sent twice.
        QVERIFY(station->settle());
        QCOMPARE(saleReads(bo()).size(), 1);
        if (remove == QStringLiteral("clearAll")) {
            QCOMPARE(c->fromDate(), App::currentWorkingDay.working_date.value());
            QVERIFY(!c->selectedCustomer()->id.value_or(QString()).size());
            QCOMPARE(c->dateRanges(), (std::vector<DateTime> { c->fromDate(), c->fromDate() }));
            QVERIFY(!c->hasAppliedFilter());
        }
    }

    // The tabs measure the date chip against different days. The closed one offers no delete while
    // the range is the working day, the void one while it is today, so the answers swap when both
    // tabs move from 1 June to 3 June.
    void dateChipHasNoDeleteOnTheStartingDay()
    {
        closed = startController(*station);
        QVERIFY(closed);
        VoidSaleController *v = closed->voidSaleController;
        // Both start on the working day 2024-06-01; today is 2024-06-03.
        QVERIFY(!closed->filterChips().front().onDelete);
        QVERIFY(v->filterChips().front().onDelete);
        const DateTime today = DateTime::local(2024, 6, 3);
        for (ReceiptListController *c :
            { static_cast<ReceiptListController *>(closed), static_cast<ReceiptListController *>(v) }) {
            // The applied dates are set directly, without a search, because the chips are worked
            // out from them when asked for.
            c->fromDate = today;
            c->toDate = today;
        }
        QVERIFY(closed->filterChips().front().onDelete);
        QVERIFY(!v->filterChips().front().onDelete);
        QCOMPARE(v->filterChips().front().value, App::dateFormat(today));
        // Deleting the date goes back to the working day on both.
        closed->filterChips().front().onDelete();
        v->onDeleteDateFilter();
        QCOMPARE(closed->fromDate(), App::currentWorkingDay.working_date.value());
        QCOMPARE(v->toDate(), App::currentWorkingDay.working_date.value());
        // Both deletions start a reload. They are awaited here so that none is still under way
        // when the station is taken down.
        QVERIFY(station->settle());
    }

    void datePickerRangeAndEarliestDate()
    {
        closed = startController(*station);
        QVERIFY(closed);
        VoidSaleController *v = closed->voidSaleController;
        // The fake's handler refers to this variable, so changing it later changes what the picker
        // returns next time. That is how the cancelled case below is made.
        QVariant answer = QVariantList { QDate(2024, 5, 29), QDate(2024, 5, 31) };
        ui().answer(date_range_picker::name, [&answer](const QVariantMap &) { return answer; });

        QCoro::waitFor(closed->showDatePicker());
        const auto *opened = ui().lastOpened(date_range_picker::name);
        QVERIFY(opened);
        // The picker reaches back seven days from the working day: 1 June less 7 is 25 May. It
        // ends on the working day, although today is already 3 June.
        QCOMPARE(opened->args.value(date_range_picker::argFirstDate).toDate(), QDate(2024, 5, 25));
        QCOMPARE(opened->args.value(date_range_picker::argLastDate).toDate(), QDate(2024, 6, 1));
        QCOMPARE(closed->dateRanges(),
            (std::vector<DateTime> { DateTime::local(2024, 5, 29), DateTime::local(2024, 5, 31) }));
        // Picking applies nothing.
        QCOMPARE(closed->fromDate(), App::currentWorkingDay.working_date.value());

        // Setting 7 gives the days; the void tab reaches back from its applied start.
        for (SettingModel &s : App::settingList)
            if (s.id == 7)
                s.setting_value = QStringLiteral("3");
        QCOMPARE(ReceiptListController::pickerDays(), 3);
        // With 3 days and an applied start of 20 May, the void tab's earliest date is 17 May. The
        // closed tab still counts from the working day: 1 June less 3 is 29 May.
        v->dateRanges = std::vector<DateTime> { DateTime::local(2024, 5, 20), DateTime::local(2024, 5, 22) };
        v->onFilterClick();
        QCOMPARE(v->getMinDate(), DateTime::local(2024, 5, 17));
        QCOMPARE(closed->getMinDate(), DateTime::local(2024, 5, 29));
        QVERIFY(station->settle());
        // Clearing the filters puts the void tab's start back to the working day, so its earliest
        // date becomes 29 May like the closed tab's.
        v->onClearAllFilter();
        QCOMPARE(v->getMinDate(), DateTime::local(2024, 5, 29));

        // A cancelled picker puts the working date back as the pending range.
        answer = QVariant();
        QCoro::waitFor(v->showDatePicker());
        QCOMPARE(v->dateRanges(), (std::vector<DateTime> { v->fromDate(), v->fromDate() }));
        QVERIFY(station->settle());
    }

    void customerPickerAndDetail()
    {
        closed = startController(*station);
        QVERIFY(closed);
        for (int index : { 0, 1 }) {
            ReceiptListController *c = tab(closed, index);
            // Resets the fake, so that the routes looked up below were opened in this round and
            // not by the tab before.
            ui().reset();
            c->onCustomerFilterPressed();
            const auto *picker = ui().lastOpened(customer_picker::route);
            QVERIFY(picker);
            // The picker gives its result through a callback passed in the route's arguments. The
            // test calls it in place of a tap on a customer.
            const auto pick = picker->args.value(customer_picker::argOnCustomerPressed).value<UiValueCallback>();
            QVERIFY(pick);
            pick(customer_picker::valueOf(c->customerList().at(1)));
            QCOMPARE(c->selectedCustomer()->id, c->customerList().at(1).id);
            QVERIFY(ui().routeStack().isEmpty()); // the picker closed
            QVERIFY(!c->filterCustomer()); // not applied until the search

            // With a customer selected the same button leads to that customer's detail instead of
            // the picker. Changing the customer from there opens the picker again.
            c->onCustomerFilterPressed();
            const auto *detail = ui().lastOpened(customer_routes::customerDetail);
            QVERIFY(detail);
            QCOMPARE(detail->args.value(customer_routes::argCustomerId).toString(), *c->customerList().at(1).id);
            c->onChangeCustomerPressed();
            QCOMPARE(ui().opened.last().name, customer_picker::route);
        }
    }

    void tabsSearchToggleAndViews()
    {
        closed = startController(*station);
        QVERIFY(closed);
        VoidSaleController *v = closed->voidSaleController;
        // The call does two things: it returns the route name of the view for the current tab, and
        // it records the given size as the current screen, which the next line reads.
        QCOMPARE(closed->saletWidget(MyResponsiveScreen { 900, nullptr }), receipt_routes::closeSaleView);
        QCOMPARE(currentScreen()->width, 900.0);
        closed->onCurrentIndexSelected(1);
        QCOMPARE(closed->title(), QStringLiteral("void_receipt"));
        QCOMPARE(closed->saletWidget(MyResponsiveScreen { 500, nullptr }), receipt_routes::voidSaleView);
        QVERIFY(bo().requests().isEmpty()); // a tab change reads nothing

        // On the void tab the closed toggle does nothing; the void one clears its keyword and reloads.
        closed->onOpenShowSearchClick();
        QVERIFY(!closed->isShowSearch());
        v->onOpenShowSearchClick();
        QVERIFY(v->isShowSearch());
        // Closing the search box has to drop the typed text, and the list must then be read again
        // without it. Opening the box a moment ago read nothing, which is why a single read is
        // awaited.
        v->keyword = QStringLiteral("abc");
        v->onOpenShowSearchClick();
        QVERIFY(!v->isShowSearch());
        QCOMPARE(v->keyword(), QString());
        QVERIFY(waitUntil([&] { return saleReads(bo()).size() == 1; }, 5000));
        closed->onCurrentIndexSelected(0);
        QCOMPARE(closed->title(), QStringLiteral("receipt"));
        closed->onOpenShowSearchClick();
        QVERIFY(closed->isShowSearch());

        v->onOpenBottomSheetClick();
        closed->onOpenBottomSheetClick();
        // The void sheet was opened first, so it is the last but one in the fake's record. Each
        // tab has to open its own sheet.
        QCOMPARE(ui().opened.at(ui().opened.size() - 2).name, receipt_routes::voidSaleBottomSheet);
        QCOMPARE(ui().opened.last().name, receipt_routes::closeSaleBottomSheet);

        closed->onSalePressed(v->saleList().front());
        const auto *detail = ui().lastOpened(sale_receipt_detail_routes::screen);
        QVERIFY(detail);
        // The sale travels to the detail screen as JSON text in the arguments. Finding its id
        // there is enough to show that the pressed sale was sent.
        QVERIFY(detail->args.value(sale_receipt_detail_routes::argSale).toString().contains(*v->saleList().front().id));
        QVERIFY(station->settle());
    }

    void synchronizeReloadsTheClosedList_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("success") << false;
        QTest::newRow("failure") << true;
    }

    void synchronizeReloadsTheClosedList()
    {
        QFETCH(bool, fails);
        closed = startController(*station);
        QVERIFY(closed);
        // The void tab is in front when the menu is used, yet the closed list is the one that has
        // to be read again.
        closed->onCurrentIndexSelected(1);
        if (fails)
            bo().failNext(QStringLiteral("SendSyncRequest"), BackOffice::Fault::withStatus(500));
        // Synchronize is the one entry the menu has here, as the start test shows, so front()
        // picks it.
        QCoro::waitFor(closed->onPopupSelected(closed->popupMenuItems().front()));
        QCOMPARE(ui().snackbars.size(), 1);
        QCOMPARE(ui().lastSnackbar().kind, fails ? SnackbarKind::Error : SnackbarKind::Success);
        QCOMPARE(ui().lastSnackbar().message,
            translate(fails ? QStringLiteral("sync_data_error") : QStringLiteral("sync_request_success")));
        // One read is expected in both rows: a failed request is reported with an error message,
        // but it does not keep the closed list from being reloaded.
        const QStringList reads = saleReads(bo());
        QCOMPARE(reads.size(), 1);
        QVERIFY(reads.front().contains(QStringLiteral("is_closed eq true")));
        QVERIFY(!closed->isLoading());
        QVERIFY(station->settle());
    }
};

ORLIX_REGISTER_GUI_TEST(TstReceiptLists)
#include "tst_receipt_lists.moc"
