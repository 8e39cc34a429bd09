// The test back office over real HTTP on 127.0.0.1: reads, query reads, stored procedures,
// recorded writes and each kind of fault.

#include "back_office.h"
#include "fixture_ids.h"

#include "http_client.h"

#include <QNetworkAccessManager>
#include <QTest>

#include <memory>

using namespace http_client;

class TstBackOffice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void plainReads_data();
    void plainReads();
    void configRowsHaveTheRecordShapes();
    void menuQueryExpandsAndSelects();
    void queryReadPagesCountsAndOrders();
    void filters_data();
    void filters();
    void nestedExpandFilters();
    void unreadableQueryIsBadRequest();
    void storedProcedures();
    void writeIsRecordedAndStored();
    void historyAndWorkingDayCheck();
    void stationSetupCalls();
    void faults_data();
    void faults();
    void failNextFailsOnce();
    void delayOutlastsTheClient();
    void droppedConnection();
    void generatedProducts();

private:
    std::unique_ptr<BackOffice> bo;
    std::unique_ptr<QNetworkAccessManager> nam;
    QString url(const QString &path) const { return bo->baseUrl() + path; }
};

void TstBackOffice::init()
{
    bo = std::make_unique<BackOffice>();
    QVERIFY(bo->listen() != 0);
    QVERIFY(bo->baseUrl().startsWith(QStringLiteral("http://127.0.0.1:")));
    QVERIFY(bo->baseUrl().endsWith(QStringLiteral("/api/")));
    nam = std::make_unique<QNetworkAccessManager>();
}

void TstBackOffice::cleanup()
{
    nam.reset();
    bo.reset();
}

void TstBackOffice::plainReads_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("body"); // "" = not compared

    const QString branch = QString::fromLatin1(backoffice::kBusinessBranchId);
    QTest::newRow("server check") << "isClientAPIWork" << 200 << "true";
    QTest::newRow("branch exists") << "CurrentBusinessBranch?businessBranchId=" + branch << 200 << "true";
    QTest::newRow("branch id in capitals")
        << "CurrentBusinessBranch?businessBranchId=" + branch.toUpper() << 200 << "true";
    QTest::newRow("unknown branch") << "CurrentBusinessBranch?businessBranchId=00000000-0000-0000-0000-000000000000"
                                    << 200 << "false";
    QTest::newRow("route names ignore case") << "ISCLIENTAPIWORK" << 200 << "true";
    QTest::newRow("unknown path") << "NoSuchThing" << 404 << "";
}

void TstBackOffice::plainReads()
{
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QString, body);
    const Http h = send(*nam, url(path));
    QCOMPARE(h.status, status);
    if (!body.isEmpty())
        QCOMPARE(QString::fromUtf8(h.body), body);
}

