// The press path of the menu grid: 150 product presses onto one bill, each with the bill's totals and
// its message to the customer display, as the sale screen runs them. Reports the CPU time per press.

#include "core/app/app.h"
#include "core/app/local_store.h"
#include "core/app/registry.h"
#include "core/app/setup_locator.h"
#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/models/uuid.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kPresses = 150;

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

// A restaurant's reference data: 150 products on one menu, each with one portion and a kitchen printer.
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
    for (int i = 0; i < kPresses; ++i) {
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

void BM_MenuPress(benchmark::State &state)
{
    SaleController *c = Registry::instance().put<SaleController>();
    c->menus = App::menuList;
    c->defaultPriceRuleId = 1;
    c->priceRuleId = 1;
    for (auto _ : state) {
        state.PauseTiming();
        c->replaceSale(freshBill());
        state.ResumeTiming();
        for (int i = 0; i < kPresses; ++i) {
            c->onMenuProductPressed(1, App::productList[size_t(i)]);
            benchmark::DoNotOptimize(c->sale().get_total_amount());
        }
    }
    if (c->sale().sale_products->size() != size_t(kPresses))
        state.SkipWithError("not every press added a line");
    state.counters["per_press"] = benchmark::Counter(
        double(kPresses), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MenuPress)->Unit(benchmark::kMillisecond);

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
