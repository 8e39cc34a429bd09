// The press path of the menu grid: one product pressed onto a bill of 150 lines, with the bill's totals and
// its message to the customer display, as the sale screen runs them; once with no display connected and
// once with one on loopback. Reports the UI thread's CPU time per tap against its goal and a yardstick.

#include "core/app/app.h"
#include "core/app/local_store.h"
#include "core/app/registry.h"
#include "core/app/setup_locator.h"
#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/models/uuid.h"
#include "core/services/websocket_services/customer_display_server.h"
#include "core/services/websocket_services/socket_client.h"
#include "thread_cpu_time.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kLines = 150;
// One product more than the bill's lines: the tap adds a new line instead of a quantity.
constexpr int kProducts = kLines + 1;

Json status(int id, bool open)
{
    Json s = Json::object();
    s["id"] = id;
    s["status_name"] = open ? "New" : "Submitted";
    s["allow_send_to_printer"] = open;
    s["allow_append_quantity"] = open;
    s["allow_display_in_pos_order_list"] = true;
    s["allow_void_or_cancel_order"] = true;
    s["active_order"] = true;
    s["submited_status_id"] = 2;
    s["note"] = open ? "New" : "Move";
    return s;
}

// A restaurant's reference data: 151 products on one menu, each with one portion and a kitchen printer.
void setUpApp()
{
    App::resetForTests();
    App::currentUser.username = QStringLiteral("bench");
    App::makeOrderUserName = QStringLiteral("bench");
    App::currentStation.id = QStringLiteral("5a000001-0000-4000-8000-000000000001");
    App::currentStation.station_name_en = QStringLiteral("Cashier 1");
    App::currentOutlet.outlet_name_en = QStringLiteral("Riverside");
    App::stationTax1Rate = 0.1;
    App::stationTax2Rate = 0.05;
    for (const char *code : { "KOT", "CDS" }) {
        SystemFeatureModel f;
        f.feature_code = QString::fromLatin1(code);
        App::systemFeatureList.push_back(f);
    }
    for (const auto &[id, value] : { std::pair { 84, "Kitchen Group" }, std::pair { 110, "9999" } }) {
        SettingModel s;
        s.id = id;
        s.setting_value = QString::fromLatin1(value);
        App::settingList.push_back(s);
    }
    App::saleProductStatusList
        = { SaleProductStatusModel::fromJson(status(1, true)), SaleProductStatusModel::fromJson(status(2, false)) };
    CurrencyModel usd;
    usd.id = 1;
    usd.is_main = true;
    usd.currency_format = QStringLiteral("#,##0.00");
    usd.symbol = QStringLiteral("$");
    App::currencyList = { usd };

    MenuModel menu;
    menu.id = 1;
    menu.root_menu_id = 1;
    menu.product_menus = std::vector<ProductMenuModel> {};
    for (int i = 0; i < kProducts; ++i) {
        Json p = Json::object();
        p["id"] = 1000 + i;
        p["product_code"] = QStringLiteral("P%1").arg(i).toStdString();
        p["product_name_en"] = QStringLiteral("Product %1").arg(i).toStdString();
        p["product_name_kh"] = QStringLiteral("ផលិតផល %1").arg(i).toStdString();
        p["product_category_id"] = i % 12;
        p["kitchen_group_name"] = "Kitchen";
        p["kitchen_group_sort_order"] = i % 4;
        p["is_allow_discount"] = true;
        p["allow_append_quantity"] = true;
        p["block_to_business_branch_ids"] = "";
        Json portion = Json::object();
        portion["id"] = 10000 + i;
        portion["portion_name"] = "Normal";
        portion["multiplier"] = 1.0;
        portion["unit_id"] = 1;
        portion["cost"] = 1.0;
        portion["prices"] = "[{\"price_rule_id\":1,\"is_default\":true,\"price\":3.5},"
                            "{\"price_rule_id\":2,\"is_default\":false,\"price\":2.8}]";
        p["product_portions"] = Json::array({ portion });
        Json printer = Json::object();
        printer["printer_name"] = "Kitchen Printer";
        printer["ip_address"] = "127.0.0.1";
        printer["port"] = 9101;
        printer["group_item_type_id"] = 1;
        p["product_printers"] = Json::array({ printer });
        const ProductModel product = ProductModel::fromJson(p);
        App::productList.push_back(product);
        ProductMenuModel placement;
        placement.menu_id = 1;
        placement.sort_order = i;
        placement.product = product;
        App::productMenuList.push_back(placement);
        menu.product_menus->push_back(placement);
    }
    App::menuList = { menu };
}

