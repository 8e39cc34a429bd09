// The save that ends a split, against the back office: the posts in the order of the bills' numbers with
// the line ids the server keeps or creates, emptied bills refilled or deleted, the kitchen tickets, a refused post
// that puts back what the split saved before it, and a post not known that keeps the split for the rest.

#include "split_fixture.h"

#include "core/languages/language.h"

using namespace split_fixture;

namespace {

// Line ids of the fixture's open bill on T1 (101 x2 with a modifier, 201, 204 voided, 202, 203 x3) and of
// the held bill (103).
const QString kFriedRice = QStringLiteral("5c000001-0001-4000-8000-000000000001");
const QString kSoftDrink = QStringLiteral("5c000001-0005-4000-8000-000000000001");
const QString kFishAmok = QStringLiteral("5c000002-0001-4000-8000-000000000002");
const QString kFriedRiceModifier = QStringLiteral("5c000001-0001-4000-8000-000000000090");

Json lineOf(const Json &bill, int productId)
{
    for (const Json &l : bill["sale_products"]) {
        if (l["product_id"] == Json(productId))
            return l;
    }
    return Json();
}

} // namespace

class TstSplitBillSave : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init()
    {
        station = std::make_unique<SplitStation>();
        QVERIFY(station->startSale());
        App::isPrintOnLocal = false; // kitchen tickets go to the back office, where they can be seen
        QVERIFY(station->openSplit());
    }
    void cleanup() { station.reset(); }

    // A new bill takes one fried rice; the held bill one soft drink.
    QString splitThreeWays()
    {
        SaleSplitBillController *split = station->split;
        run(split->onNewBillPressed());
        const QString newBill = split->bills()[1].generateId;
        split->_onItemPressed(kOpenBill, 0);
        split->onSaleProductItemMoved(0, 0, 0, 1);
        split->_onItemPressed(kOpenBill, 4);
        split->onSaleProductItemMoved(4, 0, 1, 2);
        return newBill;
    }

    bool screensClosed() { return station->fakeUi().routeStack().isEmpty(); }

    void aSplitWithoutChangesPostsNothing()
    {
        run(station->split->onSavePressed());
        QVERIFY(station->saves().isEmpty());
        QVERIFY(screensClosed());
        const FakeUi::Snack done = station->fakeUi().lastSnackbar();
        QCOMPARE(done.kind, SnackbarKind::Success);
        QCOMPARE(done.title, translate(QStringLiteral("split_bills")));
        QCOMPARE(done.message, translate(QStringLiteral("split_bills")) + u' ' + translate(QStringLiteral("success")));
    }

    // The split is saved and its page closes, but a kitchen ticket that never got through is reported
    // instead of the success.
    void aKitchenTicketThatDoesNotGetThroughIsReportedInsteadOfTheSuccess()
    {
        splitThreeWays();
        station->bo->setFault(QStringLiteral("PrintRequest"), BackOffice::Fault::withStatus(500));
        run(station->split->onSavePressed());
        QCOMPARE(station->saves().size(), 3);
        QVERIFY(screensClosed());
        QCOMPARE(station->fakeUi().count(SnackbarKind::Success), 0);
        const FakeUi::Snack shown = station->fakeUi().lastSnackbar();
        QCOMPARE(shown.kind, SnackbarKind::Error);
        QCOMPARE(shown.title, translate(QStringLiteral("print")));
        QCOMPARE(shown.message, translate(QStringLiteral("print_error")));
        station->bo->clearFaults();
    }

    void theBillsArePostedByNumberWithTheirLineIds()
    {
        splitThreeWays();
        run(station->split->onSavePressed());
        QVERIFY(waitNetworkIdle());
        const QList<Json> posts = station->saveBodies();
        QCOMPARE(posts.size(), 3);
        for (const auto &r : station->saves())
            QCOMPARE(r.query, QStringLiteral("is_edit=false"));

        // 1: the bill on screen keeps the parts left, as new lines with new modifiers.
        QCOMPARE(str(posts[0]["id"]), kOpenBill);
        const Json left = lineOf(posts[0], 101);
        QCOMPARE(str(left["id"]), uuid::kEmpty);
        QCOMPARE(str(left["generateId"]), uuid::kEmpty);
        QVERIFY(left["sale_order"].is_object());
        JCOMPARE(left["groupSplitIndex"], Json(1));
        JCOMPARE(left["spQuantity"], Json(2.0));
        JCOMPARE(left["isRemoved"], Json(false));
        QCOMPARE(str(left["sale_product_modifiers"][0]["id"]), uuid::kEmpty);
        QCOMPARE(str(left["sale_product_modifiers"][0]["sale_product_id"]), uuid::kEmpty);
        QCOMPARE(str(lineOf(posts[0], 203)["id"]), uuid::kEmpty);
        QCOMPARE(str(lineOf(posts[0], 201)["id"]), QStringLiteral("5c000001-0002-4000-8000-000000000001"));

        // 2: the held bill, reopened, with the only soft-drink part under the line's own id.
        QCOMPARE(str(posts[1]["id"]), kHeldBill);
        JCOMPARE(posts[1]["status_id"], Json(1));
        const Json drink = lineOf(posts[1], 203);
        QCOMPARE(str(drink["id"]), kSoftDrink);
        QCOMPARE(str(drink["oldSaleId"]), kOpenBill);
        // A part cut off is an order of its bill, new there, still taken by whom and when the line was: the bill's
        // kitchen header names them.
        QCOMPARE(str(drink["sale_order"]["id"]), uuid::kEmpty);
        QCOMPARE(str(drink["sale_order"]["created_by"]), QStringLiteral("sokha"));
        QCOMPARE(str(drink["sale_order"]["created_date"]), QStringLiteral("2024-06-01T09:00:00.000"));
        JCOMPARE(drink["groupSplitIndex"], Json(2));
        QCOMPARE(str(lineOf(posts[1], 103)["id"]), kFishAmok);

        // 3: the new bill, with the fried-rice part under the line's own id and its modifier's.
        QCOMPARE(str(posts[2]["id"]), uuid::kEmpty);
        const Json rice = lineOf(posts[2], 101);
        QCOMPARE(str(rice["id"]), kFriedRice);
        QCOMPARE(str(rice["oldSaleId"]), kOpenBill);
        JCOMPARE(rice["groupSplitIndex"], Json(3));
        QCOMPARE(str(rice["sale_product_modifiers"][0]["id"]), kFriedRiceModifier);
        QCOMPARE(str(rice["sale_order"]["id"]), uuid::kEmpty);
        QCOMPARE(str(rice["sale_order"]["created_by"]), QStringLiteral("sokha"));

        // A kitchen ticket per saved bill.
        QStringList printed;
        for (const auto &r : station->bo->requestsTo(QStringLiteral("PrintRequest"))) {
            if (str(r.json()["action"]) == QStringLiteral("print_to_kitchen"))
                printed << str(r.json()["sale_id"]);
        }
        QCOMPARE(printed.size(), 3);
        QCOMPARE(printed[0], kOpenBill);
        QCOMPARE(printed[1], kHeldBill);
        QVERIFY(!uuid::isEmpty(printed[2]) && printed[2] != kOpenBill && printed[2] != kHeldBill);
        QVERIFY(screensClosed());
        QCOMPARE(station->fakeUi().lastSnackbar().kind, SnackbarKind::Success);
    }

    void anEmptiedOrRemovedSavedBillIsSentDeleted_data()
    {
        QTest::addColumn<bool>("removed");
        QTest::newRow("emptied by a move") << false;
        QTest::newRow("removed by the user") << true;
    }
    void anEmptiedOrRemovedSavedBillIsSentDeleted()
    {
        QFETCH(bool, removed);
        SaleSplitBillController *split = station->split;
        if (removed)
            split->onRemoveBillPressed(kHeldBill);
        else
            split->onSaleProductItemMoved(0, 1, 0, 0, true);
        run(split->onSavePressed());
        const QList<Json> posts = station->saveBodies();
        QCOMPARE(posts.size(), 2);
        QCOMPARE(str(posts[0]["id"]), kOpenBill);
        const Json fish = lineOf(posts[0], 103);
        QCOMPARE(str(fish["id"]), kFishAmok);
        QCOMPARE(str(fish["oldSaleId"]), kHeldBill);
        QCOMPARE(str(posts[1]["id"]), kHeldBill);
        JCOMPARE(posts[1]["is_deleted"], Json(true));
        JCOMPARE(posts[1]["status_id"], Json(7));
        QCOMPARE(str(posts[1]["sale_note"]), QStringLiteral("Invoice was deleted as split order."));
        QVERIFY(posts[1]["sale_products"].empty());
    }

    void anEmptiedCurrentBillTakesTheNewBillsLines()
    {
        SaleSplitBillController *split = station->split;
        run(split->onNewBillPressed());
        const QString newBill = split->bills()[1].generateId;
        const std::vector<SaleProductModel> lines = split->bills()[0].sale.get_sale_products();
        for (int i = 0; i < int(lines.size()); ++i) {
            while (split->bills()[0].sale.get_sale_products()[i].selectedQuantity < lines[i].quantity)
                split->_onItemPressed(kOpenBill, i);
        }
        split->onDownloadItemPressed(newBill);
        QVERIFY(split->bills()[0].sale.get_sale_products().empty());
        run(split->onSavePressed());

        const QList<Json> posts = station->saveBodies();
        QCOMPARE(posts.size(), 1);
        QCOMPARE(str(posts[0]["id"]), kOpenBill);
        QStringList sent;
        for (const Json &l : posts[0]["sale_products"])
            sent << str(l["id"]);
        QStringList before;
        for (const SaleProductModel &l : lines)
            before << l.id.value_or(QString());
        QCOMPARE(sent, before);
        QVERIFY(screensClosed());
    }

    // --- failures

    // A post refused (a server error, or a reply that is not the bill, read back not there) stops the split there.
    // The bills it saved before are put back as they were read, the page reads the bills again, and the cashier is
    // told; a new split goes as after a success. A first post refused changed nothing: the page stays as it was, and
    // the next press sends it all.
    void aRefusedPostPutsBackWhatTheSplitSaved_data()
    {
        QTest::addColumn<QString>("failing"); // "new": the new bill's post (the last); "current": the bill on screen's
        QTest::addColumn<bool>("zeroIdReply"); // the failure is a reply without a real id, else a 500
        QTest::newRow("new bill, server error") << "new" << false;
        QTest::newRow("new bill, reply without id") << "new" << true;
        QTest::newRow("saved bill refused first") << "current" << false;
    }
    void aRefusedPostPutsBackWhatTheSplitSaved()
    {
        QFETCH(QString, failing);
        QFETCH(bool, zeroIdReply);
        BackOffice *bo = station->bo.get();
        const Json open = station->storedBill(kOpenBill);
        const Json held = station->storedBill(kHeldBill);
        bool failOnce = true;
        bo->route(QStringLiteral("Sale/Save"), [&](const BackOffice::Request &r) {
            const Json body = r.json();
            const QString id = str(body["id"]);
            const bool targeted = failing == u"new" ? uuid::isEmpty(id) : id == kOpenBill;
            if (targeted && failOnce) {
                failOnce = false;
                if (zeroIdReply) {
                    Json reply = body;
                    reply["id"] = uuid::kEmpty.toStdString();
                    return BackOffice::Reply::json(reply);
                }
                return BackOffice::Reply::message(QStringLiteral("internal_server_error"), 500);
            }
            return BackOffice::Reply::json(bo->store().save(QStringLiteral("Sale"), body));
        });
        splitThreeWays();
        SaleSplitBillController *split = station->split;
        run(split->onSavePressed());
        QVERIFY(station->settle());

        FakeUi &ui = station->fakeUi();
        QCOMPARE(ui.currentRoute(), sale_split_bill_screen::route);
        QVERIFY(!split->isSaving());
        // Every line stands on its bill as read; no new bill.
        QCOMPARE(contents(SaleModel::fromJson(station->storedBill(kOpenBill))), contents(SaleModel::fromJson(open)));
        QCOMPARE(contents(SaleModel::fromJson(station->storedBill(kHeldBill))), contents(SaleModel::fromJson(held)));
        int made = 0;
        for (const Json &bill : bo->collection(QStringLiteral("Sale")))
            made += str(bill["id"]) != kOpenBill && bill["table_id"] == open["table_id"]
                && bill["is_deleted"] != Json(true);
        QCOMPARE(made, 1);
        if (failing == u"new") {
            // The open and the held bill were saved, then put back; the page shows the bills as read again.
            QCOMPARE(station->saves().size(), 5);
            bool told = false;
            for (const FakeUi::Snack &n : ui.notices)
                told = told || (n.message.contains(u"#S-000001") && n.message.contains(u"#S-000002"));
            QVERIFY(told);
            QCOMPARE(layout(split), QStringLiteral("1[101:2 201:1 204:1 202:1 203:3] 2[103:1]"));
            splitThreeWays();
        } else {
            // Nothing was saved: the split stays as the cashier left it.
            QCOMPARE(station->saves().size(), 1);
            const FakeUi::Snack failed = ui.lastSnackbar();
            QCOMPARE(failed.kind, SnackbarKind::Error);
            QCOMPARE(failed.message, translate(QStringLiteral("there_are_some_bill_connot_split")));
        }

        station->bo->clear();
        ui.finishSnackbars();
        run(split->onSavePressed());
        QCOMPARE(station->saves().size(), 3);
        QCOMPARE(str(lineOf(station->saveBodies()[2], 101)["id"]), kFriedRice);
        QVERIFY(screensClosed());
        QVERIFY(waitUntil([&] { return ui.lastSnackbar().kind == SnackbarKind::Success; }, 15000));
    }

    // The bill on screen is saved without the soft drink moved out of it, then the held bill's post is lost and the
    // server cannot be asked about it: the columns say which bill went through, and closing asks first. "stay" keeps
    // the split; "save the rest" asks about the held bill's post and sends the held bill and the new bill only, so
    // every line ends on a bill.
    void closingAHalfSavedSplitAsksFirst()
    {
        BackOffice *bo = station->bo.get();
        bool failOnce = true;
        bo->route(QStringLiteral("Sale/Save"), [&](const BackOffice::Request &r) {
            const Json body = r.json();
            if (str(body["id"]) == kHeldBill && failOnce) {
                failOnce = false;
                // Not known: the check that follows cannot read either.
                bo->failNext(QStringLiteral("Sale(") + kHeldBill + u')', BackOffice::Fault::withStatus(503),
                    BackOffice::Method::Get);
                return BackOffice::Reply::message(QStringLiteral("internal_server_error"), 500);
            }
            return BackOffice::Reply::json(bo->store().save(QStringLiteral("Sale"), body));
        });
        const std::optional<int> tableId = station->sale->sale().table_id;
        const QString newBill = splitThreeWays();
        SaleSplitBillController *split = station->split;
        FakeUi &ui = station->fakeUi();
        using Mark = SaleSplitBillController::SaveMark;
        for (const GroupSaleModel &g : split->bills())
            QCOMPARE(split->saveMark(g), Mark::None);
        QVERIFY(!split->isPartlySaved());

        run(split->onSavePressed());
        QCOMPARE(station->saves().size(), 2);
        QCOMPARE(ui.currentRoute(), sale_split_bill_screen::route);
        const auto markOf
            = [split](const QString &id) { return split->saveMark(split->bills()[split->billIndex(id)]); };
        QCOMPARE(markOf(kOpenBill), Mark::Saved);
        QCOMPARE(markOf(kHeldBill), Mark::NotSaved);
        QCOMPARE(markOf(newBill), Mark::NotSaved);
        QVERIFY(split->isPartlySaved());

        ui.finishSnackbars();
        split->onClosePressed();
        QCOMPARE(ui.currentRoute(), sale_split_bill_screen::route);
        QCOMPARE(ui.confirms.size(), 1);
        const ConfirmRequest ask = ui.confirms.last();
        QCOMPARE(ask.title, translate(QStringLiteral("split_bills")));
        QCOMPARE(ask.message, translate(QStringLiteral("split_bills_partly_saved")));
        QVERIFY(ask.actions && ask.actions->size() == 2);
        QCOMPARE(ask.actions->at(0).label, translate(QStringLiteral("save_the_rest")));
        QCOMPARE(ask.actions->at(1).label, translate(QStringLiteral("stay")));

        station->bo->clear();
        ask.actions->at(1).onPressed();
        QCOMPARE(ui.currentRoute(), sale_split_bill_screen::route);
        QVERIFY(station->saves().isEmpty());

        split->onClosePressed();
        QCOMPARE(ui.confirms.size(), 2);
        ui.confirms.last().actions->at(0).onPressed();
        QVERIFY(waitUntil([this] { return screensClosed(); }, 15000));
        const QList<Json> rest = station->saveBodies();
        QCOMPARE(rest.size(), 2);
        QCOMPARE(str(rest[0]["id"]), kHeldBill);
        QCOMPARE(str(lineOf(rest[0], 203)["id"]), kSoftDrink);
        QCOMPARE(str(rest[1]["id"]), uuid::kEmpty);
        QCOMPARE(str(lineOf(rest[1], 101)["id"]), kFriedRice);
        // The page closes first; the success follows once the kitchen tickets were delivered.
        QVERIFY(waitUntil([&] { return ui.lastSnackbar().kind == SnackbarKind::Success; }, 15000));

        // Every soft drink and fried rice of the bill on screen stands on an open bill of its table.
        const Json table = tableId ? Json(*tableId) : Json();
        double drinks = 0;
        double rice = 0;
        for (const Json &bill : bo->collection(QStringLiteral("Sale"))) {
            if (bill["is_deleted"] == Json(true) || bill["table_id"] != table)
                continue;
            for (const Json &l : bill["sale_products"]) {
                if (l["is_deleted"] == Json(true))
                    continue;
                if (l["product_id"] == Json(203))
                    drinks += l["quantity"].get<double>();
                if (l["product_id"] == Json(101))
                    rice += l["quantity"].get<double>();
            }
        }
        QCOMPARE(drinks, 3.0);
        QCOMPARE(rice, 2.0);
    }

    // Nothing reached the server: close drops the split at once. While the posts run, close does nothing.
    void closingWithNothingSavedLeavesAtOnce_data()
    {
        QTest::addColumn<bool>("failFirst"); // the first post (the bill on screen) fails, which stops the rest
        QTest::newRow("no save tried") << false;
        QTest::newRow("the first post failed") << true;
    }
    void closingWithNothingSavedLeavesAtOnce()
    {
        QFETCH(bool, failFirst);
        BackOffice *bo = station->bo.get();
        bo->route(QStringLiteral("Sale/Save"), [&](const BackOffice::Request &r) {
            if (failFirst)
                return BackOffice::Reply::message(QStringLiteral("internal_server_error"), 500);
            return BackOffice::Reply::json(bo->store().save(QStringLiteral("Sale"), r.json()));
        });
        splitThreeWays();
        SaleSplitBillController *split = station->split;
        FakeUi &ui = station->fakeUi();
        if (failFirst) {
            run(split->onSavePressed());
            QCOMPARE(station->saves().size(), 1);
            QCOMPARE(split->saveMark(split->bills()[0]), SaleSplitBillController::SaveMark::NotSaved);
        } else {
            // Pressed while the first post is in flight: ignored.
            auto saving = split->onSavePressed();
            QVERIFY(split->isSaving());
            split->onClosePressed();
            QCOMPARE(ui.currentRoute(), sale_split_bill_screen::route);
            QCoro::waitFor(std::move(saving));
            QVERIFY(screensClosed());
            return;
        }
        split->onClosePressed();
        QVERIFY(ui.confirms.isEmpty());
        QCOMPARE(ui.currentRoute(), sale_routes::saleScreen);
    }

    void aSecondPressWhileSavingPostsNothingMore()
    {
        SaleSplitBillController *split = station->split;
        split->onSaleProductItemMoved(0, 1, 0, 0, true);
        auto first = split->onSavePressed();
        auto second = split->onSavePressed();
        QCoro::waitFor(std::move(second));
        QCoro::waitFor(std::move(first));
        QCOMPARE(station->saves().size(), 2);
    }

private:
    std::unique_ptr<SplitStation> station;
};

ORLIX_REGISTER_TEST(TstSplitBillSave)
#include "tst_split_bill_save.moc"
