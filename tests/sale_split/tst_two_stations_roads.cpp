// Two stations on one store, on the sale screen's roads beside its saves: cancel print, a merge into another
// bill, a change of table or a move, and the check-in of the next bill. Another station pays or changes the bill
// written, takes the table or closes the shift in between; the road writes nothing over it and says why. Nobody
// else acting, each road writes as before, and the station's own cancel print does not stop its next save.

#include "split_fixture.h"

#include "core/controllers/sale_merge_bill_controller/sale_merge_bill_controller.h"
#include "core/controllers/sale_merge_table_controller/sale_merge_table_controller.h"
#include "core/languages/language.h"

using namespace split_fixture;

namespace {

// Another station's line (Amok), and this station's (Beef Lok Lak).
constexpr int kTheirDish = 102;
constexpr int kOurDish = 104;

int linesOf(const Json &bill, int productId)
{
    int n = 0;
    for (const Json &l : bill["sale_products"]) {
        if (l["product_id"] == Json(productId) && l["is_deleted"] != Json(true))
            ++n;
    }
    return n;
}

int linesOf(const SaleModel &bill, int productId)
{
    int n = 0;
    for (const SaleProductModel &l : bill.get_sale_products())
        n += l.product_id == productId ? 1 : 0;
    return n;
}

const QString kVoucherId = QStringLiteral("c7100001-0000-4000-8000-000000000000");
// The parked six Angkor Beer of the parked sale, and the line of the open bill that redeems them.
const QString kParkedBeer = QStringLiteral("5c000011-0001-4000-8000-000000000011");
const QString kRedeemLine = QStringLiteral("5c000001-0099-4000-8000-000000000001");

Json *rowOf(BackOffice &bo, const QString &entity, const QString &id)
{
    for (Json &row : bo.collection(entity)) {
        if (str(row["id"]) == id)
            return &row;
    }
    return nullptr;
}

Json *parkedBeer(BackOffice &bo)
{
    for (Json &bill : bo.collection(QStringLiteral("Sale"))) {
        for (Json &l : bill["sale_products"]) {
            if (str(l["id"]) == kParkedBeer)
                return &l;
        }
    }
    return nullptr;
}

} // namespace

class TstTwoStationsRoads : public QObject
{
    Q_OBJECT

    std::unique_ptr<SplitStation> station;
    OtherStation other;
    SaleController *c = nullptr;

    FakeUi &ui() { return station->fakeUi(); }
    BackOffice &bo() { return *station->bo; }

    bool shown(SnackbarKind kind, const QString &key)
    {
        for (const FakeUi::Snack &s : ui().snackbars) {
            if (s.kind == kind && s.message == translate(key))
                return true;
        }
        return false;
    }
    // A warning, or a notice where the text tells of work not saved.
    bool told(const QString &key) { return shown(SnackbarKind::Warning, key) || ui().noticed(translate(key)); }
    bool onSaleScreen() { return ui().routeStack().contains(sale_routes::saleScreen); }

    // What the other station does to a bill.
    void otherStationActs(const QString &what, const QString &id)
    {
        SaleModel theirs = other.open(id);
        if (what == "line") {
            theirs.get_sale_products().push_back(line(kTheirDish));
            QVERIFY(other.save(theirs));
        } else if (what == "pay") {
            theirs.sale_payments->push_back(cashPayment(theirs.get_total_amount()));
            QVERIFY(other.save(theirs, true));
        }
    }

    // Another station opens a bill on this table.
    void otherStationTakes(const QString &tableName)
    {
        SaleModel theirs = run(other.service().onCreateSale(2, saleTypeNamed(kT1Dine), tableNamed(tableName)));
        theirs.get_sale_products().push_back(line(kTheirDish));
        QVERIFY(other.save(theirs));
    }

