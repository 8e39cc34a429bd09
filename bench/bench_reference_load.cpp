// The whole reference load of a start (configuration rows, plain reads, menus and product placements)
// through the real HTTP client, from a back office with 20,000 generated products placed 20,000 or 50,000
// times (each placement carries its whole product, so the larger reply is about 65 MB).
//
//   bench_reference_load
//
// The back office runs as its own process (orlix-backoffice next to the tests in the build tree, or
// ORLIX_BACKOFFICE) with its replies frozen: each is generated once, by a load before the timing, and then
// sent as the same bytes, so the figures measure the terminal. When it cannot be started it runs in this
// process and the counters include it.
//
// In one run, per site: the terminal's load (load_ms, median of three), the floor (floor_ms: the same
// replies fetched over loopback and parsed into a plain nlohmann::json tree, in this process), their
// ratio (load_over_floor), the peak resident memory of the process during one load (peak_rss_mb), how far
// it rose above the memory before the load (load_rss_mb), and the memory once the load is done and the
// lists it replaced are gone (rss_after_mb). The three loads run before the three floors: the floor's tree
// leaves the heap fragmented, and a load measured after it would count that memory as its own.
//
// Peak of one load (peak_rss_mb), 20,000 / 50,000 placements, on an 8-core machine shared with other builds:
//   before, floors between the loads:            193 / 343 MiB
//   before, loads first:                         169 / 374 MiB
//   fixed allocator threshold, lists counted:    114 / 232 MiB
//   one record per product, read once (quiet):    81 / 122 MiB; load_over_floor 0.74 / 0.44
// The allocator raised its threshold for pages of their own past the size of the last large block freed, so
// from the second load on a reply body of 26 MB, the parser's buffers and the record lists stayed in the heap
// once freed, and each load started from the last one's memory.

#include "core/app/app.h"
#include "core/services/api_service/api.h"
#include "core/services/load_data_service/load_data_service.h"

#include <benchmark/benchmark.h>

#include "core/services/load_data_service/reference_decoding.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

// The back office library is there when the tests are built; without it only the program is used.
#if __has_include("back_office.h")
#include "back_office.h"
#define ORLIX_BENCH_IN_PROCESS_BACK_OFFICE 1
#endif

namespace {

// Ids of the back office's fixture restaurant.
const QString kBusinessBranchId = QStringLiteral("bb000001-0000-4000-8000-000000000001");
const QString kOutletId = QStringLiteral("0a000001-0000-4000-8000-000000000001");
const QString kStationId = QStringLiteral("5a000001-0000-4000-8000-000000000001");

constexpr int kProducts = 20000;
constexpr int kRuns = 3;

// A line of /proc/self/status in MiB ("VmHWM", "VmRSS"); 0 where there is no /proc.
double procStatusMb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// Lets the peak resident size start again from the current one.
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

QString backOfficeProgram()
{
    const QString fromEnv = qEnvironmentVariable("ORLIX_BACKOFFICE");
    if (!fromEnv.isEmpty())
        return fromEnv;
    const QString inTree
        = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../tests/backoffice/orlix-backoffice"));
    return QFileInfo::exists(inTree) ? inTree : QString();
}

struct Site
{
    int products = kProducts;
    int placements = kProducts;
    std::unique_ptr<QProcess> process;
#ifdef ORLIX_BENCH_IN_PROCESS_BACK_OFFICE
    std::unique_ptr<BackOffice> inProcess;
#endif
    QString baseUrl;
    bool separate = false;

    bool start()
    {
        const QString program = backOfficeProgram();
        if (!program.isEmpty()) {
            process = std::make_unique<QProcess>();
            process->start(program,
                { QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--products"),
                    QString::number(products), QStringLiteral("--placements"), QString::number(placements),
                    QStringLiteral("--frozen") });
            if (process->waitForStarted(10000) && process->waitForReadyRead(120000)) {
                baseUrl = QString::fromUtf8(process->readLine()).trimmed();
                separate = baseUrl.startsWith(QLatin1String("http://127.0.0.1:"));
            }
            if (!separate) {
                process->kill();
                process->waitForFinished();
                process.reset();
            }
        }
        if (separate)
            return true;
#ifdef ORLIX_BENCH_IN_PROCESS_BACK_OFFICE
        inProcess = std::make_unique<BackOffice>();
        inProcess->generateProducts(products, placements);
        inProcess->setRepliesFrozen(true);
        if (inProcess->listen() == 0)
            return false;
        baseUrl = inProcess->baseUrl();
        return true;
#else
        return false;
#endif
    }

