/*
 * Shows a "more" button whose popup menu is built from a list of item models. setItems creates a
 * fresh menu on each call, and choosing an entry passes its model to the handler given at
 * construction. The constructor calls it last, because the menu is parented to and attached to
 * m_button.
 */
#include "ui/widgets/window_menu_button_widget.h"

#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/widget_style.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

WindowMenuButtonWidget::WindowMenuButtonWidget(
    const std::vector<PopupMenuItemModel> &items, Handler onSelected, QWidget *parent)
    : QWidget(parent), m_onSelected(std::move(onSelected))
{
    setObjectName(QStringLiteral("windowMenuButtonWidget"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("windowMenuButton"));
    m_button->setToolTip(translate(QStringLiteral("more_options")));
    m_button->setIcon(materialIcon(QStringLiteral("more_vert"), Qt::white, 24));
    m_button->setIconSize(QSize(24, 24));
    m_button->setMinimumSize(48, 48);
    m_button->setAutoRaise(true);
    m_button->setPopupMode(QToolButton::InstantPopup);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setStyleSheet(
        QStringLiteral("QToolButton { border: none; } QToolButton::menu-indicator { image: none; }"));
    row->addWidget(m_button);
    setItems(items);
}

void WindowMenuButtonWidget::setItems(const std::vector<PopupMenuItemModel> &items)
{
    // Deletion is deferred because setItems may be called from the handler, while the old menu is
    // still delivering its signal.
    if (m_menu)
        m_menu->deleteLater();
    m_menu = new QMenu(m_button);
    m_menu->setObjectName(QStringLiteral("windowMenu"));
    m_menu->setFont(appFont(14));
    m_menu->setStyleSheet(QStringLiteral("QMenu { background: white; padding: 4px 0; }"
                                         " QMenu::item { min-height: 48px; padding: 0 24px 0 12px; color: %1; }"
                                         " QMenu::item:selected { background: #eeeeee; }"
                                         " QMenu::item:disabled { color: #bdbdbd; }"
                                         " QMenu::icon { padding-left: 12px; }")
                              .arg(textColor().name()));
    for (const PopupMenuItemModel &item : items) {
        // The key serves three purposes: it is translated for the label, and kept untranslated as
        // object name and data, so an entry can be found whatever the language.
        const QString key = item.key.value_or(QString());
        QAction *a
            = m_menu->addAction(materialIcon(iconGlyph(char32_t(item.iconCode)), textColor(), 24), translate(key));
        a->setObjectName(key);
        a->setData(key);
        // An entry with the flag false or absent stays in the menu, but greyed out and not
        // selectable.
        a->setEnabled(item.isVisable.value_or(false));
        // The item is captured by value, so the action keeps its own copy after the caller's list
        // is gone.
        connect(a, &QAction::triggered, this, [this, item] {
            if (m_onSelected)
                m_onSelected(item);
        });
    }
    m_button->setMenu(m_menu);
    // Without items the whole widget hides, so no button with an empty menu is shown; a later call
    // with items brings it back.
    setVisible(!items.empty());
}