    // Merges the bill on screen into the held bill of T1 through the merge-bill dialog; between the dialog's
    // list and the press, whatever the other station does.
    bool mergeIntoHeldBill(const std::function<void()> &meanwhile = {})
    {
        ui().showDialog(QStringLiteral("SaleMergeBillModalWidget"), {});
        SaleMergeBillController *m = Registry::instance().put<SaleMergeBillController>();
        if (!waitUntil([m] { return !m->isLoading(); }))
            return false;
        for (const SaleModel &b : m->sales()) {
            if (b.id == kHeldBill) {
                if (meanwhile)
                    meanwhile();
                ui().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
                m->onSalePressed(b);
                return waitUntil([m] { return !m->isMerging(); });
            }
        }
        return false;
    }

private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init()
    {
        station = std::make_unique<SplitStation>();
        QVERIFY(station->startSale(QStringLiteral("admin")));
        App::isPrintOnLocal = false;
        Language::setCurrent(QStringLiteral("en"));
        setSetting(21, QStringLiteral("0")); // no reason asked for a cancelled print
    }
    void cleanup()
    {
        c = nullptr;
        station.reset();
    }

    // The printed bill of T2 open here; the other station pays or changes it first.
    void cancelPrintReadsTheBillFirst_data()
    {
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<QString>("message"); // "" when the cancel goes
        QTest::newRow("nobody else, then a dish and submit") << "nothing"
                                                             << "";
        QTest::newRow("paid elsewhere") << "pay"
                                        << "this_order_is_closed";
        // Nothing was typed here: the message does not speak of new items.
        QTest::newRow("a line added elsewhere") << "line"
                                                << "this_order_was_modified_read_again";
        // The cancel goes; their line comes in before the read after it answers: this station's copy is that read, so
        // the next save keeps their line.
        QTest::newRow("a line added elsewhere between the cancel and its read, then a dish and submit")
            << "line after the cancel"
            << "";
    }
    void cancelPrintReadsTheBillFirst()
    {
        QFETCH(QString, theirs);
        QFETCH(QString, message);
        c = station->openSale(kPrintedBill, tableNamed(QStringLiteral("T2")), saleTypeNamed(kT1Dine));
        QVERIFY(c);
        otherStationActs(theirs, kPrintedBill);
        const Json stored = station->storedBill(kPrintedBill);
        bo().clear();
        // Another station adds a line once the cancel is stored, before this station reads the bill after it.
        bool cancelled = false;
        const QMetaObject::Connection after
            = connect(&bo(), &BackOffice::requestReceived, this, [&, this](const BackOffice::Request &r) {
                  if (theirs != "line after the cancel")
                      return;
                  if (r.path.startsWith(QStringLiteral("Sale/CancelPrintBill/"))) {
                      cancelled = true;
                  } else if (cancelled && r.method == BackOffice::Method::Get) {
                      cancelled = false;
                      Json *bill = rowOf(bo(), QStringLiteral("Sale"), kPrintedBill);
                      SaleProductModel l = line(kTheirDish);
                      l.id = uuid::v4();
                      l.sale_id = kPrintedBill;
                      (*bill)["sale_products"].push_back(l.toJson());
                      (*bill)["last_modified_date"] = "2031-01-01T10:00:00.000";
                  }
              });
        run(c->_onCancelPrintBillProcessing(QString()));
        QVERIFY(station->settle());
        disconnect(after);

        const auto cancels = bo().requestsTo(QStringLiteral("Sale/CancelPrintBill/") + kPrintedBill);
        if (!message.isEmpty()) {
            QVERIFY(cancels.isEmpty());
            JCOMPARE(station->storedBill(kPrintedBill), stored);
            QVERIFY(told(message));
            QCOMPARE(ui().count(SnackbarKind::Success), 0);
            QCOMPARE(onSaleScreen(), theirs == "line");
            return;
        }
        QCOMPARE(cancels.size(), 1);
        QVERIFY(!c->isInvoicePrinted());
        // The back office stamped the bill on its cancel, as on a save.
        QVERIFY(station->storedBill(kPrintedBill)["last_modified_date"] != stored["last_modified_date"]);
        // The everyday print, cancel, add, submit: the dish is saved, nobody is told of another device.
        ui().finishSnackbars();
        bo().clear();
        addQueuedLine(c, kOurDish);
        run(c->onSubmitPressed());
        QVERIFY(station->settle());
        QCOMPARE(station->saves().size(), 1);
        QCOMPARE(linesOf(station->storedBill(kPrintedBill), kOurDish), 1);
        QCOMPARE(linesOf(station->storedBill(kPrintedBill), kTheirDish),
            linesOf(stored, kTheirDish) + (theirs == "line after the cancel" ? 1 : 0));
        QCOMPARE(ui().count(SnackbarKind::Warning), 0);
    }

