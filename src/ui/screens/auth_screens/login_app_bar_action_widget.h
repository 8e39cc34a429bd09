/*
 * Declares the sign-in bar's action area, which swaps a spinner and a menu button in one place.
 * The entries are fixed at construction, so a different list needs a new widget, while the busy
 * state can be changed at any time through setLoading.
 */
#pragma once

#include "core/models/setting_models/popup_menu_item_model.h"

#include <QList>
#include <QWidget>
#include <functional>

class QMenu;
class QToolButton;
class CircularProgressWidget;

// The sign-in app bar's actions: a small spinner while busy, otherwise the window menu.
class LoginAppBarActionWidget : public QWidget
{
    Q_OBJECT
public:
    LoginAppBarActionWidget(const QList<PopupMenuItemModel> &items,
        std::function<void(const PopupMenuItemModel &)> onSelected, bool isLoading, QWidget *parent = nullptr);

    void setLoading(bool isLoading);
    QToolButton *menuButton() const { return m_button; }
    QMenu *menu() const { return m_menu; }
    CircularProgressWidget *spinner() const { return m_spinner; }

private:
    CircularProgressWidget *m_spinner = nullptr;
    QToolButton *m_button = nullptr;
    QMenu *m_menu = nullptr;
};
