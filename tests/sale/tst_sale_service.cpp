// The sale service against the back office: new bills, reads of saved and open bills, and the
// whole-bill save body with its kitchen print queues.

#include "core/services/sale_service/sale_service.h"
#include "sale_fixture.h"

using namespace sale_fixture;

namespace {

const Json &lineOf(const Json &body, int index)
{
    return body.at("sale_products").at(index);
}

QList<Json> queuesOf(const Json &line)
{
    QList<Json> out;
    for (const Json &q : line.at("sale_product_print_queues"))
        out.append(q);
    return out;
}

} // namespace

class TstSaleService : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init()
    {
        station = std::make_unique<SaleStation>();
        QVERIFY(station->startSale());
    }
    void cleanup() { station.reset(); }

    // --- new bills

    void aNewBillTakesTheTableTheStationAndTheWorkingPeriod()
    {
        TableModel t1 = tableNamed(QStringLiteral("T1"));
        const SaleModel bill
            = run(station->service().onCreateSale(std::nullopt, saleTypeNamed(QStringLiteral("Dine in")), t1));
        QCOMPARE(bill.id, std::optional<QString>(uuid::kEmpty));
        QCOMPARE(bill.status_id, std::optional<int>(1));
        QCOMPARE(bill.guest_cover, std::optional<int>(0));
        QCOMPARE(bill.sale_type, std::optional<QString>(QStringLiteral("Dine in")));
        QCOMPARE(bill.table_id, std::optional<int>(1));
        QCOMPARE(bill.table_name, std::optional<QString>(QStringLiteral("T1")));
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
        QCOMPARE(bill.closed_working_day_id, bill.working_day_id);
        QCOMPARE(bill.working_day_number, std::optional<QString>(QStringLiteral("WD-000001")));
        QCOMPARE(bill.cashier_shift_id, std::optional<QString>(QString::fromLatin1(backoffice::kCashierShiftId)));
        QCOMPARE(bill.closed_cashier_shift_id, bill.cashier_shift_id);
        QCOMPARE(bill.shift_name, std::optional<QString>(QStringLiteral("Morning")));
        QVERIFY(bill.sale_products->empty());
        // The rates of every currency, frozen in list order.
        const Json rates = json::parse(*bill.currency_exchange_rate_data);
        QCOMPARE(int(rates.size()), int(App::currencyList.size()));
        QCOMPARE(rates[0].at("id").get<int>(), *App::currencyList[0].id);
        QVERIFY(rates[0].contains("ex_rate") && rates[0].contains("prefix_symbol"));
        // Nothing is posted.
        QVERIFY(station->saves().isEmpty());

        // A table's own discount, and a guest count.
        t1.discount_type = QStringLiteral("Amount");
        t1.discount_value = 2.5;
        const SaleModel discounted
            = run(station->service().onCreateSale(4, saleTypeNamed(QStringLiteral("Dine in")), t1));
        QCOMPARE(discounted.guest_cover, std::optional<int>(4));
        QCOMPARE(discounted.sale_discount_type, QStringLiteral("Amount"));
        QCOMPARE(discounted.sale_discount_value, 2.5);
    }

    void aNewBillUsesTheTaxesTheSettingsSwitchOn_data()
    {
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
        const SaleModel bill = run(
            station->service().onCreateSale(std::nullopt, saleTypeNamed(QStringLiteral("Takeaway")), TableModel {}));
        QCOMPARE(bill.is_sale_use_tax_1, std::optional<bool>(expected[0]));
        QCOMPARE(bill.is_sale_use_tax_2, std::optional<bool>(expected[1]));
        QCOMPARE(bill.is_sale_use_tax_3, std::optional<bool>(expected[2]));
        // The station's rates are read again from the configuration for every new bill.
        QCOMPARE(App::stationTax1Rate, 0.1);
        QCOMPARE(App::stationTax2Rate, 0.05);
    }

    // --- reading saved bills

    void aSavedBillIsReadWithItsLinesAndPaymentsUnderTheShift()
    {
        CashierShiftModel shift;
        shift.id = QStringLiteral("c5000009-0000-4000-8000-000000000009");
        shift.working_day_id = QStringLiteral("da000009-0000-4000-8000-000000000009");
        const LoadSaleResult r = run(station->service().onLoadSaleResult(shift, false, kOpenBill));
        QVERIFY(r.isSuccess);
        const auto read = station->bo->lastRequest(QStringLiteral("Sale(") + kOpenBill + u')');
        QVERIFY(read);
        QCOMPARE(read->query,
            QStringLiteral("$expand=customer,sale_products($expand=sale_product_modifiers,sale_order),"
                           "sale_payments($filter=is_deleted eq false)"));
        const SaleModel &bill = r.sale;
        QCOMPARE(bill.id, std::optional<QString>(kOpenBill));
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
        const SaleModel bill = run(station->service().onLoadSale(std::nullopt, true, kClosedBill));
        QCOMPARE(bill.id, std::optional<QString>(kClosedBill));
        QCOMPARE(bill.status_id, std::optional<int>(1));
        QCOMPARE(bill.is_closed, std::optional<bool>(false));
        QCOMPARE(bill.is_synced, std::optional<bool>(false));
        QCOMPARE(bill.is_print_invoice, std::optional<bool>(false));
        // The deleted payment is not read; the terminal's own is dropped, the other stays.
        QCOMPARE(int(bill.sale_payments->size()), 2);
        for (const SalePaymentModel &p : *bill.sale_payments)
            QCOMPARE(p.is_deleted, std::optional<bool>(p.is_payment_from_pos == true));

        const SaleModel unchanged = run(station->service().onLoadSale(std::nullopt, false, kClosedBill));
        QCOMPARE(unchanged.status_id, std::optional<int>(4));
        QCOMPARE(unchanged.is_closed, std::optional<bool>(true));
        for (const SalePaymentModel &p : *unchanged.sale_payments)
            QCOMPARE(p.is_deleted, std::optional<bool>(false));
    }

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
        QString id = kOpenBill;
        if (fault == "missing")
            id = QStringLiteral("5b000099-0000-4000-8000-000000000099");
        else if (fault == "500")
            station->bo->setFault(QStringLiteral("Sale(") + id + u')', BackOffice::Fault::withStatus(500));
        else if (fault == "malformed")
            station->bo->setFault(QStringLiteral("Sale(") + id + u')', BackOffice::Fault::malformedJson());
        else
            id = QStringLiteral("1) or (1 eq 1");
        const LoadSaleResult r = run(station->service().onLoadSaleResult(std::nullopt, false, id));
        QVERIFY(!r.isSuccess);
        QCOMPARE(r.message, message);
        QCOMPARE(r.sale.id, std::optional<QString>(uuid::kEmpty));
        QVERIFY(r.sale.sale_products->empty());
        QVERIFY(!r.sale.outlet_id.has_value());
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
        const QStringList all { kOpenBill, kHeldBill, kTakeawayBill, kPrintedBill };
        QTest::newRow("every type") << "" << 0 << true << "" << all;
        QTest::newRow("table type on T1")
            << "Dine in" << 1 << true << "and tolower(sale_type) eq 'dine in' and table_id eq 1"
            << QStringList { kOpenBill, kHeldBill };
        QTest::newRow("table type without a table") << "Dine in" << 0 << true << "and tolower(sale_type) eq 'dine in'"
                                                    << QStringList { kOpenBill, kHeldBill, kPrintedBill };
        QTest::newRow("type without tables ignores the table")
            << "Takeaway" << 1 << true << "and tolower(sale_type) eq 'takeaway'" << QStringList { kTakeawayBill };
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
        const QString query = SaleService::saleListQuery(App::currentOutlet, true, odd, std::nullopt);
        QVERIFY(query.contains(QStringLiteral("and tolower(sale_type) eq 'chef''s%20table'")));
        OutletModel unsafe;
        unsafe.id = QStringLiteral("x or true");
        QVERIFY(SaleService::saleListQuery(unsafe, true, std::nullopt, std::nullopt).isEmpty());
        QVERIFY(run(station->service().onGetSaleList(unsafe)).empty());
    }

    void aFailedListReadIsEmpty()
    {
        station->bo->setFault(QStringLiteral("sale"), BackOffice::Fault::withStatus(500));
        QVERIFY(run(station->service().onGetSaleList(App::currentOutlet)).empty());
    }

    // --- kitchen print queues

    void aLineGetsOneQueueEntryPerPrinterOfItsProduct()
    {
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
        l.sale_product_modifiers = std::vector<SaleProductModifierModel>(2);
        l.sale_product_modifiers->at(0).modifier_name = QStringLiteral("spice level hot");
        l.sale_product_modifiers->at(1).modifier_name = QStringLiteral("no ice");
        station->service().saleProductPrintQueue(QStringLiteral("Dine in"), QStringLiteral("T1"), twoPrinters, l,
            QStringLiteral("Takeaway"), QStringLiteral("T2"), QStringLiteral("session-1"));
        QCOMPARE(int(l.sale_product_print_queues->size()), 2);
        const Json q = l.sale_product_print_queues->at(0).toJson();
        QStringList keys;
        for (const auto &[k, v] : q.items())
            keys.append(QString::fromStdString(k));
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
        JCOMPARE(second["group_item_type_id"], Json(1));

        // Without a session each entry gets its own; a product without printers leaves no queue.
        station->service().saleProductPrintQueue(
            QStringLiteral("a"), QStringLiteral("b"), twoPrinters, l, QStringLiteral("c"), QStringLiteral("d"));
        const auto &queue = *l.sale_product_print_queues;
        QVERIFY(uuid::isUuid(*queue[0].session_id));
        QVERIFY(queue[0].session_id != queue[1].session_id);
        station->service().saleProductPrintQueue(
            QStringLiteral("a"), QStringLiteral("b"), product(203), l, QStringLiteral("c"), QStringLiteral("d"));
        QVERIFY(l.sale_product_print_queues->empty());
    }

    void modifierNamesAreJoinedWithACommaAndABlank_data()
    {
        QTest::addColumn<QStringList>("names"); // "<none>" for a missing name
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << QStringList {} << "";
        QTest::newRow("one") << QStringList { "no ice" } << "no ice";
        QTest::newRow("two") << QStringList { "size large", "no ice" } << "size large, no ice";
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
        QCOMPARE(station->service().getSaleProductModifierItems(std::nullopt), QString());
    }

    // --- the save body

    void aSubmittedBillIsStampedAndItsLinesMoveOn()
    {
        App::currentStation.cash_drawer_name = QStringLiteral("Drawer Two");
        SaleModel bill = run(station->service().onCreateSale(
            2, saleTypeNamed(QStringLiteral("Dine in")), tableNamed(QStringLiteral("T1"))));
        bill.created_by = QStringLiteral("");
        bill.customer = CustomerModel {};
        bill.customer_id = QStringLiteral("c0000001-0000-4000-8000-000000000001");
        bill.cashier_shift = App::currentCashierShift;
        SaleProductModel fresh = line(101, 1, 2);
        fresh.note = QStringLiteral("less salt");
        fresh.sale_product_modifiers = std::vector<SaleProductModifierModel>(1);
        fresh.sale_product_modifiers->at(0).modifier_name = QStringLiteral("spice level mild");
        fresh.sale_product_modifier_name = QStringLiteral("spice level mild");
        station->service().saleProductPrintQueue(QStringLiteral("Dine in"), QStringLiteral("T1"), product(101), fresh,
            QStringLiteral("Dine in"), QStringLiteral("T1"), QStringLiteral("s"));
        fresh.note = QStringLiteral("no salt"); // changed after the queue was built
        const SaleProductModel sent = savedLine(201, 2, QStringLiteral("5c0000bb-0000-4000-8000-0000000000bb"));
        SaleProductModel voidedNew = line(202, 3);
        SaleProductModel voidedSent = savedLine(204, 4, QStringLiteral("5c0000cc-0000-4000-8000-0000000000cc"));
        bill.sale_products = std::vector<SaleProductModel> { fresh, sent, voidedNew, voidedSent };
        App::makeOrderUserName = QStringLiteral("dara");

        const TableModel t1 = tableNamed(QStringLiteral("T1"));
        const QString text = station->service().submitSaleData(
            false, QStringLiteral("Dine in"), t1, bill, QStringLiteral("Dine in"), t1);
        const Json body = json::parse(text);

        // The caller's bill keeps its values.
        QCOMPARE(bill.sale_products->at(0).status_id, std::optional<int>(1));
        QCOMPARE(bill.created_by, std::optional<QString>(QStringLiteral("")));

        QCOMPARE(str(body["created_by"]), QStringLiteral("dara"));
        QCOMPARE(str(body["last_modified_by"]), QStringLiteral("dara"));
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

    void theBillDiscountIsSpreadOverTheLinesThatTakeIt_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("share"); // of the two discountable lines
        QTest::addColumn<bool>("notesCleared");
        QTest::newRow("percent") << "Percent" << 10.0 << 10.0 << true;
        // The two lines that take a share add up to 20: 5 is 25 % of it.
        QTest::newRow("amount") << "Amount" << 5.0 << 25.0 << false;
        QTest::newRow("none") << "Percent" << 0.0 << 0.0 << false;
    }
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
        b.sale_discount_value = 50; // a share left from an earlier discount
        SaleProductModel own = line(104, 1, 1);
        own.sale_product_discount_type = QStringLiteral("Amount");
        own.sale_product_discount_value = 1; // its own discount: takes no share
        SaleProductModel refused = line(102, 1, 1);
        refused.is_allow_discount = false;
        bill.sale_products = std::vector<SaleProductModel> { a, b, own, refused };
        const TableModel t1 = tableNamed(QStringLiteral("T1"));
        const Json body = json::parse(station->service().submitSaleData(
            false, QStringLiteral("Dine in"), t1, bill, QStringLiteral("Dine in"), t1));
        for (int i : { 0, 1 }) {
            QCOMPARE(lineOf(body, i)["sale_discount_value"].get<double>(), share);
            QCOMPARE(str(lineOf(body, i)["sale_product_discount_type"]), QStringLiteral("Percent"));
        }
        QCOMPARE(str(lineOf(body, 1)["discount_note"]), notesCleared ? QString() : QStringLiteral("note"));
        QCOMPARE(str(lineOf(body, 1)["discount_code"]), notesCleared ? QString() : QStringLiteral("code"));
        QCOMPARE(lineOf(body, 2)["sale_discount_value"].get<double>(), 0.0);
        QCOMPARE(str(lineOf(body, 2)["sale_product_discount_type"]), QStringLiteral("Amount"));
        QCOMPARE(lineOf(body, 3)["sale_discount_value"].get<double>(), 0.0);
        if (value == 0.0)
            QCOMPARE(lineOf(body, 1)["sale_discount_amount"].get<double>(), 0.0);
    }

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
        QVERIFY(!text.contains(QStringLiteral("NaN")) && !text.contains(QStringLiteral("inf")));
        QCOMPARE(lineOf(json::parse(text), 0)["sale_discount_value"].get<double>(), 0.0);
    }

    void linesAreNumberedByKitchenGroupWhenConfigured_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QList<int>>("sortOrders");
        // Kitchen groups of the lines in bill order: 3 (coffee), 1 (rice), 2 (noodles), 1 (amok).
        QTest::newRow("kitchen group") << "Kitchen Group" << QList<int> { 3, 0, 2, 1 };
        QTest::newRow("other setting") << "Order" << QList<int> { 7, 7, 7, 7 };
    }
    void linesAreNumberedByKitchenGroupWhenConfigured()
    {
        QFETCH(QString, setting);
        QFETCH(QList<int>, sortOrders);
        for (SettingModel &s : App::settingList) {
            if (s.id == 84)
                s.setting_value = setting;
        }
        SaleModel bill = run(station->service().onCreateSale(
            2, saleTypeNamed(QStringLiteral("Dine in")), tableNamed(QStringLiteral("T1"))));
        std::vector<SaleProductModel> lines { line(201), line(101), line(104), line(103) };
        for (SaleProductModel &l : lines)
            l.sort_order = 7;
        bill.sale_products = lines;
        const TableModel t1 = tableNamed(QStringLiteral("T1"));
        const Json body = json::parse(station->service().submitSaleData(
            false, QStringLiteral("Dine in"), t1, bill, QStringLiteral("Dine in"), t1));
        QList<int> got;
        for (const Json &l : body["sale_products"])
            got.append(l["sort_order"].get<int>());
        QCOMPARE(got, sortOrders);
    }

    void aHeldBillCarriesNoTicketsAndKeepsItsLineStatuses()
    {
        SaleModel bill = run(station->service().onCreateSale(
            2, saleTypeNamed(QStringLiteral("Dine in")), tableNamed(QStringLiteral("T1"))));
        bill.status_id = 2;
        SaleProductModel fresh = line(101);
        station->service().saleProductPrintQueue(QStringLiteral("Dine in"), QStringLiteral("T1"), product(101), fresh,
            QStringLiteral("Dine in"), QStringLiteral("T1"));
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

    void aClosedBillIsClosedByTheOrderUserAtThisStation()
    {
        SaleModel bill = run(station->service().onCreateSale(
            2, saleTypeNamed(QStringLiteral("Dine in")), tableNamed(QStringLiteral("T1"))));
        bill.sale_products = std::vector<SaleProductModel> { line(101) };
        station->clock.set(DateTime::local(2024, 6, 1, 13, 45, 10));
        const TableModel t1 = tableNamed(QStringLiteral("T1"));
        const Json body = json::parse(station->service().submitSaleData(
            true, QStringLiteral("Dine in"), t1, bill, QStringLiteral("Dine in"), t1));
        JCOMPARE(body["status_id"], Json(4));
        JCOMPARE(body["is_closed"], Json(true));
        QCOMPARE(str(body["closed_date"]), QStringLiteral("2024-06-01T13:45:10.000"));
        QCOMPARE(str(body["closed_by"]), QStringLiteral("sokha"));
        QCOMPARE(str(body["closed_station_id"]), QString::fromLatin1(backoffice::kStationId));
        JCOMPARE(lineOf(body, 0)["status_id"], Json(2));
    }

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
        QVERIFY(queuesOf(lineOf(body, 1)).isEmpty());

        // A bill not saved yet keeps the name of the table it is on.
        SaleModel fresh = bill;
        fresh.id = uuid::kEmpty;
        const Json freshBody = json::parse(station->service().submitSaleData(
            false, QStringLiteral("Dine in"), t1, fresh, QStringLiteral("Dine in"), t2));
        QCOMPARE(str(freshBody["old_table_name"]), QStringLiteral("T2"));
    }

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
        const Json unplaced = json::parse(station->service().submitSaleData(
            false, QStringLiteral("Dine in"), t1, bill, QStringLiteral("Takeaway"), t1));
        QVERIFY(queuesOf(lineOf(unplaced, 0)).isEmpty());
    }

    void aDeletedBillDropsItsNewLinesAndVoidsTheRest()
    {
        SaleModel bill = run(station->service().onLoadSale(std::nullopt, false, kOpenBill));
        bill.status_id = 5;
        SaleProductModel neverSaved = line(301); // all-zero id, status 1
        bill.sale_products->push_back(neverSaved);
        const TableModel t1 = tableNamed(QStringLiteral("T1"));
        const Json body = json::parse(station->service().submitSaleData(
            false, QStringLiteral("Dine in"), t1, bill, QStringLiteral("Dine in"), t1));
        QCOMPARE(int(body["sale_products"].size()), 5);
        // Rice (sent): voided after submit, with a ticket; coffee (new, saved): voided before submit,
        // no ticket; beer (voided before): stays without a new ticket. Every line goes as status 2.
        QCOMPARE(str(lineOf(body, 0)["product_code"]), QStringLiteral("F01"));
        QCOMPARE(queuesOf(lineOf(body, 0)).size(), 1);
        QCOMPARE(str(queuesOf(lineOf(body, 0))[0]["sale_product_status_note"]), QStringLiteral("VOID"));
        QVERIFY(queuesOf(lineOf(body, 1)).isEmpty());
        for (const Json &l : body["sale_products"]) {
            JCOMPARE(l["status_id"], Json(2));
            JCOMPARE(l["is_deleted"], Json(false));
            QCOMPARE(str(l["status_name"]), QStringLiteral("Submitted"));
        }
    }

private:
    std::unique_ptr<SaleStation> station;
};

QTEST_GUILESS_MAIN(TstSaleService)
#include "tst_sale_service.moc"