    // The open bill of T1 merged into the held bill of T1; the other station acts on the held bill before the
    // merge is chosen or while it waits for the next save.
    void aMergeReadsItsTargetBeforeItsPost_data()
    {
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<bool>("beforeTheMerge");
        QTest::addColumn<QString>("message"); // "" when the merge goes
        QTest::newRow("nobody else") << "nothing" << false << "";
        QTest::newRow("the target paid after the list showed it") << "pay" << true << "this_order_is_closed";
        QTest::newRow("the target paid while the merge waits") << "pay" << false << "this_order_is_closed";
        QTest::newRow("a line added to the target while the merge waits")
            << "line" << false << "this_order_was_modified_new_lines_kept";
    }
    void aMergeReadsItsTargetBeforeItsPost()
    {
        QFETCH(QString, theirs);
        QFETCH(bool, beforeTheMerge);
        QFETCH(QString, message);
        c = station->openSale(kOpenBill, tableNamed(QStringLiteral("T1")), saleTypeNamed(kT1Dine));
        QVERIFY(c);
        const QPointer<SaleController> alive(c);
        const Json source = station->storedBill(kOpenBill);
        const int moved = int(source["sale_products"].size());
        QVERIFY(mergeIntoHeldBill([&] {
            if (beforeTheMerge)
                otherStationActs(theirs, kHeldBill);
        }));
        if (beforeTheMerge) {
            // A closed target takes nothing: no merge waits for a save that can never go.
            QVERIFY(told(message));
            QVERIFY(!c->mergeSale());
            QCOMPARE(c->saleId(), kOpenBill);
            return;
        }
        QVERIFY(c->mergeSale());
        otherStationActs(theirs, kHeldBill);
        const Json target = station->storedBill(kHeldBill);
        bo().clear();
        run(c->onSubmitPressed());
        QVERIFY(station->settle());

        if (message.isEmpty()) {
            QCOMPARE(station->saves().size(), 2);
            JCOMPARE(station->storedBill(kOpenBill)["is_deleted"], Json(true));
            QCOMPARE(int(station->storedBill(kHeldBill)["sale_products"].size()),
                int(target["sale_products"].size()) + moved);
            return;
        }
        // Nothing posted: the merged-away bill and the target stand as the server holds them.
        QVERIFY(station->saves().isEmpty());
        JCOMPARE(station->storedBill(kOpenBill), source);
        JCOMPARE(station->storedBill(kHeldBill), target);
        QVERIFY(told(message));
        if (theirs == "pay") {
            QVERIFY(!onSaleScreen() || !alive || !alive->mergeSale());
            return;
        }
        // The target read again with the other station's line, the merged lines on it unsaved, the merge waiting.
        QVERIFY(alive);
        QCOMPARE(linesOf(c->sale(), kTheirDish), 1);
        QCOMPARE(int(c->sale().get_sale_products().size()), int(target["sale_products"].size()) + moved);
        QVERIFY(c->mergeSale());
        ui().finishSnackbars();
        run(c->onSubmitPressed());
        QVERIFY(station->settle());
        QCOMPARE(station->saves().size(), 2);
        JCOMPARE(station->storedBill(kOpenBill)["is_deleted"], Json(true));
        const Json merged = station->storedBill(kHeldBill);
        QCOMPARE(linesOf(merged, kTheirDish), 1);
        QCOMPARE(int(merged["sale_products"].size()), int(target["sale_products"].size()) + moved);
    }

