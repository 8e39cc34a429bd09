// A start of the terminal, as main() does it, against a back office with 20,000 products placed 50,000 times:
// the time until the sign-in screen first paints, and the longest the event loop stood still from the start
// until the three menu loads of a start (the configuration check's, the application controller's and the
// sign-in screen's) have all ended.
//
//   QT_QPA_PLATFORM=offscreen bench_startup
//
// The back office runs as its own process with frozen replies (each generated once before the timing).
// Counters: first_paint_ms, max_stall_ms (the longest gap between two turns of a 1 ms timer, less 1 ms),
// max_busy_ms (the most CPU time the screens' thread spent inside one such gap: on a loaded machine a gap can
// be a wait for a processor, so this is the figure the goal is about), loads_done_ms, peak_rss_mb of the
// whole process, and max_busy_ms against the goal and against a yardstick run after the start (yardstick_ms:
// the screens' thread reading the largest reply plainly and parsing it into a library tree). On stderr: every gap above
// 20 ms (wall or busy) with the thread's CPU time in it, the longest busy span, when each menu load ended and the
// resident size then, and the resident size once the replaced lists are freed.
//
// Measured on an 8-core machine shared with six other builds, so the timings are noisy (medians of three runs
// of each binary, interleaved; the resident sizes repeat to the MiB):
//                                                        max_stall_ms   peak_rss_mb
//   before                                                  1464            502
//   slices, element parsing, one swap at a time              255            410
// In quieter moments that build stalled 28-47 ms. Changes: a reply is copied a slice per turn of the
// event loop; placement replies are parsed element by element; one load at a time goes from decoding to its
// swap, and the replaced lists are freed (their pages returned) before the next decoding.
// The stall was the screen's thread copying a 65 MB reply out of the network buffers in one go. The peak
// was a third set of lists: at start-up the second and third loads run side by side, and the third load's
// decoding started on the worker before the second load's swap, so the first load's lists were still held.
// Then a product placed several times was read, and held, once per placement and again per list (the
// placements, the product list, each menu's own placements). Read once and shared, on a quiet machine
// (three runs): max_stall_ms 23-31, peak_rss_mb 241-248, first paint 850-875 ms, 96 MiB once loaded.
// Then the reference replies were read on a reader thread instead of a slice per turn on the screens' thread,
// and pictures decoded on a worker. Same machine under a load of 13-19, runs of each binary in a row:
//                                   max_busy_ms   busy spans > 20 ms   screens' thread CPU   peak_rss_mb
//   slices on the screens' thread     33-84             6-10              1989-2606 ms         242
//   reader thread                     34-73             2-3                727-1178 ms         241-247
// The longest busy spans left are the sign-in screen's building with its first paint and the main window's
// own building at the start; no span between the menu loads reaches 20 ms. On a quiet machine (load 1-4),
// eight runs: max_busy_ms 21-35, max_stall_ms 25-53, peak_rss_mb 242-249; the yardstick 2.1-2.7 s.
// Then the allocator's thresholds were set at start-up (heap_thresholds.cpp). Under a load of 15-30, runs in a row,
// peak_rss_mb and the resident size once the replaced lists are freed:
//   the allocator's own thresholds          242-245 MiB    84-86 MiB
//   free top kept up to 64 MiB              282-298 MiB    126-155 MiB
//   free top kept up to 8 MiB               241-246 MiB    84-104 MiB (one run of six: 286 and 129)
// What a start frees stayed in the heap under 64 MiB; 8 MiB keeps bench_bill's encode as fast as 64 MiB did.
// But 8 MiB had a merge's texts given back and faulted in again (bench_save_path), and the decoding worker's own
// mapping threshold of 1 MiB, set at the first load, had every text of a megabyte mapped and unmapped afresh. So the
// day keeps 64 MiB and a menu load runs under thresholds of its own, the heaps trimmed once the last load has freed
// what it replaced. The warm-up now drops the replies as it reads them: read whole, they had left tens of MiB in a
// network thread's heap that the start was charged with. Under a load of 8-9, six runs of each interleaved:
//                                          loaded_rss_mb                  peak_rss_mb
//   8 MiB, the worker's 1 MiB              90-114 (median 94)             246-253
//   64 MiB in the day, loads apart         89-106 (five of six 89-90)     246-273