void TstBackOffice::configRowsHaveTheRecordShapes()
{
    // The server API address is answered as plain text.
    QCOMPARE(QString::fromUtf8(send(*nam, url(QStringLiteral("GetServerAPIURL"))).body), bo->baseUrl());

    const Http h = send(*nam, url(QStringLiteral("ConfigData")));
    QCOMPARE(h.status, 200);
    const Json reply = h.json();
    QVERIFY(reply.contains("value"));
    QVERIFY(!reply.contains("@odata.count")); // only when $count=true
    std::map<std::string, Json> rows;
    for (const Json &row : reply["value"]) {
        QVERIFY(row["id"].is_string());
        QVERIFY(row["data"].is_string()); // JSON text, not JSON
        rows[row["config_type"].get<std::string>()] = row;
    }
    for (const char *type : { "business_branch", "currency", "customer_display", "customer_group", "discount_code",
             "discount_promotion", "expense_category", "outlet_config", "payment_type", "predefine_payment_amount",
             "price_rule", "printer", "product_group", "sale_type", "setting", "system_feature", "table_group",
             "tax_config", "unit", "user", "wifi" })
        QVERIFY2(rows.count(type) == 1, type);

    const Json users = decodeText(rows["user"]["data"]);
    QCOMPARE(users.size(), size_t(4));
    const Json &admin = users[0];
    QVERIFY(admin["id"].is_number_integer());
    QCOMPARE(str(admin["user_code"]) + str(admin["pin_code"]), QString::fromLatin1(backoffice::kAdminPin));
    QCOMPARE(QByteArray::fromBase64(admin["password"].get<std::string>().c_str()), QByteArray("admin@123"));
    QVERIFY(admin["permission_options"].is_string());
    JCOMPARE(decodeText(admin["permission_options"])[0]["option_name"], Json("make_order"));

    const Json settings = decodeText(rows["setting"]["data"]);
    for (const Json &s : settings) {
        QVERIFY(s["id"].is_number_integer());
        QVERIFY2(s["setting_value"].is_string(), s.dump().c_str());
    }
    QCOMPARE(bo->setting(99), std::optional<QString>(QStringLiteral("1")));
    QVERIFY(decodeText(Json(bo->setting(59)->toStdString())).is_object());
    QVERIFY(decodeText(Json(bo->setting(113)->toStdString())).is_array());

    const Json currencies = decodeText(rows["currency"]["data"]);
    JCOMPARE(currencies[0]["is_main"], Json(true));
    QVERIFY(currencies[1]["exchange_rate"].is_number_float());
    QCOMPARE(currencies[1]["exchange_rate"].get<double>(), 4100.0);

    const Json outlets = decodeText(rows["outlet_config"]["data"]);
    QCOMPARE(outlets[0]["stations"].size(), size_t(2));
    JCOMPARE(outlets[0]["stations"][1]["is_order_station"], Json(true));
    QVERIFY(decodeText(rows["payment_type"]["data"])[3]["room_numbers"].is_string());
    // The Wi-Fi row holds the plain text.
    JCOMPARE(rows["wifi"]["data"], Json("orlix-guest-2024"));

    QCOMPARE(send(*nam, url(QStringLiteral("SaleStatus"))).json().size(), size_t(7));
    QCOMPARE(send(*nam, url(QStringLiteral("SaleProductStatus"))).json().size(), size_t(4));
    QCOMPARE(send(*nam, url(QStringLiteral("Note/Category"))).json().size(), size_t(16));
}

void TstBackOffice::menuQueryExpandsAndSelects()
{
    // The placement read exactly as the loader builds it.
    const QString q = QStringLiteral("ProductMenu?$select=menu_id,sort_order&$expand=product($expand=product_modifiers("
                                     "$expand=children),product_portions($select=id,portion_name,cost,multiplier,"
                                     "prices,unit_id),product_printers($select=printer_name,port,ip_address,product_id,"
                                     "group_item_type_id))");
    const Http h = send(*nam, url(q));
    QCOMPARE(h.status, 200);
    const Json value = h.json()["value"];
    QCOMPARE(value.size(), size_t(14));
    const Json &first = value[0];
    QCOMPARE(first.size(), size_t(3)); // menu_id, sort_order, product
    QVERIFY(first["sort_order"].is_number_integer());
    const Json &product = first["product"];
    JCOMPARE(product["id"], Json(101));
    QVERIFY(product["product_portions"][0]["prices"].is_string());
    QCOMPARE(product["product_portions"][0].size(), size_t(6));
    QCOMPARE(product["product_modifiers"][0]["children"].size(), size_t(3));
    JCOMPARE(product["product_printers"][0]["ip_address"], Json("127.0.0.1"));

    // Without $expand a navigation property is left out.
    const Json plain = send(*nam, url(QStringLiteral("ProductMenu"))).json()["value"][0];
    QVERIFY(!plain.contains("product"));
    const Json menus = send(*nam, url(QStringLiteral("Menu"))).json()["value"];
    QCOMPARE(menus.size(), size_t(6));
    QVERIFY(menus[0]["parent_id"].is_null());
}

