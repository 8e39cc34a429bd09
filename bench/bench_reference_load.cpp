// The whole reference load of a start (configuration rows, plain reads, menus and product placements)
// through the real HTTP client, from a back office whose menu holds 20,000 generated products.
//
//   bench_reference_load [--benchmark_repetitions=3]
//
// The back office runs as its own process (orlix-backoffice next to the tests in the build tree, or
// ORLIX_BACKOFFICE), so the memory counters are the terminal's alone; when it cannot be started it runs
// in this process and the counters include it. Counters: products loaded, the peak resident memory
// during the load (peak_rss_mb), how much it rose above the memory before it (load_rss_mb) and the
// resident memory once the load is done and its replies are gone (rss_after_mb).

#include "core/app/app.h"
#include "core/services/load_data_service/load_data_service.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <memory>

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
                    QString::number(kProducts) });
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
        inProcess->generateProducts(kProducts);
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

void BM_ReferenceLoad(benchmark::State &state)
{
    // The client needs an application object for its event loop.
    static int argc = 1;
    static char name[] = "bench_reference_load";
    static char *argv[] = { name, nullptr };
    static QCoreApplication *app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    Q_UNUSED(app);

    Site site;
    if (!site.start()) {
        state.SkipWithError("the back office could not be started");
        return;
    }
    App::resetForTests();
    App::localApi = site.baseUrl;
    MachineSettingModel setting;
    setting.local_api = site.baseUrl;
    setting.business_branch_id = kBusinessBranchId;
    setting.outlet_id = kOutletId;
    setting.station_id = kStationId;
    App::machineSetting = setting;

    LoadDataService service;
    double peak = 0;
    double rise = 0;
    double after = 0;
    for (auto _ : state) {
        state.PauseTiming();
        App::menuList.clear();
        App::shortcutMenuList.clear();
        App::productMenuList.clear();
        App::productList.clear();
        const double before = procStatusMb("VmRSS");
        resetPeak();
        state.ResumeTiming();

        const bool loaded = QCoro::waitFor(service.onLoadAllData());

        state.PauseTiming();
        if (!loaded) {
            state.SkipWithError("the load failed");
            break;
        }
        peak = std::max(peak, procStatusMb("VmHWM"));
        rise = std::max(rise, procStatusMb("VmHWM") - before);
        after = procStatusMb("VmRSS");
        state.ResumeTiming();
    }
    state.counters["products"] = double(App::productList.size());
    state.counters["peak_rss_mb"] = peak;
    state.counters["load_rss_mb"] = rise;
    state.counters["rss_after_mb"] = after;
    state.counters["separate_back_office"] = site.separate ? 1 : 0;
    state.SetLabel(site.separate ? "back office in its own process" : "back office in this process");
}

BENCHMARK(BM_ReferenceLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
