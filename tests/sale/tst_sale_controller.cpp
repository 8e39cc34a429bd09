// The sale controller's start from route arguments, the bills it opens and counts, switching bills,
// the menu reload and the close, against the back office.

#include "core/languages/language.h"
#include "core/services/load_data_service/i_load_data_service.h"
#include "sale_fixture.h"

using namespace sale_fixture;

namespace {

// Returns a reference into the bill, so the bill must outlive it and must not have its lines
// changed meanwhile. sale_products has to be set. If two lines share a code the first is taken,
// and a code that is not there ends the whole run through qFatal, not just the one test.
const SaleProductModel &lineWithCode(const SaleModel &bill, const QString &code)
{
    for (const SaleProductModel &l : *bill.sale_products) {
        if (l.product_code == code)
            return l;
    }
    qFatal("no line %s", qPrintable(code));
}

// A line without a queue list and a line with an empty one both count as 0, so a test need not
// care which of the two the controller leaves.
int queueSize(const SaleProductModel &line)
{
    return line.sale_product_print_queues ? int(line.sale_product_print_queues->size()) : 0;
}

} // namespace

// init only starts the station; each test opens its own controller, because the route arguments
// are what most of them vary.
class TstSaleController : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init()
    {
        station = std::make_unique<SaleStation>();
        QVERIFY(station->startSale());
    }
    // Runs after a failed check too, so a test that stops early still gives up its station.
    void cleanup() { station.reset(); }

    // --- the start

    void aNewBillOpensFromTheRouteArguments()
    {
        // The empty uuid asks for a new bill. The guest cover travels as text: "3" stays text in
        // guestCover() and becomes the number 3 on the bill.
        SaleController *c = station->openSale(
            uuid::kEmpty, tableNamed(QStringLiteral("T1")), saleTypeNamed(QStringLiteral("Dine in")), "3");
        QVERIFY(c);
        const SaleModel &bill = c->sale();
        QCOMPARE(bill.id, std::optional<QString>(uuid::kEmpty));
        QCOMPARE(bill.guest_cover, std::optional<int>(3));
        QCOMPARE(bill.table_name, std::optional<QString>(QStringLiteral("T1")));
        QCOMPARE(bill.sale_type, std::optional<QString>(QStringLiteral("Dine in")));
        QCOMPARE(bill.cashier_shift_id, std::optional<QString>(QString::fromLatin1(backoffice::kCashierShiftId)));
        QCOMPARE(c->table().id, std::optional<int>(1));
        // The old table and old sale type start equal to the current ones. They record where the
        // bill came from, so they differ only once it is moved.
        QCOMPARE(c->oldTable().id, std::optional<int>(1));
        QCOMPARE(c->saleType().sale_type_name, std::optional<QString>(QStringLiteral("Dine in")));
        QCOMPARE(c->oldSaleType().sale_type_name, c->saleType().sale_type_name);
        QCOMPARE(c->guestCover(), QStringLiteral("3"));
        QVERIFY(!c->isEdit());
        QVERIFY(!c->isFromSaleReceipt());
        QVERIFY(!c->isLoadFailed());
        // The session has a real id from the start, although the bill itself still has the empty
        // one.
        QVERIFY(uuid::isUuid(c->sessionId));

        // Menus: the root of the station, its shortcut menus with a parent.
        QCOMPARE(c->rootMenuId(), App::rootMenuId);
        QCOMPARE(c->currentMenuId, App::rootMenuId);
        QCOMPARE(c->menus().size(), App::menuList.size());
        QCOMPARE(int(c->shortcutMenus().size()), 1);
        QCOMPARE(c->shortcutMenus()[0].id, std::optional<int>(3));
        // T1 has no price rule of its own: the station's.
        QCOMPARE(c->defaultPriceRuleId, App::priceRuleId);
        QCOMPARE(c->priceRuleId(), App::priceRuleId);

        // Two open bills on T1: switching is offered.
        QVERIFY(QTest::qWaitFor([c] { return c->totalBill() == 2; }, 10000));
        QVERIFY(c->isSwitchBillVisibled());
    }

    // Rows are built before init has started the station, so the station's rule cannot be read
    // here. The rows hold -1 for it and the test puts in App::priceRuleId when it runs.
    void theTableDecidesThePriceRules_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("expected"); // -1: the station's
        QTest::newRow("table with a rule") << "P3" << 2;
        QTest::newRow("table without a rule") << "T2" << -1;
        QTest::newRow("no table: unchanged") << "" << 0;
    }
    void theTableDecidesThePriceRules()
    {
        QFETCH(QString, table);
        QFETCH(int, expected);
        // P3 expects its own rule 2, T2 expects App::priceRuleId, and the blank table expects 0,
        // since without a table no rule is chosen and the station's is not used either.
        const int rule = expected < 0 ? App::priceRuleId : expected;
        SaleController *c = station->openSale(uuid::kEmpty, table.isEmpty() ? TableModel {} : tableNamed(table),
            saleTypeNamed(QStringLiteral("Takeaway")));
        QVERIFY(c);
        QCOMPARE(c->defaultPriceRuleId, rule);
        QCOMPARE(c->priceRuleId(), rule); // the root menu has no rule of its own
        // Menu 99 falls back to the same default rule.
        QCOMPARE(c->getMenuPriceRule(99), rule);
    }

    void aCheckInTableNamesTheSaleTypeOfItsBill()
    {
        // The route asks for Takeaway, but the sale type named by the table wins, and it must
        // reach both the controller and the bill.
        SaleController *c = station->openSale(
            uuid::kEmpty, tableNamed(QStringLiteral("VIP 1")), saleTypeNamed(QStringLiteral("Takeaway")));
        QVERIFY(c);
        QCOMPARE(c->saleType().sale_type_name, std::optional<QString>(QStringLiteral("Dine in")));
        QCOMPARE(c->sale().sale_type, std::optional<QString>(QStringLiteral("Dine in")));
        QVERIFY(c->getIsCheckInTable());
        // Takes the first controller out before another is opened in its place; c must not be used
        // again until it is assigned below.
        Registry::instance().remove<SaleController>();

        TableModel unknown = tableNamed(QStringLiteral("T2"));
        // The table names a sale type that is not found, so the one from the route stays instead
        // of the bill being left without any.
        unknown.sale_type = QStringLiteral("Room service");
        c = station->openSale(uuid::kEmpty, unknown, saleTypeNamed(QStringLiteral("Takeaway")));
        QVERIFY(c);
        QCOMPARE(c->saleType().sale_type_name, std::optional<QString>(QStringLiteral("Takeaway")));
    }

    void missingArgumentsOpenANewBillThatIsNotEdited()
    {
        // The route is built by hand with neither a bill id nor a guest cover, which openSale
        // would have filled in.
        QVariantMap args;
        args.insert(sale_routes::argTable, json::dump(TableModel {}.toJson()));
        args.insert(sale_routes::argSaleType, json::dump(saleTypeNamed(QStringLiteral("Takeaway")).toJson()));
        // The route must be current before the controller is put, because the controller takes its
        // arguments from it as it starts.
        station->fakeUi().navigate(sale_routes::saleScreen, args);
        SaleController *c = Registry::instance().put<SaleController>();
        QVERIFY(QTest::qWaitFor([c] { return !c->isLoading(); }, 10000));
        QCOMPARE(c->saleId(), uuid::kEmpty);
        // A missing cover stays empty as text but is 0 on the bill, so the bill's number is still
        // set.
        QCOMPARE(c->guestCover(), QString());
        QCOMPARE(c->sale().guest_cover, std::optional<int>(0));
        QVERIFY(!c->isEdit());
        QVERIFY(!c->isSaleSaved());
    }

    // --- saved bills

    void aSavedBillLoadsWithItsKitchenQueuesRebuilt()
    {
        // Opened from a pending-order list: the bill's own table takes the place of the blank one.
        SaleController *c = station->openSale(kOpenBill, TableModel {}, saleTypeNamed(QStringLiteral("Dine in")));
        QVERIFY(c);
        // The route gave a blank table, so T1 can only have come from the bill. The old table is
        // filled along with it; otherwise the bill would look as if it had been moved.
        QCOMPARE(c->table().table_name, std::optional<QString>(QStringLiteral("T1")));
        QCOMPARE(c->oldTable().id, std::optional<int>(1));
        Registry::instance().remove<SaleController>();

        // The same bill again, this time with its table in the route, to look at the request and
        // the rebuilt queues.
        c = station->openSale(kOpenBill, tableNamed(QStringLiteral("T1")), saleTypeNamed(QStringLiteral("Dine in")));
        QVERIFY(c);
        const SaleModel &bill = c->sale();
        QCOMPARE(bill.id, std::optional<QString>(kOpenBill));
        QVERIFY(c->isSaleSaved());
        QCOMPARE(c->saleType().sale_type_name, std::optional<QString>(QStringLiteral("Dine in")));
        QCOMPARE(bill.cashier_shift_id, std::optional<QString>(QString::fromLatin1(backoffice::kCashierShiftId)));
        const auto read = station->bo->lastRequest(QStringLiteral("Sale(") + kOpenBill + u')');
        QVERIFY(read);
        // The lines come with their modifiers and order, and deleted payments are left out by the
        // server, so the controller does not meet them in the reply.
        QCOMPARE(read->query,
            QStringLiteral("$expand=customer,sale_products($expand=sale_product_modifiers,sale_order),"
                           "sale_payments($filter=is_deleted eq false)"));

        // Lines that still print get their queue; sent, voided, parked and printer-less lines get none.
        const SaleProductModel &coffee = lineWithCode(bill, QStringLiteral("D01"));
        QCOMPARE(int(coffee.sale_product_print_queues->size()), 1);
        const SaleProductPrintQueueModel &q = coffee.sale_product_print_queues->front();
        // The queue is made anew for this session. Its old and current names are the same, because
        // the bill has not changed table or sale type since it was opened.
        QCOMPARE(q.session_id, std::optional<QString>(c->sessionId));
        QCOMPARE(q.sale_type, std::optional<QString>(QStringLiteral("Dine in")));
        QCOMPARE(q.old_sale_type, std::optional<QString>(QStringLiteral("Dine in")));
        QCOMPARE(q.table_name, std::optional<QString>(QStringLiteral("T1")));
        QCOMPARE(q.old_table_name, std::optional<QString>(QStringLiteral("T1")));
        QCOMPARE(queueSize(lineWithCode(bill, QStringLiteral("D04"))), 0); // voided before: its VOID went out then
        QCOMPARE(queueSize(lineWithCode(bill, QStringLiteral("F01"))), 0); // sent
        QCOMPARE(queueSize(lineWithCode(bill, QStringLiteral("D02"))), 0); // parked
        QCOMPARE(queueSize(lineWithCode(bill, QStringLiteral("D03"))), 0); // no printer

        // A saved bill counts itself: one more open bill on T1 makes the switch show.
        QVERIFY(QTest::qWaitFor([c] { return c->totalBill() == 2; }, 10000));
        QVERIFY(c->isSwitchBillVisibled());
    }

    void aClosedReceiptOpensForEditing()
    {
        // These two flags come only with the route of a receipt; openSale adds them to its usual
        // arguments.
        QVariantMap extra;
        extra.insert(sale_routes::argIsEdit, true);
        extra.insert(sale_routes::argIsFromSaleReceipt, true);
        SaleController *c = station->openSale(
            kClosedBill, tableNamed(QStringLiteral("T3")), saleTypeNamed(QStringLiteral("Dine in")), "2", extra);
        QVERIFY(c);
        QVERIFY(c->isEdit());
        QVERIFY(c->isFromSaleReceipt());
        // The bill is closed at the back office but opens as an open one, with status 1 and the
        // closed flag off, so it can be edited.
        QCOMPARE(c->sale().status_id, std::optional<int>(1));
        QCOMPARE(c->sale().is_closed, std::optional<bool>(false));
    }

    void aBillThatCannotBeReadGivesNothingToEdit_data()
    {
        // The first three rows fail the read itself. The others answer normally, but with amounts
        // the controller must refuse.
        QTest::addColumn<QString>("fault");
        QTest::newRow("unknown") << "missing";
        QTest::newRow("server error") << "500";
        QTest::newRow("no connection") << "drop";
        // Amounts that would count as 0 (or vanish from the bill's sums) if the bill were opened.
        QTest::newRow("a price as text") << "price text";
        QTest::newRow("a line amount past the range") << "line past range";
        QTest::newRow("a modifier amount past the range") << "modifier past range";
        QTest::newRow("lines that sum past the range") << "sum past range";
    }
    void aBillThatCannotBeReadGivesNothingToEdit()
    {
        QFETCH(QString, fault);
        QString id = kOpenBill;
        const QString path = QStringLiteral("Sale(") + id + u')';
        // Points into the back office's own data, so the changes below are what the next read
        // returns. They must be made before openSale.
        Json *lines = nullptr;
        for (Json &bill : station->bo->collection(QStringLiteral("Sale"))) {
            if (bill["id"] == kOpenBill.toStdString())
                lines = &bill["sale_products"];
        }
        QVERIFY(lines && lines->size() >= 2);
        Json &first = (*lines)[0]; // 2 x 3.50, with a modifier
        if (fault == "missing") {
            id = QStringLiteral("5b000099-0000-4000-8000-000000000099");
        } else if (fault == "500") {
            station->bo->setFault(path, BackOffice::Fault::withStatus(500));
        } else if (fault == "drop") {
            station->bo->setFault(path, BackOffice::Fault::drop());
        } else if (fault == "price text") {
            first["price"] = "3.50";
        } else if (fault == "line past range") {
            // Each factor is a finite number, but 1e300 x 1e10 = 1e310 is past the largest double,
            // about 1.8e308.
            first["price"] = 1e300;
            first["quantity"] = 1e10;
        } else if (fault == "modifier past range") {
            // The first modifier is copied so that there are at least two. Each is finite at
            // 1e308, but two of them add up to 2e308.
            first["sale_product_modifiers"].push_back(first["sale_product_modifiers"][0]);
            for (Json &m : first["sale_product_modifiers"])
                m["price"] = 1e308;
        } else {
            // Quantity 1 keeps the first line itself finite at 1e308. Only adding the second
            // line's 1e308 takes the bill past the range, so this row tests the sum and not a
            // line.
            first["quantity"] = 1;
            first["price"] = 1e308;
            (*lines)[1]["price"] = 1e308;
        }
        SaleController *c
            = station->openSale(id, tableNamed(QStringLiteral("T1")), saleTypeNamed(QStringLiteral("Dine in")));
        // A failed read still gives back a controller; the failure shows in isLoadFailed and not
        // in a null pointer.
        QVERIFY(c);
        QVERIFY(c->isLoadFailed());
        // One message only, however many amounts on the bill are out of range.
        QCOMPARE(station->fakeUi().count(SnackbarKind::Error), 1);
        QCOMPARE(station->fakeUi().snackbars.last().title, translate(QStringLiteral("error")));
        // The screen is left; the bill did not turn into an empty new one that could be saved.
        QVERIFY(!station->fakeUi().routeStack().contains(sale_routes::saleScreen));
        // The controller keeps the id it was asked for. With the empty id it would pass for a new
        // bill.
        QCOMPARE(c->saleId(), id);
        // Saving is tried anyway: it must give back a bill without an id and send nothing, or the
        // real bill could be overwritten by an empty one.
        const SaleModel saved = run(c->onSaveSale(c->sale()));
        QVERIFY(uuid::isEmpty(saved.id.value_or(QString())));
        QVERIFY(station->saves().isEmpty());
    }

    // On a phone a saved bill opens straight on the bill page, which holds the controller: a failed read
    // closes that page, back to the table plan, and nothing can be ordered onto the empty stand-in.
    void aBillThatCannotBeReadClosesThePhoneBillPage_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("unknown") << "missing";
        QTest::newRow("server error") << "500";
    }
    void aBillThatCannotBeReadClosesThePhoneBillPage()
    {
        QFETCH(QString, fault);
        QString id = kOpenBill;
        if (fault == "missing")
            id = QStringLiteral("5b000099-0000-4000-8000-000000000099");
        else
            station->bo->setFault(QStringLiteral("Sale(") + id + u')', BackOffice::Fault::withStatus(500));
        FakeUi &ui = station->fakeUi();
        // The table plan goes on the stack first, so there is a screen to return to when the bill
        // page closes.
        ui.navigate(sale_routes::tablePlanScreen, {});
        QVariantMap args;
        args.insert(sale_routes::argSaleId, id);
        args.insert(sale_routes::argTable, json::dump(tableNamed(QStringLiteral("T1")).toJson()));
        args.insert(sale_routes::argSaleType, json::dump(saleTypeNamed(QStringLiteral("Dine in")).toJson()));
        args.insert(sale_routes::argGuestCover, QStringLiteral("0"));
        // This route stands in for the sale screen, so the controller has to close the page it was
        // really opened on.
        ui.navigate(sale_routes::saleOrderItemScreen, args);
        SaleController *c = Registry::instance().put<SaleController>();
        QVERIFY(QTest::qWaitFor([c] { return !c->isLoading(); }, 10000));
        QVERIFY(c->isLoadFailed());
        QCOMPARE(ui.count(SnackbarKind::Error), 1);
        // The whole stack is compared: the bill page is gone and the table plan, which was there
        // before, is not closed with it.
        QCOMPARE(ui.routeStack(), QStringList { sale_routes::tablePlanScreen });

        // Whatever is still wired to the controller adds no line: a product press, the chooser's add, a redeem.
        const ProductModel &p = product(101);
        // The handlers are called directly, since a page that is closing can still deliver a
        // press. Each has its own way to add a line, so each must refuse by itself.
        run(c->onMenuProductPressed(std::nullopt, p));
        c->onAddSaleProduct({}, std::nullopt, p.product_portions->front(), p);
        c->onRedeemSaleProductPressed(line(101));
        // The last two calls give nothing to wait on, so a short pause leaves time for a late line
        // or save to show up.
        QTest::qWait(50);
        QVERIFY(c->sale().get_sale_products().empty());
        QVERIFY(station->saves().isEmpty());
    }

    // --- switching bills

    void switchingOpensThePickedBillAfterAskingAboutUnsentLines()
    {
        SaleController *c = station->openSale(kOpenBill, tableNamed(QStringLiteral("T1")), saleTypeNamed("Dine in"));
        QVERIFY(c);
        FakeUi &ui = station->fakeUi();
        // The dialog's answer reads this by reference, so changing pick later changes the bill
        // chosen without setting a new answer.
        QString pick = kHeldBill;
        // Plays the cashier in the dialog. The bills come in as JSON text, and the one picked goes
        // back as JSON text through the callback; the dialog's own return value stays empty.
        ui.answer(sale_switch_bill_dialog::name, [&pick](const QVariantMap &args) {
            const Json sales = json::parse(args.value(sale_switch_bill_dialog::argSales).toString());
            for (const Json &s : sales) {
                if (str(s["id"]) == pick)
                    args.value(sale_switch_bill_dialog::argOnSalePressed)
                        .value<UiValueCallback>()(QString::fromStdString(s.dump()));
            }
            return QVariant();
        });

        // The open bill has a line not yet sent: cancel keeps it.
        ui.confirmAnswer = FakeUi::ConfirmAnswer::Leave;
        run(c->onSwitchBillPressed());
        const FakeUi::Opened *dialog = ui.lastOpened(sale_switch_bill_dialog::name);
        QVERIFY(dialog);
        QCOMPARE(dialog->args.value(sale_switch_bill_dialog::argTitle).toString(), translate("switch_bills"));
        // Both open bills of T1 are listed, the one on screen included; argSale tells the dialog
        // which one that is.
        QCOMPARE(int(json::parse(dialog->args.value(sale_switch_bill_dialog::argSales).toString()).size()), 2);
        QCOMPARE(str(json::parse(dialog->args.value(sale_switch_bill_dialog::argSale).toString())["id"]), kOpenBill);
        QCOMPARE(ui.confirms.size(), 1);
        QCOMPARE(ui.confirms.last().message, translate(QStringLiteral("there_are_some_item_not_yet_submit_order")));
        // The question comes after the pick and before anything is replaced, so leaving it keeps
        // the bill with its unsent line.
        QCOMPARE(c->sale().id, std::optional<QString>(kOpenBill));

        // Confirmed: the picked bill replaces it; table and sale type stay.
        ui.confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        run(c->onSwitchBillPressed());
        // The picked bill is still loading when the press returns. Both conditions are needed: the
        // right id and the loading finished.
        QVERIFY(QTest::qWaitFor([c] { return c->sale().id == kHeldBill && !c->isLoading(); }, 10000));
        QCOMPARE(c->saleId(), kHeldBill);
        QCOMPARE(c->table().table_name, std::optional<QString>(QStringLiteral("T1")));

        // The held bill has nothing unsent: no question, straight back.
        pick = kOpenBill;
        // The count is taken before the switch, so an unchanged number afterwards means no further
        // question was asked.
        const int asked = ui.confirms.size();
        run(c->onSwitchBillPressed());
        QVERIFY(QTest::qWaitFor([c] { return c->sale().id == kOpenBill && !c->isLoading(); }, 10000));
        QCOMPARE(ui.confirms.size(), asked);

        // Picking the bill on screen reads nothing.
        const int reads = station->bo->requestsTo(QStringLiteral("Sale(") + kOpenBill + u')').size();
        // pick is still the bill now on screen. Reading it again would throw away changes not yet
        // saved, so the number of its reads must stay the same.
        run(c->onSwitchBillPressed());
        QVERIFY(!c->isLoading());
        QCOMPARE(station->bo->requestsTo(QStringLiteral("Sale(") + kOpenBill + u')').size(), reads);
    }

    void onThePhoneTheSwitchOpensTheOrderScreenOfThePickedBill()
    {
        SaleController *c = station->openSale(kHeldBill, tableNamed(QStringLiteral("T1")), saleTypeNamed("Dine in"));
        QVERIFY(c);
        // Picks the open bill while the held one is on screen, again through the callback.
        station->fakeUi().answer(sale_switch_bill_dialog::name, [](const QVariantMap &args) {
            for (const Json &s : json::parse(args.value(sale_switch_bill_dialog::argSales).toString())) {
                if (str(s["id"]) == kOpenBill)
                    args.value(sale_switch_bill_dialog::argOnSalePressed)
                        .value<UiValueCallback>()(QString::fromStdString(s.dump()));
            }
            return QVariant();
        });
        // With true the picked bill is not only loaded but also opened on the order screen,
        // through a route of its own.
        run(c->onSwitchBillPressed(true));
        QVERIFY(QTest::qWaitFor([c] { return c->sale().id == kOpenBill && !c->isLoading(); }, 10000));
        const FakeUi::Opened *screen = station->fakeUi().lastOpened(sale_routes::saleOrderItemScreen);
        QVERIFY(screen);
        QCOMPARE(screen->args.value(sale_routes::argSaleId).toString(), kOpenBill);
        // The route carries only what opening a saved bill needs: its id, the sale type, cover "0"
        // and a blank table.
        QCOMPARE(screen->args.value(sale_routes::argGuestCover).toString(), QStringLiteral("0"));
        QCOMPARE(str(json::parse(screen->args.value(sale_routes::argSaleType).toString())["sale_type_name"]),
            QStringLiteral("Dine in"));
        // A null id marks the table as blank. The bill's own table takes its place on loading, as
        // for a bill opened from the pending orders.
        QVERIFY(json::parse(screen->args.value(sale_routes::argTable).toString())["id"].is_null());
    }

    void aFailedSwitchKeepsTheBillOnScreen()
    {
        SaleController *c = station->openSale(kHeldBill, tableNamed(QStringLiteral("T1")), saleTypeNamed("Dine in"));
        QVERIFY(c);
        // The fault is set after the held bill has loaded, so only the read made by the switch
        // fails.
        station->bo->setFault(QStringLiteral("Sale(") + kOpenBill + u')', BackOffice::Fault::withStatus(500));
        station->fakeUi().answer(sale_switch_bill_dialog::name, [](const QVariantMap &args) {
            for (const Json &s : json::parse(args.value(sale_switch_bill_dialog::argSales).toString())) {
                if (str(s["id"]) == kOpenBill)
                    args.value(sale_switch_bill_dialog::argOnSalePressed)
                        .value<UiValueCallback>()(QString::fromStdString(s.dump()));
            }
            return QVariant();
        });
        run(c->onSwitchBillPressed());
        // The error is awaited first. Waiting for the loading flag alone could pass before the
        // switch had begun to load.
        QVERIFY(QTest::qWaitFor([&] { return station->fakeUi().count(SnackbarKind::Error) == 1; }, 10000));
        QVERIFY(QTest::qWaitFor([c] { return !c->isLoading(); }, 10000));
        QCOMPARE(c->sale().id, std::optional<QString>(kHeldBill));
        QCOMPARE(c->saleId(), kHeldBill);
        // A failed switch is not a failed start: the old bill is still whole, so the flag that
        // blocks ordering and saving must stay off.
        QVERIFY(!c->isLoadFailed());
    }

    // A saved bill is part of the count and a new one is not. So a saved bill needs 2 before there
    // is another to switch to, while a new bill needs only 1.
    void theSwitchButtonNeedsAnotherBill_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("visible");
        QTest::newRow("new bill, none open") << false << 0 << false;
        QTest::newRow("new bill, one open") << false << 1 << true;
        QTest::newRow("saved bill alone") << true << 1 << false;
        QTest::newRow("saved bill and another") << true << 2 << true;
    }
    void theSwitchButtonNeedsAnotherBill()
    {
        QFETCH(bool, saved);
        QFETCH(int, count);
        QFETCH(bool, visible);
        SaleController *c = station->openSale(uuid::kEmpty, TableModel {}, saleTypeNamed(QStringLiteral("Delivery")));
        QVERIFY(c);
        // The controller asks for its own count on opening. The test waits for that request and a
        // moment more, so that a late reply does not overwrite the count set by hand below.
        QVERIFY(QTest::qWaitFor([&] { return station->bo->requestsTo(QStringLiteral("sale")).size() >= 1; }, 10000));
        QTest::qWait(20);
        // The id alone makes a bill saved or new here; nothing is read or stored for it.
        c->sale.update([&](SaleModel &b) { b.id = saved ? kOpenBill : uuid::kEmpty; });
        c->totalBill = count;
        QCOMPARE(c->isSwitchBillVisibled(), visible);
    }

    // --- a fresh bill after payment

    void aFreshBillKeepsTheTableAndSaleType()
    {
        SaleController *c
            = station->openSale(kOpenBill, tableNamed(QStringLiteral("T1")), saleTypeNamed("Dine in"), "4");
        QVERIFY(c);
        // Leaves the state a finished bill could have: edit mode on, and the table changed to T2
        // while the old table is still T1.
        c->isEdit = true;
        c->table = tableNamed(QStringLiteral("T2"));
        run(c->_createdNewSale());
        QCOMPARE(c->saleId(), uuid::kEmpty);
        QVERIFY(!c->isEdit());
        // The old table catches up with the current one, so the fresh bill does not start out as
        // moved from T1 to T2.
        QCOMPARE(c->oldTable().id, std::optional<int>(2));
        QCOMPARE(c->sale().id, std::optional<QString>(uuid::kEmpty));
        QCOMPARE(c->sale().table_name, std::optional<QString>(QStringLiteral("T2")));
        // The cover of 4 comes from the route that opened the earlier bill and is kept for the
        // next one.
        QCOMPARE(c->sale().guest_cover, std::optional<int>(4));
        QVERIFY(c->sale().sale_products->empty());
    }

    // --- menus

    void theMenuReloadFetchesTheRemoteDataFirst()
    {
        SaleController *c = station->openSale(uuid::kEmpty, TableModel {}, saleTypeNamed(QStringLiteral("Takeaway")));
        QVERIFY(c);
        // A switch of menus left only some menus in the grid; a reload brings every menu back.
        c->menus = std::vector<MenuModel> { App::menuList.front() };
        // Empties the request log, so the request found below must come from the reload and not
        // from the station's start.
        station->bo->clear();
        run(c->_onMenuReloadData());
        QVERIFY(station->bo->lastRequest(QStringLiteral("sync/GetRemoteData")));
        // The grid is filled again from App::menuList, and the shortcut menus are worked out anew
        // with it.
        QCOMPARE(c->menus().size(), App::menuList.size());
        QCOMPARE(int(c->shortcutMenus().size()), 1);
        QVERIFY(!c->isLoading());

        // A refusal shows the server's own words when it gives them, else the status.
        const std::pair<QByteArray, QString> refusals[] = {
            { QByteArray("{\"message\":\"Remote.sync failed\"}"), QStringLiteral("Remote.sync failed") },
            { QByteArray("Server Error"), translate(QStringLiteral("internal_server_error")) },
        };
        // The first reply is JSON with a message, which is shown as it stands. The second is plain
        // text, so the translated text for status 500 is used instead.
        for (const auto &[reply, message] : refusals) {
            station->fakeUi().finishSnackbars();
            // The fault of the round before is taken off first, so each round gets its own reply.
            station->bo->clearFault(QStringLiteral("sync/GetRemoteData"));
            station->bo->setFault(QStringLiteral("sync/GetRemoteData"), BackOffice::Fault::withStatus(500, reply));
            // One menu serves as a marker: if the grid still has 1 after the failure, the reload
            // did not touch it.
            c->menus = std::vector<MenuModel> { App::menuList.front() };
            run(c->_onMenuReloadData());
            QCOMPARE(int(c->menus().size()), 1);
            const FakeUi::Snack error = station->fakeUi().lastSnackbar();
            QCOMPARE(error.kind, SnackbarKind::Error);
            QCOMPARE(error.title, translate(QStringLiteral("update_database_error")));
            QCOMPARE(error.message, message);
            // A refused reload must also drop the loading flag, or the menu would stay blocked.
            QVERIFY(!c->isLoading());
        }
    }

    void shortcutMenusAreThoseOfTheRootWithAParent()
    {
        SaleController *c = station->openSale(uuid::kEmpty, TableModel {}, saleTypeNamed(QStringLiteral("Takeaway")));
        QVERIFY(c);
        // Three shortcut menus, each differing in one point: the first has the right root but no
        // parent, the second has a parent but belongs to root 7, and only the third meets both
        // conditions.
        MenuModel orphan;
        orphan.id = 40;
        orphan.root_menu_id = c->rootMenuId();
        orphan.is_shortcut_menu = true; // no parent
        MenuModel otherRoot;
        otherRoot.id = 41;
        otherRoot.parent_id = 7;
        otherRoot.root_menu_id = 7;
        otherRoot.is_shortcut_menu = true;
        MenuModel kept;
        kept.id = 42;
        kept.parent_id = 2;
        kept.root_menu_id = c->rootMenuId();
        kept.is_shortcut_menu = true;
        // Replaces the station's list, so the result depends on these three menus alone.
        App::shortcutMenuList = { orphan, otherRoot, kept };
        c->loadMenuShortcut();
        QCOMPARE(int(c->shortcutMenus().size()), 1);
        QCOMPARE(c->shortcutMenus()[0].id, std::optional<int>(42));
    }

    // --- the close

    void closingAfterAPaymentClearsThePaymentFlagOnce()
    {
        SaleController *c = station->openSale(uuid::kEmpty, TableModel {}, saleTypeNamed(QStringLiteral("Takeaway")));
        QVERIFY(c);
        // Both values are shared by the whole application and outlive a controller, so the close
        // has to reset them for the next order.
        App::makeOrderUserName = QStringLiteral("dara");
        App::isPaymentDone = true;
        // Taking the controller out of the registry is what closes it; the checks that follow read
        // only App, since the controller is gone.
        Registry::instance().remove<SaleController>();
        QVERIFY(!App::isPaymentDone);
        QCOMPARE(App::makeOrderUserName, QString());
        // The order taker goes back to the signed-in user, so the next order is not made in
        // another name.
        QCOMPARE(App::makeOrderUser.username, App::currentUser.username);
        // Lets the event loop run once, so that anything the close has posted is handled here and
        // not in the next test.
        QTest::qWait(0);
    }

private:
    // Made anew for each test, so faults, changed bills and opened dialogs do not carry over.
    std::unique_ptr<SaleStation> station;
};

ORLIX_REGISTER_TEST(TstSaleController)
#include "tst_sale_controller.moc"
