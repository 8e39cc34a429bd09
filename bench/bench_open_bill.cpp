// A tap on a table of the floor plan until its bill is on the sale screen, as the terminal runs it (the real
// window, started as main starts it), late in a busy day and early in a quiet one: against a back office
// holding 10 paid bills of the day, then against one holding 1,000 (five lines each, both with the same open
// bills). The goal: at most 100 ms of the terminal's CPU time at 1,000 bills, and at most 1.2 times what the
// same tap costs at 10: nothing the tap does may grow with the day's sales.
//
//   QT_QPA_PLATFORM=offscreen bench_open_bill
//
// The two back offices run as programs of their own (ORLIX_BACKOFFICE names it; by default the one built
// beside the benchmarks), so their work is not counted: the figure is the terminal process's CPU time, all its
// threads, from the tap until the bill's lines show. Between taps the sale screen is left as its back arrow
// leaves it (the screen and its controller gone), so every tap reads its bill from the back office and builds
// it anew; a tap that did not read it fails the run. The taps go in rounds, five at 10 bills then five at
// 1,000, four times. Counters: at 1,000 bills open_cpu_ms (the mean tap), open_cpu_median_ms, open_wall_ms,
// open_over_goal; the same at 10 bills (open_cpu_ms_10, open_cpu_median_ms_10: the yardstick);
// over_10_bills and median_over_10_bills (1,000 over 10), bill_reads_per_tap, taps_each.

#include "back_office.h"
#include "core/app/app.h"
#include "core/app/local_store.h"
#include "core/app/registry.h"
#include "core/controllers/home_controllers/home_controller.h"
#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/controllers/sale_controllers/sale_routes.h"
#include "core/services/aes_security_service/aes_security_service.h"
#include "fixture_ids.h"
#include "thread_cpu_time.h"
#include "ui/app/app_startup.h"
#include "ui/app/main_app.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/sale_screens/sale_large_screen.h"
#include "ui/screens/sale_screens/sale_order_item_widgets.h"
#include "ui/screens/sale_screens/sale_screen.h"
#include "ui/screens/table_plan_screens/table_plan_large_screen.h"
#include "ui/screens/table_plan_screens/table_view_widget.h"
#include "ui/widgets/network_image.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <vector>

namespace {

constexpr double kGoalMs = 100;
constexpr double kGoalRatio = 1.2;
// The fixture's table with one open bill: a tap opens that bill.
constexpr int kTable = 2;
const char *const kBill = "5b000004-0000-4000-8000-000000000004";

bool waitUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        // A turn of an event loop, as the running terminal's: a closed screen goes, and its controller with it
        // (objects deleted later go only inside a running loop).
        QEventLoop turn;
        QTimer::singleShot(2, &turn, &QEventLoop::quit);
        turn.exec();
    }
    return true;
}

