// The whole-bill save body the sale service builds: stamps, line statuses, the bill discount spread,
// kitchen-group numbering and kitchen tickets for held, closed, moved, retyped and deleted bills.

#include "core/services/sale_service/sale_service.h"
#include "sale_fixture.h"

using namespace sale_fixture;

namespace {

// Feeds bills, built in memory or loaded from the fixture back office, to submitSaleData and
// checks the JSON text it returns. The call takes the closing flag, the sale type and table the
// bill comes from, the bill itself, then the sale type and table it goes to; a difference between
// the two pairs is what asks for move tickets. The body also depends on App's shared state, such
// as the order user, the station, the settings and the menu list, so a test has to change that
// state before it saves. A station is started for each test and released afterwards.
const Json &lineOf(const Json &body, int index)
{
    // The reference points into body, so body has to outlive it. A missing key or index throws
    // here instead of giving an empty line.
    return body.at("sale_products").at(index);
}

// Copies a line's tickets into a list. A line without the key throws, so an empty result means the
// ticket array was there and held nothing.
QList<Json> queuesOf(const Json &line)
{
    QList<Json> out;
    for (const Json &q : line.at("sale_product_print_queues"))
        out.append(q);
    return out;
}

} // namespace

class TstSaleServiceBody : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    // Runs before each test function and each data row. If the sale can't be started, Qt Test
    // skips the test function instead of running it on a half-ready station.
    void init()
    {
        station = std::make_unique<SaleStation>();
        QVERIFY(station->startSale());
    }
    // Runs after a failed test too. Releasing the station here means the old one is gone before
    // init builds the next; the assignment in init alone would construct the new one first.
    void cleanup() { station.reset(); }

    // --- the save body

    void aSubmittedBillIsStampedAndItsLinesMoveOn()
    {
        // Set before the save, because the body's cash_drawer_name is expected to follow the
        // current station.
        App::currentStation.cash_drawer_name = QStringLiteral("Drawer Two");
        SaleModel bill = run(station->service().onCreateSale(
            2, saleTypeNamed(QStringLiteral("Dine in")), tableNamed(QStringLiteral("T1"))));
        // A blank created_by is what lets the save put in the order user's name.
        bill.created_by = QStringLiteral("");
        // The nested customer and shift are filled in on purpose: the body must send both as null
        // while customer_id survives.
        bill.customer = CustomerModel {};
        bill.customer_id = QStringLiteral("c0000001-0000-4000-8000-000000000001");
        bill.cashier_shift = App::currentCashierShift;
        // Product 101, status 1 (new), quantity 2. The quantity comes back on the ticket as 2.0.
        SaleProductModel fresh = line(101, 1, 2);
        fresh.note = QStringLiteral("less salt");
        fresh.sale_product_modifiers = std::vector<SaleProductModifierModel>(1);
        fresh.sale_product_modifiers->at(0).modifier_name = QStringLiteral("spice level mild");
        fresh.sale_product_modifier_name = QStringLiteral("spice level mild");
        // Builds the line's ticket at entry, as the sale screen does, while the note still reads
        // "less salt". The save must refresh that ticket, not make a second one.
        station->service().saleProductPrintQueue(QStringLiteral("Dine in"), QStringLiteral("T1"), product(101), fresh,
            QStringLiteral("Dine in"), QStringLiteral("T1"), QStringLiteral("s"));
        fresh.note = QStringLiteral("no salt"); // changed after the queue was built
        // Already submitted and saved. With status 2 and no change of table or sale type it must
        // pass through unchanged.
        const SaleProductModel sent = savedLine(201, 2, QStringLiteral("5c0000bb-0000-4000-8000-0000000000bb"));
        SaleProductModel voidedNew = line(202, 3);
        SaleProductModel voidedSent = savedLine(204, 4, QStringLiteral("5c0000cc-0000-4000-8000-0000000000cc"));
        // The order fixes the indexes used below: 0 new, 1 submitted, 2 with status 3, 3 with
        // status 4.
        bill.sale_products = std::vector<SaleProductModel> { fresh, sent, voidedNew, voidedSent };
        App::makeOrderUserName = QStringLiteral("dara");

        const TableModel t1 = tableNamed(QStringLiteral("T1"));
        // The same type and table are passed on both sides, so nothing counts as a move.
        const QString text = station->service().submitSaleData(
            false, QStringLiteral("Dine in"), t1, bill, QStringLiteral("Dine in"), t1);
        const Json body = json::parse(text);

        // The caller's bill keeps its values.
        QCOMPARE(bill.sale_products->at(0).status_id, std::optional<int>(1));
        // Still blank although the body says otherwise: submitSaleData stamps a copy, so a caller
        // can save the same bill again.
        QCOMPARE(bill.created_by, std::optional<QString>(QStringLiteral("")));

        QCOMPARE(str(body["created_by"]), QStringLiteral("dara"));
        QCOMPARE(str(body["last_modified_by"]), QStringLiteral("dara"));
        // The closed_ ids of day, shift and drawer are stamped on an open bill as well; only
        // is_closed and closed_date tell that it is not closed.
        QCOMPARE(str(body["closed_working_day_id"]), QString::fromLatin1(backoffice::kWorkingDayId));
        QCOMPARE(str(body["closed_cashier_shift_id"]), QString::fromLatin1(backoffice::kCashierShiftId));
        QCOMPARE(str(body["closed_cash_drawer_id"]), QString::fromLatin1(backoffice::kCashDrawerId));
        QCOMPARE(str(body["cash_drawer_name"]), QStringLiteral("Drawer Two"));
        QCOMPARE(str(body["shift_name"]), QStringLiteral("Morning"));
        QCOMPARE(str(body["working_day_number"]), QStringLiteral("WD-000001"));
        QCOMPARE(str(body["cashier_shift_number"]), QStringLiteral("CS-000001"));
        QCOMPARE(str(body["working_date"]), QStringLiteral("2024-06-01T08:00:00.000"));
        QVERIFY(body["customer"].is_null());
        QVERIFY(body["cashier_shift"].is_null());
        QCOMPARE(str(body["customer_id"]), QStringLiteral("c0000001-0000-4000-8000-000000000001"));
        JCOMPARE(body["status_id"], Json(1));
        JCOMPARE(body["is_closed"], Json(false));
        QVERIFY(body["closed_date"].is_null());
        QCOMPARE(str(body["old_table_name"]), QStringLiteral("T1"));

        // Each line moves to the status its status submits to.
        JCOMPARE(lineOf(body, 0)["status_id"], Json(2));
        QCOMPARE(str(lineOf(body, 0)["status_name"]), QStringLiteral("Submitted"));
        JCOMPARE(lineOf(body, 1)["status_id"], Json(2));
        JCOMPARE(lineOf(body, 2)["status_id"], Json(3));
        JCOMPARE(lineOf(body, 3)["status_id"], Json(4));
        // The queue built at entry is completed from the line as it is now.
        const QList<Json> queue = queuesOf(lineOf(body, 0));
        // Still one ticket: the save completes the one from entry in place.
        QCOMPARE(queue.size(), 1);
        QCOMPARE(str(queue[0]["note"]), QStringLiteral("no salt"));
        JCOMPARE(queue[0]["quantity"], Json(2.0));
        JCOMPARE(queue[0]["price"], Json(7.0));
        QCOMPARE(str(queue[0]["portion_name"]), QStringLiteral("Normal"));
        QCOMPARE(str(queue[0]["modifier_items"]), QStringLiteral("spice level mild"));
        QCOMPARE(str(queue[0]["sale_product_status_note"]), QStringLiteral("Move"));
        // Same table, same sale type: no ticket for the other lines.
        QVERIFY(queuesOf(lineOf(body, 1)).isEmpty());
        QVERIFY(queuesOf(lineOf(body, 3)).isEmpty());
        // Modifiers name their line.
        JCOMPARE(lineOf(body, 0)["sale_product_modifiers"][0]["sale_product_id"], lineOf(body, 0)["id"]);
    }

    // Each row gives the bill discount and the percentage that the two sharing lines must end up
    // with.
    void theBillDiscountIsSpreadOverTheLinesThatTakeIt_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("share"); // of the two discountable lines
        // Whether the second line's own discount note and code are blanked. That is expected in
        // the percent row only.
        QTest::addColumn<bool>("notesCleared");
        // A percentage is passed on to the lines as it is, with no need for a base.
        QTest::newRow("percent") << "Percent" << 10.0 << 10.0 << true;
        // The two lines that take a share add up to 20: 5 is 25 % of it.
        QTest::newRow("amount") << "Amount" << 5.0 << 25.0 << false;
        // A value of 0 must also wipe the 50 left on the second line, but leaves its note and code
        // alone.
        QTest::newRow("none") << "Percent" << 0.0 << 0.0 << false;
    }
    // Four lines cover the cases: two take a share, one has its own discount and one refuses
    // discounts. Only the first two form the base an amount is divided by.
    void theBillDiscountIsSpreadOverTheLinesThatTakeIt()
    {
        QFETCH(QString, type);
        QFETCH(double, value);
        QFETCH(double, share);
        QFETCH(bool, notesCleared);
        SaleModel bill = run(station->service().onCreateSale(
            2, saleTypeNamed(QStringLiteral("Dine in")), tableNamed(QStringLiteral("T1"))));
        bill.sale_discount_type = type;
        bill.sale_discount_value = value;
        SaleProductModel a = line(101, 1, 4); // 4 x 3.5 = 14
        a.price = 3.5;
        SaleProductModel b = line(103, 1, 1);
        b.price = 6; // base 14 + 6 = 20
        b.discount_note = QStringLiteral("note");
        b.discount_code = QStringLiteral("code");
        // Must be overwritten, not added to: the expected shares are 10, 25 and 0, none of them
        // built on 50.
        b.sale_discount_value = 50; // a share left from an earlier discount
        SaleProductModel own = line(104, 1, 1);
        // This line must stay out of the base too. If its price counted, 5 would no longer come to
        // 25 %.
        own.sale_product_discount_type = QStringLiteral("Amount");
        own.sale_product_discount_value = 1; // its own discount: takes no share
        SaleProductModel refused = line(102, 1, 1);
        // Refusing discounts keeps the line out of both the base and the spread, like the line
        // above, but by a flag.
        refused.is_allow_discount = false;
        bill.sale_products = std::vector<SaleProductModel> { a, b, own, refused };
        const TableModel t1 = tableNamed(QStringLiteral("T1"));
        const Json body = json::parse(station->service().submitSaleData(
            false, QStringLiteral("Dine in"), t1, bill, QStringLiteral("Dine in"), t1));
        // With the amount row both lines get 25 %, which is 3.5 of 14 and 1.5 of 6, together the 5
        // that was given.
        for (int i : { 0, 1 }) {
            QCOMPARE(lineOf(body, i)["sale_discount_value"].get<double>(), share);
            // Percent in all three rows, also where the bill discount is an amount, because a
            // share is stored as a percentage of the line.
            QCOMPARE(str(lineOf(body, i)["sale_product_discount_type"]), QStringLiteral("Percent"));
        }
        QCOMPARE(str(lineOf(body, 1)["discount_note"]), notesCleared ? QString() : QStringLiteral("note"));
        QCOMPARE(str(lineOf(body, 1)["discount_code"]), notesCleared ? QString() : QStringLiteral("code"));
        QCOMPARE(lineOf(body, 2)["sale_discount_value"].get<double>(), 0.0);
        // A line with its own discount keeps its own type; only the sharing lines are switched to
        // Percent.
        QCOMPARE(str(lineOf(body, 2)["sale_product_discount_type"]), QStringLiteral("Amount"));
        QCOMPARE(lineOf(body, 3)["sale_discount_value"].get<double>(), 0.0);
        // With no discount the money amount has to be 0 as well as the percentage.
        if (value == 0.0)
            QCOMPARE(lineOf(body, 1)["sale_discount_amount"].get<double>(), 0.0);
    }

    // An amount is turned into a percentage by dividing by the base. With a base of 0 that
    // division has no finite result, so the share must be 0.
    void anAmountDiscountWithoutABaseGivesNoShare()
    {
        SaleModel bill = run(station->service().onCreateSale(
            2, saleTypeNamed(QStringLiteral("Dine in")), tableNamed(QStringLiteral("T1"))));
        bill.sale_discount_type = QStringLiteral("Amount");
        bill.sale_discount_value = 5;
        SaleProductModel free = line(101);
        free.is_free = true; // sub-total 0: nothing to spread over
        bill.sale_products = std::vector<SaleProductModel> { free };
        const TableModel t1 = tableNamed(QStringLiteral("T1"));
        const QString text = station->service().submitSaleData(
            false, QStringLiteral("Dine in"), t1, bill, QStringLiteral("Dine in"), t1);
        // Looks at the raw text before it is parsed, so that a non-finite number written anywhere
        // in the body is caught, not just one in the share.
        QVERIFY(!text.contains(QStringLiteral("NaN")) && !text.contains(QStringLiteral("inf")));
        // The parsed body is a temporary that lives to the end of this statement, which is long
        // enough for the reference lineOf returns.
        QCOMPARE(lineOf(json::parse(text), 0)["sale_discount_value"].get<double>(), 0.0);
    }

    // Numbers start at 0 and follow the group, with ties kept in bill order: rice 0 and amok 1
    // from group 1, noodles 2, coffee 3. Read back in bill order that gives 3, 0, 2, 1.
    void linesAreNumberedByKitchenGroupWhenConfigured_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QList<int>>("sortOrders");
        // Kitchen groups of the lines in bill order: 3 (coffee), 1 (rice), 2 (noodles), 1 (amok).
        QTest::newRow("kitchen group") << "Kitchen Group" << QList<int> { 3, 0, 2, 1 };
        // Any number other than 7 here would mean that the lines were renumbered without the
        // setting asking for it.
        QTest::newRow("other setting") << "Order" << QList<int> { 7, 7, 7, 7 };
    }
    void linesAreNumberedByKitchenGroupWhenConfigured()
    {
        QFETCH(QString, setting);
        QFETCH(QList<int>, sortOrders);
        // The loop takes references because it has to change the shared list the service reads; a
        // copy would leave the setting as it was.
        for (SettingModel &s : App::settingList) {
            if (s.id == 84)
                s.setting_value = setting;
        }
        SaleModel bill = run(station->service().onCreateSale(
            2, saleTypeNamed(QStringLiteral("Dine in")), tableNamed(QStringLiteral("T1"))));
        // Coffee, rice, noodles, amok: this order has to match the groups listed with the data
        // rows.
        std::vector<SaleProductModel> lines { line(201), line(101), line(104), line(103) };
        // 7 lies outside the 0 to 3 that numbering can give four lines, so an untouched line is
        // easy to tell from a numbered one.
        for (SaleProductModel &l : lines)
            l.sort_order = 7;
        bill.sale_products = lines;
        const TableModel t1 = tableNamed(QStringLiteral("T1"));
        const Json body = json::parse(station->service().submitSaleData(
            false, QStringLiteral("Dine in"), t1, bill, QStringLiteral("Dine in"), t1));
        // Collected in body order. The lines themselves stay where they were in the bill; only
        // sort_order changes.
        QList<int> got;
        for (const Json &l : body["sale_products"])
            got.append(l["sort_order"].get<int>());
        QCOMPARE(got, sortOrders);
    }

    // Holding is asked for by the bill's status, not by an argument. Unlike an open bill, where
    // status 1 moves to 2, a held bill leaves its new lines at 1 so that they can still be
    // submitted later.
    void aHeldBillCarriesNoTicketsAndKeepsItsLineStatuses()
    {
        SaleModel bill = run(station->service().onCreateSale(
            2, saleTypeNamed(QStringLiteral("Dine in")), tableNamed(QStringLiteral("T1"))));
        bill.status_id = 2;
        SaleProductModel fresh = line(101);
        station->service().saleProductPrintQueue(QStringLiteral("Dine in"), QStringLiteral("T1"), product(101), fresh,
            QStringLiteral("Dine in"), QStringLiteral("T1"));
        // Proves there is a ticket to drop. Without this check the empty list expected below would
        // pass even if none had been built.
        QCOMPARE(int(fresh.sale_product_print_queues->size()), 1);
        bill.sale_products = std::vector<SaleProductModel> { fresh, savedLine(201, 2, QStringLiteral("x")) };
        const TableModel t1 = tableNamed(QStringLiteral("T1"));
        const TableModel t2 = tableNamed(QStringLiteral("T2"));
        // Even a move to another table sends no ticket for a held bill.
        const Json body = json::parse(station->service().submitSaleData(
            false, QStringLiteral("Dine in"), t1, bill, QStringLiteral("Takeaway"), t2));
        JCOMPARE(body["status_id"], Json(2));
        JCOMPARE(lineOf(body, 0)["status_id"], Json(1));
        JCOMPARE(lineOf(body, 1)["status_id"], Json(2));
        QVERIFY(queuesOf(lineOf(body, 0)).isEmpty());
        QVERIFY(queuesOf(lineOf(body, 1)).isEmpty());
    }

    // The first argument is true, which makes the save close the bill: status 4, is_closed set and
    // the closing stamps filled in.
    void aClosedBillIsClosedByTheOrderUserAtThisStation()
    {
        SaleModel bill = run(station->service().onCreateSale(
            2, saleTypeNamed(QStringLiteral("Dine in")), tableNamed(QStringLiteral("T1"))));
        bill.sale_products = std::vector<SaleProductModel> { line(101) };
        // Moved on after the bill was created, so closed_date can only match if it is taken when
        // the bill is saved.
        station->clock.set(DateTime::local(2024, 6, 1, 13, 45, 10));
        const TableModel t1 = tableNamed(QStringLiteral("T1"));
        const Json body = json::parse(station->service().submitSaleData(
            true, QStringLiteral("Dine in"), t1, bill, QStringLiteral("Dine in"), t1));
        JCOMPARE(body["status_id"], Json(4));
        JCOMPARE(body["is_closed"], Json(true));
        QCOMPARE(str(body["closed_date"]), QStringLiteral("2024-06-01T13:45:10.000"));
        // This test sets no order user of its own; the name is the one in place once the station
        // has started its sale.
        QCOMPARE(str(body["closed_by"]), QStringLiteral("sokha"));
        QCOMPARE(str(body["closed_station_id"]), QString::fromLatin1(backoffice::kStationId));
        // Closing submits a new line just as an ordinary save does.
        JCOMPARE(lineOf(body, 0)["status_id"], Json(2));
    }

    // A sale screen that closes clears the gate's name, even while another has just opened: a save then names the
    // signed-in user, never nobody.
    void aBillSavedWithoutAnOrderUserNamesTheSignedInUser()
    {
        SaleModel bill = run(station->service().onCreateSale(
            2, saleTypeNamed(QStringLiteral("Dine in")), tableNamed(QStringLiteral("T1"))));
        // Left blank so that the save has to find a name; a name already on the bill would hide
        // the fallback.
        bill.created_by = QString();
        bill.sale_products = std::vector<SaleProductModel> { line(101) };
        App::makeOrderUserName.clear();
        const QString signedIn = App::currentUser.username.value_or(QString());
        // Guards the comparisons below: with no signed-in name they would compare blank with blank
        // and pass.
        QVERIFY(!signedIn.isEmpty());
        const TableModel t1 = tableNamed(QStringLiteral("T1"));
        // Closing the bill brings closed_by into the check along with the other two names.
        const Json body = json::parse(station->service().submitSaleData(
            true, QStringLiteral("Dine in"), t1, bill, QStringLiteral("Dine in"), t1));
        QCOMPARE(str(body["created_by"]), signedIn);
        QCOMPARE(str(body["last_modified_by"]), signedIn);
        QCOMPARE(str(body["closed_by"]), signedIn);
    }

    // Only the table differs between the two sides. The move is told to the kitchen for a line it
    // already knows, so a line that is still new gets no move ticket.
    void aMoveToAnotherTableSendsMoveTicketsAndNamesTheOldTable()
    {
        SaleModel bill = run(station->service().onLoadSale(std::nullopt, false, kOpenBill));
        const TableModel t1 = tableNamed(QStringLiteral("T1"));
        const TableModel t2 = tableNamed(QStringLiteral("T2"));
        const Json body = json::parse(station->service().submitSaleData(
            false, QStringLiteral("Dine in"), t1, bill, QStringLiteral("Dine in"), t2));
        QCOMPARE(str(body["old_table_name"]), QStringLiteral("T1"));
        // The submitted rice line sends a move ticket from T1 to T2; the new lines only their order.
        const QList<Json> moved = queuesOf(lineOf(body, 0));
        QCOMPARE(moved.size(), 1);
        QCOMPARE(str(moved[0]["old_table_name"]), QStringLiteral("T1"));
        QCOMPARE(str(moved[0]["table_name"]), QStringLiteral("T2"));
        QCOMPARE(str(moved[0]["old_sale_type"]), QStringLiteral("Dine in"));
        QCOMPARE(str(moved[0]["sale_type"]), QStringLiteral("Dine in"));
        QCOMPARE(str(moved[0]["sale_product_status_note"]), QStringLiteral("Move"));
        QCOMPARE(str(moved[0]["modifier_items"]), QStringLiteral("spice level mild"));
        // The save makes no order ticket for a new line by itself; that comes from
        // saleProductPrintQueue at entry, which was not called here.
        QVERIFY(queuesOf(lineOf(body, 1)).isEmpty());

        // A bill not saved yet keeps the name of the table it is on.
        SaleModel fresh = bill;
        // The all-zero id marks a bill that has never been saved. The same move then reports T2,
        // the table it goes to, instead of T1.
        fresh.id = uuid::kEmpty;
        const Json freshBody = json::parse(station->service().submitSaleData(
            false, QStringLiteral("Dine in"), t1, fresh, QStringLiteral("Dine in"), t2));
        QCOMPARE(str(freshBody["old_table_name"]), QStringLiteral("T2"));
    }

    // The table stays the same, so the ticket is caused by the sale type alone and old_table_name
    // remains T1.
    void aSaleTypeChangeSendsTicketsWithTheOldType()
    {
        SaleModel bill = run(station->service().onLoadSale(std::nullopt, false, kOpenBill));
        const TableModel t1 = tableNamed(QStringLiteral("T1"));
        const Json body = json::parse(station->service().submitSaleData(
            false, QStringLiteral("Dine in"), t1, bill, QStringLiteral("Takeaway"), t1));
        const QList<Json> changed = queuesOf(lineOf(body, 0));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(str(changed[0]["old_sale_type"]), QStringLiteral("Dine in"));
        QCOMPARE(str(changed[0]["sale_type"]), QStringLiteral("Takeaway"));
        QCOMPARE(str(changed[0]["table_name"]), QStringLiteral("T1"));
        QCOMPARE(str(body["old_table_name"]), QStringLiteral("T1"));
        // A line of a product placed on no menu keeps its queue as it was.
        App::productMenuList.erase(std::remove_if(App::productMenuList.begin(), App::productMenuList.end(),
                                       [](const ProductMenuModel &p) { return p.product && p.product->id == 101; }),
            App::productMenuList.end());
        // The bill and arguments are the same as before, and the first save left the bill
        // untouched, so the missing ticket can only come from the removed menu entries.
        const Json unplaced = json::parse(station->service().submitSaleData(
            false, QStringLiteral("Dine in"), t1, bill, QStringLiteral("Takeaway"), t1));
        QVERIFY(queuesOf(lineOf(unplaced, 0)).isEmpty());
    }

    void aDeletedBillDropsItsNewLinesAndVoidsTheRest()
    {
        SaleModel bill = run(station->service().onLoadSale(std::nullopt, false, kOpenBill));
        // Status 5 on the bill is what makes the save treat it as deleted.
        bill.status_id = 5;
        SaleProductModel neverSaved = line(301); // all-zero id, status 1
        bill.sale_products->push_back(neverSaved);
        const TableModel t1 = tableNamed(QStringLiteral("T1"));
        const Json body = json::parse(station->service().submitSaleData(
            false, QStringLiteral("Dine in"), t1, bill, QStringLiteral("Dine in"), t1));
        // The loaded lines alone. The one pushed above was never saved, so there is nothing to
        // void and it is left out.
        QCOMPARE(int(body["sale_products"].size()), 5);
        // Rice (sent): voided after submit, with a ticket; coffee (new, saved): voided before submit,
        // no ticket; beer (voided before): stays without a new ticket. Every line goes as status 2.
        QCOMPARE(str(lineOf(body, 0)["product_code"]), QStringLiteral("F01"));
        QCOMPARE(queuesOf(lineOf(body, 0)).size(), 1);
        // Table and sale type are unchanged, so this ticket comes from the deletion and tells the
        // kitchen to stop the dish.
        QCOMPARE(str(queuesOf(lineOf(body, 0))[0]["sale_product_status_note"]), QStringLiteral("VOID"));
        QVERIFY(queuesOf(lineOf(body, 1)).isEmpty());
        // The lines are not flagged as deleted one by one, and the status is 2 even for the line
        // that was voided earlier.
        for (const Json &l : body["sale_products"]) {
            JCOMPARE(l["status_id"], Json(2));
            JCOMPARE(l["is_deleted"], Json(false));
            QCOMPARE(str(l["status_name"]), QStringLiteral("Submitted"));
        }
    }

private:
    // Owned by the test object and empty outside the span from init to cleanup, so initTestCase
    // must not use it.
    std::unique_ptr<SaleStation> station;
};

ORLIX_REGISTER_TEST(TstSaleServiceBody)
#include "tst_sale_service_body.moc"
