// The sale screen's redeem page opened on 2,000 redeemable parked lines (200 paid bills of 10 parked lines,
// each with its customer): the time from building the page until its list first paints with rows, the
// read, decoding and filtering of the lines included. The test back office runs in this process with frozen
// replies (the reply is generated once, before the timing). Counters: first_paint_ms (the mean of the openings)
// against the goal of every screen (goal_ms, 100; first_paint_over_goal) and against a yardstick timed after each
// opening (yardstick_ms: the same reply read over loopback and parsed into a plain library tree;
// first_paint_over_yardstick), rows_built (the tiles built for that first paint, out of lines), faults (the pages the
// kernel handed the whole process afresh during an opening: the allocator's share of the time, in a count a loaded
// machine does not move). Four runs of each interleaved under a load of 7-8, the heaps' free top kept up to 8 MiB
// against 64 MiB: faults 13.4k-13.6k against 7.4k-8.1k, first paint 210-283 ms against 209-237 ms.
//
//   QT_QPA_PLATFORM=offscreen bench_redeem_popup

#include "back_office.h"
#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/app/setup_locator.h"
#include "core/controllers/sale_redeem_controllers/sale_redeem_controller.h"
#include "core/languages/language.h"
#include "core/services/api_service/api.h"
#include "fixture_ids.h"
#include "thread_cpu_time.h"
#include "ui/screens/park_item_screens/redeem_screens/redeem_popup_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/lazy_list_widget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScrollArea>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>

namespace {

constexpr int kBills = 200;
constexpr int kLinesPerBill = 10;
// Every screen's goal.
constexpr double kGoalMs = 100;

// Paid bills copied from the fixture's parked sale, each with kLinesPerBill parked lines good until 2099.
void addParkedLines(BackOffice &bo)
{
    bo.loadParkedSales();
    Json &sales = bo.collection(QStringLiteral("Sale"));
    Json bill;
    for (const Json &s : sales) {
        if (s.value("id", std::string()) == backoffice::kParkedSaleId)
            bill = s;
    }
    const Json line = bill["sale_products"][0];
    sales = Json::array();
    for (int b = 0; b < kBills; ++b) {
        Json copy = bill;
        const std::string saleId
            = QStringLiteral("5b%1-0000-4000-8000-000000000000").arg(b, 6, 10, QLatin1Char('0')).toStdString();
        copy["id"] = saleId;
        copy["sale_number"] = QStringLiteral("S-B%1").arg(b, 5, 10, QLatin1Char('0')).toStdString();
        copy["document_number"] = QStringLiteral("INV-B%1").arg(b, 5, 10, QLatin1Char('0')).toStdString();
        copy["sale_products"] = Json::array();
        for (int i = 0; i < kLinesPerBill; ++i) {
            Json l = line;
            l["id"] = QStringLiteral("5c%1-%2-4000-8000-000000000000")
                          .arg(b, 6, 10, QLatin1Char('0'))
                          .arg(i, 4, 10, QLatin1Char('0'))
                          .toStdString();
            l["sale_id"] = saleId;
            l["park_expired_date"] = "2099-12-31T00:00:00.000";
            copy["sale_products"].push_back(std::move(l));
        }
        sales.push_back(std::move(copy));
    }
}

// Notes the first paint of the list's viewport once rows are built.
class FirstPaint : public QObject
{
public:
    FirstPaint(RedeemPopupWidget *page, const QElapsedTimer &timer) : m_page(page), m_timer(timer) { }
    std::optional<qint64> at;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !at && m_page->list()->builtCount() > 0)
            at = m_timer.nsecsElapsed();
        return QObject::eventFilter(watched, event);
    }

private:
    RedeemPopupWidget *m_page;
    const QElapsedTimer &m_timer;
};

struct Opening
{
    double firstPaintMs = -1;
    int built = 0;
    int lines = 0;
    long faults = 0;
};

// Builds the page in the window and runs the event loop until its list has painted rows.
Opening openOnce(QVBoxLayout *window)
{
    const long faults = processKernelUse().faults;
    QElapsedTimer timer;
    timer.start();
    auto *page = new RedeemPopupWidget([](const SaleProductModel &) {}, SaleModel {});
    FirstPaint watch(page, timer);
    page->list()->scrollArea()->viewport()->installEventFilter(&watch);
    window->addWidget(page);
    while (!watch.at && timer.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    Opening o;
    o.faults = processKernelUse().faults - faults;
    o.firstPaintMs = watch.at ? double(*watch.at) / 1e6 : -1;
    o.built = page->list()->builtCount();
    o.lines = page->list()->count();
    delete page;
    Registry::instance().clear();
    return o;
}

// The yardstick: the page's reply read over loopback and parsed into a plain library tree, in wall time as the first
// paint is.
double plainReadAndParseMs()
{
    const SaleRedeemController controller;
    QNetworkAccessManager nam;
    QElapsedTimer timer;
    timer.start();
    QNetworkReply *reply = nam.get(QNetworkRequest(QUrl(App::localApi + controller.redeemQuery().value())));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    {
        const QByteArray body = reply->readAll();
        const nlohmann::json tree = nlohmann::json::parse(body.begin(), body.end());
        benchmark::DoNotOptimize(tree.size());
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    reply->deleteLater();
    return ms;
}

void BM_RedeemPopupFirstPaint(benchmark::State &state)
{
    BackOffice bo;
    addParkedLines(bo);
    bo.setRepliesFrozen(true);
    if (bo.listen() == 0) {
        state.SkipWithError("the back office could not be started");
        return;
    }
    App::localApi = bo.baseUrl();
    API::setTimeout(std::chrono::minutes(10));
    QWidget host;
    host.resize(1280, 800);
    auto *col = new QVBoxLayout(&host);
    col->setContentsMargins(0, 0, 0, 0);
    host.show();

    // The first opening has the back office generate its frozen reply; it is not timed.
    Opening last = openOnce(col);
    if (last.firstPaintMs < 0) {
        state.SkipWithError("the page never painted its rows");
        return;
    }
    double faults = 0;
    double firstPaintMs = 0;
    double yardstickMs = 0;
    for (auto _ : state) {
        last = openOnce(col);
        faults += double(last.faults);
        firstPaintMs += last.firstPaintMs;
        state.SetIterationTime(last.firstPaintMs / 1000.0);
        yardstickMs += plainReadAndParseMs();
    }
    const double n = double(state.iterations());
    state.counters["first_paint_ms"] = firstPaintMs / n;
    state.counters["goal_ms"] = kGoalMs;
    state.counters["first_paint_over_goal"] = firstPaintMs / n / kGoalMs;
    state.counters["yardstick_ms"] = yardstickMs / n;
    state.counters["first_paint_over_yardstick"] = yardstickMs > 0 ? firstPaintMs / yardstickMs : 0;
    state.counters["faults"] = faults / n;
    state.counters["rows_built"] = last.built;
    state.counters["lines"] = last.lines;
    state.SetLabel("goal: first_paint_ms <= 100; yardstick: the same reply read over loopback and parsed into a plain "
                   "library tree; faults: the allocator's share, in pages");
}

} // namespace

BENCHMARK(BM_RedeemPopupFirstPaint)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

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