// A press and release at the widget's centre, as a finger's tap.
void tap(QWidget *w)
{
    const QPointF pos = QRectF(w->rect()).center();
    const QPointF global = w->mapToGlobal(pos);
    QMouseEvent press(QEvent::MouseButtonPress, pos, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

struct BackOfficeProcess
{
    QProcess process;
    QString base;
    // The requests it served, one line each ("GET Sale(...)?$expand=..."), as it prints them.
    QList<QByteArray> requests;

    bool start(int bills)
    {
        QString program = qEnvironmentVariable("ORLIX_BACKOFFICE");
        if (program.isEmpty())
            program = QDir(QCoreApplication::applicationDirPath())
                          .filePath(QStringLiteral("../tests/backoffice/orlix-backoffice"));
        if (!QFileInfo::exists(program))
            return false;
        process.start(program,
            { QStringLiteral("--demo"), QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--bills"),
                QString::number(bills), QStringLiteral("--log-requests") });
        if (!process.waitForStarted(10000) || !process.waitForReadyRead(60000))
            return false;
        base = QString::fromUtf8(process.readLine()).trimmed();
        // Its log of requests is read as it comes, so it never blocks on a full pipe.
        QObject::connect(&process, &QProcess::readyReadStandardOutput, &process, [this] {
            while (process.canReadLine())
                requests.append(process.readLine().trimmed());
        });
        return base.startsWith(QLatin1String("http://127.0.0.1:"));
    }
    ~BackOfficeProcess()
    {
        process.kill();
        process.waitForFinished(5000);
    }
};

// The terminal, signed in and on the floor plan, for the whole run.
struct Terminal
{
    std::map<int, std::unique_ptr<BackOfficeProcess>> backOffices;
    QTemporaryDir data;
    std::unique_ptr<AppStartup> startup;
    QString error;

    WidgetUi *ui() const { return startup->root()->ui(); }
    template <class T> T *visible(const QString &name = {}) const
    {
        for (T *w : startup->root()->findChildren<T *>(name)) {
            if (w->isVisible())
                return w;
        }
        return nullptr;
    }
    TableBoxWidget *table() const
    {
        if (ui()->currentRoute() != sale_routes::tablePlanScreen)
            return nullptr;
        auto *plan = visible<TablePlanLargeScreen>();
        TableViewWidget *view = plan ? plan->table(kTable) : nullptr;
        return view && view->box()->isVisible() && view->summary().billCount == 1 ? view->box() : nullptr;
    }
    bool billShown() const
    {
        auto *screen = qobject_cast<SaleScreen *>(ui()->topScreen());
        SaleController *sale = Registry::instance().find<SaleController>();
        return screen && screen->largeScreen() && sale && !sale->isLoading()
            && sale->sale().id == QString::fromLatin1(kBill) && screen->largeScreen()->lines()
            && !screen->largeScreen()->lines()->lineButtons().isEmpty();
    }

    bool start()
    {
        for (int bills : { 10, 1000 }) {
            auto bo = std::make_unique<BackOfficeProcess>();
            if (!bo->start(bills))
                return fail(QStringLiteral("the back office could not be started"));
            backOffices[bills] = std::move(bo);
        }
        // The station's stores, configured for the first back office's station.
        {
            BackOffice fixtures;
            Json machine = fixtures.machineSetting(QString::fromLatin1(backoffice::kStationId));
            machine["local_api"] = backOffices[10]->base.toStdString();
            LocalStore::openAll(data.path());
            LocalStore::get(QStringLiteral("appConfig"))
                .write(QStringLiteral("_machine"),
                    Json(AESSecurityService().encryptText(json::dump(machine)).toStdString()));
            LocalStore::closeAll();
        }
        startup = std::make_unique<AppStartup>();
        if (!startup->start({ data.path(), true }, &error))
            return false;
        startup->root()->resize(1280, 800);
        startup->root()->show();
        // Sign in with the PIN: the user's code, then the PIN.
        if (!waitUntil(
                [this] { return startup->root()->currentTop() == MainApp::Top::Login && visible<QWidget>("key_2"); },
                60000))
            return fail(QStringLiteral("no sign-in screen"));
        for (int i = 0; i < 5; ++i)
            tap(visible<QWidget>(QStringLiteral("key_2")));
        tap(visible<QWidget>(QStringLiteral("loginKey")));
        if (!waitUntil(
                [] {
                    HomeController *home = Registry::instance().find<HomeController>();
                    return home && home->isWorkingDayOpened() && home->isCashierShiftOpened();
                },
                30000)
            || !waitUntil([this] { return visible<QWidget>(QStringLiteral("tile_pos")); }, 30000))
            return fail(QStringLiteral("no home screen"));
        tap(visible<QWidget>(QStringLiteral("tile_pos")));
        if (!waitUntil(
                [this] {
                    return ui()->currentRoute() == sale_routes::tablePlanScreen
                        || (ui()->currentDialog() && ui()->currentDialog()->findChild<QWidget *>("confirmYes"));
                },
                30000))
            return fail(QStringLiteral("no floor plan"));
        if (ui()->currentRoute() != sale_routes::tablePlanScreen)
            tap(ui()->currentDialog()->findChild<QWidget *>(QStringLiteral("confirmYes")));
        if (!waitUntil([this] { return table(); }, 30000))
            return fail(QStringLiteral("the table's bill never showed on the plan"));
        return true;
    }
    bool fail(const QString &why)
    {
        error = why;
        return false;
    }

    // From now on the terminal talks to the back office holding this many bills of the day.
    bool use(int bills)
    {
        App::localApi = backOffices[bills]->base;
        // Two passes of the plan against it.
        QElapsedTimer settle;
        settle.start();
        return waitUntil([&] { return settle.elapsed() > 2500 && table(); }, 30000);
    }

    struct Opening
    {
        double cpuMs = -1;
        double wallMs = -1;
        int billReads = 0; // reads of the bill the back office served for the tap
    };
    // Whether every picture the terminal asked the back office for has been read and decoded.
    bool picturesIn(int bills) const
    {
        const BackOfficeProcess &bo = *backOffices.at(bills);
        return waitUntil(
            [&] {
                for (const QByteArray &r : bo.requests) {
                    if (r.startsWith("GET image/")
                        && NetworkImageCache::instance().isLoading(QUrl(bo.base + QString::fromUtf8(r.mid(4)))))
                        return false;
                }
                return true;
            },
            30000);
    }
    // The back office's reads of the tapped bill so far.
    int billReads(int bills) const
    {
        const QByteArray read = QByteArray("GET Sale(") + kBill + ')';
        int n = 0;
        for (const QByteArray &r : backOffices.at(bills)->requests)
            n += r.startsWith(read) ? 1 : 0;
        return n;
    }
    // One tap on the table until its bill shows, then back to the plan as the sale screen's back arrow leaves
    // it: the screen and its controller gone, so the next tap reads and builds the bill anew (not timed).
    Opening open(int bills)
    {
        TableBoxWidget *box = table();
        if (!box)
            return {};
        const int readsBefore = billReads(bills);
        QElapsedTimer wall;
        const double cpu0 = processCpuMs();
        wall.start();
        tap(box);
        if (!waitUntil([this] { return billShown(); }, 30000))
            return {};
        Opening o { processCpuMs() - cpu0, double(wall.nsecsElapsed()) / 1e6 };
        ui()->back();
        if (!waitUntil(
                [this] {
                    return !Registry::instance().isRegistered<SaleController>()
                        && startup->root()->findChildren<SaleScreen *>().isEmpty() && table();
                },
                30000))
            return {};
        // The back office printed the read before it answered; its line has come in by now.
        o.billReads = billReads(bills) - readsBefore;
        return o;
    }
};

Terminal *terminal = nullptr;

constexpr int kBills[2] = { 10, 1000 };
constexpr int kTapsPerRound = 5;

// The taps against one back office, over all the rounds.
struct Taps
{
    std::vector<double> cpu;
    double wall = 0;
    int reads = 0;

    double mean() const { return cpu.empty() ? 0 : std::accumulate(cpu.begin(), cpu.end(), 0.0) / double(cpu.size()); }
    // The middle tap: now and then a tap shares its time with work of the terminal's that has nothing to do
    // with it (a pass of the plan, a picture decoded), which moves the mean.
    double median() const
    {
        std::vector<double> sorted = cpu;
        std::sort(sorted.begin(), sorted.end());
        return sorted.empty() ? 0 : sorted[sorted.size() / 2];
    }
};

// Rounds of taps at 10 bills of the day, then at 1,000: a machine that slows down for a while slows both
// alike, where two runs one after the other would each see a different machine.
void BM_OpenBillFromPlan(benchmark::State &state)
{
    if (!terminal->error.isEmpty()) {
        state.SkipWithError(qPrintable(terminal->error));
        return;
    }
    Taps taps[2];
    for (auto _ : state) {
        double roundWall = 0;
        for (int k = 0; k < 2; ++k) {
            const int bills = kBills[k];
            if (!terminal->use(bills)) {
                state.SkipWithError("the plan never showed the table's bill");
                return;
            }
            // One opening first: the sale screen's first building fills caches a later one finds, and the
            // pictures it asked this back office for are read and decoded before the taps are timed.
            if (terminal->open(bills).cpuMs < 0 || !terminal->picturesIn(bills)) {
                state.SkipWithError("the bill never showed");
                return;
            }
            for (int t = 0; t < kTapsPerRound; ++t) {
                const Terminal::Opening o = terminal->open(bills);
                if (o.cpuMs < 0) {
                    state.SkipWithError("the bill never showed");
                    return;
                }
                // A tap that found its bill already built measures nothing of the opening.
                if (o.billReads < 1) {
                    state.SkipWithError("a tap showed the bill without reading it from the back office");
                    return;
                }
                taps[k].cpu.push_back(o.cpuMs);
                taps[k].wall += o.wallMs;
                taps[k].reads += o.billReads;
                roundWall += o.wallMs;
            }
        }
        state.SetIterationTime(roundWall / (2 * kTapsPerRound) / 1000);
    }
    const Taps &quiet = taps[0];
    const Taps &busy = taps[1];
    const double n = double(busy.cpu.size());
    state.counters["taps_each"] = n;
    state.counters["bill_reads_per_tap"] = double(quiet.reads + busy.reads) / double(quiet.cpu.size() + n);
    state.counters["open_cpu_ms_10"] = quiet.mean();
    state.counters["open_cpu_median_ms_10"] = quiet.median();
    state.counters["open_cpu_ms"] = busy.mean();
    state.counters["open_cpu_median_ms"] = busy.median();
    state.counters["open_wall_ms"] = busy.wall / n;
    state.counters["goal_ms"] = kGoalMs;
    state.counters["open_over_goal"] = busy.mean() / kGoalMs;
    state.counters["over_10_bills"] = quiet.mean() > 0 ? busy.mean() / quiet.mean() : 0;
    state.counters["median_over_10_bills"] = quiet.median() > 0 ? busy.median() / quiet.median() : 0;
    state.counters["goal_over_10_bills"] = kGoalRatio;
    state.SetLabel("tap on a table to its bill on screen, the terminal's CPU; goal: <= 100 ms at 1,000 bills of "
                   "the day and <= 1.2 x the same at 10");
}

} // namespace

// Four rounds of five taps at each.
BENCHMARK(BM_OpenBillFromPlan)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        Terminal t;
        terminal = &t;
        t.start();
        benchmark::RunSpecifiedBenchmarks();
        Registry::instance().clear();
        terminal = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
