/*
 * Builds the shared window menu and runs the chosen entry as a coroutine. onSelected sends the two
 * reload keys to reloadData and updateDatabase, and hands other keys to the window's own handler.
 * Both actions raise the caller's busy flag, wait for the application controller's reload and
 * lower the flag again. Either pointer can become null during a wait, so each is tested again
 * before use.
 */
#include "core/controllers/app_controller/window_menu.h"

#include "core/app/app.h"
#include "core/controllers/app_controller/app_controller.h"
#include "core/controllers/widget_controllers/window_menu.h"
#include "core/languages/language.h"
#include "core/services/api_service/api_post_message.h"

namespace window_menu {

namespace {
PopupMenuItemModel entry(int iconCode, const QString &key)
{
    PopupMenuItemModel item;
    item.iconCode = iconCode;
    item.isVisable = true;
    item.key = key;
    return item;
}

void setBusy(const QPointer<Observable<bool>> &busy, bool on)
{
    if (busy)
        busy->set(on);
}
} // namespace

std::vector<PopupMenuItemModel> items()
{
    std::vector<PopupMenuItemModel> out { entry(kUpdateMenuIcon, QStringLiteral("update_menu")),
        entry(kUpdateDatabaseIcon, QStringLiteral("update_database")) };
    for (const PopupMenuItemModel &item : App::windowTaskBar())
        out.push_back(item);
    return out;
}

// The arguments are taken by value so that the coroutine holds its own copies across its waits.
QCoro::Task<void> onSelected(QString key, QPointer<AppController> app, QPointer<Observable<bool>> busy)
{
    if (key == QStringLiteral("update_menu")) {
        auto reload = reloadData(app, busy);
        co_await std::move(reload);
    } else if (key == QStringLiteral("update_database")) {
        auto update = updateDatabase(app, busy);
        co_await std::move(update);
    } else {
        // Only the key is filled in, so the icon and visibility keep the model's defaults.
        PopupMenuItemModel item;
        item.key = key;
        onPopupSelected(item); // the window's own entries
    }
}

QCoro::Task<void> reloadData(QPointer<AppController> app, QPointer<Observable<bool>> busy)
{
    setBusy(busy, true);
    if (app) {
        auto reload = app->onReloadDataPressed();
        co_await std::move(reload);
    }
    // No test is needed after the wait, because setBusy itself skips a flag that is gone.
    setBusy(busy, false);
}

QCoro::Task<void> updateDatabase(QPointer<AppController> app, QPointer<Observable<bool>> busy)
{
    setBusy(busy, true);
    // A refusal shows the server's own words.
    auto sync = api_post::withServerMessage(App::localApi, QStringLiteral("sync/GetRemoteData"));
    const POSTResponse r = co_await std::move(sync);
    if (!busy)
        co_return; // the screen has closed: nobody to tell
    if (r.isSuccess) {
        if (app) {
            // Called directly rather than through reloadData, which would lower the busy flag
            // before the success message.
            auto reload = app->onReloadDataPressed();
            co_await std::move(reload);
        }
        // The reload was a second wait, so the earlier test of the flag no longer holds.
        if (!busy)
            co_return;
        App::alert(translate(QStringLiteral("update_database")), translate(QStringLiteral("update_database_success")));
    } else {
        App::error(translate(QStringLiteral("update_database_error")), translate(r.message));
    }
    setBusy(busy, false);
}

} // namespace window_menu
