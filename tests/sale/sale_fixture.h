#pragma once

// A signed-in station of the back office in its open working day and cashier shift, with the
// fixture's open bills, ready to take orders. Bill lines are made from the reference products.

#include "core/app/setup_locator.h"
#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/controllers/sale_controllers/sale_routes.h"
#include "core/controllers/table_plan_controllers/table_plan_controller.h"
#include "core/models/uuid.h"
#include "core/reads/read_answer.h"
#include "core/services/api_service/api.h"
#include "core/services/sale_service/i_sale_service.h"
#include "core/writes/bill_write.h"
#include "core/writes/record_write.h"
#include "core/writes/records/period_check.h"
#include "home/home_fixture.h"
#include "models/test_registry.h"
#include "reference_settings.h"

#include <QCoroTask>
#include <QTest>
#include <algorithm>

// Compares JSON values by their text: QCOMPARE cannot print a JSON value.
#define JCOMPARE(actual, expected)                                                                                     \
    QCOMPARE(QString::fromStdString(Json(actual).dump()), QString::fromStdString(Json(expected).dump()))

namespace sale_fixture {

using namespace home_fixture;

inline const QString kOpenBill = QString::fromLatin1(backoffice::kOpenBillId);
inline const QString kHeldBill = QString::fromLatin1(backoffice::kHeldBillId);
inline const QString kTakeawayBill = QString::fromLatin1(backoffice::kTakeawayBillId);
inline const QString kPrintedBill = QString::fromLatin1(backoffice::kPrintedBillId);
inline const QString kClosedBill = QString::fromLatin1(backoffice::kClosedBillId);

inline QString str(const Json &v)
{
    return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString();
}

inline const ProductModel &product(int id)
{
    for (const ProductModel &p : App::productList) {
        if (p.id == id)
            return p;
    }
    qFatal("no product %d in the reference data", id);
}

inline TableModel tableNamed(const QString &name)
{
    for (const TableGroupModel &g : App::tableGroupList) {
        for (const TableModel &t : g.tables) {
            if (t.table_name == name)
                return t;
        }
    }
    qFatal("no table %s", qPrintable(name));
}

inline SaleTypeModel saleTypeNamed(const QString &name)
{
    return App::getSaleType(name);
}

// Sets a server setting of the loaded reference data, adding it when the server has none.
inline void setSetting(int id, const QString &value)
{
    reference_settings::set(id, value);
}

// Switches a system feature of the loaded reference data on or off.
inline void setFeature(const QString &code, bool on)
{
    auto &list = App::systemFeatureList;
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const SystemFeatureModel &f) { return f.feature_code == code; }),
        list.end());
    if (on) {
        SystemFeatureModel f;
        f.feature_code = code;
        list.push_back(f);
    }
}

// A line of a product's first portion at its first price, in the given line status.
inline SaleProductModel line(int productId, int statusId = 1, double quantity = 1)
{
    const ProductModel &p = product(productId);
    SaleProductModel l;
    l.id = uuid::kEmpty;
    l.product_id = p.id;
    l.product_code = p.product_code;
    l.product_name_en = p.product_name_en;
    l.product_name_kh = p.product_name_kh;
    l.product_category_id = p.product_category_id;
    l.kitchen_group_name = p.kitchen_group_name;
    l.kitchen_group_sort_order = p.kitchen_group_sort_order;
    l.is_allow_discount = p.is_allow_discount;
    const ProductPortionModel &portion = p.product_portions->front();
    l.portion_id = portion.id;
    l.portion_name = portion.portion_name;
    const Json prices = json::parse(portion.prices.value_or(QStringLiteral("[]")));
    l.price = prices.empty() ? 0.0 : prices[0].value("price", 0.0);
    l.reqular_price = l.price;
    l.status_id = statusId;
    if (const auto status = App::getSaleProductStatus(statusId))
        l.status_name = status->status_name;
    l.quantity = quantity;
    l.created_by = QStringLiteral("sokha");
    return l;
}

// A bill whose total is exactly this amount: one line at that price, no taxes, no payments.
inline SaleModel billOf(SaleModel bill, double total)
{
    SaleProductModel l = line(103, 1, 1);
    l.price = total;
    l.is_sale_use_tax_1 = l.is_sale_use_tax_2 = l.is_sale_use_tax_3 = false;
    bill.sale_products = std::vector<SaleProductModel> { l };
    bill.is_sale_use_tax_1 = bill.is_sale_use_tax_2 = bill.is_sale_use_tax_3 = false;
    bill.sale_payments = std::vector<SalePaymentModel> {};
    return bill;
}