void TstBackOffice::queryReadPagesCountsAndOrders()
{
    const Http h = send(*nam,
        url(QStringLiteral("Note?$filter=category_note_id eq 4 and is_predefine_note eq true"
                           "&$orderby=note desc&$top=2&$skip=1&$count=true")));
    QCOMPARE(h.status, 200);
    const Json reply = h.json();
    JCOMPARE(reply["@odata.count"], Json(3)); // before paging
    QCOMPARE(reply["value"].size(), size_t(2));
    JCOMPARE(reply["value"][0]["note"], Json("No ice"));
    JCOMPARE(reply["value"][1]["note"], Json("Less spicy"));

    const Json selected = send(*nam, url(QStringLiteral("Note?$select=id,note&$top=1"))).json()["value"][0];
    QCOMPARE(selected.size(), size_t(2));
    QVERIFY(selected.contains("id") && selected.contains("note"));

    // Two keys: the second breaks the ties of the first.
    const Json tables = send(*nam, url(QStringLiteral("Menu?$orderby=parent_id desc, sort_order asc"))).json()["value"];
    JCOMPARE(tables[0]["id"], Json(5));
    JCOMPARE(tables[1]["id"], Json(2));
    JCOMPARE(tables.back()["id"], Json(1)); // null last when descending
}

void TstBackOffice::filters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("ids"); // ids of the matching rows, in order

    QTest::newRow("eq text") << "name eq 'Rice'"
                             << "1";
    QTest::newRow("quote doubled") << "name eq 'Chef''s Soup'"
                                   << "3";
    QTest::newRow("ne") << "name ne 'Rice'"
                        << "2,3,4";
    QTest::newRow("gt integer") << "qty gt 2"
                                << "3,4";
    QTest::newRow("ge double") << "price ge 2.5"
                               << "2,3";
    QTest::newRow("lt, le") << "qty lt 3 and price le 1"
                            << "1";
    QTest::newRow("or with parentheses") << "(qty eq 1 or qty eq 4) and active eq true"
                                         << "1";
    QTest::newRow("not") << "not active eq true"
                         << "2,4";
    QTest::newRow("null") << "note eq null"
                          << "2,3,4";
    QTest::newRow("not null") << "note ne null"
                              << "1";
    QTest::newRow("guid ignores case") << "ref eq AA000001-0000-4000-8000-0000000000FF"
                                       << "2";
    QTest::newRow("contains") << "contains(name,'ou')"
                              << "3";
    QTest::newRow("startswith, endswith") << "startswith(name,'C') or endswith(name,'ee')"
                                          << "3,4";
    QTest::newRow("tolower") << "tolower(name) eq 'rice'"
                             << "1";
    QTest::newRow("nested path") << "group/code eq 'B'"
                                 << "2,4";
    QTest::newRow("date covers the day") << "day le 2024-06-01 and day ge 2024-06-01"
                                         << "1,2";
    QTest::newRow("date-time") << "day gt 2024-06-01T12:00:00"
                               << "2,3";
    QTest::newRow("status=true read as eq") << "qty ge 1 and active=true"
                                            << "1,3";
    QTest::newRow("integer never equals text") << "qty eq '1'"
                                               << "";
}

void TstBackOffice::filters()
{
    QFETCH(QString, filter);
    QFETCH(QString, ids);
    Json rows = Json::parse("[{\"id\":1,\"name\":\"Rice\",\"qty\":1,\"price\":1.0,\"active\":true,\"note\":\"x\","
                            "\"ref\":\"aa000001-0000-4000-8000-000000000001\",\"group\":{\"code\":\"A\"},\"day\":"
                            "\"2024-06-01T08:00:00.000\"},"
                            "{\"id\":2,\"name\":\"Beef\",\"qty\":2,\"price\":6.5,\"active\":false,\"note\":null,"
                            "\"ref\":\"aa000001-0000-4000-8000-0000000000ff\",\"group\":{\"code\":\"B\"},\"day\":"
                            "\"2024-06-01T20:00:00.000\"},"
                            "{\"id\":3,\"name\":\"Chef's Soup\",\"qty\":3,\"price\":2.5,\"active\":true,"
                            "\"ref\":null,\"group\":{\"code\":\"A\"},\"day\":\"2024-06-02T08:00:00.000\"},"
                            "{\"id\":4,\"name\":\"Coffee\",\"qty\":4,\"price\":1.5,\"active\":false,"
                            "\"group\":{\"code\":\"B\"},\"day\":null}]");
    bo->collection(QStringLiteral("Thing")) = rows;

    const Http h
        = send(*nam, url(QStringLiteral("Thing?$filter=") + QString::fromLatin1(QUrl::toPercentEncoding(filter))));
    QCOMPARE(h.status, 200);
    const Json reply = h.json();
    QStringList got;
    for (const Json &row : reply["value"])
        got << QString::number(row["id"].get<int>());
    QCOMPARE(got.join(u','), ids);
}

