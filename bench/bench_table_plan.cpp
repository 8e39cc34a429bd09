// One pass of the table plan's reload: the outlet's open bills read from the reply text, published as
// the plan's lists, and every table's tile recomputed from its bills (status colours, count, guests,
// amount, first and check-out dates, and the texts drawn), for 200 tables and 300 open bills.

#include "core/app/app.h"
#include "core/controllers/table_plan_controllers/table_bill_summary.h"
#include "core/models/json_codec.h"
#include "core/models/sale_models/sale_model.h"
#include "core/models/table_models/table_group_model.h"

#include "thread_cpu_time.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

namespace {

constexpr int kTables = 200;
constexpr int kBills = 300;

void setUpReferenceData()
{
    App::saleStatusList.clear();
    const char *colours[] = { "#4CAF50", "#FF9800", "#2196F3", "#9E9E9E", "#F44336", "#E91E63", "#9C27B0" };
    for (int i = 1; i <= 7; ++i) {
        SaleStatusModel s;
        s.id = i;
        s.priority = i;
        s.background = QString::fromLatin1(colours[i - 1]);
        s.foreground = QStringLiteral("#FFFFFF");
        s.is_active_order = i <= 3;
        App::saleStatusList.push_back(s);
    }
    CurrencyModel usd;
    usd.id = 1;
    usd.is_main = true;
    usd.symbol = QStringLiteral("$");
    usd.currency_format = QStringLiteral("#,##0.00");
    App::currencyList = { usd };
    for (int id : { 107, 108, 120 }) {
        SettingModel s;
        s.id = id;
        s.setting_value = QStringLiteral("1");
        App::settingList.push_back(s);
    }
    SystemFeatureModel chio;
    chio.feature_code = QStringLiteral("CHIO");
    App::systemFeatureList = { chio };
    App::tableGroupList.clear();
    for (int g = 0; g < 4; ++g) {
        TableGroupModel group;
        group.id = g + 1;
        for (int t = 0; t < kTables / 4; ++t) {
            TableModel table;
            table.id = g * 100 + t + 1;
            table.table_group_id = group.id;
            table.table_name = QStringLiteral("T%1").arg(*table.id);
            table.require_check_in = t % 10 == 0;
            table.width = 100;
            table.height = 100;
            table.position_x_percent = 0.05 * (t % 10);
            table.position_y_percent = 0.1 * (t / 10);
            group.tables.push_back(table);
        }
        App::tableGroupList.push_back(group);
    }
}

// The reply body of the open-bill read: every column of each bill, as "$select=*" gives it.
QByteArray replyText()
{
    Json value = Json::array();
    const DateTime start = DateTime::local(2026, 1, 15, 8, 0);
    for (int i = 0; i < kBills; ++i) {
        SaleModel bill;
        bill.id = QStringLiteral("5b000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
        bill.sale_number = QStringLiteral("S-%1").arg(i, 6, 10, QLatin1Char('0'));
        const int group = i % 4;
        bill.table_id = group * 100 + (i / 4) % (kTables / 4) + 1;
        bill.table_name = QStringLiteral("T%1").arg(*bill.table_id);
        bill.sale_type = QStringLiteral("Dine in");
        bill.status_id = 1 + i % 3;
        bill.guest_cover = 1 + i % 5;
        bill.total_amount = 10 + i * 0.37;
        bill.created_date = start.addSecs(i * 60);
        if (i % 7 == 0)
            bill.check_in_date = start.addSecs(i * 60 + 30);
        bill.sale_product_data
            = QStringLiteral("[{\"product_name\":\"Fried rice\",\"quantity\":2,\"total_amount\":7.5}]");
        bill.sale_products = std::nullopt;
        value.push_back(bill.toJson());
    }
    Json reply = Json::object();
    reply["value"] = value;
    return json::dumpUtf8(reply);
}

void BM_TablePlanReloadPass(benchmark::State &state)
{
    setUpReferenceData();
    const QByteArray body = replyText();
    std::vector<SaleModel> allSaleList;
    std::vector<SaleModel> saleList;
    const DateTime now = DateTime::local(2026, 1, 15, 14, 0);
    double passMs = 0;
    double yardstickMs = 0;
    for (auto _ : state) {
        const double t0 = threadCpuMs();
        // The read: the reply decoded, as the client and the sale service do.
        const Json reply = json::parse(body);
        std::vector<SaleModel> sales = json::toList<SaleModel>(reply["value"], "value");
        // Published: every bill, and the bills shown on the tables.
        allSaleList = sales;
        saleList = std::move(sales);
        // Every tile: its bills, summary and drawn texts.
        int drawn = 0;
        for (const TableGroupModel &group : App::tableGroupList) {
            for (const TableModel &table : group.tables) {
                std::vector<SaleModel> bills;
                for (const SaleModel &s : saleList) {
                    if (s.table_id == table.id)
                        bills.push_back(s);
                }
                const TableBillSummary summary = table_bill_summary::forFloorPlan(bills, table, true);
                if (summary.amountTotal > 0)
                    drawn += App::mainCurrencyFormat(summary.amountTotal).size();
                if (const auto t = table_bill_summary::elapsedText(summary, now))
                    drawn += t->size();
            }
        }
        benchmark::DoNotOptimize(drawn);
        const double t1 = threadCpuMs();
        passMs += t1 - t0;
        // The yardstick: the same reply parsed into a plain library tree.
        const nlohmann::json plain = nlohmann::json::parse(body.begin(), body.end());
        benchmark::DoNotOptimize(plain.size());
        yardstickMs += threadCpuMs() - t1;
    }
    const double n = double(state.iterations());
    state.counters["pass_cpu_ms"] = passMs / n;
    state.counters["yardstick_ms"] = yardstickMs / n;
    state.counters["pass_over_yardstick"] = yardstickMs > 0 ? passMs / yardstickMs : 0;
    state.SetLabel("without the repaint; yardstick: the reply parsed into a plain library tree; "
                   "goal with the repaint: 8 ms");
    state.counters["bills"] = kBills;
    state.counters["tables"] = kTables;
    state.counters["reply_bytes"] = double(body.size());
}
BENCHMARK(BM_TablePlanReloadPass)->Unit(benchmark::kMillisecond);

// The parts of the pass, to see where its time goes.
void BM_ReplyParse(benchmark::State &state)
{
    const QByteArray body = replyText();
    for (auto _ : state) {
        const Json reply = json::parse(body);
        benchmark::DoNotOptimize(reply.size());
    }
}
BENCHMARK(BM_ReplyParse)->Unit(benchmark::kMillisecond);

void BM_BillsDecode(benchmark::State &state)
{
    const Json reply = json::parse(replyText());
    for (auto _ : state) {
        std::vector<SaleModel> sales = json::toList<SaleModel>(reply["value"], "value");
        benchmark::DoNotOptimize(sales.data());
    }
}
BENCHMARK(BM_BillsDecode)->Unit(benchmark::kMillisecond);

void BM_TilesRecompute(benchmark::State &state)
{
    setUpReferenceData();
    const std::vector<SaleModel> saleList = json::toList<SaleModel>(json::parse(replyText())["value"], "value");
    const DateTime now = DateTime::local(2026, 1, 15, 14, 0);
    for (auto _ : state) {
        int drawn = 0;
        for (const TableGroupModel &group : App::tableGroupList) {
            for (const TableModel &table : group.tables) {
                std::vector<SaleModel> bills;
                for (const SaleModel &s : saleList) {
                    if (s.table_id == table.id)
                        bills.push_back(s);
                }
                const TableBillSummary summary = table_bill_summary::forFloorPlan(bills, table, true);
                if (summary.amountTotal > 0)
                    drawn += App::mainCurrencyFormat(summary.amountTotal).size();
                if (const auto t = table_bill_summary::elapsedText(summary, now))
                    drawn += t->size();
            }
        }
        benchmark::DoNotOptimize(drawn);
    }
}
BENCHMARK(BM_TilesRecompute)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
