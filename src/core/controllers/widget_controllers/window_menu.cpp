/*
 * Carries out the window menu's minimise and exit entries through the app service, and posts a
 * synchronise request whose outcome is shown to the user.
 */
#include "core/controllers/widget_controllers/window_menu.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/languages/language.h"
#include "core/services/api_service/api.h"
#include "core/services/app_service/i_app_service.h"

namespace window_menu {

bool onPopupSelected(const PopupMenuItemModel &item)
{
    // An item without a key is read as an empty one, which matches neither action and gives false.
    const QString key = item.key.value_or(QString());
    if (key == QStringLiteral("minimize")) {
        locator().get<IAppService>().onWindowMinimize();
        return true;
    }
    if (key == QStringLiteral("exit")) {
        locator().get<IAppService>().onWindowClose();
        return true;
    }
    return false;
}

QCoro::Task<void> synchronize(QString path)
{
    auto posting = API::POST(App::localApi, path);
    // Success only means that the request was accepted, so the message speaks of the request.
    const POSTResponse r = co_await posting;
    if (r.isSuccess)
        App::alert(translate(QStringLiteral("sync_data")), translate(QStringLiteral("sync_request_success")));
    else
        App::error(translate(QStringLiteral("sync_data")), translate(QStringLiteral("sync_data_error")));
}

} // namespace window_menu