    // The merged-away bill is posted first; another station saves a line on the target before the target's own
    // post. The target is read just before that post: the other station's line stays, the merged-away bill is put
    // back as it was read (no line on no bill while the cashier looks), the merged lines come onto the fresh copy
    // unsaved with the merge still waiting, and the next save merges again.
    void aTargetSavedElsewhereWhileTheMergeSavesIsNotOverwritten()
    {
        c = station->openSale(kOpenBill, tableNamed(QStringLiteral("T1")), saleTypeNamed(kT1Dine));
        QVERIFY(c);
        const int moved = int(station->storedBill(kOpenBill)["sale_products"].size());
        QVERIFY(mergeIntoHeldBill());
        const int held = int(station->storedBill(kHeldBill)["sale_products"].size());
        bool acted = false;
        const QMetaObject::Connection meanwhile
            = connect(&bo(), &BackOffice::requestReceived, this, [this, &acted](const BackOffice::Request &r) {
                  if (acted || r.path != QStringLiteral("Sale/Save") || str(r.json()["id"]) != kOpenBill)
                      return;
                  acted = true;
                  for (Json &s : bo().collection(QStringLiteral("Sale"))) {
                      if (str(s["id"]) != kHeldBill)
                          continue;
                      SaleProductModel theirs = line(kTheirDish);
                      theirs.id = uuid::v4();
                      theirs.sale_id = kHeldBill;
                      s["sale_products"].push_back(theirs.toJson());
                      s["last_modified_date"] = "2024-06-01T11:00:00.000";
                  }
              });
        bo().clear();
        run(c->onSubmitPressed());
        QVERIFY(station->settle());
        disconnect(meanwhile);

        // The merged-away bill was posted, then put back as it was; the target holds the other station's line.
        QCOMPARE(station->saves().size(), 2);
        JCOMPARE(station->storedBill(kOpenBill)["is_deleted"], Json(false));
        QCOMPARE(int(station->storedBill(kOpenBill)["sale_products"].size()), moved);
        QVERIFY(c->mergeSale());
        QCOMPARE(linesOf(station->storedBill(kHeldBill), kTheirDish), 1);
        QCOMPARE(int(station->storedBill(kHeldBill)["sale_products"].size()), held + 1);
        QVERIFY(ui().noticed(translate(QStringLiteral("this_order_was_modified_new_lines_kept"))));
        QCOMPARE(int(c->sale().get_sale_products().size()), held + 1 + moved);

        ui().finishSnackbars();
        run(c->onSubmitPressed());
        QVERIFY(station->settle());
        JCOMPARE(station->storedBill(kOpenBill)["is_deleted"], Json(true));
        const Json merged = station->storedBill(kHeldBill);
        QCOMPARE(linesOf(merged, kTheirDish), 1);
        QCOMPARE(int(merged["sale_products"].size()), held + 1 + moved);
    }

