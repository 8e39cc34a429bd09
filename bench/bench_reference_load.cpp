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
// replies fetched over loopback and parsed into a plain nlohmann::json tree), their ratio (load_over_floor),
// the same three in CPU time of all the side's threads (load_cpu_ms, floor_cpu_ms, load_over_floor_cpu: on
// a loaded machine wall time also counts the waits for a processor, which fall unevenly on the two sides),
// the peak resident memory of the process during one load (peak_rss_mb), how far it rose above the memory
// before the load (load_rss_mb), and the memory once the load is done and the lists it replaced are gone
// (rss_after_mb). Each side runs alike in a fresh process of this program (one pass to warm up, then three
// timed), so neither is timed on a heap the other has left behind.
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
#include "thread_cpu_time.h"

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
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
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
constexpr const char *kLoadSide = "--load-side";
constexpr const char *kFloorSide = "--floor-side";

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

// What one side reports to the parent: "name=value" pairs on one line.
using Figures = std::map<std::string, double>;

void printFigures(const Figures &figures)
{
    std::string line = "figures";
    for (const auto &[name, value] : figures)
        line += " " + name + "=" + std::to_string(value);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// The terminal's side: one load to warm up (the back office builds its replies then), then kRuns loads.
int runLoadSide(const QString &base)
{
    App::resetForTests();
    App::localApi = base;
    // The back office builds each large reply on its first request, which on a busy machine takes longer than
    // the client's usual deadline; the figures are about the terminal, so nothing here times out.
    API::setTimeout(std::chrono::minutes(10));
    MachineSettingModel setting;
    setting.local_api = base;
    setting.business_branch_id = kBusinessBranchId;
    setting.outlet_id = kOutletId;
    setting.station_id = kStationId;
    App::machineSetting = setting;

    LoadDataService service;
    if (!QCoro::waitFor(service.onLoadAllData()))
        return 1;
    std::vector<double> loads;
    std::vector<double> loadsCpu;
    double peak = 0;
    double rise = 0;
    double after = 0;
    for (int run = 0; run < kRuns; ++run) {
        dropMenus();
        const double before = procStatusMb("VmRSS");
        resetPeak();
        QElapsedTimer timer;
        timer.start();
        const double cpu = processCpuMs();
        const bool loaded = QCoro::waitFor(service.onLoadAllData());
        loads.push_back(double(timer.nsecsElapsed()) / 1e6);
        loadsCpu.push_back(processCpuMs() - cpu);
        if (!loaded)
            return 1;
        peak = std::max(peak, procStatusMb("VmHWM"));
        rise = std::max(rise, procStatusMb("VmHWM") - before);
        QCoro::waitFor(reference_decoding::offThread([]() {}));
        after = procStatusMb("VmRSS");
    }
    printFigures({ { "products", double(App::productList.size()) }, { "load_ms", median(loads) },
        { "load_cpu_ms", median(loadsCpu) }, { "peak_rss_mb", peak }, { "load_rss_mb", rise },
        { "rss_after_mb", after } });
    return 0;
}

// The floor's side, run like the load: one pass to warm up, then kRuns.
int runFloorSide(const QString &base)
{
    floorMs(base);
    std::vector<double> floors;
    std::vector<double> floorsCpu;
    for (int run = 0; run < kRuns; ++run) {
        const double cpu = processCpuMs();
        floors.push_back(floorMs(base));
        floorsCpu.push_back(processCpuMs() - cpu);
    }
    printFigures({ { "floor_ms", median(floors) }, { "floor_cpu_ms", median(floorsCpu) } });
    return 0;
}

// Runs one side in a fresh process of this program, so each starts from a fresh heap: timed in the process
// that has just held three loads, the floor's tree landed on a warm, fragmented heap and took half again as
// long. The event loop runs meanwhile, for a back office living in this process.
std::optional<Figures> runSide(const char *side, const QString &base)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QEventLoop loop;
    QObject::connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&child, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    child.start(QCoreApplication::applicationFilePath(), { QString::fromLatin1(side), base });
    loop.exec();
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return std::nullopt;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        if (!line.startsWith("figures "))
            continue;
        Figures figures;
        for (const QByteArray &pair : line.mid(8).split(' ')) {
            const qsizetype eq = pair.indexOf('=');
            if (eq > 0)
                figures[pair.left(eq).toStdString()] = pair.mid(eq + 1).toDouble();
        }
        return figures;
    }
    return std::nullopt;
}

void ensureApplication()
{
    // The client needs an application object for its event loop.
    static int argc = 1;
    static char name[] = "bench_reference_load";
    static char *argv[] = { name, nullptr };
    static QCoreApplication *app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    Q_UNUSED(app);
}

void BM_ReferenceLoad(benchmark::State &state)
{
    ensureApplication();
    Site site;
    site.products = int(state.range(0));
    site.placements = int(state.range(1));
    if (!site.start()) {
        state.SkipWithError("the back office could not be started");
        return;
    }
    Figures figures;
    for (auto _ : state) {
        // The load first: its warm-up has the back office build its replies.
        const auto load = runSide(kLoadSide, site.baseUrl);
        const auto floor = load ? runSide(kFloorSide, site.baseUrl) : std::nullopt;
        if (!load || !floor) {
            state.SkipWithError("a side failed");
            return;
        }
        figures = *load;
        figures.insert(floor->begin(), floor->end());
    }
    const double load = figures["load_ms"];
    const double floor = figures["floor_ms"];
    for (const auto &[name, value] : figures)
        state.counters[name] = value;
    state.counters["load_over_floor"] = floor > 0 ? load / floor : 0;
    const double floorCpu = figures["floor_cpu_ms"];
    state.counters["load_over_floor_cpu"] = floorCpu > 0 ? figures["load_cpu_ms"] / floorCpu : 0;
    // The goals: the load within 0.8 of the floor, and one load's peak within 160 MiB (20,000 placements)
    // or 300 MiB (50,000 placements).
    const int goalMb = site.placements > kProducts ? 300 : 160;
    state.SetLabel((site.separate ? "back office in its own process" : "back office in this process")
        + std::string("; each side in a fresh process; goals: load_over_floor <= 0.8, peak_rss_mb <= ")
        + std::to_string(goalMb));
}

BENCHMARK(BM_ReferenceLoad)
    ->Args({ kProducts, 20000 })
    ->Args({ kProducts, 50000 })
    ->ArgNames({ "products", "placements" })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    // A side run by the benchmark in a process of its own: "bench_reference_load --load-side URL".
    if (argc == 3 && (std::strcmp(argv[1], kLoadSide) == 0 || std::strcmp(argv[1], kFloorSide) == 0)) {
        QCoreApplication app(argc, argv);
        const QString base = QString::fromLocal8Bit(argv[2]);
        return std::strcmp(argv[1], kLoadSide) == 0 ? runLoadSide(base) : runFloorSide(base);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