void TstBackOffice::nestedExpandFilters()
{
    // The home screen's working-day read, with its odd spacing kept.
    const QString drawer = QString::fromLatin1(backoffice::kCashDrawerId);
    const QString s = QStringLiteral(" and cash_drawer_id eq ") + drawer + u' ';
    const QString q
        = QStringLiteral("workingday?$expand=cash_drawer_amounts,cashier_shifts($filter=is_closed eq false ") + u' ' + s
        + QStringLiteral(" )&$top=1&$orderby=created_date ") + QStringLiteral(" desc&$filter=is_closed eq false ") + s;
    const Http h = send(*nam, url(q));
    QCOMPARE(h.status, 200);
    const Json day = h.json()["value"][0];
    JCOMPARE(day["id"], Json(backoffice::kWorkingDayId));
    QCOMPARE(day["cashier_shifts"].size(), size_t(1));
    JCOMPARE(day["cashier_shifts"][0]["id"], Json(backoffice::kCashierShiftId));
    // The day's two starting amounts and the four movements of its open shift.
    QCOMPARE(day["cash_drawer_amounts"].size(), size_t(6));

    // A closed shift drops out of the nested filter; the relation reads the live rows.
    bo->collection(QStringLiteral("CashierShift"))[0]["is_closed"] = true;
    const Json again = send(*nam, url(q)).json()["value"][0];
    QCOMPARE(again["cashier_shifts"].size(), size_t(0));

    // One record by key, by code, and by "key" with options.
    const Json card = send(*nam, url(QStringLiteral("CustomerCard/Get/VIP0001?$expand=customer"))).json();
    JCOMPARE(card["customer"]["customer_name_en"], Json("Vanna Chea"));
    const Json voucher = send(*nam, url(QStringLiteral("CouponVoucher/Code/CPV0001"))).json();
    JCOMPARE(voucher["total_balance"], Json(50.0));
    const Json customer = send(*nam,
        url(QStringLiteral("customer(c0000002-0000-4000-8000-000000000002)?$expand=customer_cards($orderby="
                           "created_date;$filter=status eq true and is_deleted eq false)")))
                              .json();
    QCOMPARE(customer["customer_cards"].size(), size_t(1));
    QCOMPARE(send(*nam, url(QStringLiteral("CustomerCard/Get/NOPE"))).status, 404);
}

void TstBackOffice::unreadableQueryIsBadRequest()
{
    for (const char *q : { "Note?$filter=note eq 'open", "Note?$filter=frobnicate(note)", "Note?$top=many",
             "Note?$orderby=note sideways" }) {
        const Http h = send(*nam, url(QString::fromLatin1(q)));
        QCOMPARE(h.status, 400);
        QVERIFY(h.json()["message"].is_string());
    }
}

