// The parked-items and redeem lists and their sale details against the back office: the read and totals
// texts of the filter states, paging, late replies, the window menu, the detail's read and status labels,
// and the reprint with its PIN, reason, choice and layouts.

#include "core/app/setup_locator.h"
#include "core/constants/app_colors.h"
#include "core/controllers/note_controllers/note_routes.h"
#include "core/controllers/park_item_controllers/park_item_detail_controller.h"
#include "core/controllers/park_item_controllers/park_item_routes.h"
#include "core/controllers/park_item_controllers/redeem_detail_controller.h"
#include "core/controllers/widget_controllers/date_range_picker.h"
#include "park_item_fixture.h"
#include "models/test_registry.h"
#include "reference_settings.h"

#include <QDate>

using namespace park_fixture;

namespace {
// The id of a seeded line: %1 fills both places, so lineId(11, 3) is
// 5c000011-0003-4000-8000-000000000011. The sale must have two digits, or the first and last
// groups lose their UUID length.
QString lineId(int sale, int line)
{
    return QStringLiteral("5c0000%1-%2-4000-8000-0000000000%1").arg(sale).arg(line, 4, 10, QLatin1Char('0'));
}

void setSetting(int id, const QString &value)
{
    reference_settings::set(id, value);
}

// The receipt layouts as JSON text for setting 18. layouts(2) holds r1 "Layout 1" and r2 "Layout
// 2", and layouts(0) is "[]". The description is what the choice dialog shows, the receipt_name
// what the print request carries.
QString layouts(int n)
{
    QStringList items;
    for (int i = 1; i <= n; ++i)
        items << QStringLiteral("{\"receipt_name\":\"r%1\",\"description\":\"Layout %1\"}").arg(i);
    return u'[' + items.join(u',') + u']';
}

// Gives an empty string for a missing key or a value that is not a string, so a wrong body shows
// as a failed comparison instead of an exception.
QString str(const Json &j, const char *key)
{
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

const QString kParkExpand = QStringLiteral("sale_products($filter=is_park eq true and redeem_sale_product_id eq "
                                           "null),customer($select=customer_name_en,customer_name_kh,phone_1,phone_2,"
                                           "status)");
const QString kRedeemExpand = QStringLiteral("sale_products($filter=is_redeem_park eq true),customer($select="
                                             "customer_name_en,customer_name_kh,phone_1,phone_2,status)");
} // namespace

// Runs the controllers without widgets: the station's fake UI records dialogs, routes and
// snackbars, and its back office records requests and answers from an editable store. A test
// shapes the store, the settings or the replies first, then starts a controller, waits for it to
// settle and compares both its state and the texts it sent. Since the checks read recorded
// requests, many tests clear the record just before the step they are about.
class TstParkItemControllers : public QObject
{
    Q_OBJECT

    std::unique_ptr<Station> station;

    // A copy, so changing it leaves the store as it is; storedSale() gives the record itself. The
    // id must exist.
    Json sale(const char *id) { return *station->bo->store().findById(QStringLiteral("Sale"), QLatin1String(id)); }
    // A reference into the store: an edit made through it is what the server answers from then on,
    // so it has to come before the controller reads. An unknown id ends the whole run through
    // qFatal, which is why nothing is returned after the loop.
    Json &storedSale(const char *id)
    {
        for (Json &s : station->bo->collection(QStringLiteral("Sale"))) {
            if (s["id"] == id)
                return s;
        }
        qFatal("no sale %s", id);
    }
    // The bodies of the print requests with one action, in the order sent. Park receipts and bill
    // reprints go to the same path, so the action in the body is what tells them apart.
    QList<Json> printed(const QString &action) const
    {
        QList<Json> out;
        for (const auto &r : station->bo->requestsTo(QStringLiteral("PrintRequest"))) {
            if (str(r.json(), "action") == action)
                out << r.json();
        }
        return out;
    }
    // The date-range picker answers with these days, or is dismissed when none are given.
    void answerPicker(const QList<QDate> &days)
    {
        // The days are captured by value because the fake UI calls this after answerPicker() has
        // returned. The reply is a list of first and last day, so a single day gives the same date
        // twice; an empty QVariant stands for a dismissed picker.
        station->fakeUi().answer(date_range_picker::name, [days](const QVariantMap &) {
            if (days.isEmpty())
                return QVariant();
            return QVariant(QVariantList { days.front(), days.back() });
        });
    }

private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    // startStation() sets the clock to 2024-06-01 10:00 and empties the request record, so what a
    // test counts starts with its own controller.
    void init()
    {
        station = std::make_unique<Station>();
        QVERIFY(startStation(*station));
    }
    void cleanup() { station.reset(); }

