#include "core/controllers/widget_controllers/window_menu.h"

#include "core/app/locator.h"
#include "core/services/app_service/i_app_service.h"

namespace window_menu {

bool onPopupSelected(const PopupMenuItemModel &item)
{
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

} // namespace window_menu