SaleModel freshBill()
{
    SaleModel bill;
    bill.id = uuid::kEmpty;
    bill.status_id = 1;
    bill.sale_type = QStringLiteral("Dine in");
    return bill;
}

// A customer display on loopback that reads and drops everything the terminal sends.
struct LoopbackDisplay
{
    CustomerDisplayServer server;
    QTcpSocket socket;
    qint64 received = 0;

    bool connect()
    {
        if (!server.listen(0))
            return false;
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { received += socket.readAll().size(); });
        socket.connectToHost(QHostAddress::LocalHost, server.port());
        QDeadlineTimer deadline(5000);
        while (App::socketClientList.size() != 1 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return App::socketClientList.size() == 1;
    }
    // Lets the display take everything sent so far, so the terminal's queue never builds up.
    void drain()
    {
        QDeadlineTimer deadline(5000);
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            const auto &clients = App::socketClientList;
            if (clients.isEmpty() || !clients.first() || clients.first()->socket()->bytesToWrite() == 0)
                break;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
};

// The cost of the tap the cashier feels: one more product onto a bill of kLines lines, with the bill's
// totals and its frame to the displays. The yardstick, timed in the same process so a loaded machine
// moves both alike, is that bill's tree built and dumped by the library. Times are the UI thread's CPU time.
void tapOntoLongBill(benchmark::State &state, bool withDisplay)
{
    SaleController *c = Registry::instance().put<SaleController>();
    c->menus = App::menuList;
    c->defaultPriceRuleId = 1;
    c->priceRuleId = 1;
    // The bill is built before the display connects: a display sent the 150 growing bills at once, unread,
    // would be dropped as one that has fallen behind.
    App::socketClientList.clear();
    c->replaceSale(freshBill());
    for (int i = 0; i < kLines; ++i)
        c->onMenuProductPressed(1, App::productList[size_t(i)]);
    const SaleModel longBill = c->sale();
    const ProductModel &tapped = App::productList[size_t(kLines)];
    App::socketClientList.clear();
    std::unique_ptr<LoopbackDisplay> display;
    if (withDisplay) {
        display = std::make_unique<LoopbackDisplay>();
        if (!display->connect()) {
            state.SkipWithError("the display could not connect");
            return;
        }
    }

    double tapMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        c->replaceSale(longBill);
        if (display)
            display->drain();
        state.ResumeTiming();
        const double t0 = threadCpuMs();
        c->onMenuProductPressed(1, tapped);
        benchmark::DoNotOptimize(c->sale().get_total_amount());
        tapMs += threadCpuMs() - t0;
    }
    if (c->sale().sale_products->size() != size_t(kLines + 1))
        state.SkipWithError("the tap did not add a line");
    if (display) {
        display->drain();
        if (App::socketClientList.size() != 1 || display->received == 0) {
            const std::string why
                = "the display did not take the frames: " + std::to_string(App::socketClientList.size())
                + " connected, " + std::to_string(display->received) + " bytes";
            state.SkipWithError(why.c_str());
        }
    }

    const double t0 = threadCpuMs();
    constexpr int kDumps = 50;
    for (int i = 0; i < kDumps; ++i) {
        const std::string text = longBill.toJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        benchmark::DoNotOptimize(text.data());
    }
    const double yardstickMs = (threadCpuMs() - t0) / kDumps;
    const double goalMs = withDisplay ? 2.0 : 1.0;
    const double perTap = tapMs / double(state.iterations());
    state.counters["tap_cpu_ms"] = perTap;
    state.counters["goal_ms"] = goalMs;
    state.counters["tap_over_goal"] = perTap / goalMs;
    state.counters["yardstick_ms"] = yardstickMs;
    state.counters["tap_over_yardstick"] = perTap / yardstickMs;
    state.SetLabel(std::string(withDisplay ? "one display connected" : "no display connected")
        + "; goal: tap_cpu_ms <= " + (withDisplay ? "2" : "1")
        + "; yardstick: the bill's tree built and dumped by the library");
    if (display) {
        App::socketClientList.clear();
        display.reset();
    }
}

void BM_TapOntoLongBill(benchmark::State &state)
{
    tapOntoLongBill(state, false);
}
BENCHMARK(BM_TapOntoLongBill)->Name("BM_TapOntoLongBill/no_display")->Unit(benchmark::kMillisecond);

void BM_TapOntoLongBillWithDisplay(benchmark::State &state)
{
    tapOntoLongBill(state, true);
}
BENCHMARK(BM_TapOntoLongBillWithDisplay)->Name("BM_TapOntoLongBill/display")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir data;
    LocalStore::openAll(data.path());
    setupLocator();
    setUpApp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Registry::instance().clear();
    LocalStore::closeAll();
    return 0;
}