    void bothTabsReadTheirFirstPageAndTotals()
    {
        ParkItemController *park = startList<ParkItemController>(*station);
        QVERIFY(park);
        // Comparing the whole list also proves that the start reads the page once, not twice.
        QCOMPARE(targets(*station->bo, QStringLiteral("SaleProduct")), QStringList { kParkRead });
        // Newest first; the redeemed, deleted, voided and other-day lines are not parked here.
        QCOMPARE(lineIds(park->parkItems()), (QStringList { lineId(12, 1), lineId(11, 1) }));
        QCOMPARE(park->parkItems().back().sale->customer->customer_name_en, QStringLiteral("Sophea Lim"));
        // In order: drawer, first day, last day, customer, keyword and tab. Customer and keyword
        // are empty here but still sent.
        QCOMPARE(totalsParameters(*station->bo),
            QStringList { "'" + kDrawer + "','2024-06-01','2024-06-01','',N'','park'" });
        // page() is the page to ask for next, so it is 2 once the first has been read.
        QCOMPARE(park->page(), 2);
        QCOMPARE(park->totalItem(), 2);
        // The totals are the procedure's answer, not a sum over the rows: 32.0 and 7 come straight
        // from parkTotals().
        QCOMPARE(park->totalAmount(), 32.0);
        QCOMPARE(park->totalQty(), 7.0);
        QCOMPARE(park->popupMenuItems().size(), size_t(1));
        QCOMPARE(park->popupMenuItems().front().key, QStringLiteral("synchronize"));
        QCOMPARE(park->title(), QStringLiteral("park_item"));

        // Drops the requests of the park tab, so the lists below hold those of the redeem tab
        // alone.
        station->bo->clear();
        RedeemController *redeem = startList<RedeemController>(*station);
        QVERIFY(redeem);
        QCOMPARE(targets(*station->bo, QStringLiteral("SaleProduct")), QStringList { kRedeemRead });
        // The line that redeemed a park expired since is left out.
        QCOMPARE(lineIds(redeem->redeemItems()), QStringList { lineId(13, 1) });
        QCOMPARE(totalsParameters(*station->bo),
            QStringList { "'" + kDrawer + "','2024-06-01','2024-06-01','',N'','redeem'" });
        QCOMPARE(redeem->totalItem(), 1);
        QCOMPARE(redeem->totalQty(), 1.5);
        // The redeem answer has no total_amount, and the missing value reads as 0.
        QCOMPARE(redeem->totalAmount(), 0.0);
        QCOMPARE(redeem->title(), QStringLiteral("redeem"));

        // Tabs only switch the title: nothing is read again.
        station->bo->clear();
        park->onCurrentIndexSelected(1);
        QCOMPARE(park->title(), QStringLiteral("redeem"));
        QCOMPARE(park->currentIndex(), 1);
        park->onCurrentIndexSelected(0);
        QCOMPARE(park->title(), QStringLiteral("park_item"));
        // The empty record covers both switches above, reads and totals alike.
        QVERIFY(station->bo->requests().isEmpty());
    }

