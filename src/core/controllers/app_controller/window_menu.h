#pragma once

#include "core/app/observable.h"
#include "core/constants/icon_codes.h"
#include "core/models/setting_models/popup_menu_item_model.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <vector>

class AppController;

// The window menu the sign-in and home app bars share: reload the menus, update the database, and on
// Windows minimise and exit. Each action takes the screen's busy flag by pointer, because the screen may
// close while the action waits for the server; a flag that has gone is left alone.
namespace window_menu {

// Icon font code points of the two reload entries.
inline constexpr int kUpdateMenuIcon = icon_code::restaurantMenu;
inline constexpr int kUpdateDatabaseIcon = icon_code::sync;

// "update_menu", "update_database", then the entries of App::windowTaskBar.
std::vector<PopupMenuItemModel> items();

// Runs the entry named by key; an unknown key does nothing.
QCoro::Task<void> onSelected(QString key, QPointer<AppController> app, QPointer<Observable<bool>> busy);
// Busy while the application controller reloads its configuration and data.
QCoro::Task<void> reloadData(QPointer<AppController> app, QPointer<Observable<bool>> busy);
// Asks the server to fetch its remote data, then reloads; says how it went in a snackbar.
QCoro::Task<void> updateDatabase(QPointer<AppController> app, QPointer<Observable<bool>> busy);

} // namespace window_menu
