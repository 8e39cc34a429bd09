// Voiding bill lines: in part or whole, stored or not, with and without kitchen tickets, the tip and
// parked lines, and what the saved bill then carries.

#include "core/languages/language.h"
#include "guarded_fixture.h"
#include "models/test_registry.h"

using namespace guarded_fixture;

namespace {

// A fixed id lets savedLine() make the tip line count as stored, so voiding it marks the line
// deleted instead of dropping it from the bill.
const QString kTipLineId = QStringLiteral("5c000001-0007-4000-8000-000000000001");
const QString kRedeemedLineId = QStringLiteral("5c000001-0008-4000-8000-000000000001");

// The bill's lines of a product, deleted ones included, in bill order.
std::vector<SaleProductModel> linesOfProduct(SaleController *c, int productId)
{
    // Copies, not references: a later void or edit of the bill does not show in a list taken
    // earlier, so the tests call this after the void has settled.
    std::vector<SaleProductModel> out;
    for (const SaleProductModel &l : c->sale().get_sale_products()) {
        if (l.product_id == productId)
            out.push_back(l);
    }
    return out;
}

} // namespace

// Each test selects a line, sets the answers for the dialogs it expects, runs onVoidItemPressed()
// and settles before it reads the result. The answers have to be in place first, because the
// dialogs open during the press. A stored line voided whole stays in the bill marked deleted.
// Voided in part, it keeps the rest of its quantity, and a deleted copy with the voided part goes
// to the end. An unsaved line just shrinks or disappears, with no copy and no history entry.
class TstSaleVoid : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    // Qt Test calls this before each test and again for each data row, so a row starts from a
    // newly opened station and not from the lines an earlier row voided.
    void init()
    {
        QVERIFY(s.open());
        // Setting 38 asks for a PIN and 39 for a reason. Both start off, and a test that needs one
        // turns it on before the press.
        setSetting(38, QStringLiteral("0"));
        setSetting(39, QStringLiteral("0"));
    }
    void cleanup() { s.close(); }

    void aVoidTakesPartOfALineOrTheWholeLine_data()
    {
        QTest::addColumn<QString>("line"); // "unsaved": a line the server has not stored; else a product id
        QTest::addColumn<bool>("kot");
        QTest::addColumn<double>("typed"); // -1: no number is asked
        QTest::addColumn<double>("left"); // quantity left on the line; -1: the line is gone
        QTest::addColumn<int>("copyStatus"); // 0: no deleted copy
        QTest::addColumn<int>("copyTickets");
        QTest::addColumn<int>("wholeStatus"); // 0: not voided whole
        QTest::addColumn<int>("entries");

        // 3 on the line, 1 typed, 2 left. Neither a deleted copy nor a history entry is expected,
        // since the server never had the line.
        QTest::newRow("unsaved line in part") << "unsaved" << true << 1.0 << 2.0 << 0 << 0 << 0 << 0;
        QTest::newRow("unsaved line whole") << "unsaved" << true << 0.0 << -1.0 << 0 << 0 << 0 << 0;
        // 3 less 1 leaves 2. The copy of a new line gets status 3 and no ticket even with KOT on,
        // while a submitted line's copy gets 4.
        QTest::newRow("stored new line in part") << "203" << true << 1.0 << 2.0 << 3 << 0 << 0 << 1;
        QTest::newRow("submitted line in part, KOT on") << "101" << true << 1.0 << 1.0 << 4 << 1 << 0 << 1;
        QTest::newRow("submitted line in part, KOT off: the copy all the same")
            << "101" << false << 1.0 << 1.0 << 4 << 0 << 0 << 1;
        // The quantity left is still 2, not 0: a stored line voided whole keeps its quantity, and
        // only is_deleted and the status tell that it is void.
        QTest::newRow("0 voids the whole line") << "101" << true << 0.0 << 2.0 << 0 << 0 << 4 << 1;
        QTest::newRow("more than the line voids the whole line") << "101" << true << 5.0 << 2.0 << 0 << 0 << 4 << 1;
        // The line holds 1, so typing 1 reaches the whole line: it is marked deleted itself and no
        // copy is made.
        QTest::newRow("stored new line whole") << "201" << true << 1.0 << 1.0 << 0 << 0 << 3 << 1;
        QTest::newRow("tip line, whole without asking") << "502" << true << -1.0 << 1.0 << 0 << 0 << 4 << 1;
    }
    void aVoidTakesPartOfALineOrTheWholeLine()
    {
        QFETCH(QString, line);
        QFETCH(bool, kot);
        QFETCH(double, typed);
        QFETCH(double, left);
        QFETCH(int, copyStatus);
        QFETCH(int, copyTickets);
        QFETCH(int, wholeStatus);
        QFETCH(int, entries);
        setFeature(QStringLiteral("KOT"), kot);
        // toInt() gives 0 for "unsaved", which the branch below replaces with product 103, put on
        // the bill as a line of 3 without a stored id.
        int productId = line.toInt();
        if (line == QLatin1String("unsaved")) {
            productId = 103;
            addLine(s.c, sale_fixture::line(103, 1, 3));
        } else if (productId == 502) {
            addLine(s.c, savedLine(502, 2, kTipLineId));
        }
        // Counted after the extra line is added, so the differences checked below come from the
        // void alone.
        const size_t linesBefore = linesOf(s.c).size();
        const size_t entriesBefore = s.c->sale().get_histories().size();
        // The index is used again after the void: a stored line keeps its place, as the copy is
        // appended behind it.
        const int index = indexOf(s.c, productId);
        const QString id = linesOf(s.c)[index].id.value_or(QString());
        // Leftover keypad input. The void has to clear it, and must not take it as the quantity:
        // the rows expect what the dialog was answered, not 7.
        s.c->quantityInput = QStringLiteral("7");
        s.c->selectSaleProductAt(index);
        if (typed >= 0)
            answerNumber(s.ui(), typed);
        run(s.c->onVoidItemPressed());
        QVERIFY(s.settle());

        // Checks both ways: the dialog opened when the row has an answer for it, and did not open
        // for the tip line.
        QCOMPARE(s.ui().lastOpened(number_input_dialog::name) != nullptr, typed >= 0);
        // New lines and voids without the settings ask neither PIN nor reason.
        QVERIFY(!s.ui().lastOpened(QStringLiteral("authorize")));
        QVERIFY(!s.ui().lastOpened(note_screen::route));
        auto &lines = linesOf(s.c);
        // A part void of a stored line adds one line, an unsaved line voided whole takes one away,
        // and a stored line voided whole changes nothing in the count.
        QCOMPARE(lines.size(), linesBefore + (copyStatus ? 1 : 0) - (left < 0 ? 1 : 0));
        QCOMPARE(s.c->sale().get_histories().size(), entriesBefore + entries);
        QCOMPARE(s.c->quantityInput(), QString());
        if (left >= 0) {
            const SaleProductModel &voided = lines[index];
            QCOMPARE(voided.id.value_or(QString()), id);
            QCOMPARE(voided.quantity, left);
            // is_deleted is optional. Comparing with true lets an unset flag pass as not deleted,
            // so a reduced line need not carry an explicit false.
            QCOMPARE(voided.is_deleted == true, wholeStatus != 0);
            if (wholeStatus) {
                QCOMPARE(voided.status_id.value_or(0), wholeStatus);
                QCOMPARE(voided.deleted_by.value_or(QString()), QStringLiteral("admin"));
                // Exact equality works only while the void takes its time from the station's clock
                // and that clock gives the same time here.
                QVERIFY(voided.deleted_date && *voided.deleted_date == s.station->clock.now());
                // The "?" fallback tells an unset note from an empty one: with no reason asked,
                // the note must be present and empty.
                QCOMPARE(voided.deleted_note.value_or(QStringLiteral("?")), QString());
                QVERIFY(!s.c->selectedSaleProduct());
            } else {
                QCOMPARE(s.c->selectedSaleProductIndex(), index); // the reduced line stays selected
            }
        }
        if (copyStatus) {
            const SaleProductModel &copy = lines.back();
            // The copy must not keep the id of the line it came from, or the bill would hold two
            // lines under one stored id.
            QCOMPARE(copy.id.value_or(QString()), uuid::kEmpty);
            QCOMPARE(copy.product_id, std::optional<int>(productId));
            QCOMPARE(copy.quantity, typed);
            QCOMPARE(copy.status_id.value_or(0), copyStatus);
            // The name has to change together with the id; a copy that kept the name of its source
            // line would fail here.
            QCOMPARE(copy.status_name.value_or(QString()), App::getSaleProductStatus(copyStatus)->status_name.value());
            QCOMPARE(copy.is_deleted, std::optional<bool>(true));
            QCOMPARE(copy.deleted_by.value_or(QString()), QStringLiteral("admin"));
            QCOMPARE(copy.created_by.value_or(QString()), QStringLiteral("admin"));
            QVERIFY(copy.deleted_date && *copy.deleted_date == s.station->clock.now());
            QVERIFY(!copy.redeem_sale_product_id);
            // The list is read without a check, so the copy must have one even when it holds no
            // tickets, as with KOT off.
            QCOMPARE(int(copy.sale_product_print_queues->size()), copyTickets);
            // The modifiers are copied too, and they need the empty id both for themselves and for
            // their line. Otherwise they would still refer to the stored line that stays on the
            // bill.
            for (const SaleProductModifierModel &m : *copy.sale_product_modifiers) {
                QCOMPARE(m.id.value_or(QString()), uuid::kEmpty);
                QCOMPARE(m.sale_product_id.value_or(QString()), uuid::kEmpty);
            }
            if (copyTickets) {
                const SaleProductPrintQueueModel &q = copy.sale_product_print_queues->front();
                QCOMPARE(q.printer_name.value_or(QString()), QStringLiteral("Kitchen Printer"));
                QCOMPARE(q.session_id.value_or(QString()), s.c->sessionId);
            }
        }
        if (entries) {
            const HistoryModel &entry = *lastHistory(s.c);
            // The entry is about what was voided: the copy after a part void, else the line
            // itself. For 1 of 2 the amount is therefore that of the copy, not of the quantity
            // left.
            const SaleProductModel &named = copyStatus ? lines.back() : lines[index];
            QCOMPARE(entry.title.value_or(QString()), QStringLiteral("Void submited item"));
            QCOMPARE(entry.created_by.value_or(QString()), QStringLiteral("admin"));
            QCOMPARE(entry.amount.value_or(0), named.get_total_amount());
            QCOMPARE(entry.sale_product_id, named.id);
        }
    }

    void aNewLineIsVoidedWithoutPinOrReason()
    {
        // Both questions are switched on here, so their absence below is due to the line being new
        // and not to the settings.
        setSetting(38, QStringLiteral("1"));
        setSetting(39, QStringLiteral("1"));
        select(s.c, 203); // new, stored, 3 of them
        answerNumber(s.ui(), 1);
        run(s.c->onVoidItemPressed());
        QVERIFY(s.settle());
        QVERIFY(!s.ui().lastOpened(QStringLiteral("authorize")));
        QVERIFY(!s.ui().lastOpened(note_screen::route));
        QCOMPARE(linesOf(s.c)[indexOf(s.c, 203)].quantity, 2.0);
        QCOMPARE(linesOf(s.c).back().status_id, std::optional<int>(3));
        QCOMPARE(lastHistory(s.c)->description.value_or(QString()),
            QStringLiteral("User admin was deleted submitted item: Soft Drink Can  on Tbl#: T1, Sale#: S-000001, "
                           "type :Dine in, station : Cashier 1"));
    }

    void aProductWithoutMenuPlacementIsVoidedWithoutATicketOfItsOwn()
    {
        setFeature(QStringLiteral("KOT"), true);
        auto &placements = App::productMenuList;
        // remove_if only moves the kept placements forward; erase then cuts off the tail. The
        // p.product check comes first because a placement may have no product.
        placements.erase(std::remove_if(placements.begin(), placements.end(),
                             [](const ProductMenuModel &p) { return p.product && p.product->id == 101; }),
            placements.end());
        // The line's own ticket is not the copy's: it would print the whole line again.
        linesOf(s.c)[indexOf(s.c, 101)].sale_product_print_queues = std::vector<SaleProductPrintQueueModel>(1);
        select(s.c, 101);
        answerNumber(s.ui(), 1);
        run(s.c->onVoidItemPressed());
        QVERIFY(s.settle());
        const SaleProductModel &copy = linesOf(s.c).back();
        QCOMPARE(copy.is_deleted, std::optional<bool>(true));
        QCOMPARE(copy.quantity, 1.0);
        // The source line was given one ticket above, so an empty list shows that the copy did not
        // inherit it.
        QVERIFY(copy.sale_product_print_queues->empty());
        QCOMPARE(lastHistory(s.c)->title.value_or(QString()), QStringLiteral("Void submited item"));
    }

    void aSubmittedVoidIsGuardedAndCarriesTheReason()
    {
        setSetting(38, QStringLiteral("1"));
        setSetting(39, QStringLiteral("1"));
        home_fixture::answerPinWith(s.ui(), kManagerPin);
        answerReason(s.ui(), kReason);
        select(s.c, 101);
        // 0 voids the whole line, so the PIN and the reason are checked on the original line and
        // not on a copy.
        answerNumber(s.ui(), 0);
        run(s.c->onVoidItemPressed());
        QVERIFY(s.settle());
        const SaleProductModel voided = linesOfProduct(s.c, 101).front();
        QCOMPARE(voided.is_deleted, std::optional<bool>(true));
        QCOMPARE(voided.deleted_note.value_or(QString()), kReason);
        // The bill names the order user; the entry names who authorised it.
        QCOMPARE(voided.deleted_by.value_or(QString()), QStringLiteral("admin"));
        QCOMPARE(lastHistory(s.c)->created_by.value_or(QString()), QStringLiteral("manager"));
        QCOMPARE(lastHistory(s.c)->note.value_or(QString()), kReason);
    }

    void aRedeemedParkItemAsksToContinueOnlyWithoutAPin_data()
    {
        QTest::addColumn<bool>("pin");
        QTest::newRow("permission of the order user") << false;
        QTest::newRow("PIN") << true;
    }
    void aRedeemedParkItemAsksToContinueOnlyWithoutAPin()
    {
        QFETCH(bool, pin);
        setSetting(38, pin ? QStringLiteral("1") : QStringLiteral("0"));
        home_fixture::answerPinWith(s.ui(), kManagerPin);
        // Yes is set for both rows. With the PIN it must stay unused, which the count of confirms
        // shows below.
        s.ui().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        SaleProductModel redeemed = savedLine(203, 2, kRedeemedLineId, 2);
        redeemed.is_redeem_park = true;
        addLine(s.c, redeemed);
        // Selected by position, since the bill already has another line of product 203 that a
        // search by product could find first.
        s.c->selectSaleProductAt(int(linesOf(s.c).size()) - 1);
        run(s.c->onVoidItemPressed());
        QVERIFY(s.settle());
        QVERIFY(!s.ui().lastOpened(number_input_dialog::name)); // whole, without asking
        QCOMPARE(s.ui().confirms.size(), pin ? 0 : 1);
        if (!pin) {
            QCOMPARE(s.ui().confirms.front().message, translate(QStringLiteral("do_you_want_to_continue")));
            QCOMPARE(s.ui().confirms.front().title, translate(QStringLiteral("delete")));
        }
        QCOMPARE(linesOf(s.c).back().is_deleted, std::optional<bool>(true));
    }

    // Only the redeemed line the parked line came from (redeemed at 0 from the same park) takes quantity back; a
    // line parked at its price came from none, and another redeemed line of the product keeps what it has.
    void aParkedLineVoidedGivesItsQuantityBackToTheRedeemedLine_data()
    {
        QTest::addColumn<bool>("fromIt");
        QTest::addColumn<double>("typed");
        QTest::addColumn<double>("redeemed");
        // Redeemed 2 plus 1 voided gives 3. In the next row 0 voids the whole parked line of 2, so
        // 2 plus 2 gives 4.
        QTest::newRow("parked from it, part") << true << 1.0 << 3.0;
        QTest::newRow("parked from it, whole") << true << 0.0 << 4.0;
        QTest::newRow("parked at a price, part") << false << 1.0 << 2.0;
        QTest::newRow("parked at a price, whole") << false << 0.0 << 2.0;
    }
    void aParkedLineVoidedGivesItsQuantityBackToTheRedeemedLine()
    {
        QFETCH(bool, fromIt);
        QFETCH(double, typed);
        QFETCH(double, redeemed);
        const int parked = indexOf(s.c, 202); // parked, stored, 1 of them
        // With the fixture's quantity of 1, typing 1 would void the whole line; 2 makes a part
        // void possible.
        linesOf(s.c)[parked].quantity = 2;
        SaleProductModel redeemedLine = savedLine(202, 2, kRedeemedLineId, 2);
        redeemedLine.is_redeem_park = true;
        // The redeemed line is on the bill in both cases and differs only in price and park id, so
        // the rows show that these decide whether it gets quantity back.
        if (fromIt) {
            const QString park = QStringLiteral("5e000002-0000-4000-8000-000000000002");
            linesOf(s.c)[parked].price = 0;
            linesOf(s.c)[parked].park_sale_product_id = park;
            redeemedLine.price = 0;
            redeemedLine.park_sale_product_id = park;
        }
        // Added at the end, so the index of the parked line found earlier still holds.
        addLine(s.c, redeemedLine);
        s.c->selectSaleProductAt(parked);
        answerNumber(s.ui(), typed);
        run(s.c->onVoidItemPressed());
        QVERIFY(s.settle());
        const auto lines = linesOfProduct(s.c, 202);
        // Found by id, because the parked line and its deleted copy are lines of the same product.
        const auto it = std::find_if(
            lines.begin(), lines.end(), [](const SaleProductModel &l) { return l.id == kRedeemedLineId; });
        QVERIFY(it != lines.end());
        QCOMPARE(it->quantity, redeemed);
    }

    void theLastLineVoidedClearsTheSummary()
    {
        SaleModel bill = s.c->sale();
        // A single unsaved line: voided whole, it leaves the bill with no lines at all, not with a
        // deleted one.
        bill.get_sale_products() = { sale_fixture::line(103, 1, 1) };
        s.c->replaceSale(bill);
        s.c->selectSaleProductAt(0);
        answerNumber(s.ui(), 0);
        run(s.c->onVoidItemPressed());
        QVERIFY(s.settle());
        QVERIFY(linesOf(s.c).empty());
        QCOMPARE(s.c->sale().sub_total, 0.0);
        QCOMPARE(s.c->sale().tax_1_amount, 0.0);
    }

    void theSavedBillCarriesTheVoids()
    {
        setFeature(QStringLiteral("KOT"), true);
        // 1 of the 2 submitted fried rice, and the stored iced coffee whole.
        select(s.c, 101);
        answerNumber(s.ui(), 1);
        run(s.c->onVoidItemPressed());
        QVERIFY(s.settle());
        select(s.c, 201);
        // The coffee line holds 1, so this voids it whole, while the rice above is split into 1
        // left and 1 voided.
        answerNumber(s.ui(), 1);
        run(s.c->onVoidItemPressed());
        QVERIFY(s.settle());
        run(s.c->onSubmitPressed());
        QCOMPARE(s.station->saves().size(), 1);

        const Json body = s.station->lastSaveBody();
        // Filled in bill order, so rice[0] is the line that stays and rice[1] the copy appended by
        // the void.
        std::vector<Json> rice;
        Json coffee;
        for (const Json &l : body["sale_products"]) {
            if (l["product_id"] == 101)
                rice.push_back(l);
            if (l["product_id"] == 201)
                coffee = l;
        }
        QCOMPARE(int(rice.size()), 2);
        JCOMPARE(rice[0]["quantity"], Json(1.0));
        JCOMPARE(rice[0]["status_id"], Json(2));
        JCOMPARE(rice[0]["is_deleted"], Json(false));
        JCOMPARE(rice[1]["id"], Json(uuid::kEmpty.toStdString()));
        JCOMPARE(rice[1]["quantity"], Json(1.0));
        JCOMPARE(rice[1]["status_id"], Json(4));
        JCOMPARE(rice[1]["is_deleted"], Json(true));
        JCOMPARE(rice[1]["deleted_by"], Json("admin"));
        QCOMPARE(int(rice[1]["sale_product_print_queues"].size()), 1);
        // The ticket carries the 1 voided and not the 2 that were ordered.
        JCOMPARE(rice[1]["sale_product_print_queues"][0]["quantity"], Json(1.0));
        JCOMPARE(rice[1]["sale_product_print_queues"][0]["printer_name"], Json("Kitchen Printer"));
        JCOMPARE(coffee["status_id"], Json(3));
        JCOMPARE(coffee["is_deleted"], Json(true));
        JCOMPARE(coffee["deleted_by"], Json("admin"));
        QVERIFY(!coffee["deleted_date"].is_null());

        QStringList sentences;
        // Picked by title, so other entries in the saved bill do not matter; the voids must come
        // in the order they were made.
        for (const Json &h : body["histories"]) {
            if (str(h["title"]) == QLatin1String("Void submited item"))
                sentences << str(h["description"]);
        }
        QCOMPARE(sentences,
            QStringList({ QStringLiteral("User admin was deleted submitted item: Fried Rice  spice level mild on Tbl#: "
                                         "T1, Sale#: S-000001, type :Dine in, station : Cashier 1"),
                QStringLiteral("User admin was deleted submitted item: Iced Coffee Small  on Tbl#: T1, Sale#: "
                               "S-000001, type :Dine in, station : Cashier 1") }));
    }

private:
    GuardedStation s;
};

ORLIX_REGISTER_TEST(TstSaleVoid)
#include "tst_sale_void.moc"