void TstBackOffice::storedProcedures()
{
    const QByteArray body = "{\"procedure_name\":\"sp_get_cash_drawer_amount_info\",\"procedure_parameter\":\"'"
        + QByteArray(backoffice::kWorkingDayId) + "', ''\"}";
    const Http h = send(*nam, url(QStringLiteral("GetData")), "POST", body);
    QCOMPARE(h.status, 200);
    QVERIFY(h.json().is_array());
    JCOMPARE(h.json()[0]["title"], Json("Starting Amount"));
    JCOMPARE(bo->lastRequest(QStringLiteral("GetData"))->json()["procedure_parameter"],
        Json("'" + std::string(backoffice::kWorkingDayId) + "', ''"));
    // Without the shift only the day's starting amounts are movements; the pending-order count follows.
    QCOMPARE(h.json().size(), size_t(3));
    JCOMPARE(h.json()[2]["title"], Json("Pending Order"));
    // Another day has no movement, only its pending-order count.
    const Http other = send(*nam, url(QStringLiteral("GetData")), "POST",
        "{\"procedure_name\":\"sp_get_cash_drawer_amount_info\",\"procedure_parameter\":\"'x', 'y'\"}");
    QCOMPARE(other.json().size(), size_t(1));
    JCOMPARE(other.json()[0]["title"], Json("Pending Order"));

    // A procedure that answers text answers it bare (a bill list that does not read counts as changed).
    QCOMPARE(send(*nam, url(QStringLiteral("GetData")), "POST",
                 "{\"procedure_name\":\"sp_check_bill_closed\",\"procedure_parameter\":\"'x'\"}")
                 .body,
        QByteArray("1"));

    // A handler of the test's own sees the parameter.
    QString seen;
    bo->setProcedure(QStringLiteral("sp_custom"), [&](const QString &p) {
        seen = p;
        return BackOffice::Reply::json(Json::array({ 1, 2 }));
    });
    const Http custom = send(*nam, url(QStringLiteral("GetData")), "POST",
        "{\"procedure_name\":\"sp_custom\",\"procedure_parameter\":\"N'O''Neil'\"}");
    JCOMPARE(custom.json(), Json::array({ 1, 2 }));
    QCOMPARE(seen, QStringLiteral("N'O''Neil'"));

    const Http unknown = send(*nam, url(QStringLiteral("GetData")), "POST", "{\"procedure_name\":\"sp_nope\"}");
    QCOMPARE(unknown.status, 500);
    QVERIFY(str(unknown.json()["message"]).contains(QStringLiteral("sp_nope")));
    QCOMPARE(send(*nam, url(QStringLiteral("GetData")), "POST", "[]").status, 400);
}

void TstBackOffice::writeIsRecordedAndStored()
{
    const QByteArray body = "{\"id\":\"00000000-0000-0000-0000-000000000000\",\"document_number\":\"New\","
                            "\"table_id\":3,\"status_id\":1,\"is_closed\":false,\"is_deleted\":false,"
                            "\"sale_products\":[{\"id\":\"00000000-0000-0000-0000-000000000000\",\"sale_id\":null,"
                            "\"product_id\":101,\"quantity\":2.0}]}";
    const Http h = send(*nam, url(QStringLiteral("Sale/Save?is_edit=false")), "POST", body,
        { { "authorization", "Basic YWRtaW46YWRtaW5AMTIz" } });
    QCOMPARE(h.status, 200);
    const Json saved = h.json();
    const QString id = str(saved["id"]);
    QVERIFY(!id.startsWith(QStringLiteral("00000000")));
    QVERIFY(str(saved["document_number"]).startsWith(QStringLiteral("INV-")));
    QVERIFY(saved["sale_products"][0]["id"] != Json("00000000-0000-0000-0000-000000000000"));
    QCOMPARE(str(saved["sale_products"][0]["sale_id"]), id);

    const auto r = bo->lastRequest(QStringLiteral("Sale/Save"));
    QVERIFY(r.has_value());
    QCOMPARE(r->method, BackOffice::Method::Post);
    QCOMPARE(r->methodName, QStringLiteral("POST"));
    QCOMPARE(r->path, QStringLiteral("Sale/Save"));
    QCOMPARE(r->query, QStringLiteral("is_edit=false"));
    QCOMPARE(r->target(), QStringLiteral("Sale/Save?is_edit=false"));
    QCOMPARE(r->queryItem(QStringLiteral("is_edit")), QStringLiteral("false"));
    QCOMPARE(r->header("Authorization"), QByteArray("Basic YWRtaW46YWRtaW5AMTIz"));
    QCOMPARE(r->header("content-type"), QByteArray("application/json"));
    QCOMPARE(r->body, body);
    QVERIFY(bo->lastRequest(QStringLiteral("Sale/Save?is_edit=false")).has_value());
    QVERIFY(!bo->lastRequest(QStringLiteral("sale/save")).has_value()); // recorded paths compare exactly

    // The saved bill is read back, and its lines through the line collection.
    const Json found
        = send(*nam, url(QStringLiteral("Sale?$filter=id eq ") + id + QStringLiteral("&$count=true"))).json();
    JCOMPARE(found["@odata.count"], Json(1));
    QVERIFY(!found["value"][0].contains("sale_products"));
    const Json lines
        = send(*nam, url(QStringLiteral("SaleProduct?$expand=sale&$filter=sale/table_id eq 3"))).json()["value"];
    QCOMPARE(lines.size(), size_t(1));
    QCOMPARE(str(lines[0]["sale"]["id"]), id);

    // Saving again with the id updates the record in place.
    Json edit = saved;
    edit["table_id"] = 4;
    send(*nam, url(QStringLiteral("Sale/Save?is_edit=true")), "POST", QByteArray::fromStdString(edit.dump()));
    QCOMPARE(bo->collection(QStringLiteral("Sale")).size(), size_t(1));
    JCOMPARE(bo->collection(QStringLiteral("Sale"))[0]["table_id"], Json(4));

    // Raw and decoded forms of the query, and requests kept in order.
    send(*nam, url(QStringLiteral("Customer?$filter=customer_name_en eq 'Sophea Lim'")));
    const auto q = bo->lastRequest(QStringLiteral("Customer"));
    QCOMPARE(q->query, QStringLiteral("$filter=customer_name_en eq 'Sophea Lim'"));
    QVERIFY(q->rawQuery.contains("%20"));
    QCOMPARE(bo->requests().size(), 5);
    QCOMPARE(bo->requests().first().path, QStringLiteral("Sale/Save"));
    QCOMPARE(bo->requestsTo(QStringLiteral("Sale/Save")).size(), 2);
    bo->clear();
    QVERIFY(bo->requests().isEmpty());

    // Deletes, and a write the fixtures do not model is accepted and echoed.
    QCOMPARE(
        send(*nam, url(QStringLiteral("customer/delete/c0000001-0000-4000-8000-000000000001")), "POST").status, 200);
    JCOMPARE(bo->store()
                 .findById(QStringLiteral("Customer"), QStringLiteral("c0000001-0000-4000-8000-000000000001"))
                 ->value("is_deleted", Json(false)),
        Json(true));
    QCOMPARE(send(*nam, url(QStringLiteral("note/delete")), "POST",
                 "{\"ids\":\"0e000001-0000-4000-8000-000000000001,0e000002-0000-4000-8000-000000000002\"}")
                 .status,
        200);
    JCOMPARE(send(*nam, url(QStringLiteral("Note?$filter=category_note_id eq 1&$count=true"))).json()["@odata.count"],
        Json(0));
    const Http other = send(*nam, url(QStringLiteral("Something/Else")), "PUT", "{\"a\":1}");
    QCOMPARE(other.status, 200);
    JCOMPARE(other.json(), Json::parse("{\"a\":1}"));
    QCOMPARE(bo->lastRequest(QStringLiteral("Something/Else"))->method, BackOffice::Method::Put);
}