    // The open bill of T1 goes to T4, which the picker showed free; the other station opens a bill there first.
    void aBillGoesOnlyOntoATableStillAsShown_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("taken");
        QTest::newRow("change table, nobody else") << "change table" << false;
        QTest::newRow("change table onto a table taken since") << "change table" << true;
        QTest::newRow("move, nobody else") << "move" << false;
        QTest::newRow("move onto a table taken since") << "move" << true;
    }
    void aBillGoesOnlyOntoATableStillAsShown()
    {
        QFETCH(QString, road);
        QFETCH(bool, taken);
        c = station->openSale(kOpenBill, tableNamed(QStringLiteral("T1")), saleTypeNamed(kT1Dine));
        QVERIFY(c);
        const TableModel t4 = tableNamed(QStringLiteral("T4"));
        if (road == "move") {
            ui().showDialog(QStringLiteral("SaleSelectTableModalWidget"), {});
            ui().showDialog(QStringLiteral("SaleMergeTableModalWidget"), {});
            SaleMergeTableController *m = Registry::instance().put<SaleMergeTableController>();
            m->onInitState({}, t4);
            ui().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
            run(m->onMergePressed(std::nullopt));
        } else {
            c->movedTableSeen = QStringList {};
            run(c->_onChangeTableSelected(t4));
        }
        QCOMPARE(c->sale().table_id, t4.id);
        if (taken)
            otherStationTakes(QStringLiteral("T4"));
        const Json stored = station->storedBill(kOpenBill);
        bo().clear();
        run(c->onSubmitPressed());
        QVERIFY(station->settle());

        int onT4 = 0;
        for (const Json &s : bo().collection(QStringLiteral("Sale"))) {
            if (s["table_id"] == Json(*t4.id) && s["is_closed"] != Json(true) && s["is_deleted"] != Json(true))
                ++onT4;
        }
        QCOMPARE(onT4, 1);
        if (!taken) {
            QCOMPARE(station->saves().size(), 1);
            JCOMPARE(station->storedBill(kOpenBill)["table_id"], Json(*t4.id));
            return;
        }
        QVERIFY(station->saves().isEmpty());
        JCOMPARE(station->storedBill(kOpenBill), stored);
        QVERIFY(shown(SnackbarKind::Warning, QStringLiteral("table_was_checked_in_on_other_device")));
        QCOMPARE(ui().count(SnackbarKind::Success), 0);
        // The bill is back on its own table, to be moved elsewhere.
        QVERIFY(onSaleScreen());
        QCOMPARE(c->sale().table_id, tableNamed(QStringLiteral("T1")).id);
        QCOMPARE(c->table().id, tableNamed(QStringLiteral("T1")).id);
    }

    // The open bill of T1 redeems the six parked beers (saved: the parked line names it as its redeem); `redeemer`
    // is the line the server holds as the parked line's redeem.
    void redeemsTheParkedBeers(const QString &redeemer)
    {
        bo().loadParkedSales();
        SaleProductModel redeem = line(104, 2, 6);
        redeem.id = kRedeemLine;
        redeem.sale_id = kOpenBill;
        redeem.is_redeem_park = true;
        redeem.park_sale_product_id = kParkedBeer;
        redeem.price = 0;
        (*rowOf(bo(), QStringLiteral("Sale"), kOpenBill))["sale_products"].push_back(redeem.toJson());
        (*parkedBeer(bo()))["redeem_sale_product_id"] = redeemer.toStdString();
    }

    // The split reads what the sale screen's save reads. The bill on screen holds a coupon not saved yet, and
    // another station has used the voucher since; or a part of its redeem line is cut off while the parked beers
    // were taken elsewhere; or the part cut off is of its own redeem. Refused: nothing is posted, the voucher is not
    // overdrawn, no bill redeems the beers twice, the cashier is told. Its own redeem: the split goes.
    void theSplitReadsWhatTheSaveReads_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("message"); // "" when the split goes
        QTest::newRow("a coupon whose voucher was used elsewhere") << "voucher"
                                                                   << "coupon_not_enough_credit_balance";
        QTest::newRow("a redeem cut in two, the beers taken elsewhere") << "parked elsewhere"
                                                                        << "parked_item_was_redeemed_elsewhere";
        QTest::newRow("its own redeem cut in two") << "own redeem"
                                                   << "";
    }
    void theSplitReadsWhatTheSaveReads()
    {
        QFETCH(QString, what);
        QFETCH(QString, message);
        if (what == u"voucher")
            bo().loadCardsAndVouchers(0);
        else
            redeemsTheParkedBeers(
                what == u"own redeem" ? kRedeemLine : QStringLiteral("5c000013-0009-4000-8000-000000000013"));
        c = station->sale = station->openSale(kOpenBill, tableNamed(QStringLiteral("T1")), saleTypeNamed(kT1Dine));
        QVERIFY(c);
        if (what == u"voucher") {
            // Applied on the sale screen and not saved; the other station then takes all but 2 of the voucher.
            c->sale.update([](SaleModel &bill) {
                bill.coupon_voucher_id = kVoucherId;
                bill.coupon_number = QStringLiteral("CPV1001");
                bill.coupon_voucher_amount = 5.0;
            });
            (*rowOf(bo(), QStringLiteral("CouponVoucher"), kVoucherId))["total_balance"] = 2.0;
        }
        QVERIFY(station->startSplit());
        SaleSplitBillController *split = station->split;
        const int beers = [&] {
            const auto &lines = split->bills()[0].sale.get_sale_products();
            for (int i = 0; i < int(lines.size()); ++i) {
                if (lines[i].product_id == 104)
                    return i;
            }
            return 0;
        }();
        // Three units of a line to the held bill: the beers, or the soft drinks.
        const int moved = what == u"voucher" ? 4 : beers;
        for (int i = 0; i < 3; ++i)
            split->_onItemPressed(kOpenBill, moved);
        split->onSaleProductItemMoved(moved, 0, 0, 1);
        bo().clear();
        run(split->onSavePressed());
        QVERIFY(station->settle());

        if (message.isEmpty()) {
            QCOMPARE(station->saves().size(), 2);
            QVERIFY(ui().routeStack().isEmpty());
            // The beers stand on the two bills once, and the parked line still names the line it was redeemed by.
            double redeemed = 0;
            for (const Json &bill : bo().collection(QStringLiteral("Sale"))) {
                if (bill["is_deleted"] == Json(true))
                    continue;
                for (const Json &l : bill["sale_products"]) {
                    if (l["is_redeem_park"] == Json(true) && str(l["park_sale_product_id"]) == kParkedBeer)
                        redeemed += l["quantity"].get<double>();
                }
            }
            QCOMPARE(redeemed, 6.0);
            QCOMPARE(str((*parkedBeer(bo()))["redeem_sale_product_id"]), kRedeemLine);
            return;
        }
        QVERIFY(station->saves().isEmpty());
        QVERIFY(told(message) || shown(SnackbarKind::Error, message) || [&] {
            for (const FakeUi::Snack &s : ui().snackbars) {
                if (s.message.startsWith(translate(message)))
                    return true;
            }
            return false;
        }());
        QCOMPARE(ui().count(SnackbarKind::Success), 0);
        if (what == u"voucher")
            QCOMPARE((*rowOf(bo(), QStringLiteral("CouponVoucher"), kVoucherId))["total_balance"].get<double>(), 2.0);
    }

    // A bill that redeems parked beers, saved, merged into another bill: the redeem line goes over whole, keeping
    // what the parked line knows it by, so the merge's save does not take it for a new redeem.
    void aMergeKeepsTheRedeemItCarries()
    {
        redeemsTheParkedBeers(kRedeemLine);
        c = station->openSale(kOpenBill, tableNamed(QStringLiteral("T1")), saleTypeNamed(kT1Dine));
        QVERIFY(c);
        QVERIFY(mergeIntoHeldBill());
        bo().clear();
        run(c->onSubmitPressed());
        QVERIFY(station->settle());

        QVERIFY(!shown(SnackbarKind::Warning, QStringLiteral("parked_item_was_redeemed_elsewhere")));
        QCOMPARE(station->saves().size(), 2);
        JCOMPARE(station->storedBill(kOpenBill)["is_deleted"], Json(true));
        const Json merged = station->storedBill(kHeldBill);
        int redeems = 0;
        for (const Json &l : merged["sale_products"]) {
            if (l["is_redeem_park"] == Json(true)) {
                ++redeems;
                QCOMPARE(str(l["id"]), kRedeemLine);
            }
        }
        QCOMPARE(redeems, 1);
        QCOMPARE(str((*parkedBeer(bo()))["redeem_sale_product_id"]), kRedeemLine);
    }

    // The open bill holds a saved coupon and is merged into the held bill; another station saves the held bill in
    // the pause, with a line, or with a coupon of its own. The merged-away bill is put back; the fresh copy takes the
    // merged lines, payments and the coupon, and the next save merges them; a target now holding a coupon of its own
    // cannot take this one: the merge is dropped and the cashier told, and every line stays on its bill.
    void aMergeCarriesItsCouponOntoAFreshTarget_data()
    {
        QTest::addColumn<bool>("theirCoupon");
        QTest::newRow("a line added to the target") << false;
        QTest::newRow("a coupon put on the target") << true;
    }
    void aMergeCarriesItsCouponOntoAFreshTarget()
    {
        QFETCH(bool, theirCoupon);
        bo().loadCardsAndVouchers(0);
        Json &open = *rowOf(bo(), QStringLiteral("Sale"), kOpenBill);
        open["coupon_voucher_id"] = kVoucherId.toStdString();
        open["coupon_number"] = "CPV1001";
        open["coupon_voucher_amount"] = 1.0;
        open["temp_coupon_voucher_id"] = kVoucherId.toStdString();
        open["temp_coupon_voucher_amount"] = 1.0;
        (*rowOf(bo(), QStringLiteral("CouponVoucher"), kVoucherId))["total_balance"] = 499.0;
        c = station->openSale(kOpenBill, tableNamed(QStringLiteral("T1")), saleTypeNamed(kT1Dine));
        QVERIFY(c);
        const int moved = int(open["sale_products"].size());
        QVERIFY(mergeIntoHeldBill());
        bool acted = false;
        const QMetaObject::Connection meanwhile = connect(
            &bo(), &BackOffice::requestReceived, this, [this, &acted, theirCoupon](const BackOffice::Request &r) {
                if (acted || r.path != QStringLiteral("Sale/Save") || str(r.json()["id"]) != kOpenBill)
                    return;
                acted = true;
                Json &held = *rowOf(bo(), QStringLiteral("Sale"), kHeldBill);
                if (theirCoupon) {
                    held["coupon_voucher_id"] = "c7100003-0000-4000-8000-000000000000";
                    held["coupon_number"] = "CPV1003";
                    held["coupon_voucher_amount"] = 1.0;
                } else {
                    SaleProductModel theirs = line(kTheirDish);
                    theirs.id = uuid::v4();
                    theirs.sale_id = kHeldBill;
                    held["sale_products"].push_back(theirs.toJson());
                }
                held["last_modified_date"] = "2024-06-01T11:00:00.000";
            });
        run(c->onSubmitPressed());
        disconnect(meanwhile);
        QVERIFY(station->settle());
        // The merged-away bill stands as it was read, with its coupon.
        JCOMPARE(station->storedBill(kOpenBill)["is_deleted"], Json(false));
        QCOMPARE(str(station->storedBill(kOpenBill)["coupon_voucher_id"]), kVoucherId);
        QCOMPARE(int(station->storedBill(kOpenBill)["sale_products"].size()), moved);
        if (theirCoupon) {
            QVERIFY(!ui().notices.isEmpty());
            QVERIFY(ui().notices.last().message.endsWith(translate(QStringLiteral("merge_bills_both_hold_a_coupon"))));
            QVERIFY(!c->mergeSale());
            QCOMPARE(linesOf(c->sale(), 101), 0);
            return;
        }
        QVERIFY(c->mergeSale());
        QCOMPARE(c->sale().coupon_voucher_id, std::optional<QString>(kVoucherId));
        ui().finishSnackbars();
        run(c->onSubmitPressed());
        QVERIFY(station->settle());
        JCOMPARE(station->storedBill(kOpenBill)["is_deleted"], Json(true));
        const Json merged = station->storedBill(kHeldBill);
        QCOMPARE(str(merged["coupon_voucher_id"]), kVoucherId);
        QCOMPARE(linesOf(merged, kTheirDish), 1);
        // The voucher's use: once, on the bill that holds the coupon.
        QCOMPARE((*rowOf(bo(), QStringLiteral("CouponVoucher"), kVoucherId))["total_balance"].get<double>(), 499.0);
    }

    // A new bill on a check-in table: the bill on screen is saved, then the shift is closed elsewhere before the
    // next bill's check-in is posted.
    void theNextCheckInIsRefusedInAShiftClosedElsewhere()
    {
        setFeature(QStringLiteral("CHIO"), true);
        c = station->openSale(uuid::kEmpty, tableNamed(QStringLiteral("VIP 1")), saleTypeNamed(kT1Dine), "2");
        QVERIFY(c);
        QVERIFY(c->getIsCheckInTable());
        addQueuedLine(c, kOurDish);
        const QMetaObject::Connection closing
            = connect(&bo(), &BackOffice::requestReceived, this, [this](const BackOffice::Request &r) {
                  if (r.path.startsWith(QStringLiteral("Sale/Save")))
                      OtherStation::closeShift(bo());
              });
        bo().clear();
        run(c->onNewBillPressed());
        // The new bill's steps go on past the first save's answer.
        QVERIFY(QTest::qWaitFor(
            [&] { return ui().noticed(translate(QStringLiteral("cashier_shift_was_closed_bill_not_saved"))); }, 10000));
        QVERIFY(waitNetworkIdle());
        disconnect(closing);

        // The bill typed was saved; no check-in went into the closed shift.
        QCOMPARE(station->saves().size(), 1);
        QVERIFY(ui().routeStack().isEmpty());
    }
};

ORLIX_REGISTER_TEST(TstTwoStationsRoads)
#include "tst_two_stations_roads.moc"
