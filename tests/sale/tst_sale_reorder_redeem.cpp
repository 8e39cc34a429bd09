// Re-ordering a line (more of an open line, or a new unsaved line that merges with its twins) and redeeming
// a parked line of a paid bill through the redeem page, played here as the page would: it registers its
// controller with the bill it was given and hands a tapped line to the sale's callback.

#include "core/app/registry.h"
#include "core/controllers/sale_redeem_controllers/redeem_popup_routes.h"
#include "core/controllers/sale_redeem_controllers/sale_redeem_controller.h"
#include "core/languages/language.h"
#include "models/test_registry.h"
#include "redeem_fixture.h"

using namespace redeem_fixture;

namespace {

const QString kRedeemedLineId = QStringLiteral("5c000001-0012-4000-8000-000000000001");
// A customer other than the one on the parked bill, so the test can tell whose customer the bill
// ends up with.
const QString kVanna = QStringLiteral("c0000002-0000-4000-8000-000000000002");

// Gives the positions in ascending order, so front() is the first line of a product and back() the
// last. Re-ordering can move lines, so ask again after each change and do not keep old positions.
std::vector<int> indexesOf(SaleController *c, int productId)
{
    std::vector<int> out;
    const auto &lines = linesOf(c);
    for (int i = 0; i < int(lines.size()); ++i) {
        if (lines[i].product_id == productId)
            out.push_back(i);
    }
    return out;
}

} // namespace