void TstBackOffice::historyAndWorkingDayCheck()
{
    const Http h = send(*nam, url(QStringLiteral("History/Save")), "POST",
        "{\"id\":\"00000000-0000-0000-0000-000000000000\",\"title\":\"Login\",\"amount\":0.0}");
    QCOMPARE(h.status, 200);
    QCOMPARE(bo->collection(QStringLiteral("History")).size(), size_t(1));
    JCOMPARE(bo->collection(QStringLiteral("History"))[0]["title"], Json("Login"));

    const QByteArray proposal
        = "{\"working_day\":{\"id\":\"00000000-0000-0000-0000-000000000000\",\"cash_drawer_id\":\""
        + QByteArray(backoffice::kCashDrawerId)
        + "\",\"total_cashier_shifts\":1},\"cashier_shift\":{\"id\":"
          "\"00000000-0000-0000-0000-000000000000\",\"shift_name\":\"Daily Shift\"}}";
    // The open day and shift are answered.
    Json reply = send(*nam, url(QStringLiteral("CheckWorkingDay")), "POST", proposal).json();
    JCOMPARE(reply["working_day"]["id"], Json(backoffice::kWorkingDayId));
    JCOMPARE(reply["cashier_shift"]["id"], Json(backoffice::kCashierShiftId));

    // With none open, the proposal is opened with real ids.
    bo->collection(QStringLiteral("WorkingDay"))[0]["is_closed"] = true;
    reply = send(*nam, url(QStringLiteral("CheckWorkingDay")), "POST", proposal).json();
    const QString day = str(reply["working_day"]["id"]);
    QVERIFY(day != QLatin1String(backoffice::kWorkingDayId) && !day.startsWith(QStringLiteral("00000000")));
    JCOMPARE(reply["cashier_shift"]["shift_name"], Json("Daily Shift"));
    QCOMPARE(str(reply["cashier_shift"]["working_day_id"]), day);
    JCOMPARE(send(*nam, url(QStringLiteral("CheckWorkingDay")), "POST", proposal).json()["working_day"]["id"],
        reply["working_day"]["id"]);
}