    ~Site()
    {
        if (process) {
            process->kill();
            process->waitForFinished();
        }
    }
};

// Every read of the load, fetched with a plain network manager and parsed into a plain tree: what any client
// must at least spend on these bytes.
double floorMs(const QString &base)
{
    static const QStringList targets
        = { QStringLiteral("ConfigData"), QStringLiteral("Note/Category"), QStringLiteral("SaleStatus"),
              QStringLiteral("SaleProductStatus"), QStringLiteral("Menu"), LoadDataService::productMenuQuery() };
    QNetworkAccessManager nam;
    QElapsedTimer timer;
    timer.start();
    std::size_t values = 0;
    for (const QString &target : targets) {
        QNetworkRequest request { QUrl(base + target) };
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        QNetworkReply *reply = nam.get(request);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        const nlohmann::json tree = nlohmann::json::parse(body.begin(), body.end());
        values += tree.size();
    }
    benchmark::DoNotOptimize(values);
    return double(timer.nsecsElapsed()) / 1e6;
}

// Drops the menu lists and waits until the worker has freed them, so one load starts from the same memory.
void dropMenus()
{
    App::menuList.clear();
    App::shortcutMenuList.clear();
    App::productMenuList.clear();
    App::productList.clear();
    QCoro::waitFor(reference_decoding::offThread([]() {}));
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_ReferenceLoad(benchmark::State &state)
{
    // The client needs an application object for its event loop.
    static int argc = 1;
    static char name[] = "bench_reference_load";
    static char *argv[] = { name, nullptr };
    static QCoreApplication *app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    Q_UNUSED(app);

    Site site;
    site.products = int(state.range(0));
    site.placements = int(state.range(1));
    if (!site.start()) {
        state.SkipWithError("the back office could not be started");
        return;
    }
    App::resetForTests();
    App::localApi = site.baseUrl;
    // The back office builds each large reply on its first request, which on a busy machine takes longer than
    // the client's usual deadline; the figures are about the terminal, so nothing here times out.
    API::setTimeout(std::chrono::minutes(10));
    MachineSettingModel setting;
    setting.local_api = site.baseUrl;
    setting.business_branch_id = kBusinessBranchId;
    setting.outlet_id = kOutletId;
    setting.station_id = kStationId;
    App::machineSetting = setting;

    LoadDataService service;
    // The back office generates every reply once, here, before anything is timed.
    if (!QCoro::waitFor(service.onLoadAllData())) {
        state.SkipWithError("the load failed");
        return;
    }
    std::vector<double> loads;
    std::vector<double> floors;
    double peak = 0;
    double rise = 0;
    double after = 0;
    for (auto _ : state) {
        // The loads come before the floors: the floor's tree of several hundred MiB leaves the heap
        // fragmented, and a load measured after it would count that as its own.
        for (int run = 0; run < kRuns; ++run) {
            dropMenus();
            const double before = procStatusMb("VmRSS");
            resetPeak();
            QElapsedTimer timer;
            timer.start();
            const bool loaded = QCoro::waitFor(service.onLoadAllData());
            loads.push_back(double(timer.nsecsElapsed()) / 1e6);
            if (!loaded) {
                state.SkipWithError("the load failed");
                return;
            }
            peak = std::max(peak, procStatusMb("VmHWM"));
            rise = std::max(rise, procStatusMb("VmHWM") - before);
            QCoro::waitFor(reference_decoding::offThread([]() {}));
            after = procStatusMb("VmRSS");
        }
        for (int run = 0; run < kRuns; ++run)
            floors.push_back(floorMs(site.baseUrl));
    }
    const double load = median(loads);
    const double floor = median(floors);
    state.counters["products"] = double(App::productList.size());
    state.counters["load_ms"] = load;
    state.counters["floor_ms"] = floor;
    state.counters["load_over_floor"] = floor > 0 ? load / floor : 0;
    state.counters["peak_rss_mb"] = peak;
    state.counters["load_rss_mb"] = rise;
    state.counters["rss_after_mb"] = after;
    // The goals: the load within 0.8 of the floor, and one load's peak within 160 MiB (20,000 placements)
    // or 300 MiB (50,000 placements).
    const int goalMb = site.placements > kProducts ? 300 : 160;
    state.SetLabel((site.separate ? "back office in its own process" : "back office in this process")
        + std::string("; goals: load_over_floor <= 0.8, peak_rss_mb <= ") + std::to_string(goalMb));
}

BENCHMARK(BM_ReferenceLoad)
    ->Args({ kProducts, 20000 })
    ->Args({ kProducts, 50000 })
    ->ArgNames({ "products", "placements" })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
