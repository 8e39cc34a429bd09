/*
 * Runs AppService and UploadController against a local back office server, a fake platform and a
 * fake UI, with no GUI application object. Coroutine calls go through wait(), which pumps until
 * the task has a value or ten seconds have passed. Tests then compare that value with the request
 * the server recorded, the calls the fakes logged and the static fields of App. Those static
 * fields outlive a test, so a test that depends on localApi, machineSetting or businessBranch sets
 * it before the call.
 */
#include "configured_station.h"
#include "core/controllers/upload_controllers/upload_controller.h"
#include "core/languages/language.h"
#include "core/services/api_service/api.h"
#include "core/services/app_service/app_service.h"
#include "fake_platform.h"
#include "fake_ui.h"
#include "wait_until.h"

#include <QTest>

namespace {
// The task's result; nothing when it did not finish in time, so a hung call fails every check.
template <class T> std::optional<T> wait(QCoro::Task<T> task)
{
    // Shared with the continuation, which holds its own reference: if the task finishes after the
    // timeout, it still writes to live memory and not to a stack slot that is gone.
    auto out = std::make_shared<std::optional<T>>();
    task.then([out](T v) { *out = std::move(v); });
    (void)waitUntil([&] { return out->has_value(); }, 10000);
    return *out;
}

// QCOMPARE wants the same type on both sides, and wait() on a bool task gives an optional. kFalse
// holds a value, so it differs from the empty optional of a timeout.
const std::optional<bool> kTrue(true);
const std::optional<bool> kFalse(false);
} // namespace