// Server setting 18 with n receipt layouts "r1".."rn".
inline QString layouts(int n)
{
    QStringList items;
    for (int i = 1; i <= n; ++i)
        items.append(QStringLiteral("{\"receipt_name\":\"r%1\",\"description\":\"Layout %1\","
                                    "\"number_of_invoice_copies\":%1,\"number_of_receipt_copies\":1}")
                         .arg(i));
    return u'[' + items.join(u',') + u']';
}

// A saved line: its own id, as the server gave it.
inline SaleProductModel savedLine(int productId, int statusId, const QString &id, double quantity = 1)
{
    SaleProductModel l = line(productId, statusId, quantity);
    l.id = id;
    return l;
}

// A line added as the line entry adds it: with its kitchen queue for the controller's table and sale type.
inline void addQueuedLine(SaleController *c, int productId, int statusId = 1, double quantity = 1)
{
    SaleProductModel l = line(productId, statusId, quantity);
    const QString type = c->saleType().sale_type_name.value_or(QString());
    const QString tableName = c->table().table_name.value_or(QString());
    c->saleService.saleProductPrintQueue(type, tableName, product(productId), l, type, tableName, c->sessionId);
    c->sale.update([&](SaleModel &b) { b.get_sale_products().push_back(l); });
}

// A payment of this amount in cash dollars, as the payment entry makes it.
inline SalePaymentModel cashPayment(double amount)
{
    SalePaymentModel p;
    p.id = uuid::kEmpty;
    p.payment_amount = amount;
    p.currency_id = 1;
    p.exchange_rate = 1.0;
    p.change_exchange_rate = 1.0;
    p.payment_type_id = 1;
    p.payment_type_name_en = QStringLiteral("Cash USD");
    p.created_by = QStringLiteral("sokha");
    return p;
}

struct SaleStation : Station
{
    // Signs the user in at a station in the fixture's open working day and shift, on the day itself
    // (so no over-working-day prompt), as the order user, with the fixture's open bills.
    bool startSale(const QString &username = QStringLiteral("sokha"))
    {
        clock.set(DateTime::local(2024, 6, 1, 10, 0));
        if (!start(username))
            return false;
        HomeController *h = home();
        if (!QCoro::waitFor(h->onInitState()) || !h->isCashierShiftOpened())
            return false;
        App::makeOrderUser = App::currentUser;
        App::makeOrderUserName = username;
        bo->loadOpenBills();
        bo->clear();
        fakeUi().reset();
        return true;
    }

    ISaleService &service() { return locator().get<ISaleService>(); }

    // Opens the sale screen with these route arguments and registers its controller, as the screen
    // does; waits until the start has run.
    SaleController *openSale(const QString &saleId, const TableModel &table, const SaleTypeModel &type,
        const QString &guests = QStringLiteral("0"), QVariantMap extra = {})
    {
        QVariantMap args = std::move(extra);
        args.insert(sale_routes::argSaleId, saleId);
        args.insert(sale_routes::argTable, json::dump(table.toJson()));
        args.insert(sale_routes::argSaleType, json::dump(type.toJson()));
        args.insert(sale_routes::argGuestCover, guests);
        fakeUi().navigate(sale_routes::saleScreen, args);
        SaleController *c = Registry::instance().put<SaleController>();
        if (!QTest::qWaitFor([c] { return !c->isLoading(); }, 10000))
            return nullptr;
        return c;
    }

    QList<BackOffice::Request> saves() const { return bo->requestsTo(QStringLiteral("Sale/Save")); }
    Json lastSaveBody() const
    {
        const auto r = bo->lastRequest(QStringLiteral("Sale/Save"));
        return r ? r->json() : Json();
    }
    // The actions of the print requests the back office received, in order.
    QStringList printActions() const
    {
        QStringList out;
        for (const auto &r : bo->requestsTo(QStringLiteral("PrintRequest")))
            out.append(str(r.json()["action"]));
        return out;
    }
    // The print requests of this action the back office received, in order.
    QList<Json> printed(const QString &action) const
    {
        QList<Json> out;
        for (const auto &r : bo->requestsTo(QStringLiteral("PrintRequest"))) {
            if (str(r.json()["action"]) == action)
                out.append(r.json());
        }
        return out;
    }
    // The stored bill with this id, as the back office holds it.
    Json storedBill(const QString &id) const
    {
        return bo->store().findById(QStringLiteral("Sale"), id).value_or(Json());
    }
};

