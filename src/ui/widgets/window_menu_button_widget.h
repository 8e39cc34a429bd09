#pragma once

#include "core/models/setting_models/popup_menu_item_model.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class QToolButton;

// The window menu of an app bar: a "more" button that opens one 48-high entry per item (its glyph and
// translated key; an entry whose isVisable is false shows disabled) and hands the chosen item to its
// handler. Without items (every system but Windows) it takes no space.
class WindowMenuButtonWidget : public QWidget
{
    Q_OBJECT
public:
    using Handler = std::function<void(const PopupMenuItemModel &)>;

    WindowMenuButtonWidget(const std::vector<PopupMenuItemModel> &items, Handler onSelected, QWidget *parent = nullptr);

    // Replaces the entries (the menu follows its controller's list).
    void setItems(const std::vector<PopupMenuItemModel> &items);
    QToolButton *button() const { return m_button; }
    QMenu *menu() const { return m_menu; }

private:
    Handler m_onSelected;
    QToolButton *m_button = nullptr;
    QPointer<QMenu> m_menu;
};
