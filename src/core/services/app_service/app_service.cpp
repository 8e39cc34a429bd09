/*
 * Passes window, keyboard and station-setup requests on to the objects that carry them out. Window
 * actions look up IWindowManager through the locator on each call, so no window state is kept
 * here. The setup steps are coroutines that wait for a server reply and answer with a bool.
 * getRemoteData also shows an error and fills App::businessBranch, while the other two report
 * failure only through their result.
 */
#include "core/services/app_service/app_service.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/app/platform_ports.h"
#include "core/controllers/keyboard_controllers/keyboard_sheet.h"
#include "core/languages/language.h"
#include "core/services/api_service/api.h"
#include "core/services/load_data_service/i_load_data_service.h"

#include <QUrl>

void AppService::onKeyboardShow(const QString &title, std::function<void(const QString &)> onAccept,
                                const QString &text, bool isNumeric, bool readOnly)
{
    showKeyboardSheet(title, std::move(onAccept), text, isNumeric, readOnly);
}

bool AppService::hasWindowStrip() const
{
    return App::isWindows();
}

void AppService::onWindowPanStart()
{
    auto &wm = locator().get<IWindowManager>();
    if (!wm.isMaximized())
        wm.startDragging();
}

QCoro::Task<void> AppService::onWindowDoubleTap()
{
    auto &wm = locator().get<IWindowManager>();
    // Only the maximised state picks the branch. Full screen is switched along with it, in the
    // reverse order on the way out.
    if (wm.isMaximized()) {
        wm.unmaximize();
        wm.setFullScreen(false);
    } else {
        wm.setFullScreen(true);
        wm.maximize();
    }
    co_return;
}

void AppService::onWindowMinimize()
{
    locator().get<IWindowManager>().minimize();
}

void AppService::onWindowClose()
{
    locator().get<IWindowManager>().exit(0);
}

QCoro::Task<bool> AppService::onUpdateStationIsConfig()
{
    // Without machine settings or a station id the request still goes out, with an empty
    // station_id.
    const QString stationId = App::machineSetting ? App::machineSetting->station_id.value_or(QString()) : QString();
    const POSTResponse r = co_await API::POST(App::localApi, QStringLiteral("UpdateStationIsConfig?station_id=") +
                                                                 API::encodeQueryValue(stationId) +
                                                                 QStringLiteral("&is_already_config=true"));
    co_return r.isSuccess;
}

QCoro::Task<bool> AppService::getRemoteData(QString address)
{
    const POSTResponse r = co_await API::POST(address, QStringLiteral("Sync/GetRemoteData?isFirstSetup=true"));
    if (!r.isSuccess) {
        App::error(translate(QStringLiteral("error")), translate(QStringLiteral("there_are_problem_during_get_remote_data")));
        co_return false;
    }
    try {
        // The branch is stored before the load starts, so the load already sees the new one. A
        // reply that cannot be parsed ends here with the same message as a failed request.
        App::businessBranch = BusinessBranchModel::fromJson(json::parse(r.content));
    } catch (const JsonError &) {
        App::error(translate(QStringLiteral("error")), translate(QStringLiteral("there_are_problem_during_get_remote_data")));
        co_return false;
    }
    const bool loaded = co_await locator().get<ILoadDataService>().onLoadAllData(true);
    co_return loaded;
}

QCoro::Task<bool> AppService::isAPIURL(QString address)
{
    // Strict mode rejects malformed text instead of repairing it. "example/api" fails for want of
    // a scheme before any request is made.
    const QUrl url(address, QUrl::StrictMode);
    // An absolute address: a scheme, and no fragment.
    if (address.trimmed().isEmpty() || !url.isValid() || url.scheme().isEmpty() || url.hasFragment() ||
        url.isRelative())
        co_return false;
    const GETResponse r = co_await API::CHECK_URL(address);
    co_return r.isSuccess;
}
