// The sale service against the back office: new bills, reads of saved and open bills, kitchen print
// queues, portion prices, the ordering and the modifiers of new lines.

#include "core/services/api_service/api.h"
#include "core/services/sale_service/sale_service.h"
#include "sale_fixture.h"

using namespace sale_fixture;

// Checks what the sale service sends to the back office and what it makes of the replies, one rule
// per test. A test calls the service through run(), compares the returned model, and where the
// wire matters reads the request back from station->bo. The locator is set up once, then a new
// station with a started sale serves a single test or data row and is dropped after it. Some tests
// also write App globals such as settingList, currentOutlet's neighbours in the App class, which
// are not members of the station. Tests with a _data twin run once per row of that table.
class TstSaleService : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this once, before the first init(), so the locator is ready when a station is
    // built.
    void initTestCase() { setupLocator(); }
    // Runs before a test and before each further data row. If the sale does not start, the QVERIFY
    // fails here and Qt Test skips the test body, so the tests can rely on a started sale.
    void init()
    {
        station = std::make_unique<SaleStation>();
        QVERIFY(station->startSale());
    }
    // Runs after failed rows too. Resetting here destroys the old station before init() builds the
    // next; otherwise make_unique would construct the new one while the old one still lived.
    void cleanup() { station.reset(); }

    // --- new bills

    void aNewBillTakesTheTableTheStationAndTheWorkingPeriod()
    {
        // Held by value because the discount is changed further down; the edit then stays in this
        // copy.
        TableModel t1 = tableNamed(QStringLiteral("T1"));
        const SaleModel bill
            = run(station->service().onCreateSale(std::nullopt, saleTypeNamed(QStringLiteral("Dine in")), t1));
        // The empty id marks a bill that has not been saved yet. It is a set value, not a missing
        // one.
        QCOMPARE(bill.id, std::optional<QString>(uuid::kEmpty));
        QCOMPARE(bill.status_id, std::optional<int>(1));
        // No guest count was given (nullopt), and the bill turns that into 0 rather than leaving
        // it missing.
        QCOMPARE(bill.guest_cover, std::optional<int>(0));
        QCOMPARE(bill.sale_type, std::optional<QString>(QStringLiteral("Dine in")));
        QCOMPARE(bill.table_id, std::optional<int>(1));
        QCOMPARE(bill.table_name, std::optional<QString>(QStringLiteral("T1")));
        // The old table name starts out equal to the current one, so a bill that was never moved
        // shows the same name in both.
        QCOMPARE(bill.old_table_name, std::optional<QString>(QStringLiteral("T1")));
        QCOMPARE(bill.table_group_name, std::optional<QString>(QStringLiteral("Main Hall")));
        // The table's default discount: none set, so "Percent" 0 under the table's name.
        QCOMPARE(bill.discount_code, std::optional<QString>(QStringLiteral("T1")));
        QCOMPARE(bill.discount_note, std::optional<QString>(QStringLiteral("Default personal discount option.")));
        QCOMPARE(bill.sale_discount_type, QStringLiteral("Percent"));
        QCOMPARE(bill.sale_discount_value, 0.0);
        QCOMPARE(bill.created_by, std::optional<QString>(QStringLiteral("sokha")));
        QCOMPARE(bill.business_branch_id, std::optional<QString>(QString::fromLatin1(backoffice::kBusinessBranchId)));
        QCOMPARE(bill.outlet_id, std::optional<QString>(QString::fromLatin1(backoffice::kOutletId)));
        QCOMPARE(bill.station_id, std::optional<QString>(QString::fromLatin1(backoffice::kStationId)));
        QCOMPARE(bill.cash_drawer_id, std::optional<QString>(QString::fromLatin1(backoffice::kCashDrawerId)));
        QCOMPARE(bill.working_day_id, std::optional<QString>(QString::fromLatin1(backoffice::kWorkingDayId)));
        // The closing ids begin as copies of the opening ones, here for the working day and below
        // for the cashier shift.
        QCOMPARE(bill.closed_working_day_id, bill.working_day_id);
        QCOMPARE(bill.working_day_number, std::optional<QString>(QStringLiteral("WD-000001")));
        QCOMPARE(bill.cashier_shift_id, std::optional<QString>(QString::fromLatin1(backoffice::kCashierShiftId)));
        QCOMPARE(bill.closed_cashier_shift_id, bill.cashier_shift_id);
        QCOMPARE(bill.shift_name, std::optional<QString>(QStringLiteral("Morning")));
        // The list is dereferenced, so it has to be present and empty; a missing list would not
        // do.
        QVERIFY(bill.sale_products->empty());
        // The rates of every currency, frozen in list order.
        const Json rates = json::parse(*bill.currency_exchange_rate_data);
        // The casts give both sides the same type, which QCOMPARE requires.
        QCOMPARE(int(rates.size()), int(App::currencyList.size()));
        QCOMPARE(rates[0].at("id").get<int>(), *App::currencyList[0].id);
        QVERIFY(rates[0].contains("ex_rate") && rates[0].contains("prefix_symbol"));
        // Nothing is posted.
        QVERIFY(station->saves().isEmpty());

        // A table's own discount, and a guest count.
        t1.discount_type = QStringLiteral("Amount");
        // Type and value belong together: 2.5 as "Amount" is money off, while the same number as
        // "Percent" would be a rate. Both must reach the bill.
        t1.discount_value = 2.5;
        const SaleModel discounted
            = run(station->service().onCreateSale(4, saleTypeNamed(QStringLiteral("Dine in")), t1));
        QCOMPARE(discounted.guest_cover, std::optional<int>(4));
        QCOMPARE(discounted.sale_discount_type, QStringLiteral("Amount"));
        QCOMPARE(discounted.sale_discount_value, 2.5);
    }

    // The rule behind the rows: a tax is on when setting 63 is "1" and the tax's own setting is
    // "1". In "some on" the settings 1, 1, 0 and none give true, false, false.
    void aNewBillUsesTheTaxesTheSettingsSwitchOn_data()
    {
        // The main switch 63 sits between the ids of the taxes: tax 1 is 62, tax 2 is 64 and tax 3
        // is 65, so an id cannot be worked out from the tax number.
        QTest::addColumn<QString>("useTaxes"); // setting 63
        QTest::addColumn<QString>("tax1"); // 62
        QTest::addColumn<QString>("tax2"); // 64
        QTest::addColumn<QString>("tax3"); // 65
        QTest::addColumn<QList<bool>>("expected");
        QTest::newRow("all on") << "1"
                                << "1"
                                << "1"
                                << "1" << QList<bool> { true, true, true };
        QTest::newRow("some on") << "1"
                                 << "1"
                                 << "0"
                                 << "" << QList<bool> { true, false, false };
        // With the main switch at "0" the three taxes stay off although their own settings are all
        // "1".
        QTest::newRow("switch off") << "0"
                                    << "1"
                                    << "1"
                                    << "1" << QList<bool> { false, false, false };
        QTest::newRow("switch missing") << ""
                                        << "1"
                                        << "1"
                                        << "1" << QList<bool> { false, false, false };
    }
    void aNewBillUsesTheTaxesTheSettingsSwitchOn()
    {
        QFETCH(QString, useTaxes);
        QFETCH(QString, tax1);
        QFETCH(QString, tax2);
        QFETCH(QString, tax3);
        QFETCH(QList<bool>, expected);
        // Writes one setting in the shared list. An empty text is stored as a missing value, which
        // is how a row expresses a setting without a value. An id that is not in the list changes
        // nothing.
        const auto set = [](int id, const QString &v) {
            for (SettingModel &s : App::settingList) {
                if (s.id == id)
                    s.setting_value = v.isEmpty() ? std::nullopt : std::optional<QString>(v);
            }
        };
        set(63, useTaxes);
        set(62, tax1);
        set(64, tax2);
        set(65, tax3);
        // The default TableModel stands for a bill without a table, so the taxes here depend on
        // the settings alone.
        const SaleModel bill = run(
            station->service().onCreateSale(std::nullopt, saleTypeNamed(QStringLiteral("Takeaway")), TableModel {}));
        QCOMPARE(bill.is_sale_use_tax_1, std::optional<bool>(expected[0]));
        QCOMPARE(bill.is_sale_use_tax_2, std::optional<bool>(expected[1]));
        QCOMPARE(bill.is_sale_use_tax_3, std::optional<bool>(expected[2]));
        // The station's rates are read again from the configuration for every new bill.
        QCOMPARE(App::stationTax1Rate, 0.1);
        // The rates are expected in every row, also with the switch off: the settings decide
        // whether a tax is used, not what its rate is.
        QCOMPARE(App::stationTax2Rate, 0.05);
    }

    // --- reading saved bills

    void aSavedBillIsReadWithItsLinesAndPaymentsUnderTheShift()
    {
        // The shift carries two ids but no working date, so one read shows both cases: a value the
        // shift has replaces the bill's, a value it lacks leaves the bill's alone.
        CashierShiftModel shift;
        shift.id = QStringLiteral("c5000009-0000-4000-8000-000000000009");
        shift.working_day_id = QStringLiteral("da000009-0000-4000-8000-000000000009");
        // The false means the bill is not opened for editing; the next test passes true to get a
        // receipt reopened.
        const LoadSaleResult r = run(station->service().onLoadSaleResult(shift, false, kOpenBill));
        QVERIFY(r.isSuccess);
        const auto read = station->bo->lastRequest(QStringLiteral("Sale(") + kOpenBill + u')');
        QVERIFY(read);
        // The whole query is compared as text. Deleted payments are filtered out by the server, so
        // the client never receives them, and the nested expand brings modifiers and ordering
        // along with the lines.
        QCOMPARE(read->query,
            QStringLiteral("$expand=customer,sale_products($expand=sale_product_modifiers,sale_order),"
                           "sale_payments($filter=is_deleted eq false)"));
        const SaleModel &bill = r.sale;
        QCOMPARE(bill.id, std::optional<QString>(kOpenBill));
        // The counts show that the expanded parts were really parsed: five lines, with one
        // modifier and an ordering id on the first.
        QCOMPARE(int(bill.sale_products->size()), 5);
        QCOMPARE(int(bill.sale_products->at(0).sale_product_modifiers->size()), 1);
        QVERIFY(bill.sale_products->at(0).sale_order->id.has_value());
        // The shift's ids take the place of the bill's where the shift has them.
        QCOMPARE(bill.cashier_shift_id, shift.id);
        QCOMPARE(bill.working_day_id, shift.working_day_id);
        QCOMPARE(bill.working_date->date(), QDate(2024, 6, 1)); // the shift has no date: the bill's stays
        QCOMPARE(bill.last_modified_by, std::optional<QString>(QStringLiteral("sokha")));
        QCOMPARE(bill.status_id, std::optional<int>(1));
    }

    void aClosedReceiptOpenedForEditingIsReopened()
    {
        // The true asks for editing: a closed bill comes back with status 1 and its closed, synced
        // and printed flags cleared.
        const SaleModel bill = run(station->service().onLoadSale(std::nullopt, true, kClosedBill));
        QCOMPARE(bill.id, std::optional<QString>(kClosedBill));
        QCOMPARE(bill.status_id, std::optional<int>(1));
        QCOMPARE(bill.is_closed, std::optional<bool>(false));
        QCOMPARE(bill.is_synced, std::optional<bool>(false));
        QCOMPARE(bill.is_print_invoice, std::optional<bool>(false));
        // The deleted payment is not read; the terminal's own is dropped, the other stays, and what the dropped one
        // took (5 in cash) is carried as a new payment of the edit: the drawer holds it.
        QCOMPARE(int(bill.sale_payments->size()), 3);
        // The dropped payment stays in the list at index 0, marked as deleted, and the carried one
        // is appended at the end. Removing the entry instead would shift the positions read here.
        const SalePaymentModel &dropped = bill.sale_payments->at(0);
        const SalePaymentModel &carried = bill.sale_payments->at(2);
        QCOMPARE(dropped.is_deleted, std::optional<bool>(true));
        QCOMPARE(bill.sale_payments->at(1).is_deleted, std::optional<bool>(false));
        QCOMPARE(bill.sale_payments->at(1).is_payment_from_pos, std::optional<bool>(false));
        // An empty id makes the carried payment a new one, while its type, amount and change are
        // copied from the dropped payment.
        QVERIFY(uuid::isEmpty(carried.id.value_or(QString())));
        QCOMPARE(carried.is_deleted, std::optional<bool>(false));
        QCOMPARE(carried.payment_type_id, dropped.payment_type_id);
        QCOMPARE(carried.payment_amount, dropped.payment_amount);
        QCOMPARE(carried.change_amount, dropped.change_amount);
        // The carried payment accounts for 5 of the 7, which leaves 2 for the one that stayed.
        // Counting the dropped payment as well would give 12.
        QCOMPARE(bill.heldPaymentsAmount(), 7.0);

        // Reading the same bill without editing still gives status 4 and closed, so the reopening
        // above changed only the returned model and not the bill in the back office.
        const SaleModel unchanged = run(station->service().onLoadSale(std::nullopt, false, kClosedBill));
        QCOMPARE(unchanged.status_id, std::optional<int>(4));
        QCOMPARE(unchanged.is_closed, std::optional<bool>(true));
        for (const SalePaymentModel &p : *unchanged.sale_payments)
            QCOMPARE(p.is_deleted, std::optional<bool>(false));
    }

    // The fault column picks a branch in the test, and the message is the exact text the caller
    // gets. A reply that cannot be parsed has no status to name, so it yields the plain "error".
    void aFailedReadGivesANewBillAndTheReason_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown bill") << "missing"
                                      << "not_found";
        QTest::newRow("server error") << "500"
                                      << "internal_server_error";
        QTest::newRow("unreadable bill") << "malformed"
                                         << "error";
        QTest::newRow("not an id") << "unsafe"
                                   << "bad_request";
    }
    void aFailedReadGivesANewBillAndTheReason()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        // The server error and the unreadable reply use a bill that exists, so the injected fault
        // is the only reason for the failure.
        QString id = kOpenBill;
        if (fault == "missing")
            id = QStringLiteral("5b000099-0000-4000-8000-000000000099");
        else if (fault == "500")
            station->bo->setFault(QStringLiteral("Sale(") + id + u')', BackOffice::Fault::withStatus(500));
        else if (fault == "malformed")
            station->bo->setFault(QStringLiteral("Sale(") + id + u')', BackOffice::Fault::malformedJson());
        else
            id = QStringLiteral("1) or (1 eq 1");
        // The call does not throw on a failed read. It returns isSuccess false, a message and a
        // usable empty bill.
        const LoadSaleResult r = run(station->service().onLoadSaleResult(std::nullopt, false, id));
        QVERIFY(!r.isSuccess);
        QCOMPARE(r.message, message);
        QCOMPARE(r.sale.id, std::optional<QString>(uuid::kEmpty));
        QVERIFY(r.sale.sale_products->empty());
        // This bill is blanker than one from onCreateSale, which carries the outlet id; here the
        // outlet is missing.
        QVERIFY(!r.sale.outlet_id.has_value());
        // Text that is not an id has to be refused before a request is built, since it would
        // otherwise become part of the address. The inner r is a recorded request and hides the
        // result above.
        if (fault == "unsafe") {
            for (const auto &r : station->bo->requests())
                QVERIFY(!r.path.startsWith(QStringLiteral("Sale(")));
        }
    }

    // --- open bills

    void theOpenBillsOfTheOutletAreListedBySaleTypeAndTable_data()
    {
        QTest::addColumn<QString>("saleType");
        QTest::addColumn<int>("tableId"); // 0: no table given
        QTest::addColumn<bool>("includePrinted");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QStringList>("bills");
        // The ids are compared as a list, so the order of the bills counts as well as their
        // presence.
        const QStringList all { kOpenBill, kHeldBill, kTakeawayBill, kPrintedBill };
        QTest::newRow("every type") << "" << 0 << true << "" << all;
        // The printed bill is missing here but present in the next row, which asks for no table:
        // it is a "Dine in" bill that does not sit on T1.
        QTest::newRow("table type on T1")
            << "Dine in" << 1 << true << "and tolower(sale_type) eq 'dine in' and table_id eq 1"
            << QStringList { kOpenBill, kHeldBill };
        QTest::newRow("table type without a table") << "Dine in" << 0 << true << "and tolower(sale_type) eq 'dine in'"
                                                    << QStringList { kOpenBill, kHeldBill, kPrintedBill };
        // A table is passed, yet the condition has no table_id part. For a sale type without
        // tables the table must not narrow the list.
        QTest::newRow("type without tables ignores the table")
            << "Takeaway" << 1 << true << "and tolower(sale_type) eq 'takeaway'" << QStringList { kTakeawayBill };
        // The condition column does not mention the printed filter; the test appends that part
        // itself when includePrinted is false.
        QTest::newRow("printed bills left out")
            << "Dine in" << 0 << false << "and tolower(sale_type) eq 'dine in'" << QStringList { kOpenBill, kHeldBill };
    }
    void theOpenBillsOfTheOutletAreListedBySaleTypeAndTable()
    {
        QFETCH(QString, saleType);
        QFETCH(int, tableId);
        QFETCH(bool, includePrinted);
        QFETCH(QString, condition);
        QFETCH(QStringList, bills);
        std::optional<SaleTypeModel> type;
        if (!saleType.isEmpty())
            type = saleTypeNamed(saleType);
        std::optional<TableModel> table;
        // The fixture's names follow its ids: 1 becomes "T1", whose id is the 1 expected in
        // "table_id eq 1".
        if (tableId)
            table = tableNamed(QStringLiteral("T%1").arg(tableId));
        const std::vector<SaleModel> sales
            = run(station->service().onGetSaleList(App::currentOutlet, includePrinted, type, table));
        QStringList ids;
        for (const SaleModel &s : sales)
            ids.append(s.id.value_or(QString()));
        QCOMPARE(ids, bills);

        const auto read = station->bo->lastRequest(QStringLiteral("sale"));
        QVERIFY(read);
        // The match is exact down to the blanks, including the double ones and the one after "&".
        // Tidying the spacing in the service means changing this text too.
        QString expected = QStringLiteral("$select=*&$expand=customer($select=customer_name_en,customer_name_kh)& "
                                          "$filter=is_closed eq false  and is_deleted eq false and "
                                          "sale_status/is_active_order eq true  and outlet_id eq ")
            + QString::fromLatin1(backoffice::kOutletId) + u' ' + condition + u' ';
        if (!includePrinted)
            expected += QStringLiteral(" and is_print_invoice eq false");
        QCOMPARE(read->query, expected);
    }

    void aQuoteInTheSaleTypeNameStaysInsideTheLiteral()
    {
        SaleTypeModel odd;
        odd.sale_type_name = QStringLiteral("Chef's table");
        // The query builder is static, so its text can be checked without sending a request.
        const QString query = SaleService::saleListQuery(App::currentOutlet, true, odd, std::nullopt);
        // Three steps show in the result: the name is lowercased to match tolower(), the quote is
        // doubled as OData requires within a literal, and the blank becomes %20. "Chef's table"
        // ends up as chef''s%20table.
        QVERIFY(query.contains(QStringLiteral("and tolower(sale_type) eq 'chef''s%20table'")));
        OutletModel unsafe;
        unsafe.id = QStringLiteral("x or true");
        // An outlet id that is not an id gives an empty query instead of a filter with extra
        // terms, and the read below then returns no bills.
        QVERIFY(SaleService::saleListQuery(unsafe, true, std::nullopt, std::nullopt).isEmpty());
        QVERIFY(run(station->service().onGetSaleList(unsafe)).empty());
    }

    void aFailedListReadIsEmpty()
    {
        station->bo->setFault(QStringLiteral("sale"), BackOffice::Fault::withStatus(500));
        // This form returns only the bills, so a failure looks the same as an outlet without open
        // bills. Callers that must tell them apart use onGetSaleListResult.
        QVERIFY(run(station->service().onGetSaleList(App::currentOutlet)).empty());
    }

    // A failed read says why: the server's status, a reply that is no query reply, or bills of the wrong shape.
    void aFailedListReadSaysWhy_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body"); // empty: a body that is not JSON
        QTest::addColumn<QString>("message");
        // The expected text is taken from ODATAGETResponse, so the test follows its wording. Code
        // 0 in the next two rows covers replies that arrive with status 200 but cannot be used as
        // a query reply.
        QTest::newRow("server error") << 500 << QByteArray("{}") << ODATAGETResponse(500).message;
        QTest::newRow("not JSON") << 200 << QByteArray() << ODATAGETResponse(0).message;
        QTest::newRow("no value") << 200 << QByteArray("{\"items\":[]}") << ODATAGETResponse(0).message;
        // The reply is a proper query reply, but the id is the number 5 where the bill needs text.
        // The failure comes from reading the bill, hence the different message.
        QTest::newRow("a bill of the wrong shape")
            << 200 << QByteArray("{\"value\":[{\"id\":5}]}") << QStringLiteral("error");
    }
    void aFailedListReadSaysWhy()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        // An empty body column selects the malformed reply with the row's status; otherwise the
        // row's own body is sent.
        station->bo->setFault(QStringLiteral("sale"),
            body.isEmpty() ? BackOffice::Fault::malformedJson(status) : BackOffice::Fault::withStatus(status, body));
        const SaleListResult result = run(station->service().onGetSaleListResult(App::currentOutlet));
        QVERIFY(!result.isSuccess);
        QVERIFY(result.sales.empty());
        QCOMPARE(result.message, message);
    }

    // --- kitchen print queues

    void aLineGetsOneQueueEntryPerPrinterOfItsProduct()
    {
        // A local copy, so the second printer is added for this test only.
        ProductModel twoPrinters = product(101);
        ProductPrinterModel bar;
        bar.printer_name = QStringLiteral("Bar Printer");
        bar.ip_address = QStringLiteral("127.0.0.1");
        bar.port = 9102;
        twoPrinters.product_printers->push_back(bar); // no group item type: 1
        SaleProductModel l = line(101);
        l.id = QStringLiteral("5c0000aa-0000-4000-8000-0000000000aa");
        l.note = QStringLiteral("no onion");
        l.unit = QStringLiteral("Plate");
        l.sort_order = 3;
        l.created_date = DateTime::local(2024, 6, 1, 9, 15);
        // Creates two empty modifiers whose names are filled in below; they come out joined in
        // modifier_items.
        l.sale_product_modifiers = std::vector<SaleProductModifierModel>(2);
        l.sale_product_modifiers->at(0).modifier_name = QStringLiteral("spice level hot");
        l.sale_product_modifiers->at(1).modifier_name = QStringLiteral("no ice");
        // The argument order is easy to mix up: the old sale type and old table come first, then
        // product and line, then the new sale type and new table, then the session. The checks on
        // T1, T2, "Dine in" and "Takeaway" below pin this down.
        station->service().saleProductPrintQueue(QStringLiteral("Dine in"), QStringLiteral("T1"), twoPrinters, l,
            QStringLiteral("Takeaway"), QStringLiteral("T2"), QStringLiteral("session-1"));
        QCOMPARE(int(l.sale_product_print_queues->size()), 2);
        const Json q = l.sale_product_print_queues->at(0).toJson();
        QStringList keys;
        for (const auto &[k, v] : q.items())
            keys.append(QString::fromStdString(k));
        // Comparing the keys as a list fixes their order as well as their names. A new field has
        // to be added here at the place where it is written.
        QCOMPARE(keys,
            QStringList({ "id", "sale_product_id", "sale_number", "product_code", "product_name_en", "product_name_kh",
                "kitchen_group_name", "kitchen_group_sort_order", "note", "unit", "portion_name", "quantity", "price",
                "is_printed", "created_by", "created_date", "modifier_items", "outlet_name", "printer_ip_address",
                "printer_name", "printer_port", "station_name", "sale_product_status_note", "session_id",
                "group_item_type_id", "old_table_name", "table_name", "old_sale_type", "sale_type", "sort_order" }));
        QCOMPARE(str(q["id"]), uuid::kEmpty);
        QCOMPARE(str(q["sale_product_id"]), *l.id);
        QVERIFY(q["sale_number"].is_null());
        QCOMPARE(str(q["product_code"]), QStringLiteral("F01"));
        QCOMPARE(str(q["kitchen_group_name"]), QStringLiteral("Kitchen"));
        QCOMPARE(str(q["note"]), QStringLiteral("no onion"));
        QCOMPARE(str(q["unit"]), QStringLiteral("Plate"));
        QCOMPARE(str(q["portion_name"]), QStringLiteral("Normal"));
        JCOMPARE(q["is_printed"], Json(false));
        QCOMPARE(str(q["created_by"]), QStringLiteral("sokha"));
        // The time is written with milliseconds and without a zone suffix.
        QCOMPARE(str(q["created_date"]), QStringLiteral("2024-06-01T09:15:00.000"));
        QCOMPARE(str(q["modifier_items"]), QStringLiteral("spice level hot, no ice"));
        QCOMPARE(str(q["outlet_name"]), App::currentOutlet.outlet_name_en.value());
        QCOMPARE(str(q["printer_name"]), QStringLiteral("Kitchen Printer"));
        JCOMPARE(q["printer_port"], Json(9101));
        QCOMPARE(str(q["station_name"]), App::currentStation.station_name_en.value());
        QCOMPARE(str(q["sale_product_status_note"]), QString());
        QCOMPARE(str(q["session_id"]), QStringLiteral("session-1"));
        JCOMPARE(q["group_item_type_id"], Json(1));
        QCOMPARE(str(q["old_table_name"]), QStringLiteral("T1"));
        QCOMPARE(str(q["table_name"]), QStringLiteral("T2"));
        QCOMPARE(str(q["old_sale_type"]), QStringLiteral("Dine in"));
        QCOMPARE(str(q["sale_type"]), QStringLiteral("Takeaway"));
        JCOMPARE(q["sort_order"], Json(3));
        const Json second = l.sale_product_print_queues->at(1).toJson();
        QCOMPARE(str(second["printer_name"]), QStringLiteral("Bar Printer"));
        // The bar printer was added without a group item type, and the entry falls back to 1.
        JCOMPARE(second["group_item_type_id"], Json(1));

        // Without a session each entry gets its own; a product without printers leaves no queue.
        station->service().saleProductPrintQueue(
            QStringLiteral("a"), QStringLiteral("b"), twoPrinters, l, QStringLiteral("c"), QStringLiteral("d"));
        // This is the second call on the same line. The queue is rebuilt, not extended, so entries
        // 0 and 1 belong to the new call.
        const auto &queue = *l.sale_product_print_queues;
        QVERIFY(uuid::isUuid(*queue[0].session_id));
        QVERIFY(queue[0].session_id != queue[1].session_id);
        station->service().saleProductPrintQueue(
            QStringLiteral("a"), QStringLiteral("b"), product(203), l, QStringLiteral("c"), QStringLiteral("d"));
        // The two entries of the earlier call are gone: a product without printers clears the
        // queue instead of leaving old entries to be printed again.
        QVERIFY(l.sale_product_print_queues->empty());
    }

    void modifierNamesAreJoinedWithACommaAndABlank_data()
    {
        QTest::addColumn<QStringList>("names"); // "<none>" for a missing name
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << QStringList {} << "";
        QTest::newRow("one") << QStringList { "no ice" } << "no ice";
        QTest::newRow("two") << QStringList { "size large", "no ice" } << "size large, no ice";
        // A missing name counts as an empty text and keeps its separator, so the result starts
        // with a comma.
        QTest::newRow("a missing name") << QStringList { "<none>", "no ice" } << ", no ice";
    }
    void modifierNamesAreJoinedWithACommaAndABlank()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, expected);
        std::vector<SaleProductModifierModel> modifiers;
        for (const QString &n : names) {
            SaleProductModifierModel m;
            if (n != QStringLiteral("<none>"))
                m.modifier_name = n;
            modifiers.push_back(m);
        }
        QCOMPARE(station->service().getSaleProductModifierItems(modifiers), expected);
        // A missing list gives the same empty text as an empty list.
        QCOMPARE(station->service().getSaleProductModifierItems(std::nullopt), QString());
    }

    // --- prices, ordering and modifiers of new lines

    void aPortionIsPricedUnderTheRuleElseByItsFirstPrice_data()
    {
        QTest::addColumn<QString>("prices"); // "<none>": missing text
        QTest::addColumn<int>("rule");
        QTest::addColumn<double>("expected");
        const QString two = QStringLiteral(
            "[{\"price_rule_id\":1,\"is_default\":true,\"price\":5},{\"price_rule_id\":2,\"price\":4}]");
        QTest::newRow("rule found") << two << 2 << 4.0;
        // Rule 3 is not in the list, so the first entry's price of 5 is used. The lookup goes by
        // position; is_default is not what this row's name promises.
        QTest::newRow("rule missing: the first entry") << two << 3 << 5.0;
        QTest::newRow("empty list") << "[]" << 1 << 0.0;
        QTest::newRow("missing text") << "<none>" << 1 << 0.0;
        // The entry for rule 2 exists, so its null price counts as 0. There is no fallback to the
        // 5 of the first entry, which is only for a rule that is absent.
        QTest::newRow("the rule's price is null")
            << "[{\"price_rule_id\":1,\"price\":5},{\"price_rule_id\":2,\"price\":null}]" << 2 << 0.0;
        // No number: the product cannot be sold (at 0 it would be given away).
        QTest::newRow("unreadable") << "[{\"price_rule_id\":\"x\"}" << 1 << qQNaN();
        // A rule id given as text is not converted to a number; the whole price text counts as
        // unreadable.
        QTest::newRow("a rule id as text") << "[{\"price_rule_id\":\"1\",\"price\":4}]" << 1 << qQNaN();
    }
    void aPortionIsPricedUnderTheRuleElseByItsFirstPrice()
    {
        QFETCH(QString, prices);
        QFETCH(int, rule);
        QFETCH(double, expected);
        const std::optional<QString> text = prices == "<none>" ? std::nullopt : std::optional<QString>(prices);
        // QCOMPARE treats two NaN values as equal, which a plain == would not, so the unreadable
        // rows can be checked like the others.
        QCOMPARE(station->service().getPriceProduct(text, rule), expected);
        // getProductPrice is the same price passed through the main currency format, for NaN as
        // well.
        QCOMPARE(station->service().getProductPrice(text, rule), App::mainCurrencyFormat(expected));
    }

    void aNewLineJoinsTheOrderingOfTheFirstLineStillOpen()
    {
        // The second argument tells the lines apart: the sent line gets 2, the open ones get 1.
        SaleProductModel sent = line(101, 2);
        sent.sale_order->id = QStringLiteral("5d0000aa-0000-4000-8000-0000000000aa");
        SaleProductModel open = line(103, 1);
        open.sale_order->id = QStringLiteral("5d0000bb-0000-4000-8000-0000000000bb");
        SaleProductModel later = line(104, 1);
        later.sale_order->id = QStringLiteral("5d0000cc-0000-4000-8000-0000000000cc");
        // The sent line is skipped although it comes first, and of the two open lines the earlier
        // one wins.
        QCOMPARE(station->service().getSaleOrder({ sent, open, later }).id, open.sale_order->id);

        App::makeOrderUserName = QStringLiteral("dara");
        // With only a sent line there is no ordering to join, so a new one is made with an empty
        // id, the ordering user's name and the station clock's time. An empty list of lines does
        // the same.
        const SaleOrderModel fresh = station->service().getSaleOrder({ sent });
        QCOMPARE(fresh.id, std::optional<QString>(uuid::kEmpty));
        QCOMPARE(fresh.created_by, std::optional<QString>(QStringLiteral("dara")));
        QCOMPARE(fresh.created_date, std::optional<DateTime>(station->clock.now()));
        QCOMPARE(station->service().getSaleOrder({}).id, std::optional<QString>(uuid::kEmpty));
    }

    void markedOptionsBecomeTheLinesModifiers_data()
    {
        QTest::addColumn<QString>("section"); // "<none>": no heading
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("expected");
        QTest::newRow("heading and option") << "Size"
                                            << "Large"
                                            << "size large";
        // "Option" vanishes together with its blank, unlike a missing heading in the next row,
        // which leaves the blank in front of the name.
        QTest::newRow("the Option heading adds nothing") << "Option"
                                                         << "No Ice"
                                                         << "no ice";
        QTest::newRow("no heading leaves a blank") << "<none>"
                                                   << "Large"
                                                   << " large";
        // Only the words are cut, not the blanks around them: " sauce", the joining blank and "
        // chili" give a leading blank and two blanks in the middle.
        QTest::newRow("heading words are dropped") << "Modifier Group Sauce"
                                                   << "Selection Chili"
                                                   << " sauce  chili";
    }
    void markedOptionsBecomeTheLinesModifiers()
    {
        QFETCH(QString, section);
        QFETCH(QString, option);
        QFETCH(QString, expected);
        ProductModifierModel group;
        group.sort_order = 2;
        if (section != "<none>")
            group.section_name = section;
        ProductModifierModel marked;
        marked.id = QStringLiteral("7d0000aa-0000-4000-8000-0000000000aa");
        marked.modifier_id = QStringLiteral("7e0000aa-0000-4000-8000-0000000000aa");
        marked.modifier_name = option;
        marked.price = 0.75;
        marked.sort_order = 2;
        marked.is_selected = true;
        // A copy that differs only in the mark and in a lower sort order. If unmarked options were
        // taken, this one would come first and the count would be 2.
        ProductModifierModel unmarked = marked;
        unmarked.is_selected = false;
        unmarked.sort_order = 1;
        group.children = std::vector<ProductModifierModel> { marked, unmarked };
        const auto modifiers = station->service().getSaleProductModifiers({ group });
        QCOMPARE(int(modifiers.size()), 1);
        const SaleProductModifierModel &m = modifiers.front();
        QCOMPARE(m.modifier_name, std::optional<QString>(expected));
        // The new modifier has no id of its own yet. The option's id goes to product_modifier_id
        // and its modifier_id is carried over, so the two must not be swapped.
        QCOMPARE(m.id, std::optional<QString>(uuid::kEmpty));
        QCOMPARE(m.product_modifier_id, marked.id);
        QCOMPARE(m.modifier_id, marked.modifier_id);
        QCOMPARE(m.price, 0.75);
        QCOMPARE(m.reqular_price, 0.0);
        QCOMPARE(m.is_deleted, std::optional<bool>(false));
    }

    void modifiersFollowTheSortOrderNotTheTaps()
    {
        const auto option = [](const char *name, int order, bool marked) {
            ProductModifierModel o;
            o.modifier_name = QString::fromLatin1(name);
            o.sort_order = order;
            o.is_selected = marked;
            return o;
        };
        ProductModifierModel addOns;
        addOns.section_name = QStringLiteral("Option");
        addOns.sort_order = 2;
        // The options are listed against their sort order, Egg (2) before Rice (1), and the groups
        // are passed the wrong way round as well.
        addOns.children = std::vector<ProductModifierModel> { option("Egg", 2, true), option("Rice", 1, true) };
        ProductModifierModel size;
        size.section_name = QStringLiteral("Size");
        size.sort_order = 1;
        size.children = std::vector<ProductModifierModel> { option("Large", 1, true) };
        const auto modifiers = station->service().getSaleProductModifiers({ addOns, size });
        // Groups are sorted first, then the options within a group. Size (1) comes before the
        // add-ons (2), so Large precedes Rice although both options have order 1, and Rice then
        // precedes Egg.
        QCOMPARE(station->service().getSaleProductModifierItems(modifiers), QStringLiteral("size large, rice, egg"));
    }

private:
    // Owned by the test object and filled only between init() and cleanup().
    std::unique_ptr<SaleStation> station;
};

// The moc include that follows is needed because a Q_OBJECT class defined in a .cpp file has its
// meta-object code compiled along with it.
ORLIX_REGISTER_TEST(TstSaleService)
#include "tst_sale_service.moc"
