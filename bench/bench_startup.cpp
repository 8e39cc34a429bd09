// A start of the terminal, as main() does it, against a back office with 20,000 products placed 50,000 times:
// the time until the sign-in screen first paints, and the longest the event loop stood still from the start
// until the three menu loads of a start (the configuration check's, the application controller's and the
// sign-in screen's) have all ended.
//
//   QT_QPA_PLATFORM=offscreen bench_startup
//
// The back office runs as its own process with frozen replies (each generated once before the timing).
// Counters: first_paint_ms, max_stall_ms (the longest gap between two turns of a 1 ms timer, less 1 ms),
// loads_done_ms, and peak_rss_mb of the whole process.

#include "back_office.h"
#include "core/app/app.h"
#include "core/app/local_store.h"
#include "core/app/locator.h"
#include "core/app/setup_locator.h"
#include "core/constants/app_fonts.h"
#include "core/services/aes_security_service/aes_security_service.h"
#include "core/services/load_data_service/load_data_service.h"
#include "fixture_ids.h"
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

#include <memory>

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

// Has the back office generate its replies once, before anything is timed.
void warmUp(const QString &base)
{
    QNetworkAccessManager nam;
    for (const QString &target :
        { QStringLiteral("ConfigData"), QStringLiteral("Menu"), LoadDataService::productMenuQuery() }) {
        QNetworkReply *reply = nam.get(QNetworkRequest(QUrl(base + target)));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        reply->deleteLater();
    }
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
    double done = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        FirstPaint paint(clock);
        qApp->installEventFilter(&paint);

        // A 1 ms timer: any gap between its turns beyond that is time the screen could not answer.
        QTimer beat;
        beat.setTimerType(Qt::PreciseTimer);
        beat.setInterval(1);
        qint64 last = clock.elapsed();
        qint64 longest = 0;
        QObject::connect(&beat, &QTimer::timeout, [&]() {
            const qint64 now = clock.elapsed();
            longest = std::max(longest, now - last - 1);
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
    }
    state.counters["first_paint_ms"] = firstPaint;
    state.counters["max_stall_ms"] = maxStall;
    state.counters["loads_done_ms"] = done;
    state.counters["menu_loads"] = double(LoadDataService::menuLoadsEnded());
    state.counters["products"] = double(App::productList.size());
    state.counters["peak_rss_mb"] = procStatusMb("VmHWM");
    state.SetLabel("goals: max_stall_ms <= 50, peak_rss_mb <= 400");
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