// The re-order tests select a line, queue an answer for the number pad, press re-order and let the
// work settle before looking at the bill. The answer has to be queued before the press, as the pad
// takes it when it opens. The redeem tests open the page's route, take the bill and the callback
// from its arguments and act in the page's place.
class TstSaleReOrderRedeem : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    // KOT is switched off for each test, so one that turned it on does not affect the next.
    void init()
    {
        QVERIFY(s.open());
        setFeature(QStringLiteral("KOT"), false);
    }
    void cleanup() { s.close(); }

    // --- re-order

    void aNewLineGrows()
    {
        select(s.c, 201); // new, 1 of them
        // Counted before the press, to show later that the quantity grew on the line itself and no
        // line was added.
        const int lines = int(linesOf(s.c).size());
        answerNumber(s.ui(), 2);
        s.c->onReOrderPressed();
        QVERIFY(s.settle());
        const FakeUi::Opened *pad = s.ui().lastOpened(number_input_dialog::name);
        QCOMPARE(pad->args.value(number_input_dialog::argTitle).toString(), translate(QStringLiteral("re_order")));
        QCOMPARE(pad->args.value(number_input_dialog::argText).toString(), QStringLiteral("1"));
        QCOMPARE(int(linesOf(s.c).size()), lines);
        // The typed number is added to the quantity and does not replace it: 1 + 2 = 3.
        QCOMPARE(linesOf(s.c)[indexOf(s.c, 201)].quantity, 3.0);
        QCOMPARE(s.c->selectedSaleProduct()->quantity, 3.0);
    }

    void aSubmittedLineGivesOneUnsavedLineThatMergesWithItsTwin()
    {
        // With KOT on, the new line is expected to carry one print queue entry of the current
        // session.
        setFeature(QStringLiteral("KOT"), true);
        const int submitted = indexOf(s.c, 101); // submitted, 2 of them, with a modifier
        // A copy and not a reference, because adding a line can move the elements of the vector.
        const SaleProductModel source = linesOf(s.c)[submitted];
        s.c->selectSaleProductAt(submitted);
        answerNumber(s.ui(), 1);
        s.c->onReOrderPressed();
        QVERIFY(s.settle());

        // Taken only after the work has settled. The reference is good until lines are added
        // again, so the second half of the test reads the lines anew.
        const SaleProductModel &added = linesOf(s.c).back();
        QCOMPARE(s.c->selectedSaleProductIndex(), int(linesOf(s.c).size()) - 1);
        QCOMPARE(added.id.value_or(QString()), uuid::kEmpty);
        QCOMPARE(added.status_id, std::optional<int>(1));
        QCOMPARE(added.status_name.value_or(QString()), QStringLiteral("New"));
        QCOMPARE(added.quantity, 1.0);
        QCOMPARE(added.price, source.price);
        QCOMPARE(added.station_id, App::currentStation.id);
        QCOMPARE(added.created_by.value_or(QString()), QStringLiteral("admin"));
        QCOMPARE(added.sale_product_modifier_name, QStringLiteral("spice level mild"));
        // The modifiers are copied from the submitted line but have to be records of their own;
        // with the old ids they would still point at the source line.
        for (const SaleProductModifierModel &m : *added.sale_product_modifiers) {
            QCOMPARE(m.id.value_or(QString()), uuid::kEmpty);
            QCOMPARE(m.sale_product_id.value_or(QString()), uuid::kEmpty);
        }
        QCOMPARE(added.sale_product_print_queues->size(), size_t(1));
        QCOMPARE(added.sale_product_print_queues->front().session_id.value_or(QString()), s.c->sessionId);
        QCOMPARE(linesOf(s.c)[submitted].quantity, 2.0); // the submitted line stays as it was

        // Another item comes after it; re-ordering the submitted line again joins the unsaved twin, at the end.
        run(s.c->onMenuProductPressed(std::nullopt, product(103)));
        QVERIFY(s.settle());
        // The submitted line has kept its position, since new lines go to the end.
        s.c->selectSaleProductAt(submitted);
        answerNumber(s.ui(), 2);
        s.c->onReOrderPressed();
        QVERIFY(s.settle());
        const std::vector<int> friedRice = indexesOf(s.c, 101);
        // Still two lines of product 101, the submitted one and its twin: the second re-order made
        // no third line.
        QCOMPARE(int(friedRice.size()), 2);
        const int last = int(linesOf(s.c).size()) - 1;
        QCOMPARE(friedRice.back(), last);
        // 1 from the first re-order and 2 from the second make 3. The twin moved behind product
        // 103 when it grew, which is why 103 is now the last but one.
        QCOMPARE(linesOf(s.c)[last].quantity, 3.0);
        QCOMPARE(linesOf(s.c)[last].id.value_or(QString()), uuid::kEmpty);
        QCOMPARE(linesOf(s.c)[last - 1].product_id, std::optional<int>(103));
        QCOMPARE(s.c->selectedSaleProductIndex(), last);
    }

    // A free line is never merged into: the re-ordered quantity is a paid line of its own.
    void aFreeLineNeverTakesAReOrder_data()
    {
        QTest::addColumn<bool>("twin"); // false: the selected new line is free; true: an unsaved free twin
        QTest::newRow("the selected line is free") << false;
        QTest::newRow("an unsaved twin is free") << true;
    }
    void aFreeLineNeverTakesAReOrder()
    {
        QFETCH(bool, twin);
        // Product 101 is the submitted line and needs a twin beside it; product 201 is new and is
        // made free itself.
        const int productId = twin ? 101 : 201;
        int selected = indexOf(s.c, productId);
        if (twin) {
            // An unsaved copy of the submitted line, made free, waits before the re-order.
            SaleProductModel copy = linesOf(s.c)[selected];
            // The empty id and status 1 make the copy look like an unsaved line, so only is_free
            // keeps it from being merged into.
            copy.id = uuid::kEmpty;
            copy.status_id = 1;
            copy.quantity = 1;
            copy.is_free = true;
            addLine(s.c, copy);
        } else {
            linesOf(s.c)[selected].is_free = true;
        }
        // Still the right position in the twin case, because the copy was added at the end.
        s.c->selectSaleProductAt(selected);
        // Measured after a line was made free, so the difference at the end comes from the
        // re-order alone.
        const double before = s.c->sale().get_sub_total();
        answerNumber(s.ui(), 2);
        s.c->onReOrderPressed();
        QVERIFY(s.settle());

        double freeQuantity = 0;
        double paidNew = 0;
        // Adds up free and unsaved paid quantities of the product. In the twin case the submitted
        // line is paid but has a real id, so it falls into neither sum.
        for (const SaleProductModel &l : linesOf(s.c)) {
            if (l.product_id != productId)
                continue;
            if (l.is_free == true)
                freeQuantity += l.quantity;
            else if (l.id.value_or(QString()) == uuid::kEmpty)
                paidNew += l.quantity;
        }
        // The free line keeps its 1 and the typed 2 are on a paid line, whichever line was
        // selected.
        QCOMPARE(freeQuantity, 1.0);
        QCOMPARE(paidNew, 2.0);
        const SaleProductModel &added = linesOf(s.c).back();
        QCOMPARE(added.is_free, std::optional<bool>(false));
        QCOMPARE(s.c->selectedSaleProductIndex(), int(linesOf(s.c).size()) - 1);
        // The subtotal grows by exactly two paid units. The comparison allows for rounding, as the
        // amounts are doubles.
        QVERIFY(qFuzzyCompare(s.c->sale().get_sub_total(), before + 2 * added.total_price()));
    }

    void aRedeemedItemComesBackAtItsRegularPrice()
    {
        // Sets up a line as redeeming leaves it: price 0, the usual price kept in reqular_price,
        // and links to the parked line. A re-order must keep the 1.25 and drop the links, or the
        // guest would get a second item for nothing.
        SaleProductModel r = savedLine(203, 2, kRedeemedLineId, 1);
        r.is_redeem_park = true;
        r.price = 0;
        r.reqular_price = 1.25;
        // Set to false on purpose: the true expected below cannot have been copied from this line.
        r.is_inventory_product = false;
        r.park_sale_product_id = kParkedBeer;
        r.park_expired_date = DateTime::local(2024, 7, 1);
        addLine(s.c, r);
        s.c->selectSaleProductAt(int(linesOf(s.c).size()) - 1);
        answerNumber(s.ui(), 1);
        s.c->onReOrderPressed();
        QVERIFY(s.settle());
        const SaleProductModel &added = linesOf(s.c).back();
        QCOMPARE(added.id.value_or(QString()), uuid::kEmpty);
        QCOMPARE(added.price, 1.25);
        QCOMPARE(added.is_redeem_park, std::optional<bool>(false));
        QVERIFY(!added.park_sale_product_id && !added.park_expired_date);
        QCOMPARE(added.is_inventory_product, std::optional<bool>(true)); // Soft Drink counts in the inventory
        // It is paid for, unlike the redeemed line, and did not merge into the new Soft Drink line.
        QCOMPARE(linesOf(s.c)[indexOf(s.c, 203)].quantity, 3.0);
        QVERIFY(added.get_total_amount() > 0);
    }

    void aDeletedLineOrNothingTypedChangesNothing_data()
    {
        QTest::addColumn<int>("productId");
        QTest::addColumn<double>("typed");
        QTest::newRow("voided line") << 204 << 1.0;
        QTest::newRow("0 typed") << 201 << 0.0;
    }
    void aDeletedLineOrNothingTypedChangesNothing()
    {
        QFETCH(int, productId);
        QFETCH(double, typed);
        s.c->selectSaleProductAt(indexesOf(s.c, productId).front());
        // The whole bill is compared as JSON, so a change in any field that is written out shows,
        // not only one in the lines.
        const Json before = s.c->sale().toJson();
        answerNumber(s.ui(), typed);
        s.c->onReOrderPressed();
        QVERIFY(s.settle());
        // Compared as text, so that a failure prints both bills.
        QCOMPARE(QString::fromStdString(s.c->sale().toJson().dump()), QString::fromStdString(before.dump()));
    }

    // --- redeem

    void aPickedParkedLineBecomesARedeemLineSavedWithTheBill_data()
    {
        QTest::addColumn<bool>("hasCustomer");
        QTest::newRow("a bill without customer takes the parked bill's") << false;
        QTest::newRow("a bill with a customer keeps it") << true;
    }
    void aPickedParkedLineBecomesARedeemLineSavedWithTheBill()
    {
        QFETCH(bool, hasCustomer);
        setFeature(QStringLiteral("KOT"), true);
        BackOffice &bo = *s.station->bo;
        bo.loadParkedSales();
        // The parked beer carries a modifier of 0.5, which the redeem line must not charge.
        Json modifier = linesOf(s.c)[indexOf(s.c, 101)].sale_product_modifiers->front().toJson();
        // Both price fields get a value, so that the zeros checked later can only come from the
        // redeeming.
        modifier["price"] = 0.5;
        modifier["reqular_price"] = 0.5;
        // The change is made in the back office's own data and before the page loads its list, so
        // the line arrives with the modifier as from a real server.
        for (Json &sale : bo.collection(QStringLiteral("Sale"))) {
            if (sale["id"] == backoffice::kParkedSaleId)
                sale["sale_products"][0]["sale_product_modifiers"].push_back(modifier);
        }
        if (hasCustomer) {
            s.c->sale.raw().customer_id = kVanna;
            s.c->sale.raw().customer_name = QStringLiteral("Vanna Chea");
        }
        // The old number of lines is also the index that the added line will get.
        const int lines = int(linesOf(s.c).size());
        const int entries = int(s.c->sale().get_histories().size());

        run(s.c->onRedeemPressed());
        const FakeUi::Opened *opened = s.ui().lastOpened(redeem_popup_screen::route);
        QVERIFY(opened);
        // The arguments are copied, since the page closes during the test while its bill and
        // callback are still used from here.
        const QVariantMap page = opened->args;
        QCOMPARE(s.ui().currentRoute(), redeem_popup_screen::route);
        auto *redeem = Registry::instance().put<SaleRedeemController>();
        // The bill is handed over as JSON text, so the page works on its own copy and can change
        // the sale only through the callback.
        run(redeem->onInitState(SaleModel::fromJson(json::parse(page.value(redeem_popup_screen::argSale).toString()))));
        QCOMPARE(ids(redeem->saleProducts()), (QStringList { kParkedBeer, kEarlierBeer }));
        const SaleProductModel parked = redeem->saleProducts().front();
        // The callback also takes text: the tapped line goes back as JSON, together with the
        // parked bill nested in it. That nested bill supplies the customer and park_sale_id
        // checked below.
        page.value(redeem_popup_screen::argOnSaleProductPressed).value<UiValueCallback>()(json::dump(parked.toJson()));
        QVERIFY(s.settle());

        QCOMPARE(s.ui().currentRoute(), sale_routes::saleScreen); // the page has closed
        QCOMPARE(int(linesOf(s.c).size()), lines + 1);
        const SaleProductModel &l = linesOf(s.c).back();
        QCOMPARE(s.c->selectedSaleProductIndex(), lines);
        QCOMPARE(l.id.value_or(QString()), uuid::kEmpty);
        QCOMPARE(l.sale_id, s.c->sale().id);
        QCOMPARE(l.status_id, std::optional<int>(1));
        QCOMPARE(l.status_name.value_or(QString()), QStringLiteral("New"));
        QCOMPARE(l.is_redeem_park, std::optional<bool>(true));
        QCOMPARE(l.is_park, std::optional<bool>(false));
        QCOMPARE(l.park_sale_product_id.value_or(QString()), kParkedBeer);
        QVERIFY(!l.redeem_sale_product_id);
        // The fallback "?" tells a missing note from an empty one: only a note that is set and
        // empty passes.
        QCOMPARE(l.park_note.value_or(QStringLiteral("?")), QString());
        QCOMPARE(l.price, 0.0);
        // The price becomes 0 while the former 2.0 is kept in old_price, so the value of the item
        // is not lost.
        QCOMPARE(l.old_price.value_or(0), 2.0);
        QCOMPARE(l.quantity, 6.0);
        QVERIFY(l.park_expired_date && *l.park_expired_date == DateTime::local(2024, 7, 1));
        QCOMPARE(l.sale_product_modifiers->size(), size_t(1));
        // Without these zeros the modifier's 0.5 would be charged on a line that was paid for when
        // it was parked.
        QCOMPARE(l.sale_product_modifiers->front().price, 0.0);
        QCOMPARE(l.sale_product_modifiers->front().reqular_price, 0.0);
        QCOMPARE(l.sale_product_modifiers->front().id.value_or(QString()), uuid::kEmpty);
        QCOMPARE(l.sale_product_modifier_name, QStringLiteral("spice level mild"));
        QCOMPARE(l.get_total_amount(), 0.0);
        QCOMPARE(l.sale_product_print_queues->size(), size_t(1));
        QVERIFY(!l.sale); // the parked bill stays out of this bill's save
        QCOMPARE(s.c->sale().park_sale_id.value_or(QString()), QString::fromLatin1(backoffice::kParkedSaleId));
        // The parked bill's customer fills a gap but does not replace a customer already chosen.
        QCOMPARE(s.c->sale().customer_id.value_or(QString()), hasCustomer ? kVanna : kSophea);
        const HistoryModel &entry = *lastHistory(s.c);
        QCOMPARE(int(s.c->sale().get_histories().size()), entries + 1);
        QCOMPARE(entry.title.value_or(QString()), QStringLiteral("Redeem Item"));
        QCOMPARE(entry.created_by.value_or(QString()), QStringLiteral("admin"));

        // Submitting checks that the links survive the way into the saved JSON and are not just
        // held in memory.
        run(s.c->onSubmitPressed());
        QVERIFY(s.settle());
        const Json body = s.station->lastSaveBody();
        QCOMPARE(str(body["customer_id"]), hasCustomer ? kVanna : kSophea);
        QCOMPARE(str(body["park_sale_id"]), QString::fromLatin1(backoffice::kParkedSaleId));
        int redeemLines = 0;
        for (const Json &line : body["sale_products"]) {
            // A line without the key counts as not redeemed, so ordinary lines are passed over.
            if (line.value("is_redeem_park", false) != true)
                continue;
            ++redeemLines;
            QCOMPARE(str(line["park_sale_product_id"]), kParkedBeer);
            // The default of -1 makes a missing key fail; with 0 as default it would look like a
            // correct price.
            QCOMPARE(line.value("price", -1.0), 0.0);
            QCOMPARE(line.value("old_price", -1.0), 2.0);
            QVERIFY(line["sale"].is_null());
        }
        // Needed because the checks in the loop run only on redeem lines: with none in the body
        // they would all be skipped and the test would pass.
        QCOMPARE(redeemLines, 1);
    }

    // Opening the page must leave the bill as it was, since only the callback adds a line. Going
    // back without calling it has to give the same JSON as before.
    void leavingTheRedeemPageAddsNothing()
    {
        s.station->bo->loadParkedSales();
        const Json before = s.c->sale().toJson();
        run(s.c->onRedeemPressed());
        QCOMPARE(s.ui().currentRoute(), redeem_popup_screen::route);
        s.ui().back();
        QVERIFY(s.settle());
        QCOMPARE(QString::fromStdString(s.c->sale().toJson().dump()), QString::fromStdString(before.dump()));
    }

private:
    GuardedStation s;
};

ORLIX_REGISTER_TEST(TstSaleReOrderRedeem)
#include "tst_sale_reorder_redeem.moc"
