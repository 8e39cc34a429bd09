#pragma once

#include "core/app/observable.h"
#include "core/models/setting_models/popup_menu_item_model.h"

#include <QString>
#include <functional>
#include <vector>

class BackAppBarWidget;
class QWidget;

// The app bar of a screen pushed over home: back arrow, title, the window drag strip, and the window
// menu of the screen's controller at the right, redrawn whenever the controller's entries change.
BackAppBarWidget *windowAppBar(const QString &title, std::function<void()> onBack,
    Observable<std::vector<PopupMenuItemModel>> &items, std::function<void(const PopupMenuItemModel &)> onSelected,
    QWidget *parent);
