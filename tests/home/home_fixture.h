#pragma once

// A configured station started against the back office, with a signed-in user, a fake clock (so the
// status loop's one-second waits pass at once), the recording Ui port and fake platform ports.

#include "configured_station.h"
#include "core/controllers/app_controller/app_controller.h"
#include "core/controllers/home_controllers/home_controller.h"
#include "core/languages/language.h"
#include "core/services/api_service/api.h"
#include "fake_clock.h"
#include "fake_platform.h"
#include "fake_ui.h"
#include "wait_until.h"

#include <QCoroTask>
#include <QTest>
#include <chrono>
#include <memory>

namespace home_fixture {

// Signs a user of the reference data in, as the sign-in screen does.
inline bool signIn(const QString &username)
{
    for (const UserModel &u : App::userList) {
        if (u.username == username) {
            App::currentUser = u;
            App::currentUser.password
                = QString::fromUtf8(QByteArray::fromBase64(u.password.value_or(QString()).toUtf8()));
            return true;
        }
    }
    return false;
}

inline std::optional<UserModel> userWithPin(const QString &pin)
{
    for (const UserModel &u : App::userList) {
        if (u.user_code.value_or(QString()) + u.pin_code.value_or(QString()) == pin)
            return u;
    }
    return std::nullopt;
}

// The PIN dialog as the authorising user answers it: the user whose code and PIN are typed becomes
// the acting user when they hold the asked permission, and the dialog runs its continuation.
inline void answerPinWith(FakeUi &ui, const QString &pin)
{
    ui.answer(QStringLiteral("authorize"), [pin](const QVariantMap &args) {
        const auto user = userWithPin(pin);
        if (!user || !App::checkUserPermission(args.value(QStringLiteral("permission")).toString(), *user, true))
            return QVariant(false);
        App::authUser = *user;
        App::authUserName = user->username.value_or(QString());
        const UiCallback done = args.value(QStringLiteral("onAuthorized")).value<UiCallback>();
        if (done)
            done();
        return QVariant(true);
    });
}

struct Station
{
    FakeClock clock;
    ScopedClock scopedClock { &clock };
    std::unique_ptr<FakePlatform> platform = std::make_unique<FakePlatform>();
    std::unique_ptr<ScopedFakeUi> ui = std::make_unique<ScopedFakeUi>();
    std::unique_ptr<BackOffice> bo = std::make_unique<BackOffice>();
    std::unique_ptr<StationStores> stores = std::make_unique<StationStores>();
    AppController *app = nullptr;

    ~Station() { stop(); }

    FakeUi &fakeUi() { return ui->ui; }

    // Starts the application controller for a station of the back office and signs the user in.
    bool start(const QString &username = QStringLiteral("admin"),
        const QString &stationId = QString::fromLatin1(backoffice::kStationId))
    {
        if (bo->port() == 0 && bo->listen() == 0)
            return false;
        stores->configureFor(*bo, stationId);
        app = Registry::instance().put<AppController>();
        if (!waitUntil([this] { return !app->isLoading() && app->backgroundWork() == 0; }, 15000))
            return false;
        if (!app->isConfigured() || app->isConfigError())
            return false;
        if (!signIn(username))
            return false;
        app->isLoggedIn = true;
        fakeUi().reset();
        bo->clear();
        return true;
    }

    HomeController *home() { return Registry::instance().put<HomeController>(); }

    // Removes every controller and lets what they started settle.
    void stop()
    {
        if (HomeController *h = Registry::instance().find<HomeController>())
            h->cancelStreamHome();
        Registry::instance().clear();
        (void)settle();
    }

    // Waits until nothing the station started still waits on the server or on the clock.
    bool settle()
    {
        return waitUntil([this] { return clock.pendingSleeps() == 0 && isNetworkIdle(); }, 10000);
    }

    // Waits until the status loop has ended n more passes.
    bool passes(HomeController *h, int n)
    {
        int seen = 0;
        auto c = QObject::connect(h, &HomeController::streamHomeEvent, [&seen] { ++seen; });
        const bool ok = waitUntil([&] { return seen >= n; }, 15000);
        QObject::disconnect(c);
        return ok;
    }

    // Waits for a history entry with this title and gives its body.
    Json history(const QString &title)
    {
        Json found;
        (void)waitUntil(
            [&] {
                for (const auto &r : bo->requestsTo(QStringLiteral("History/Save"))) {
                    const Json body = r.json();
                    if (body.is_object() && body.value("title", Json()) == Json(title.toStdString())) {
                        found = body;
                        return true;
                    }
                }
                return false;
            },
            5000);
        return found;
    }
};

// One pass of the home screen's status loop (its pull to refresh) in which one read fails: the server test
// ("isClientAPIWork") or the working-day read ("workingday"), answered "500", "refused" (the server is gone when the
// read is sent) or "time-out". The server is back, and the client's time-out as before, when it returns. Nothing
// else may be talking to the server meanwhile: a refused read is timed by the requests the server answers.
inline bool passWithFailedRead(Station &station, const QString &read, const QString &failure)
{
    using namespace std::chrono_literals;
    BackOffice &bo = *station.bo;
    if (!station.settle())
        return false;
    if (failure == u"500")
        bo.failNext(read, BackOffice::Fault::withStatus(500, "{\"message\":\"Internal Server Error\"}"));
    else if (failure == u"time-out") {
        API::setTimeout(300ms);
        bo.failNext(read, BackOffice::Fault::delay(2000));
    } else if (failure == u"refused") {
        // The server test comes first in a pass: the working-day read finds the server gone once it answered it.
        bo.goAwayAfter(read == u"workingday" ? 1 : 0);
        QTest::qWait(50);
    } else
        return false;
    const auto before = bo.requestsTo(read).size();
    QCoro::waitFor(station.home()->onRefresh());
    API::setTimeout(20s);
    const bool back = bo.listenAgain();
    // A refused read never reaches the server; every other one must have.
    const auto after = bo.requestsTo(read).size();
    const bool reached = failure == u"refused" ? after == before : after > before;
    return back && reached;
}

inline QString text(const Json &j, const char *key)
{
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

} // namespace home_fixture