    void filterSteps_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("range"); // "from to" of the read and the totals
        QTest::addColumn<QString>("customer"); // the customer id in force, "" for none
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<int>("rows");
        // A single date serves as both ends of the range. Its day, 28 May, has one parked line.
        QTest::newRow("one date") << "one date"
                                  << "2024-05-28 2024-05-28"
                                  << ""
                                  << "" << 1;
        // Three rows are the one of 28 May and the two of 1 June, so both ends of the range count.
        QTest::newRow("picked range") << "picked range"
                                      << "2024-05-28 2024-06-01"
                                      << ""
                                      << "" << 3;
        // Back on the working day with its two rows: the dates picked before the cancel must not
        // survive it.
        QTest::newRow("picker cancelled") << "cancel"
                                          << "2024-06-01 2024-06-01"
                                          << ""
                                          << "" << 2;
        // One of the two lines of the day belongs to this customer, the one of sale 11.
        QTest::newRow("customer") << "customer"
                                  << "2024-06-01 2024-06-01" << kSophea << "" << 1;
        QTest::newRow("remove then search") << "remove"
                                            << "2024-06-01 2024-06-01"
                                            << ""
                                            << "" << 2;
        QTest::newRow("clear all") << "clear all"
                                   << "2024-06-01 2024-06-01"
                                   << ""
                                   << "" << 2;
        // No rows match. The case is there for the quote, which has to be encoded in the URL and
        // doubled in the procedure call.
        QTest::newRow("keyword with a quote") << "keyword"
                                              << "2024-06-01 2024-06-01"
                                              << ""
                                              << "O'Neil" << 0;
    }
    // Each branch brings the controller into one filter state; the checks after the branches are
    // shared. They compare the last read and the last totals call, because some steps reload more
    // than once.
    void filterSteps()
    {
        QFETCH(QString, step);
        QFETCH(QString, range);
        QFETCH(QString, customer);
        QFETCH(QString, keyword);
        QFETCH(int, rows);
        ParkItemController *c = startList<ParkItemController>(*station);
        QVERIFY(c);
        CustomerModel sophea;
        sophea.id = kSophea;
        sophea.customer_name_en = QStringLiteral("Sophea Lim");
        // onFilterClick() starts its reload on a later turn of the event loop, so the wait has to
        // process events first. A QVERIFY that fails inside the lambda leaves the lambda alone,
        // not the test, but still marks the test as failed.
        auto apply = [&] {
            c->onFilterClick();
            QVERIFY(settleScheduled(*station));
        };
        if (step == QStringLiteral("one date")) {
            c->dateRanges = std::vector<DateTime> { DateTime::local(2024, 5, 28) };
            apply();
        } else if (step == QStringLiteral("picked range")) {
            // The answer must be in place before the picker opens, since the fake UI replies from
            // it.
            answerPicker({ QDate(2024, 5, 28), QDate(2024, 6, 1) });
            QCoro::waitFor(c->showDatePicker());
            QCOMPARE(c->pickedDateRanges().size(), size_t(2));
            // The picker alone reads nothing.
            QVERIFY(station->bo->requestsTo(QStringLiteral("SaleProduct")).size() == 1);
            apply();
        } else if (step == QStringLiteral("cancel")) {
            // First a real pick of 28 to 30 May, then a dismissal. The dismissal puts the pending
            // pick back to the dates in force, so the apply that follows reads 1 June and not 28
            // May.
            answerPicker({ QDate(2024, 5, 28), QDate(2024, 5, 30) });
            QCoro::waitFor(c->showDatePicker());
            answerPicker({});
            QCoro::waitFor(c->showDatePicker());
            QCOMPARE(c->dateRanges().size(), size_t(2));
            QCOMPARE(c->pickedDateRanges(), c->dateRanges());
            apply();
        } else if (step == QStringLiteral("customer")) {
            c->selectedCustomer = sophea;
            apply();
        } else if (step == QStringLiteral("remove")) {
            // selectedCustomer is the choice on the form, customerFilter the one in force. The
            // customer is applied first, so that removing it has something to undo in both.
            c->selectedCustomer = sophea;
            apply();
            QCOMPARE(c->customerFilter()->id, kSophea);
            QCoro::waitFor(c->onDeleteCustomerFilter());
            // Removing leaves a customer record with an empty id on the form rather than nothing,
            // while the filter in force becomes empty.
            QCOMPARE(c->selectedCustomer()->id, QString());
            QVERIFY(!c->customerFilter());
            apply();
            // The removed customer passes into the filter but adds no condition.
            QVERIFY(c->customerFilter());
        } else if (step == QStringLiteral("clear all")) {
            c->dateRanges = std::vector<DateTime> { DateTime::local(2024, 5, 28) };
            c->selectedCustomer = sophea;
            apply();
            // Reloads by itself, unlike the other form changes, so no apply() follows.
            c->onClearAllFilter();
            QVERIFY(settleScheduled(*station));
            QVERIFY(!c->selectedCustomer() && !c->customerFilter());
        } else {
            // A search needs no filter click either: it starts its read directly, and settling is
            // enough.
            c->onSearchChanged(keyword);
            QVERIFY(station->settle());
        }
        const QStringList days = range.split(u' ');
        // The expected text is spelt out to the character, including the two spaces before "and
        // sale/is_deleted"; the customer condition comes last.
        QString filter = QStringLiteral("is_deleted eq false and is_park eq true and redeem_sale_product_id eq null "
                                        "and sale/closed_cash_drawer_id eq ")
            + kDrawer + " and sale/working_date ge " + days[0] + " and sale/working_date le " + days[1]
            + "  and sale/is_deleted eq false";
        if (!customer.isEmpty())
            filter += " and sale/customer_id eq " + customer;
        const auto r = station->bo->lastRequest(QStringLiteral("SaleProduct"));
        QVERIFY(r);
        QCOMPARE(r->queryItem(QStringLiteral("$filter")), filter);
        QCOMPARE(r->queryItem(QStringLiteral("$skip")), QStringLiteral("0"));
        QCOMPARE(r->queryItem(QStringLiteral("keyword")), keyword);
        // queryItem() is compared decoded above, so the raw query is needed to see that the quote
        // went out as %27.
        if (!keyword.isEmpty())
            QVERIFY(r->rawQuery.endsWith("keyword=O%27Neil"));
        // Inside the procedure's quoted argument a quote is written twice: O'Neil becomes
        // N'O''Neil'.
        QString doubled = keyword;
        doubled.replace(u'\'', QStringLiteral("''"));
        QCOMPARE(totalsParameters(*station->bo).last(),
            "'" + kDrawer + "','" + days[0] + "','" + days[1] + "','" + customer + "',N'" + doubled + "','park'");
        QCOMPARE(int(c->parkItems().size()), rows);
        QCOMPARE(c->page(), 2);
        QVERIFY(!c->isLoading());
    }

