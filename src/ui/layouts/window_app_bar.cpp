/*
 * Builds a back app bar whose menu follows an observable list: it starts with the current entries
 * and takes the new ones on each change, until the menu or the list is destroyed.
 */
#include "ui/layouts/window_app_bar.h"

#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/widgets/window_menu_button_widget.h"

BackAppBarWidget *windowAppBar(const QString &title, std::function<void()> onBack,
    Observable<std::vector<PopupMenuItemModel>> &items, std::function<void(const PopupMenuItemModel &)> onSelected,
    QWidget *parent)
{
    auto *bar = new BackAppBarWidget(title, std::move(onBack), parent);
    auto *menu = new WindowMenuButtonWidget(items(), std::move(onSelected), bar);
    bar->addActionWidget(menu);
    QObject::connect(&items, &ObservableBase::changed, menu, [menu, &items] { menu->setItems(items()); });
    return bar;
}