void TstBackOffice::stationSetupCalls()
{
    const Http sync = send(*nam, url(QStringLiteral("Sync/GetRemoteData?isFirstSetup=true")), "POST");
    JCOMPARE(sync.json()["id"], Json(backoffice::kBusinessBranchId));
    QCOMPARE(send(*nam, url(QStringLiteral("sync/GetRemoteData")), "POST").status, 200);

    const QString station = QString::fromLatin1(backoffice::kStationId);
    QCOMPARE(
        send(*nam, url("UpdateStationIsConfig?station_id=" + station + "&is_already_config=true"), "POST").status, 200);
    JCOMPARE(bo->configData(QStringLiteral("outlet_config"))[0]["stations"][0]["is_already_config"], Json(true));
    QCOMPARE(
        send(*nam, url(QStringLiteral("UpdateStationIsConfig?station_id=nope&is_already_config=true")), "POST").status,
        404);

    QCOMPARE(send(*nam, url(QStringLiteral("SaveWifiPassword?value=p%40ss%20word%26")), "POST").status, 200);
    JCOMPARE(bo->configData(QStringLiteral("wifi")), Json("p@ss word&"));

    const Json print = send(*nam, url(QStringLiteral("TerminalPOSPrintRequest")), "POST", "{\"action\":\"x\"}").json();
    QVERIFY(QByteArray::fromBase64(print["file_data"].get<std::string>().c_str()).startsWith("\x89PNG"));

    const Json setting = bo->machineSetting(station);
    JCOMPARE(setting["local_api"], Json(bo->baseUrl().toStdString()));
    JCOMPARE(setting["outlet_id"], Json(backoffice::kOutletId));
}

void TstBackOffice::faults_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("status with body") << "status";
    QTest::newRow("malformed JSON") << "malformed";
    QTest::newRow("method-specific") << "method";
    QTest::newRow("every path") << "star";
    QTest::newRow("path with query") << "query";
}

void TstBackOffice::faults()
{
    QFETCH(QString, kind);
    const QString path = QStringLiteral("isClientAPIWork");
    if (kind == u"status") {
        bo->setFault(path, BackOffice::Fault::withStatus(503, "{\"message\":\"maintenance\"}"));
        const Http h = send(*nam, url(path));
        QCOMPARE(h.status, 503);
        JCOMPARE(h.json()["message"], Json("maintenance"));
    } else if (kind == u"malformed") {
        bo->setFault(QStringLiteral("ConfigData"), BackOffice::Fault::malformedJson());
        const Http h = send(*nam, url(QStringLiteral("ConfigData")));
        QCOMPARE(h.status, 200);
        QVERIFY(!h.body.isEmpty());
        QVERIFY(h.json().is_discarded());
    } else if (kind == u"method") {
        bo->setFault(QStringLiteral("Sale/Save"), BackOffice::Fault::withStatus(409), BackOffice::Method::Post);
        QCOMPARE(send(*nam, url(QStringLiteral("Sale/Save")), "POST", "{}").status, 409);
        QCOMPARE(send(*nam, url(QStringLiteral("Sale/Save")), "PUT", "{}").status, 200);
    } else if (kind == u"star") {
        bo->setFault(QStringLiteral("*"), BackOffice::Fault::withStatus(500));
        QCOMPARE(send(*nam, url(path)).status, 500);
        QCOMPARE(send(*nam, url(QStringLiteral("Menu"))).status, 500);
    } else if (kind == u"query") {
        bo->setFault(QStringLiteral("Sync/GetRemoteData?isFirstSetup=true"), BackOffice::Fault::withStatus(500));
        QCOMPARE(send(*nam, url(QStringLiteral("sync/GetRemoteData")), "POST").status, 200);
        QCOMPARE(send(*nam, url(QStringLiteral("Sync/GetRemoteData?isFirstSetup=true")), "POST").status, 500);
    }
    // Faulted requests are recorded too, and clearing restores the normal answers.
    QVERIFY(!bo->requests().isEmpty());
    bo->clearFaults();
    QCOMPARE(send(*nam, url(path)).status, 200);
}