class TstAppService : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    // Runs before each test function and each data row, so no row sees requests or snackbars
    // recorded by an earlier one.
    void init()
    {
        stores = std::make_unique<StationStores>();
        ui = std::make_unique<ScopedFakeUi>();
        platform = std::make_unique<FakePlatform>();
        bo = std::make_unique<BackOffice>();
        QVERIFY(bo->listen() != 0);
        Language::setCurrent(QStringLiteral("en"));
    }
    void cleanup()
    {
        bo.reset();
        platform.reset();
        ui.reset();
        stores.reset();
    }

    // "ok" is the expected answer, "asked" tells whether the fixture server must have seen a
    // request. Qt Test calls this function before init(), when the server does not exist yet, so
    // rows write BASE and the test puts the real address in.
    void addressCheck_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("asked");
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("no scheme") << "127.0.0.1:1111/api/" << false << false;
        // Points at the live server, so the refusal cannot come from a failed connection: the
        // fragment alone rules the address out, before a request is sent.
        QTest::newRow("fragment") << "BASE#top" << false << false;
        QTest::newRow("the server") << "BASE" << true << true;
        // Well formed, so here it is the connection that fails. "asked" looks only at the fixture
        // server, which listens elsewhere.
        QTest::newRow("closed port") << "http://127.0.0.1:1/api/" << false << false;
    }
    void addressCheck()
    {
        QFETCH(QString, address);
        QFETCH(bool, ok);
        QFETCH(bool, asked);
        address.replace(QStringLiteral("BASE"), bo->baseUrl());
        AppService service;
        QCOMPARE(wait(service.isAPIURL(address)), std::optional<bool>(ok));
        QCOMPARE(bo->lastRequest(QStringLiteral("isClientAPIWork")).has_value(), asked);
        // Only a recorded request has headers to look at; for the other rows the optional is
        // empty.
        if (asked)
            QVERIFY(!bo->lastRequest(QStringLiteral("isClientAPIWork"))->hasHeader("authorization"));
    }

    void firstSetupSyncFillsTheBranchAndTheReferenceData()
    {
        AppService service;
        App::localApi = bo->baseUrl();
        QCOMPARE(wait(service.getRemoteData(bo->baseUrl())), kTrue);
        const auto sync = bo->lastRequest(QStringLiteral("Sync/GetRemoteData"));
        QVERIFY(sync);
        // target() includes the query, so this also pins the first-setup flag, which travels in
        // the address while the POST body stays empty.
        QCOMPARE(sync->target(), QStringLiteral("Sync/GetRemoteData?isFirstSetup=true"));
        QCOMPARE(sync->methodName, QStringLiteral("POST"));
        QVERIFY(sync->body.isEmpty());
        QCOMPARE(App::businessBranch.id, std::optional<QString>(QString::fromLatin1(backoffice::kBusinessBranchId)));
        QVERIFY(!App::outletList.empty());
        QVERIFY(ui->ui.snackbars.isEmpty());
    }

    void aFailedSyncShowsTheErrorAndKeepsTheBranch()
    {
        AppService service;
        // A recognisable value set beforehand shows that the failed sync neither clears nor
        // replaces the branch.
        App::businessBranch.id = QStringLiteral("kept");
        bo->setFault(QStringLiteral("Sync/GetRemoteData"), BackOffice::Fault::withStatus(500, {}));
        QCOMPARE(wait(service.getRemoteData(bo->baseUrl())), kFalse);
        QCOMPARE(App::businessBranch.id, std::optional<QString>(QStringLiteral("kept")));
        QCOMPARE(ui->ui.snackbars.size(), 1);
        QCOMPARE(ui->ui.lastSnackbar().message, translate(QStringLiteral("there_are_problem_during_get_remote_data")));
    }

    void stationIsReportedConfigured()
    {
        AppService service;
        App::localApi = bo->baseUrl();
        MachineSettingModel machine;
        machine.station_id = QString::fromLatin1(backoffice::kStationId);
        App::machineSetting = machine;
        QCOMPARE(wait(service.onUpdateStationIsConfig()), kTrue);
        const auto r = bo->lastRequest(QStringLiteral("UpdateStationIsConfig"));
        QVERIFY(r);
        QCOMPARE(r->target(), QStringLiteral("UpdateStationIsConfig?station_id=") +
                                  QString::fromLatin1(backoffice::kStationId) + QStringLiteral("&is_already_config=true"));
        // The server is unchanged and reachable, so the false below comes from the unknown id. App
        // holds its own copy of the model, hence the second assignment.
        machine.station_id = QStringLiteral("no-such-station");
        App::machineSetting = machine;
        QCOMPARE(wait(service.onUpdateStationIsConfig()), kFalse);
        QVERIFY(ui->ui.snackbars.isEmpty()); // the wizard shows its own warning
    }

    void windowStripActions()
    {
        AppService service;
        FakeWindowManager &wm = *platform->window;
        QVERIFY(!service.hasWindowStrip());
        platform->info->currentOs = IPlatformInfo::Os::Windows;
        QVERIFY(service.hasWindowStrip());

        service.onWindowPanStart();
        QCOMPARE(wm.calls, QStringList({"startDragging"}));
        // The log is emptied as well, so the check after the next pan sees that pan alone and not
        // the earlier startDragging.
        wm.maximized = true;
        wm.calls.clear();
        service.onWindowPanStart(); // a maximised window does not move
        QVERIFY(wm.calls.isEmpty());

        // The double tap yields no value, and wait() needs one to store; the wrapper returns true
        // once the tap has finished.
        auto doubleTap = [&]() -> QCoro::Task<bool> {
            co_await service.onWindowDoubleTap();
            co_return true;
        };

        QCOMPARE(wait(doubleTap()), kTrue);
        // The window was set maximised above, so the first tap restores it. The second takes the
        // opposite path though the test does not touch the flag, and the order of both pairs is
        // checked.
        QCOMPARE(wm.calls, QStringList({"unmaximize", "leaveFullScreen"}));
        wm.calls.clear();
        QCOMPARE(wait(doubleTap()), kTrue);
        QCOMPARE(wm.calls, QStringList({"fullScreen", "maximize"}));
        service.onWindowClose();
        QCOMPARE(wm.exitCode, 0);
    }

    void uploadControllerPicksAndClears()
    {
        App::localApi = QStringLiteral("http://10.0.0.2:1111/api/");
        UploadController c;
        QCOMPARE(c.imageAddress(), QStringLiteral("placeholder.png"));
        QVERIFY(!c.imageFile());
        QCOMPARE(c.clearImage(), std::optional<QString>());
        QCOMPARE(c.imageAddress(), QStringLiteral("http://10.0.0.2:1111/api/image/placeholder.png"));

        auto browse = [&]() -> QCoro::Task<bool> {
            co_await c.fileBrowser();
            co_return true;
        };
        platform->files->nextPick = QStringLiteral("/home/cashier/photos/ly.jpeg");
        QCOMPARE(wait(browse()), kTrue);
        QCOMPARE(platform->files->asked.last(), QStringList({"jpg", "jpeg", "png"}));
        QCOMPARE(c.imageFile(), std::optional<QString>(QStringLiteral("/home/cashier/photos/ly.jpeg")));
        QCOMPARE(c.pickedName(), QStringLiteral("ly.jpeg"));

        platform->files->nextPick.reset(); // cancelled: nothing changes
        QCOMPARE(wait(browse()), kTrue);
        QCOMPARE(c.pickedName(), QStringLiteral("ly.jpeg"));

        c.photoName = QStringLiteral("c1.png");
        // clearImage() hands back the stored photo name and drops the picked file, so the address
        // moves from the local pick to c1.png on the server.
        QCOMPARE(c.clearImage(), std::optional<QString>(QStringLiteral("c1.png")));
        QVERIFY(!c.imageFile());
        QCOMPARE(c.imageAddress(), QStringLiteral("http://10.0.0.2:1111/api/image/c1.png"));
    }

private:
    // Members are destroyed in reverse order, which matches cleanup(): server, platform, UI, then
    // stores.
    std::unique_ptr<StationStores> stores;
    std::unique_ptr<ScopedFakeUi> ui;
    std::unique_ptr<FakePlatform> platform;
    std::unique_ptr<BackOffice> bo;
};

QTEST_GUILESS_MAIN(TstAppService)
#include "tst_app_service.moc"
