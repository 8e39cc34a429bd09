// One pass of the table plan's reload as a cashier waits on it: the outlet's open bills read from the reply
// text, published by the plan's controller, the plan screen brought up to date, and the plan screen painted
// whole at 1280x800; for 200 tables in 4 rooms (50 shown) and 300 open bills, of which a tenth change
// between passes. Reported against a yardstick run beside it: the same reply parsed into a plain library
// tree. On a quiet machine, after one untimed pass of each reply: 3.8-4.1 ms a pass (reload 2.2-2.5, repaint
// 1.5-1.8), 0.52-0.61 of the yardstick, 0.55 in the middle of 20 runs; 0.6-0.66 while builds load the machine.
//
//   QT_QPA_PLATFORM=offscreen bench_table_plan
// With ORLIX_SCREENSHOT_DIR set, the plan painted from the first reply is saved there as table_plan_bench.png.

#include "core/app/app.h"
#include "core/app/local_store.h"
#include "core/app/locator.h"
#include "core/app/registry.h"
#include "core/app/setup_locator.h"
#include "core/controllers/home_controllers/home_controller.h"
#include "core/controllers/table_plan_controllers/table_bill_summary.h"
#include "core/controllers/table_plan_controllers/table_plan_controller.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/models/json_codec.h"
#include "core/models/sale_models/sale_model.h"
#include "core/models/table_models/table_group_model.h"
#include "core/services/api_service/api.h"
#include "core/services/sale_service/sale_service.h"
#include "ui/screens/table_plan_screens/table_plan_screen.h"
#include "ui/widgets/icons.h"

#include "thread_cpu_time.h"

#include <QApplication>
#include <QCoroSignal>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <nlohmann/json.hpp>

namespace {

constexpr int kTables = 200;
constexpr int kBills = 300;
constexpr double kGoalMs = 8;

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
    App::settingList.clear();
    for (int id : { 107, 108, 120 }) {
        SettingModel s;
        s.id = id;
        s.setting_value = QStringLiteral("1");
        App::settingList.push_back(s);
    }
    // With shift management the plan reads no working day of its own.
    App::systemFeatureList.clear();
    for (const char *code : { "CHIO", "SHIFT_MGR" }) {
        SystemFeatureModel f;
        f.feature_code = QString::fromLatin1(code);
        App::systemFeatureList.push_back(f);
    }
    SaleTypeModel dineIn;
    dineIn.id = QStringLiteral("5d000000-0000-4000-8000-000000000001");
    dineIn.sale_type_name = QStringLiteral("Dine in");
    dineIn.is_order_use_table = true;
    dineIn.is_selected = true;
    App::saleTypeList = { dineIn };
    App::currentOutlet.outlet_name_en = QStringLiteral("Riverside");
    App::currentStation.station_name_en = QStringLiteral("Cashier 1");
    App::tableGroupList.clear();
    for (int g = 0; g < 4; ++g) {
        TableGroupModel group;
        group.id = g + 1;
        group.table_group_name_en = QStringLiteral("Room %1").arg(g + 1);
        group.is_selected = g == 0;
        for (int t = 0; t < kTables / 4; ++t) {
            TableModel table;
            table.id = g * 100 + t + 1;
            table.table_group_id = group.id;
            table.table_name = QStringLiteral("T%1").arg(*table.id);
            table.require_check_in = t % 10 == 0;
            table.shape = t % 3 == 0 ? QStringLiteral("Circle") : QStringLiteral("Rectangle");
            table.sort_order = t;
            table.width = 100;
            table.height = 100;
            table.position_x_percent = 0.015 + 0.098 * (t % 10);
            table.position_y_percent = 0.02 + 0.15 * (t / 10);
            group.tables.push_back(table);
        }
        App::tableGroupList.push_back(group);
    }
}

