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
        run(c->_onCancelPrintBillProcessing(QString()));
        QVERIFY(station->settle());

        const auto cancels = bo().requestsTo(QStringLiteral("Sale/CancelPrintBill/") + kPrintedBill);
        if (!message.isEmpty()) {
            QVERIFY(cancels.isEmpty());
            JCOMPARE(station->storedBill(kPrintedBill), stored);
            QVERIFY(shown(SnackbarKind::Warning, message));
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
            QVERIFY(shown(SnackbarKind::Warning, message));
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
        QVERIFY(shown(SnackbarKind::Warning, message));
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
    // post. The target is read just before that post: the other station's line stays, the merged lines come
    // onto the fresh copy unsaved and go with the next save.
    void aTargetSavedElsewhereWhileTheMergeSavesIsNotOverwritten()
    {
        c = station->openSale(kOpenBill, tableNamed(QStringLiteral("T1")), saleTypeNamed(kT1Dine));
        QVERIFY(c);
        const int moved = int(station->storedBill(kOpenBill)["sale_products"].size());
        QVERIFY(mergeIntoHeldBill());
        const int held = int(station->storedBill(kHeldBill)["sale_products"].size());
        const QMetaObject::Connection meanwhile
            = connect(&bo(), &BackOffice::requestReceived, this, [this](const BackOffice::Request &r) {
                  if (r.path != QStringLiteral("Sale/Save") || str(r.json()["id"]) != kOpenBill)
                      return;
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

        // Only the merged-away bill was posted; the target holds the other station's line.
        QCOMPARE(station->saves().size(), 1);
        JCOMPARE(station->storedBill(kOpenBill)["is_deleted"], Json(true));
        QCOMPARE(linesOf(station->storedBill(kHeldBill), kTheirDish), 1);
        QCOMPARE(int(station->storedBill(kHeldBill)["sale_products"].size()), held + 1);
        QVERIFY(shown(SnackbarKind::Warning, QStringLiteral("this_order_was_modified_new_lines_kept")));
        QCOMPARE(int(c->sale().get_sale_products().size()), held + 1 + moved);

        ui().finishSnackbars();
        run(c->onSubmitPressed());
        QVERIFY(station->settle());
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
            [&] { return shown(SnackbarKind::Warning, QStringLiteral("cashier_shift_was_closed_bill_not_saved")); },
            10000));
        QVERIFY(waitNetworkIdle());
        disconnect(closing);

        // The bill typed was saved; no check-in went into the closed shift.
        QCOMPARE(station->saves().size(), 1);
        QVERIFY(ui().routeStack().isEmpty());
    }
};

ORLIX_REGISTER_TEST(TstTwoStationsRoads)
#include "tst_two_stations_roads.moc"