#include "back_office.h"
#include "core/app/app.h"
#include "core/app/local_store.h"
#include "core/app/locator.h"
#include "core/app/setup_locator.h"
#include "core/constants/app_fonts.h"
#include "core/services/aes_security_service/aes_security_service.h"
#include "core/services/load_data_service/load_data_service.h"
#include "core/services/load_data_service/reference_decoding.h"
#include "fixture_ids.h"
#include "thread_cpu_time.h"
#include "ui/app/main_app.h"
#include "ui/app/qt_window_manager.h"
#include "ui/app/ui_registrations.h"
#include "ui/screens/auth_screens/auth_screens.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <malloc.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

namespace {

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

QString startBackOffice(QProcess &process)
{
    QString program = qEnvironmentVariable("ORLIX_BACKOFFICE");
    if (program.isEmpty())
        program = QDir(QCoreApplication::applicationDirPath())
                      .filePath(QStringLiteral("../tests/backoffice/orlix-backoffice"));
    if (!QFileInfo::exists(program))
        return {};
    process.start(program,
        { QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--products"), QStringLiteral("20000"),
            QStringLiteral("--placements"), QStringLiteral("50000"), QStringLiteral("--frozen") });
    if (!process.waitForStarted(10000) || !process.waitForReadyRead(300000))
        return {};
    return QString::fromUtf8(process.readLine()).trimmed();
}

// Has the back office generate its replies once, before anything is timed. The replies are read a little at a time
// and dropped, so that this process holds none of their tens of megabytes: what the start holds is the terminal's own.
void warmUp(const QString &base)
{
    QNetworkAccessManager nam;
    for (const QString &target :
        { QStringLiteral("ConfigData"), QStringLiteral("Menu"), LoadDataService::productMenuQuery() }) {
        QNetworkReply *reply = nam.get(QNetworkRequest(QUrl(base + target)));
        reply->setReadBufferSize(64 * 1024);
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply]() { reply->skip(reply->bytesAvailable()); });
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        delete reply;
    }
}

// The yardstick: the screens' thread's CPU time to take the product placements' reply (the largest) from a
// plain network manager with readAll() and parse it into a plain library tree, the one span the screen would
// stand still for if a start read its menus the plain way on this thread.
double plainReadAndParseMs(const QString &base)
{
    QNetworkAccessManager nam;
    QNetworkReply *reply = nam.get(QNetworkRequest(QUrl(base + LoadDataService::productMenuQuery())));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const double t0 = threadCpuMs();
    {
        const QByteArray body = reply->readAll();
        const nlohmann::json tree = nlohmann::json::parse(body.begin(), body.end());
        benchmark::DoNotOptimize(tree.size());
    }
    const double ms = threadCpuMs() - t0;
    reply->deleteLater();
    return ms;
}

// The first paint of anything on the sign-in screen.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(const QElapsedTimer &clock) : m_clock(clock) { }
    qint64 at = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (at < 0 && event->type() == QEvent::Paint) {
            for (QObject *o = watched; o; o = o->parent()) {
                if (o->inherits("LoginScreenWidget")) {
                    at = m_clock.elapsed();
                    break;
                }
            }
        }
        return false;
    }

private:
    const QElapsedTimer &m_clock;
};

