// The report detail with a busy day: the four receipt totals and the sorted receipts over 5,000 sales
// (a fifth FOC, a tenth deleted, four statuses and three sale types), and the sale-product tab built
// from 3,000 rows (12 product groups, 40 categories, a tenth free) with 300 FOC rows. Google Benchmark
// reports the CPU time per run.
//
//   QT_QPA_PLATFORM=offscreen bench_report_detail

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/app/setup_locator.h"
#include "core/controllers/report_controllers/report_detail_controller.h"
#include "core/languages/language.h"
#include "ui/screens/report_screens/sale_product_working_day_widget.h"
#include "ui/widgets/icons.h"

#include <QApplication>
#include <QLayout>
#include <benchmark/benchmark.h>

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

void BM_SaleProductTab3000Rows(benchmark::State &state)
{
    auto *c = Registry::instance().put<ReportDetailController>();
    c->saleProductSummaryList = rows(3000, false);
    c->saleProductFOCList = rows(300, true);
    for (auto _ : state) {
        auto *w = new SaleProductWorkingDayWidget;
        w->resize(800, 800);
        w->ensurePolished();
        w->layout()->activate();
        benchmark::DoNotOptimize(w);
        delete w;
    }
    Registry::instance().clear();
}

} // namespace

BENCHMARK(BM_ReceiptTotals5000Sales)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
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
