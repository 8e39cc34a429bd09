// The report detail with a busy day: the four receipt totals and the sorted receipts over 5,000 sales
// (a fifth FOC, a tenth deleted, four statuses and three sale types), and the sale-product tab built and
// first painted (its top 800 pixels, as the window shows it) from 3,000 rows (12 product groups, 40
// categories, a tenth free) with 300 FOC rows, and from 300 with 30 to show how its cost grows with the rows.
// The tab is timed on the screens' thread against its goal (100 ms at 3,300 rows) and against a yardstick
// run beside it: the same rows' JSON text parsed into a plain library tree.
//
//   QT_QPA_PLATFORM=offscreen bench_report_detail
//
// Before the item lines were painted by one widget per group, the tab cost 7.6 s at 3,300 rows (a widget per
// line and per text: some 30,000 labels, as a category is listed under every group that names it).

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/app/setup_locator.h"
#include "core/controllers/report_controllers/report_detail_controller.h"
#include "core/languages/language.h"
#include "ui/screens/report_screens/sale_product_working_day_widget.h"
#include "ui/widgets/icons.h"

#include "thread_cpu_time.h"

#include <QApplication>
#include <QImage>
#include <QLayout>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

namespace {

std::vector<SaleModel> sales(int n)
{
    static const QString types[]
        = { QStringLiteral("Dine in"), QStringLiteral("Takeaway"), QStringLiteral("Delivery") };
    std::vector<SaleModel> out;
    out.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        SaleModel s;
        s.sale_number = QStringLiteral("S-%1").arg(i * 7919 % n, 6, 10, QLatin1Char('0'));
        s.sale_type = types[i % 3];
        s.status_id = 1 + i % 4;
        s.is_foc = i % 5 == 0;
        s.is_deleted = i % 10 == 3;
        s.sub_total = 10 + i % 17;
        s.tax_1_amount = 1;
        out.push_back(s);
    }
    return out;
}

std::vector<SaleProductReportModel> rows(int n, bool foc)
{
    std::vector<SaleProductReportModel> out;
    out.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        SaleProductReportModel r;
        r.product_group_en = QStringLiteral("Group %1").arg(i % 12);
        r.product_category_en = QStringLiteral("Category %1").arg(i % 40);
        r.product_name_en = QStringLiteral("Product %1").arg(i);
        r.revenue_group_name = QStringLiteral("Revenue %1").arg(i % 5);
        r.is_free = foc ? std::nullopt : std::optional<bool>(i % 10 == 0);
        r.quantity = 1 + i % 4;
        r.sub_total = 2.5 * (1 + i % 4);
        r.total_amount = 2.75 * (1 + i % 4);
        r.total_tax_1_amount = 0.25 * (1 + i % 4);
        out.push_back(r);
    }
    return out;
}

void BM_ReceiptTotals5000Sales(benchmark::State &state)
{
    auto *c = Registry::instance().put<ReportDetailController>();
    c->saleList = sales(5000);
    for (auto _ : state) {
        c->totalAmountUpdate();
        c->totalOrderUpdate();
        c->totalFOCUpdate();
        c->totalVoidUpdate();
        benchmark::DoNotOptimize(c->saleOrderList());
    }
    Registry::instance().clear();
}

constexpr double kTabGoalMs = 100;

// The rows as the server's reply gives them, for the yardstick.
std::string rowsText(const std::vector<SaleProductReportModel> &a, const std::vector<SaleProductReportModel> &b)
{
    Json all = Json::array();
    for (const auto *list : { &a, &b }) {
        for (const SaleProductReportModel &r : *list)
            all.push_back(r.toJson());
    }
    return all.dump();
}

// The tab at 800 wide in a window 1280 wide, as the report page holds it, built and its top painted as the
// window shows it.
void saleProductTab(benchmark::State &state, int n)
{
    auto *c = Registry::instance().put<ReportDetailController>();
    c->saleProductSummaryList = rows(n, false);
    c->saleProductFOCList = rows(n / 10, true);
    const std::string text = rowsText(c->saleProductSummaryList(), c->saleProductFOCList());
    QImage image(800, 800, QImage::Format_ARGB32_Premultiplied);
    double tabMs = 0;
    double yardstickMs = 0;
    int height = 0;
    // The window the report shows in: 1280 wide, so the panels are cards.
    QWidget window;
    window.resize(1280, 800);
    for (auto _ : state) {
        const double t0 = threadCpuMs();
        auto *w = new SaleProductWorkingDayWidget(&window);
        w->resize(800, 800);
        w->ensurePolished();
        w->layout()->activate();
        height = w->layout()->hasHeightForWidth() ? w->layout()->totalHeightForWidth(800) : w->sizeHint().height();
        w->resize(800, height);
        w->render(&image, QPoint(), QRegion(0, 0, 800, 800));
        const double t1 = threadCpuMs();
        delete w;
        const double t2 = threadCpuMs();
        const nlohmann::json plain = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(plain.size());
        yardstickMs += threadCpuMs() - t2;
        tabMs += t1 - t0;
    }
    const double iterations = double(state.iterations());
    const double perRun = tabMs / iterations;
    const int allRows = n + n / 10;
    state.counters["tab_cpu_ms"] = perRun;
    state.counters["yardstick_ms"] = yardstickMs / iterations;
    state.counters["tab_over_yardstick"] = yardstickMs > 0 ? tabMs / yardstickMs : 0;
    state.counters["goal_ms"] = kTabGoalMs;
    state.counters["tab_over_goal"] = perRun / kTabGoalMs;
    state.counters["rows"] = allRows;
    state.counters["us_per_row"] = perRun * 1000 / allRows;
    state.counters["tab_height"] = height;
    state.SetLabel("sale-product tab built and first painted at 800 wide; goal: <= 100 ms CPU at 3,300 rows, "
                   "growing no faster than the rows; yardstick: the rows' JSON parsed into a plain library tree");
    Registry::instance().clear();
}

void BM_SaleProductTab3000Rows(benchmark::State &state)
{
    saleProductTab(state, 3000);
}

void BM_SaleProductTab300Rows(benchmark::State &state)
{
    saleProductTab(state, 300);
}

} // namespace

BENCHMARK(BM_ReceiptTotals5000Sales)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_SaleProductTab300Rows)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_SaleProductTab3000Rows)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerWidgetFonts();
    setupLocator();
    CurrencyModel usd;
    usd.id = 1;
    usd.is_main = true;
    usd.symbol = QStringLiteral("$");
    usd.currency_format = QStringLiteral("#,##0.00");
    App::currencyList = { usd };
    App::currentLanguage = QStringLiteral("en");
    Language::setCurrent(QStringLiteral("en"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