void BM_StartToSignIn(benchmark::State &state)
{
    QProcess backOffice;
    const QString base = startBackOffice(backOffice);
    if (!base.startsWith(QLatin1String("http://127.0.0.1:"))) {
        state.SkipWithError("the back office could not be started");
        return;
    }
    warmUp(base);

    // The station's stores, configured for the back office's first station.
    QTemporaryDir dir;
    {
        BackOffice fixtures;
        Json machine = fixtures.machineSetting(QString::fromLatin1(backoffice::kStationId));
        machine["local_api"] = base.toStdString();
        LocalStore::openAll(dir.path());
        LocalStore::get(QStringLiteral("appConfig"))
            .write(
                QStringLiteral("_machine"), Json(AESSecurityService().encryptText(json::dump(machine)).toStdString()));
        LocalStore::closeAll();
    }

    double firstPaint = 0;
    double maxStall = 0;
    double maxBusy = 0;
    double done = 0;
    double loadedRss = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        FirstPaint paint(clock);
        qApp->installEventFilter(&paint);

        // A 1 ms timer: any gap between its turns beyond that is time the screen could not answer. On a busy
        // machine part of a gap can be a wait for a processor, so the screens' thread's own CPU time in each
        // gap is kept too: that is the span the thread was busy.
        QTimer beat;
        beat.setTimerType(Qt::PreciseTimer);
        beat.setInterval(1);
        qint64 last = clock.elapsed();
        double lastCpu = threadCpuMs();
        qint64 longest = 0;
        double longestBusy = 0;
        qint64 longestBusyAt = 0;
        struct Stall
        {
            qint64 at;
            qint64 wall;
            double cpu;
        };
        std::vector<Stall> stalls; // each gap above 20 ms, wall or busy
        std::vector<std::pair<qint64, double>> loadEnds; // (when, resident MiB then)
        double peakSeen = 0;
        qint64 peakAt = 0;
        int turn = 0;
        QObject::connect(&beat, &QTimer::timeout, [&]() {
            const qint64 now = clock.elapsed();
            const double cpu = threadCpuMs();
            const qint64 wall = now - last - 1;
            const double busy = cpu - lastCpu;
            longest = std::max(longest, wall);
            if (busy > longestBusy) {
                longestBusy = busy;
                longestBusyAt = last;
            }
            if (wall > 20 || busy > 20)
                stalls.push_back({ last, wall, busy });
            lastCpu = cpu;
            while (loadEnds.size() < LoadDataService::menuLoadsEnded())
                loadEnds.emplace_back(now, procStatusMb("VmRSS"));
            if (++turn % 10 == 0) {
                const double rss = procStatusMb("VmRSS");
                if (rss > peakSeen) {
                    peakSeen = rss;
                    peakAt = now;
                }
            }
            last = now;
        });
        beat.start();

        // As main() starts the terminal.
        setupLocator();
        LocalStore::openAll(dir.path());
        registerAuthScreenBuilders();
        auto root = std::make_unique<MainApp>();
        registerUiRoutes(*root->ui());
        auto windowManager = std::make_shared<QtWindowManager>(root.get());
        locator().registerInstance<IWindowManager>(windowManager);
        root->resize(1024, 768);
        root->show();

        QEventLoop wait;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&]() {
            if (LoadDataService::menuLoadsEnded() >= 3 && paint.at >= 0)
                wait.quit();
        });
        poll.start(5);
        QTimer::singleShot(300000, &wait, &QEventLoop::quit);
        wait.exec();
        done = double(clock.elapsed());
        beat.stop();
        qApp->removeEventFilter(&paint);
        firstPaint = double(paint.at);
        maxStall = double(longest);
        maxBusy = longestBusy;
        // Where the time went: each stall, the menu loads' ends and when the resident size peaked.
        for (const Stall &st : stalls)
            std::fprintf(stderr, "stall %lld ms at %lld ms, the screens' thread busy %.1f ms of it\n",
                (long long)st.wall, (long long)st.at, st.cpu);
        std::fprintf(stderr, "longest busy span of the screens' thread: %.1f ms at %lld ms (goal <= 50 ms)\n",
            longestBusy, (long long)longestBusyAt);
        for (const auto &[at, rss] : loadEnds)
            std::fprintf(stderr, "menu load ended at %lld ms, resident %.0f MiB\n", (long long)at, rss);
        std::fprintf(stderr, "resident size peaked near %.0f MiB at %lld ms\n", peakSeen, (long long)peakAt);
        QCoro::waitFor(reference_decoding::offThread([]() {}));
        loadedRss = procStatusMb("VmRSS");
        std::fprintf(stderr, "resident once the replaced lists are freed: %.0f MiB\n", loadedRss);
        malloc_trim(0);
        std::fprintf(stderr, "resident after a trim: %.0f MiB\n", procStatusMb("VmRSS"));
    }
    state.counters["first_paint_ms"] = firstPaint;
    state.counters["max_stall_ms"] = maxStall;
    state.counters["max_busy_ms"] = maxBusy;
    state.counters["loads_done_ms"] = done;
    state.counters["menu_loads"] = double(LoadDataService::menuLoadsEnded());
    state.counters["products"] = double(App::productList.size());
    state.counters["peak_rss_mb"] = procStatusMb("VmHWM");
    state.counters["loaded_rss_mb"] = loadedRss;
    // After the peak is read: the plain tree of the largest reply is several times its size.
    const double yardstick = plainReadAndParseMs(base);
    state.counters["goal_ms"] = 50;
    state.counters["busy_over_goal"] = maxBusy / 50;
    state.counters["yardstick_ms"] = yardstick;
    state.counters["busy_over_yardstick"] = yardstick > 0 ? maxBusy / yardstick : 0;
    state.SetLabel("goals: max_busy_ms <= 50 (max_stall_ms too on a quiet machine), peak_rss_mb <= 400, "
                   "loaded_rss_mb <= 105; yardstick: the largest reply read and parsed plainly on the screens' thread");
    backOffice.kill();
    backOffice.waitForFinished();
}
BENCHMARK(BM_StartToSignIn)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerAppFonts();
    registerUiResources();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
