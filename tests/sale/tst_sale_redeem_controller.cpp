// The sale screen's redeem list against the back office's parked sales: the query text as sent, the lines
// never offered (also when the server lets them through), the keyword, failed reads, the latest load and
// the phone search toggle.

#include "core/app/registry.h"
#include "core/controllers/sale_redeem_controllers/sale_redeem_controller.h"
#include "models/test_registry.h"
#include "odata_query.h"
#include "redeem_fixture.h"

using namespace redeem_fixture;

namespace {

// The target is compared as a whole, so spacing counts. The blank at the end belongs to the text:
// either the exclusion, starting with "and (", or "&keyword=" follows it directly.
const QString kQueryHead = QStringLiteral(
    "SaleProduct?$expand=sale($expand=customer),sale_product_modifiers&$filter=(is_park eq true and is_redeem_park "
    "eq false and redeem_sale_product_id eq null) or (is_park eq true and is_redeem_park eq true and "
    "park_sale_product_id ne null and redeem_sale_product_id eq null) and park_expired_date ge 2024-06-01 and "
    "is_deleted eq false ");

} // namespace

// Each test starts with an open sale, the parked sales loaded into the back office and a new
// controller from the registry. onInitState takes a bill, notes which parked lines it already
// redeems and loads the list; onLoadRedeem loads again for the current keyword. The tests look
// both at the request that was sent and at the lines that remain.
class TstSaleRedeemController : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    // Clearing comes after loading: it empties the record of requests and keeps the parked sales,
    // so tests count only what they cause themselves.
    void init()
    {
        QVERIFY(s.open());
        bo().loadParkedSales();
        bo().clear();
        r = Registry::instance().put<SaleRedeemController>();
    }
    // The registry outlives a test, so the controller is removed while the station it talks to is
    // still open.
    void cleanup()
    {
        Registry::instance().remove<SaleRedeemController>();
        r = nullptr;
        s.close();
    }

    void theQueryIsSentAsJoined_data()
    {
        QTest::addColumn<QStringList>("redeemed"); // parked lines the bill already redeems
        QTest::addColumn<QString>("tail");
        QTest::newRow("no redeem lines: no exclusion") << QStringList {} << "&keyword=";
        // The ids appear in the order of the bill's lines, and the blank before the closing
        // bracket is part of the exact text.
        QTest::newRow("two redeem lines, one more deleted") << QStringList { kParkedBeer,
            kEarlierBeer } << "and (id ne " + kParkedBeer + " and id ne " + kEarlierBeer + " )&keyword=";
    }
    void theQueryIsSentAsJoined()
    {
        QFETCH(QStringList, redeemed);
        QFETCH(QString, tail);
        // A copy: lines added here do not touch the sale that is open on the screen.
        SaleModel bill = s.c->sale();
        for (const QString &id : redeemed)
            bill.get_sale_products().push_back(redeemLine(id));
        // Added in both rows and marked deleted, so it must show up neither in
        // redeemedSaleProducts nor in the query.
        bill.get_sale_products().push_back(redeemLine(QStringLiteral("5c000099-0000-4000-8000-000000000099"), true));
        run(r->onInitState(bill));
        QCOMPARE(r->redeemedSaleProducts.size(), size_t(redeemed.size()));
        const auto sent = bo().lastRequest(QStringLiteral("SaleProduct"));
        QVERIFY(sent);
        QCOMPARE(sent->target(), kQueryHead + tail);
        QVERIFY(!r->isLoading());
    }

    void onlyRedeemableLinesAreOffered_data()
    {
        // With false the server no longer helps, and the same result must come from the
        // controller's own check of each line.
        QTest::addColumn<bool>("serverFilters"); // false: a server that answers every line, filter or not
        QTest::addColumn<bool>("redeemsEarlierBeer");
        QTest::addColumn<QStringList>("offered");
        // Never offered: a line of a bill still open (sale 17), expired (12), deleted (11), of a voided bill
        // (15), already redeemed elsewhere (11), not parked (11) or already redeemed into this bill.
        QTest::newRow("server filters") << true << false << QStringList { kParkedBeer, kEarlierBeer };
        QTest::newRow("server filters, one redeemed here") << true << true << QStringList { kParkedBeer };
        QTest::newRow("server answers every line") << false << false << QStringList { kParkedBeer, kEarlierBeer };
        QTest::newRow("server answers every line, one redeemed here") << false << true << QStringList { kParkedBeer };
    }
    void onlyRedeemableLinesAreOffered()
    {
        QFETCH(bool, serverFilters);
        QFETCH(bool, redeemsEarlierBeer);
        QFETCH(QStringList, offered);
        // The replacement route parses the query as sent and drops only the filter. The other
        // options stay in force, so the lines still bring their bill and customer, which the
        // controller and the last checks need.
        if (!serverFilters) {
            BackOffice *office = &bo();
            office->route(QStringLiteral("SaleProduct"), [office](const BackOffice::Request &req) {
                odata::QueryOptions options = odata::parseQuery(odata::splitQuery(req.rawQuery));
                options.filter.reset();
                return BackOffice::Reply::json(office->store().query(QStringLiteral("SaleProduct"), options));
            });
        }
        SaleModel bill = s.c->sale();
        if (redeemsEarlierBeer)
            bill.get_sale_products().push_back(redeemLine(kEarlierBeer));
        run(r->onInitState(bill));
        // Order counts as well: the parked beer comes first, and the checks below rely on that
        // when they take the front line.
        QCOMPARE(ids(r->saleProducts()), offered);
        // Each line comes with its bill and that bill's customer.
        const SaleProductModel &beer = r->saleProducts().front();
        QVERIFY(beer.sale && beer.sale->customer);
        QCOMPARE(beer.sale->customer->id.value_or(QString()), QStringLiteral("c0000001-0000-4000-8000-000000000001"));
    }

    void theKeywordIsEncodedAndSearched()
    {
        run(r->onInitState(s.c->sale()));
        r->keyword = QStringLiteral("Beer & co");
        run(r->onLoadRedeem());
        // Blanks become %20 and the ampersand %26. A raw ampersand would end the keyword and begin
        // another query parameter.
        QVERIFY(bo().lastRequest(QStringLiteral("SaleProduct"))->rawQuery.endsWith("&keyword=Beer%20%26%20co"));
        QVERIFY(r->saleProducts().empty());
        r->keyword = QStringLiteral("beer");
        run(r->onLoadRedeem());
        // The list was empty after the search before, so these two lines can only come from the
        // new load. The search ignores case, as the test types "beer" in small letters.
        QCOMPARE(ids(r->saleProducts()), (QStringList { kParkedBeer, kEarlierBeer }));
    }

    void aFailedReadEmptiesTheList_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("server error") << "500";
        QTest::newRow("malformed reply") << "malformed";
        QTest::newRow("reply without value") << "no value";
        QTest::newRow("an unsafe id in the exclusion: nothing is sent") << "unsafe id";
    }
    void aFailedReadEmptiesTheList()
    {
        QFETCH(QString, failure);
        run(r->onInitState(s.c->sale()));
        // The list has to be filled first; otherwise its being empty after the failure would prove
        // nothing.
        QCOMPARE(r->saleProducts().size(), size_t(2));
        SaleModel bill = s.c->sale();
        // The first two failures are queued for the next request, the third replaces the route for
        // good, and the last puts an id on the bill that is not a uuid and would change the
        // meaning of the filter.
        if (failure == QLatin1String("500"))
            bo().failNext(QStringLiteral("SaleProduct"), BackOffice::Fault::withStatus(500));
        else if (failure == QLatin1String("malformed"))
            bo().failNext(QStringLiteral("SaleProduct"), BackOffice::Fault::malformedJson());
        else if (failure == QLatin1String("no value"))
            bo().route(QStringLiteral("SaleProduct"),
                [](const BackOffice::Request &) { return BackOffice::Reply::json(Json::object()); });
        else
            bill.get_sale_products().push_back(redeemLine(QStringLiteral("1 or 1 eq 1")));
        // Forgets the request of the first load, so that the last check sees the second load
        // alone. The failure prepared above must still be in place after this.
        bo().clear();
        s.ui().snackbars.clear();
        run(r->onInitState(bill));
        QVERIFY(r->saleProducts().empty());
        QVERIFY(!r->isLoading());
        // A failed load is silent: the cashier sees an empty list and no message.
        QVERIFY(s.ui().snackbars.isEmpty());
        // A request is expected in each case except the unsafe id, where the load must stop before
        // sending.
        QCOMPARE(bo().requestsTo(QStringLiteral("SaleProduct")).isEmpty(), failure == QLatin1String("unsafe id"));
    }

    void theLatestLoadDecides()
    {
        // The sale is set directly and not through onInitState, which would start a load of its
        // own and spoil the count of two requests.
        r->sale = s.c->sale();
        // The first search ("zzz", nothing found) answers only after the second (the full list).
        r->keyword = QStringLiteral("zzz");
        // The delay applies to the first request and keeps its answer back for 400 ms.
        bo().failNext(QStringLiteral("SaleProduct"), BackOffice::Fault::delay(400));
        r->onLoadRedeem();
        // Wait until the first request has arrived before starting the second, or the delay could
        // fall on the wrong one.
        QVERIFY(waitUntil([this] { return !bo().requestsTo(QStringLiteral("SaleProduct")).isEmpty(); }, 5000));
        r->keyword = QString();
        r->onLoadRedeem();
        // Loading ends with the newer answer, even if the older one is still on its way.
        QVERIFY(waitUntil([this] { return !r->isLoading(); }, 5000));
        QCOMPARE(r->saleProducts().size(), size_t(2));
        // Now the late, empty answer comes in as well; the list must still hold the two lines of
        // the second load.
        QVERIFY(s.settle());
        QCOMPARE(bo().requestsTo(QStringLiteral("SaleProduct")).size(), 2);
        QCOMPARE(ids(r->saleProducts()), (QStringList { kParkedBeer, kEarlierBeer }));
    }

    void closingThePhoneSearchClearsTheKeywordAndReloads()
    {
        r->sale = s.c->sale();
        r->keyword = QStringLiteral("zzz");
        run(r->onLoadRedeem());
        QVERIFY(r->saleProducts().empty());
        r->onOpenShowSearchClick(); // open: the keyword typed earlier goes
        QVERIFY(r->isShowSearch());
        QCOMPARE(r->keyword(), QString());
        // Opening dropped "zzz" and started a load by itself, so the full list of two lines is
        // back.
        QVERIFY(s.settle());
        QCOMPARE(r->saleProducts().size(), size_t(2));
        // Empties the record so that any request seen after closing must come from the close
        // itself.
        bo().clear();
        r->onOpenShowSearchClick(); // close without a keyword: no reload
        QVERIFY(!r->isShowSearch());
        QVERIFY(s.settle());
        QVERIFY(bo().requestsTo(QStringLiteral("SaleProduct")).isEmpty());
    }

private:
    BackOffice &bo() { return *s.station->bo; }
    GuardedStation s;
    SaleRedeemController *r = nullptr;
};

ORLIX_REGISTER_TEST(TstSaleRedeemController)
#include "tst_sale_redeem_controller.moc"