// Runs a task to its end, for tests.
template <class T> T run(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}
inline void run(QCoro::Task<void> task)
{
    QCoro::waitFor(std::move(task));
}

// A second terminal on the same back office: it opens its own copy of a bill, as the sale screen reads it,
// and saves it through the terminal's own save body and post, while the station under test has the bill open.
struct OtherStation
{
    ISaleService &service() const { return locator().get<ISaleService>(); }

    SaleModel open(const QString &id) { return run(service().onLoadSaleResult(std::nullopt, false, id)).sale; }

    // The bill as the server stored it; nothing when the save failed. isCloseSale settles it.
    std::optional<SaleModel> save(const SaleModel &bill, bool isCloseSale = false)
    {
        const QString type = bill.sale_type.value_or(QString());
        TableModel table;
        table.id = bill.table_id;
        table.table_name = bill.table_name;
        const QString body = service().submitSaleData(isCloseSale, type, table, bill, type, table);
        // Another terminal: it posts the body as its own save does, and knows nothing of this station's kept posts
        // and roads (this process's store is this station's).
        const POSTResponse saved = run(API::POST(App::localApi, QStringLiteral("Sale/Save?is_edit=false"), body));
        if (!saved.isSuccess)
            return std::nullopt;
        try {
            return SaleModel::fromJson(json::parse(saved.content));
        } catch (const JsonError &) {
            return std::nullopt;
        }
    }

    // That terminal closes the fixture's cashier shift, and with `day` its working day after it, through the
    // terminal's own close posts: each read as the server holds it, closed by that station, posted after the read
    // that refuses a record closed already. False when a close did not go through.
    static bool closePeriod(bool day)
    {
        const StationModel here = App::currentStation;
        App::currentStation.id = QStringLiteral("5a7a7102-0000-4000-8000-0000000000b2");
        App::currentStation.station_name_en = QStringLiteral("Bar");
        const bool closed = closeRecords(day);
        App::currentStation = here;
        return closed;
    }

    // Closes the fixture's cashier shift, as the close of a shift on that terminal leaves it on the server.
    static void closeShift(BackOffice &bo)
    {
        for (Json &row : bo.collection(QStringLiteral("CashierShift"))) {
            if (row["id"] == Json(backoffice::kCashierShiftId))
                row["is_closed"] = true;
        }
    }

private:
    static bool closeRecords(bool day)
    {
        const QString by = QStringLiteral("dara");
        const auto shiftRead = run(server_read::firstRow<CashierShiftModel>(
            QStringLiteral("CashierShift?$filter=id eq ") + QString::fromLatin1(backoffice::kCashierShiftId)));
        if (!shiftRead.found)
            return false;
        CashierShiftModel shift = *shiftRead.found;
        shift.is_closed = true;
        shift.close_amount = 0.0;
        shift.closed_by = by;
        shift.closed_date = clock_source::now();
        shift.closed_station_id = App::currentStation.id;
        shift.closed_station_name_en = App::currentStation.station_name_en;
        if (!run(record_write::write(period_check::shiftCloseWrite(QStringLiteral("close"), shift))).wentThrough())
            return false;
        if (!day)
            return true;
        const auto dayRead = run(server_read::firstRow<WorkingDayModel>(
            QStringLiteral("Workingday?$filter=id eq ") + QString::fromLatin1(backoffice::kWorkingDayId)));
        if (!dayRead.found)
            return false;
        WorkingDayModel closing = *dayRead.found;
        closing.is_closed = true;
        closing.closed_by = by;
        closing.closed_date = clock_source::now();
        closing.closed_station_id = App::currentStation.id;
        closing.closed_station_name_en = App::currentStation.station_name_en;
        Json body = closing.toJson();
        body.erase("cash_drawer_amounts");
        body.erase("cashier_shifts");
        return run(record_write::write(period_check::dayCloseWrite(QStringLiteral("close"), closing, json::dump(body))))
            .wentThrough();
    }
};

} // namespace sale_fixture