    void pagesOfTwentyAndAnEmptyPageKeepsThePage()
    {
        // Added before the controller starts, so its first read sees them. With the two seeded
        // lines the day has 27: a page of twenty and one of seven.
        addParkedLines(*station->bo, 25);
        ParkItemController *c = startList<ParkItemController>(*station);
        QVERIFY(c);
        QCOMPARE(c->parkItems().size(), size_t(20));
        // The first load-more brings the remaining 7, giving 27 rows, and moves page() from 2 to
        // 3. The second asks for page 3, gets nothing and changes neither, so both passes expect
        // the same numbers.
        const QList<size_t> rows { 27, 27 };
        for (size_t expected : rows) {
            QCoro::waitFor(c->parkItemOnLoadMore());
            QCOMPARE(c->parkItems().size(), expected);
            QCOMPARE(c->page(), 3);
            QVERIFY(!c->refreshController->isLoading());
        }
        QStringList skips;
        for (const auto &r : station->bo->requestsTo(QStringLiteral("SaleProduct")))
            skips << r.queryItem(QStringLiteral("$skip"));
        // The skips follow from the page: 20 times one less than the page asked for, so page 3
        // skips 40.
        QCOMPARE(skips, (QStringList { "0", "20", "40" }));
        // A refresh starts again at page 1 and the next load-more asks for the second page.
        QCoro::waitFor(c->parkItemOnRefresh());
        QCOMPARE(c->parkItems().size(), size_t(20));
        // Had the refresh kept the old page number, the next load-more would skip 40 rows and
        // leave out the second page.
        QCOMPARE(c->page(), 2);
        QCoro::waitFor(c->parkItemOnLoadMore());
        QCOMPARE(station->bo->lastRequest(QStringLiteral("SaleProduct"))->queryItem(QStringLiteral("$skip")),
            QStringLiteral("20"));
    }

    void aSlowOlderReplyNeverWins()
    {
        RedeemController *c = startList<RedeemController>(*station);
        QVERIFY(c);
        // Each keyword has rows of its own; the first read and the first totals answer late.
        const Json line = sale(backoffice::kRedeemSaleId)["sale_products"].at(0);
        // Three rows for "old" and two for any other keyword, so the row count at the end tells
        // whose reply was used. The line is captured by value, as the handler outlives this
        // statement.
        station->bo->route(QStringLiteral("SaleProduct"), [line](const BackOffice::Request &r) {
            const int n = r.queryItem(QStringLiteral("keyword")) == QStringLiteral("old") ? 3 : 2;
            Json rows = Json::array();
            for (int i = 0; i < n; ++i)
                rows.push_back(line);
            return BackOffice::Reply::json(Json { { "value", rows } });
        });
        // The same trick for the totals: 10 stands for "old", 20 for the rest.
        station->bo->setProcedure(QStringLiteral("sp_get_park_remeed_summary"), [](const QString &parameter) {
            const int n = parameter.contains(QStringLiteral("N'old'")) ? 10 : 20;
            return BackOffice::Reply::json(Json { { "total_item", n }, { "total_qty", n } });
        });
        // The waits below count requests from zero.
        station->bo->clear();
        // A delay applies to the next request of its path only, so the older call of each kind is
        // slow and the newer one is answered at once.
        station->bo->failNext(QStringLiteral("SaleProduct"), BackOffice::Fault::delay(400));
        station->bo->failNext(QStringLiteral("GetData"), BackOffice::Fault::delay(400));
        // Each later call starts once the server has the earlier one, so the replies cross.
        c->onSearchChanged(QStringLiteral("old"));
        // Without this wait the two searches could reach the server in either order, and the delay
        // might fall on the newer one.
        QVERIFY(waitUntil([&] { return station->bo->requestsTo(QStringLiteral("SaleProduct")).size() == 1; }));
        // Asked for by hand, so that totals for "old" are on their way, and held back, when the
        // second search starts.
        c->loadRedeemItemSummary();
        QVERIFY(waitUntil([&] { return station->bo->requestsTo(QStringLiteral("GetData")).size() == 1; }));
        c->onSearchChanged(QStringLiteral("new"));
        QVERIFY(waitUntil([&] { return station->bo->requestsTo(QStringLiteral("GetData")).size() == 2; }));
        // Waits for the delayed replies too. Checked earlier, the values would be right just
        // because the old ones had not arrived yet.
        QVERIFY(station->settle());
        // Two rows means the late reply neither replaced the list (3) nor was added to it (5). In
        // the same way page() stays 2, as a dropped reply does not count as a page read.
        QCOMPARE(c->redeemItems().size(), size_t(2));
        QCOMPARE(c->totalItem(), 20);
        QCOMPARE(c->page(), 2);
        QVERIFY(!c->isLoading());
    }