// The reply body of the open-bill read: every column of each bill, as "$select=*" gives it. Variant 1
// differs from variant 0 in every tenth bill (its amount and status), as bills change between passes.
QByteArray replyText(int variant = 0)
{
    Json value = Json::array();
    const DateTime start = DateTime::local(2026, 1, 15, 8, 0);
    for (int i = 0; i < kBills; ++i) {
        const bool changed = variant == 1 && i % 10 == 0;
        SaleModel bill;
        bill.id = QStringLiteral("5b000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
        bill.sale_number = QStringLiteral("S-%1").arg(i, 6, 10, QLatin1Char('0'));
        const int group = i % 4;
        bill.table_id = group * 100 + (i / 4) % (kTables / 4) + 1;
        bill.table_name = QStringLiteral("T%1").arg(*bill.table_id);
        bill.sale_type = QStringLiteral("Dine in");
        bill.status_id = 1 + (i + (changed ? 1 : 0)) % 3;
        bill.guest_cover = 1 + i % 5;
        bill.created_date = start.addSecs(i * 60);
        if (i % 7 == 0)
            bill.check_in_date = start.addSecs(i * 60 + 30);
        bill.sale_product_data
            = QStringLiteral("[{\"product_name\":\"Fried rice\",\"quantity\":2,\"total_amount\":7.5}]");
        bill.sale_products = std::nullopt;
        Json row = bill.toJson();
        // As the list read gives a bill: its total without its lines.
        row["total_amount"] = 10 + i * 0.37 + (changed ? 4.5 : 0);
        value.push_back(std::move(row));
    }
    Json reply = Json::object();
    reply["value"] = value;
    return json::dumpUtf8(reply);
}

// The open-bill read answered with the reply text held here, decoded as the service decodes a reply.
class ReplySaleService : public SaleService
{
public:
    QByteArray body;

    QCoro::Task<SaleListResult> onGetSaleListResult(
        OutletModel, bool, std::optional<SaleTypeModel>, std::optional<TableModel>) override
    {
        ODATAGETResponse reply(200);
        reply.body = body;
        co_return saleListFromReply(reply);
    }
};

// A reply's bytes as the client hands them over: with room for a parser's padding after them.
QByteArray asRead(const QByteArray &text)
{
    QByteArray body;
    body.reserve(text.size() + API::kBodyPadding);
    body.append(text);
    return body;
}

// Time stands at 14:00; the plan's once-a-second wait ends when the benchmark starts the next pass.
class PassClock : public IClock
{
public:
    DateTime now() const override { return DateTime::local(2026, 1, 15, 14, 0); }
    QCoro::Task<void> sleep(std::chrono::milliseconds) override
    {
        ++m_waits;
        co_await qCoro(&m_gate, &ObservableBase::changed);
    }
    int waits() const { return m_waits; }
    void nextPass() { Q_EMIT m_gate.changed(); }

private:
    ObservableBase m_gate;
    int m_waits = 0;
};

bool runUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Runs the pass and what it left queued: the resumed read, the screen's deferred updates, layout requests,
// widgets deleted later; not the window's paint, which the render stands for.
void flushPass(const std::function<bool()> &done)
{
    const QEvent::Type types[] = { QEvent::MetaCall, QEvent::LayoutRequest, QEvent::DeferredDelete };
    for (int round = 0; round < 4 || (!done() && round < 100000); ++round) {
        for (QEvent::Type t : types)
            QCoreApplication::sendPostedEvents(nullptr, t);
    }
}

void BM_TablePlanReloadPass(benchmark::State &state)
{
    setUpReferenceData();
    const QByteArray bodies[2] = { asRead(replyText(0)), asRead(replyText(1)) };
    auto service = std::make_shared<ReplySaleService>();
    service->body = bodies[0];
    locator().registerInstance<ISaleService>(service);
    PassClock clock;
    clock_source::set(&clock);

    // Shown off screen; the window's own painting is never run (see flushPass), the plan's whole repaint
    // is the render into the image.
    auto *screen = new TablePlanScreen;
    screen->setAttribute(Qt::WA_DontShowOnScreen);
    screen->resize(1280, 800);
    screen->show();
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    TablePlanController *plan = Registry::instance().find<TablePlanController>();
    if (!plan || !runUntil([&] { return !plan->isLoading() && clock.waits() > 0; }, 10000)) {
        state.SkipWithError("the plan never read its bills");
        return;
    }
    // The start's own reads (to no server) have ended; an open shift keeps the plan up.
    runUntil([] { return false; }, 300);
    plan->homeController->isCashierShiftOpened = true;
    screen->render(&image);

    // One pass ends with the plan read again and brought up to date, or false if it never ends.
    const auto runPass = [&](const QByteArray &body) {
        service->body = body;
        const int waits = clock.waits();
        clock.nextPass();
        flushPass([&] { return clock.waits() > waits; });
        return clock.waits() > waits;
    };
    // The passes a plan already on screen makes each second are timed, not its first ones after opening,
    // which also fill the glyph and layout caches: one pass of each reply first.
    if (!runPass(bodies[1]) || !runPass(bodies[0])) {
        state.SkipWithError("a pass never ended");
        return;
    }
    screen->render(&image);

    double reloadMs = 0;
    double repaintMs = 0;
    double yardstickMs = 0;
    int pass = 0;
    for (auto _ : state) {
        const QByteArray &body = bodies[++pass % 2];
        const double t0 = threadCpuMs();
        if (!runPass(body)) {
            state.SkipWithError("a pass never ended");
            break;
        }
        const double t1 = threadCpuMs();
        screen->render(&image);
        const double t2 = threadCpuMs();
        reloadMs += t1 - t0;
        repaintMs += t2 - t1;
        // The yardstick: the same reply parsed into a plain library tree.
        const nlohmann::json plain = nlohmann::json::parse(body.begin(), body.end());
        benchmark::DoNotOptimize(plain.size());
        yardstickMs += threadCpuMs() - t2;
    }
    const double n = double(state.iterations());
    const double passMs = (reloadMs + repaintMs) / n;
    state.counters["pass_cpu_ms"] = passMs;
    state.counters["reload_cpu_ms"] = reloadMs / n;
    state.counters["repaint_cpu_ms"] = repaintMs / n;
    state.counters["yardstick_ms"] = yardstickMs / n;
    state.counters["pass_over_yardstick"] = yardstickMs > 0 ? (reloadMs + repaintMs) / yardstickMs : 0;
    state.counters["goal_ms"] = kGoalMs;
    state.counters["pass_over_goal"] = passMs / kGoalMs;
    state.counters["tiles"] = double(plan->getTableList().size());
    state.counters["bills"] = kBills;
    state.counters["reply_bytes"] = double(bodies[0].size());
    state.SetLabel("reload and repaint at 1280x800; goal: pass <= 8 ms CPU; "
                   "yardstick: the reply parsed into a plain library tree");
    // The picture of the first reply, whichever pass came last.
    const QString shots = qEnvironmentVariable("ORLIX_SCREENSHOT_DIR");
    if (!shots.isEmpty() && QDir().mkpath(shots)) {
        runPass(bodies[0]);
        screen->render(&image);
        image.save(QDir(shots).filePath(QStringLiteral("table_plan_bench.png")));
    }
    delete screen;
    Registry::instance().clear();
    clock_source::set(nullptr);
}
BENCHMARK(BM_TablePlanReloadPass)->Unit(benchmark::kMillisecond);

// The parts of the pass, to see where its time goes.
void BM_BillsRead(benchmark::State &state)
{
    ODATAGETResponse reply(200);
    reply.body = asRead(replyText());
    for (auto _ : state) {
        const SaleListResult bills = SaleService::saleListFromReply(reply);
        benchmark::DoNotOptimize(bills.sales.data());
    }
}
BENCHMARK(BM_BillsRead)->Unit(benchmark::kMillisecond);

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

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerWidgetFonts();
    setupLocator();
    // No server: the start's reads fail at once on a closed loopback port.
    App::localApi = QStringLiteral("http://127.0.0.1:9/");
    App::currentLanguage = QStringLiteral("en");
    Language::setCurrent(QStringLiteral("en"));
    QTemporaryDir data;
    LocalStore::openAll(data.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    LocalStore::closeAll();
    return 0;
}