void TstBackOffice::failNextFailsOnce()
{
    bo->failNext(QStringLiteral("Menu"), BackOffice::Fault::withStatus(500), BackOffice::Method::Any, 2);
    QCOMPARE(send(*nam, url(QStringLiteral("Menu"))).status, 500);
    QCOMPARE(send(*nam, url(QStringLiteral("menu"))).status, 500); // route names ignore case
    QCOMPARE(send(*nam, url(QStringLiteral("Menu"))).status, 200);

    // A one-shot fault goes before a standing one and leaves it in place.
    bo->setFault(QStringLiteral("Menu"), BackOffice::Fault::withStatus(503));
    bo->failNext(QStringLiteral("Menu"), BackOffice::Fault::withStatus(401));
    QCOMPARE(send(*nam, url(QStringLiteral("Menu"))).status, 401);
    QCOMPARE(send(*nam, url(QStringLiteral("Menu"))).status, 503);
    bo->clearFault(QStringLiteral("menu"));
    QCOMPARE(send(*nam, url(QStringLiteral("Menu"))).status, 200);
}

void TstBackOffice::delayOutlastsTheClient()
{
    bo->failNext(QStringLiteral("isClientAPIWork"), BackOffice::Fault::delay(3000));
    const Http late = send(*nam, url(QStringLiteral("isClientAPIWork")), "GET", {}, {}, 100);
    QCOMPARE(late.error, QNetworkReply::OperationCanceledError);
    QCOMPARE(late.status, 0);
    QCOMPARE(bo->requestsTo(QStringLiteral("isClientAPIWork")).size(), 1);

    // The server keeps serving while the late answer waits, and a short delay is answered.
    QCOMPARE(send(*nam, url(QStringLiteral("isClientAPIWork"))).status, 200);
    bo->failNext(QStringLiteral("Menu"), BackOffice::Fault::delay(50));
    const Http h = send(*nam, url(QStringLiteral("Menu")));
    QCOMPARE(h.status, 200);
    QCOMPARE(h.json()["value"].size(), size_t(6));
}

void TstBackOffice::droppedConnection()
{
    bo->setFault(QStringLiteral("Sale/Save"), BackOffice::Fault::drop());
    const Http h = send(*nam, url(QStringLiteral("Sale/Save")), "POST", "{}");
    QVERIFY2(h.error == QNetworkReply::RemoteHostClosedError || h.error == QNetworkReply::ConnectionRefusedError,
        qPrintable(QString::number(int(h.error))));
    QCOMPARE(h.status, 0);
    QVERIFY(!bo->requestsTo(QStringLiteral("Sale/Save")).isEmpty());
    QCOMPARE(bo->collection(QStringLiteral("Sale")).size(), size_t(0));

    // Other paths, and the same path once cleared, still answer.
    QCOMPARE(send(*nam, url(QStringLiteral("isClientAPIWork"))).status, 200);
    bo->clearFaults();
    QCOMPARE(send(*nam, url(QStringLiteral("Sale/Save")), "POST", "{}").status, 200);
}

void TstBackOffice::generatedProducts()
{
    QCOMPARE(bo->generateProducts(50), 63);
    const Json value
        = send(*nam, url(QStringLiteral("ProductMenu?$expand=product($expand=product_portions)&$count=true"))).json();
    JCOMPARE(value["@odata.count"], Json(64));
    const Json &last = value["value"].back();
    QVERIFY(last["product"]["id"].is_number_integer());
    QVERIFY(last["product"]["product_portions"][0]["prices"].is_string());
    QVERIFY(last["menu_id"] != Json(1)); // placed on a sub-menu
}

QTEST_GUILESS_MAIN(TstBackOffice)
#include "tst_back_office.moc"