    void synchronizeTellsTheOutcomeAndRefreshes_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("sent") << false;
        QTest::newRow("server refuses") << true;
    }
    void synchronizeTellsTheOutcomeAndRefreshes()
    {
        QFETCH(bool, fails);
        ParkItemController *c = startList<ParkItemController>(*station);
        QVERIFY(c);
        // Set after the start, so the refusal meets the synchronize request and not the first
        // read.
        if (fails)
            station->bo->failNext(QStringLiteral("SendSyncRequest"), BackOffice::Fault::withStatus(500));
        QCoro::waitFor(c->onPopupSelected(QStringLiteral("synchronize")));
        const FakeUi::Snack s = station->fakeUi().lastSnackbar();
        QCOMPARE(s.kind, fails ? SnackbarKind::Error : SnackbarKind::Success);
        QCOMPARE(
            s.message, translate(fails ? QStringLiteral("sync_data_error") : QStringLiteral("sync_request_success")));
        // One read from the start and one from the refresh, which follows a refused request as
        // well.
        QCOMPARE(station->bo->requestsTo(QStringLiteral("SaleProduct")).size(), 2);
        QVERIFY(!c->isLoading());
    }

    void theDetailReadsOnlyTheLinesOfItsKind()
    {
        // The detail controllers read nothing until they are given a sale id, through onInitPark()
        // or onInitRedeem().
        auto *park = Registry::instance().put<ParkItemDetailController>();
        QCoro::waitFor(park->onInitPark(QString::fromLatin1(backoffice::kParkedSaleId)));
        QCOMPARE(targets(*station->bo, QStringLiteral("sale(") + backoffice::kParkedSaleId + ")"),
            QStringList { QStringLiteral("sale(") + backoffice::kParkedSaleId + ")?$expand=" + kParkExpand });
        // The redeemed wine and the plain line stay behind; the deleted parked line comes.
        QCOMPARE(lineIds(park->sale().get_sale_products()), (QStringList { lineId(11, 1), lineId(11, 3) }));
        QCOMPARE(park->sale().customer->phone(), QStringLiteral("012 111 222"));

        auto *redeem = Registry::instance().put<RedeemDetailController>();
        // The redeem detail has no sale until its read ends; currentSale() stands in with a
        // default record numbered "New", so its callers need no check for an empty one.
        QVERIFY(!redeem->sale());
        QCOMPARE(redeem->currentSale().document_number, QStringLiteral("New"));
        QCoro::waitFor(redeem->onInitRedeem(QString::fromLatin1(backoffice::kRedeemSaleId)));
        QCOMPARE(station->bo->lastRequest(QStringLiteral("sale(") + backoffice::kRedeemSaleId + ")")->target(),
            QStringLiteral("sale(") + backoffice::kRedeemSaleId + ")?$expand=" + kRedeemExpand);
        QCOMPARE(lineIds(redeem->sale()->get_sale_products()), QStringList { lineId(13, 1) });

        // An id that is no UUID is never sent; a failed read keeps the default record.
        station->bo->clear();
        auto *again = Registry::instance().put<ParkItemDetailController>();
        // Removing the controller and putting another gives one without the sale loaded above.
        // Otherwise the default record checked below would be hidden by the old data.
        Registry::instance().remove<ParkItemDetailController>();
        again = Registry::instance().put<ParkItemDetailController>();
        QCoro::waitFor(again->onInitPark(QStringLiteral("1) or (1")));
        // The fault is set after the call with the malformed id and would hit any path. A single
        // recorded request then proves two things: the malformed id sent nothing, and the valid
        // one was tried once.
        station->bo->failNext(QStringLiteral("*"), BackOffice::Fault::withStatus(500));
        QCoro::waitFor(again->onInitPark(QString::fromLatin1(backoffice::kParkedSaleId)));
        QCOMPARE(station->bo->requests().size(), 1);
        QCOMPARE(again->sale().document_number, QStringLiteral("New"));
        QVERIFY(!again->isLoading());
        // No label either, since the default record is not a sale that was read.
        QCOMPARE(again->statusText(), QString());
    }

    // Each row names a stored sale and a tweak to make before it is read. The two tweaks of the
    // payment start from the same sale, so their labels differ by payment fields alone.
    void theStatusLabels_data()
    {
        QTest::addColumn<QString>("saleId");
        QTest::addColumn<QString>("tweak");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("status"); // translation key, "" for none
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QColor>("customerColor");
        const QString parked = QString::fromLatin1(backoffice::kParkedSaleId);
        const QString other = QString::fromLatin1(backoffice::kExpiredParkSaleId);
        QTest::newRow("closed and paid") << parked << "" << false << "paid" << successColor() << "active"
                                         << successColor();
        // Open, nothing paid yet: the labels say so, though the page shows neither strip nor ribbon.
        QTest::newRow("still open") << QString::fromLatin1(backoffice::kRedeemSaleId) << "" << true << "unpaid"
                                    << warningColor() << "active" << successColor();
        QTest::newRow("void") << QString::fromLatin1(backoffice::kVoidParkSaleId) << "" << false << "void"
                              << QColor(QStringLiteral("#ea506f")) << "active" << successColor();
        QTest::newRow("unpaid") << other << "unpaid" << false << "unpaid" << warningColor() << "active"
                                << successColor();
        QTest::newRow("partially paid") << other << "partially" << false << "partially_paid" << infoColor() << "active"
                                        << successColor();
        // The sale is the one of the first row; the customer's own status is what changes, so the
        // payment label stays "paid".
        QTest::newRow("inactive customer")
            << parked << "inactive" << false << "paid" << successColor() << "inactive" << dangerColor();
    }
    void theStatusLabels()
    {
        QFETCH(QString, saleId);
        QFETCH(QString, tweak);
        QFETCH(bool, open);
        QFETCH(QString, status);
        QFETCH(QColor, color);
        QFETCH(QString, customer);
        QFETCH(QColor, customerColor);
        // Kept in a variable because constData() points into it; the bytes must live through the
        // calls below.
        const QByteArray id = saleId.toLatin1();
        if (tweak == QStringLiteral("unpaid")) {
            // Both fields are set, so the stored sale does not claim to be unpaid and carry a paid
            // amount at once.
            storedSale(id.constData())["is_paid"] = false;
            storedSale(id.constData())["paid_amount"] = 0.0;
        } else if (tweak == QStringLiteral("partially")) {
            // is_paid is null here rather than false, and the label then follows
            // is_partially_paid.
            storedSale(id.constData())["is_paid"] = nullptr;
            storedSale(id.constData())["is_partially_paid"] = true;
        } else if (tweak == QStringLiteral("inactive")) {
            // Customers are a collection of their own that the server joins in through $expand, so
            // the status is changed there and not inside the sale.
            for (Json &c : station->bo->collection(QStringLiteral("Customer"))) {
                if (c["id"] == kSophea.toStdString())
                    c["status"] = false;
            }
        }
        auto *c = Registry::instance().put<ParkItemDetailController>();
        // Reads after the tweaks; edits to the store from here on would not show in the labels.
        QCoro::waitFor(c->onInitPark(saleId));
        QCOMPARE(c->isSaleOpen(), open);
        QCOMPARE(c->statusText(), status.isEmpty() ? QString() : translate(status));
        QCOMPARE(c->statusColor(), color);
        QCOMPARE(c->customerStatusText(), translate(customer));
        QCOMPARE(c->customerStatusColor(), customerColor);
    }

    // The whole path with both questions asked. The fake UI answers the PIN by itself but only
    // records the note picker, so the test plays the picker's part and calls its accept callback.
    void aReprintAsksThePinThenTheReasonThenPrints()
    {
        setSetting(17, QStringLiteral("1"));
        setSetting(24, QStringLiteral("1"));
        App::makeOrderUser = App::currentUser;
        // The manager's PIN, while admin is signed in: the history at the end must name the user
        // who authorized, not the one at the terminal.
        answerPinWith(station->fakeUi(), QString::fromLatin1(backoffice::kManagerPin));
        auto *c = Registry::instance().put<ParkItemDetailController>();
        QCoro::waitFor(c->onInitPark(QString::fromLatin1(backoffice::kParkedSaleId)));
        station->bo->clear();
        QCoro::waitFor(c->onPrintPressed());
        QVERIFY(!c->isLoading());
        // The names of what was opened, in order; the PIN has to come before the reason.
        QStringList order;
        for (const FakeUi::Opened &o : station->fakeUi().opened)
            order << o.name;
        QCOMPARE(order, (QStringList { QStringLiteral("authorize"), note_screen::route }));
        const FakeUi::Opened *picker = station->fakeUi().lastOpened(note_screen::route);
        QCOMPARE(picker->args.value(note_screen::argCategoryNoteId).toInt(), 14);
        QCOMPARE(picker->args.value(note_screen::argIsRequired).toBool(), true);
        // Nothing may go to the printer while the reason is still open.
        QVERIFY(printed(QStringLiteral("print_park")).isEmpty());
        // The callback travels in the route's arguments, so calling it is the same as pressing
        // accept in the picker. Printing goes on in the background, hence the wait that follows.
        picker->args.value(note_screen::argOnAccept).value<UiValueCallback>()(QStringLiteral("Guest asked"));
        QVERIFY(waitUntil([&] { return printed(QStringLiteral("print_park")).size() == 1; }));
        const Json request = printed(QStringLiteral("print_park")).front();
        QCOMPARE(str(request, "sale_id"), QString::fromLatin1(backoffice::kParkedSaleId));
        QCOMPARE(str(request, "receipt_name"), QStringLiteral("Park Item Receipt"));
        QVERIFY(request.at("is_reprint") == Json(true));
        // The picker does not close itself on accept; the code that opened it must take it off the
        // stack.
        QVERIFY(!station->fakeUi().routeStack().contains(note_screen::route));
        const Json history = station->history(QStringLiteral("Re-Print Park Item"));
        QCOMPARE(str(history, "created_by"), QStringLiteral("manager"));
        QCOMPARE(str(history, "note"), QStringLiteral("Guest asked"));
        QVERIFY(str(history, "description").startsWith(QStringLiteral("User manager was re-print park item on ")));
    }

    void noReprintWithoutASaleOrThePermission()
    {
        // With this setting at "0" no PIN is asked, and the permission of the order user decides.
        setSetting(17, QStringLiteral("0"));
        auto *c = Registry::instance().put<ParkItemDetailController>();
        // Nothing loaded: the button does nothing at all.
        QCoro::waitFor(c->onPrintPressed());
        QVERIFY(station->fakeUi().snackbars.isEmpty());
        // The order user is tested, not the signed-in one; before any order user there is no permission.
        App::makeOrderUser = UserModel {};
        QCoro::waitFor(c->onInitPark(QString::fromLatin1(backoffice::kParkedSaleId)));
        QCoro::waitFor(c->onPrintPressed());
        QCOMPARE(station->fakeUi().lastSnackbar().kind, SnackbarKind::Warning);
        QCOMPARE(station->fakeUi().lastSnackbar().title, translate(QStringLiteral("permission")));
        // Gives a print request sent by mistake time to arrive before the record is checked for
        // none.
        QVERIFY(station->settle());
        QVERIFY(station->bo->requestsTo(QStringLiteral("PrintRequest")).isEmpty());
        // Without setting 24 the order user's grant prints at once with an empty reason.
        App::makeOrderUser = App::currentUser;
        QCoro::waitFor(c->onPrintPressed());
        // The second press is the one that prints: a single request shows that the refused press
        // left nothing behind to be sent later.
        QVERIFY(waitUntil([&] { return printed(QStringLiteral("print_park")).size() == 1; }));
        QCOMPARE(str(station->history(QStringLiteral("Re-Print Park Item")), "note"), QString());
    }

    // Covers the two choices a reprint may need: which receipt, when the sale also has a parked
    // line, and which layout, when there are several. With one layout and no parked line it prints
    // without asking.
    void theRedeemReprint_data()
    {
        QTest::addColumn<bool>("parked");
        QTest::addColumn<int>("layoutCount");
        QTest::addColumn<QString>("press"); // the dialog button pressed, "" for none
        QTest::addColumn<QStringList>("labels"); // of the dialog, empty for none
        QTest::addColumn<QString>("sent"); // "print_park", "reprint_receipt <layout>" or ""
        const QString cancel = translate(QStringLiteral("cancel"));
        QTest::newRow("parked sale: the park-item receipt")
            << true << 1 << translate(QStringLiteral("park_item"))
            << QStringList { translate(QStringLiteral("park_item")), translate(QStringLiteral("receipt")), cancel }
            << "print_park";
        QTest::newRow("parked sale: the receipt")
            << true << 1 << translate(QStringLiteral("receipt"))
            << QStringList { translate(QStringLiteral("park_item")), translate(QStringLiteral("receipt")), cancel }
            << "reprint_receipt r1";
        QTest::newRow("no parked line, one layout") << false << 1 << "" << QStringList {} << "reprint_receipt r1";
        // The dialog offers the descriptions followed by cancel. Pressing "Layout 2" has to send
        // the name r2, not the text on the button.
        QTest::newRow("two layouts") << false << 2 << "Layout 2" << QStringList { "Layout 1", "Layout 2", cancel }
                                     << "reprint_receipt r2";
        // Without a layout there is nothing to print with: no dialog opens and no request goes
        // out.
        QTest::newRow("no layouts") << false << 0 << "" << QStringList {} << "";
    }
    void theRedeemReprint()
    {
        QFETCH(bool, parked);
        QFETCH(int, layoutCount);
        QFETCH(QString, press);
        QFETCH(QStringList, labels);
        QFETCH(QString, sent);
        setSetting(17, QStringLiteral("0"));
        setSetting(24, QStringLiteral("0"));
        setSetting(82, QStringLiteral("1"));
        setSetting(18, layouts(layoutCount));
        App::makeOrderUser = App::currentUser;
        // The line becomes parked as well as redeemed. It still passes the is_redeem_park filter
        // of the detail read, so the controller sees the parked mark. It has to be set before
        // onInitRedeem().
        if (parked)
            storedSale(backoffice::kRedeemSaleId)["sale_products"].at(0)["is_park"] = Json(true);
        auto *c = Registry::instance().put<RedeemDetailController>();
        QCoro::waitFor(c->onInitRedeem(QString::fromLatin1(backoffice::kRedeemSaleId)));
        station->bo->clear();
        QCoro::waitFor(c->onPrintPressed());
        // Stays empty when no dialog was shown, which is what rows with an empty label list
        // expect.
        QStringList shown;
        if (!station->fakeUi().confirms.isEmpty() && station->fakeUi().confirms.last().actions) {
            // The labels are gathered first and the button is pressed in a second pass, so the
            // whole dialog is recorded whichever button is chosen.
            for (const DialogAction &a : *station->fakeUi().confirms.last().actions)
                shown << a.label;
            for (const DialogAction &a : *station->fakeUi().confirms.last().actions) {
                if (a.label == press)
                    a.onPressed();
            }
        }
        QCOMPARE(shown, labels);
        if (parked)
            QCOMPARE(station->fakeUi().confirms.front().title, translate(QStringLiteral("reprint")));
        QVERIFY(station->settle());
        // For a row that sends nothing this holds at once, so the settling before and after it is
        // what gives a stray or second request time to show up.
        QVERIFY(waitUntil([&] {
            return station->bo->requestsTo(QStringLiteral("PrintRequest")).size() == (sent.isEmpty() ? 0 : 1);
        }));
        QVERIFY(station->settle());
        const auto requests = station->bo->requestsTo(QStringLiteral("PrintRequest"));
        QCOMPARE(requests.size(), sent.isEmpty() ? 0 : 1);
        if (sent.isEmpty())
            return;
        const Json body = requests.front().json();
        // "reprint_receipt r2" splits into the action and the layout name. "print_park" has one
        // part, so the layout, copies and bill history checks are skipped for it.
        const QStringList expected = sent.split(u' ');
        QCOMPARE(str(body, "action"), expected[0]);
        QCOMPARE(str(body, "sale_id"), QString::fromLatin1(backoffice::kRedeemSaleId));
        if (expected.size() > 1) {
            QCOMPARE(str(body, "receipt_name"), expected[1]);
            QCOMPARE(str(body, "copies"), QStringLiteral("1"));
            QVERIFY(!station->history(QStringLiteral("Re-Print Bill")).is_null());
        }
    }

    void theReportLinksOpenTheReportDetail()
    {
        auto *c = Registry::instance().put<ParkItemDetailController>();
        QCoro::waitFor(c->onInitPark(QString::fromLatin1(backoffice::kParkedSaleId)));
        // A copy of the loaded sale, so the numbers and ids passed below do not depend on what the
        // controller does meanwhile.
        const SaleModel s = c->sale();
        c->onViewCashierShiftReport(s.working_day_number, s.working_day_id);
        // Takes the working day's id along with the shift's, whereas the call above needs the
        // working day alone.
        c->_onViewReport(s.cashier_shift_number, s.working_day_id, s.cashier_shift_id);
        QVERIFY(station->settle());
        // Two entries of the same route: the second link opens its report on top of the first
        // instead of replacing it. The reads below tell the two apart, one for the working day and
        // one for the shift.
        QCOMPARE(station->fakeUi().routeStack(),
            (QStringList { QStringLiteral("ReportDetailScreen"), QStringLiteral("ReportDetailScreen") }));
        QVERIFY(!station->bo->requestsTo(QStringLiteral("Workingday")).isEmpty());
        QVERIFY(!station->bo->requestsTo(QStringLiteral("CashierShift")).isEmpty());
    }
};

ORLIX_REGISTER_GUI_TEST(TstParkItemControllers)
#include "tst_park_item_controllers.moc"
