#pragma once

#include "core/models/setting_models/popup_menu_item_model.h"

#include <QCoroTask>
#include <QString>

// The one handler behind the window menu of the list screens (working day, cashier shift, cash drawer
// and every screen after them): "minimize" minimises the window, "exit" ends the program. The menu's
// entries come from App::windowTaskBar, so the handler only ever acts on Windows. The sign-in and
// home menus add their own reload entries in front and hand these two keys on here as well.
namespace window_menu {

// True when the key was one of the window's own actions and was carried out; any other key does nothing.
bool onPopupSelected(const PopupMenuItemModel &item);

// The list screens' "synchronize": posts the request ("SendSyncRequest", or "SendSyncRemoteDataRequest" for
// customers) and tells the outcome as "sync_data" / "sync_request_success" or "sync_data_error".
QCoro::Task<void> synchronize(QString path = QStringLiteral("SendSyncRequest"));

} // namespace window_menu
