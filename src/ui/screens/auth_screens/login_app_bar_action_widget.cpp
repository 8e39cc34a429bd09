/*
 * Fills the right end of the sign-in bar with either a spinner or a menu button. The constructor
 * creates both and turns the items into menu actions once; after that setLoading only switches
 * which of the two is visible. A chosen action hands its item back to the owner's callback.
 */
#include "ui/screens/auth_screens/login_app_bar_action_widget.h"

#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/progress_widgets.h"
#include "ui/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

LoginAppBarActionWidget::LoginAppBarActionWidget(const QList<PopupMenuItemModel> &items,
    std::function<void(const PopupMenuItemModel &)> onSelected, bool isLoading, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("loginAppBarActions"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 4, 0);
    row->setSpacing(0);

    m_spinner = new CircularProgressWidget(20, 2.5, palette::withOpacity(lightColor(), 0.7), this);
    m_spinner->setObjectName(QStringLiteral("loginBusySpinner"));
    m_spinner->setValue(std::nullopt);
    // The box carries the 5 pixel gap to the right of the spinner, so hiding the box removes the
    // gap as well. setLoading finds it as the spinner's parent, so the spinner must stay a direct
    // child of it.
    auto *spinnerBox = new QWidget(this);
    auto *spinnerRow = new QHBoxLayout(spinnerBox);
    spinnerRow->setContentsMargins(0, 0, 5, 0);
    spinnerRow->addWidget(m_spinner);
    row->addWidget(spinnerBox);

    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("windowMenuButton"));
    m_button->setToolTip(translate(QStringLiteral("more_options")));
    m_button->setIcon(materialIcon(QStringLiteral("more_vert"), Qt::white, 24));
    m_button->setIconSize(QSize(24, 24));
    m_button->setMinimumSize(48, 48);
    m_button->setAutoRaise(true);
    // Opens the menu on the press itself, with no delay and no separate click action.
    m_button->setPopupMode(QToolButton::InstantPopup);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setStyleSheet(
        QStringLiteral("QToolButton { border: none; } QToolButton::menu-indicator { image: none; }"));

    // QToolButton::setMenu does not take ownership, so the button is made the menu's parent to
    // have it freed.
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
        // The key serves as translation key, object name and action data; an item without one gets
        // an empty string for all three.
        const QString key = item.key.value_or(QString());
        QAction *a
            = m_menu->addAction(materialIcon(iconGlyph(char32_t(item.iconCode)), textColor(), 24), translate(key));
        a->setObjectName(key);
        a->setData(key);
        // An entry whose flag is false or unset stays in the menu but is greyed and cannot be
        // chosen.
        a->setEnabled(item.isVisable.value_or(false));
        // The item is captured by copy, since the action outlives the caller's list. Without a
        // callback the entry just closes the menu.
        if (onSelected)
            connect(a, &QAction::triggered, this, [onSelected, item] { onSelected(item); });
    }
    m_button->setMenu(m_menu);
    row->addWidget(m_button);
    // Comes last because it needs both the spinner and the button to exist.
    setLoading(isLoading);
}

// Keeps exactly one of the two showing. Hidden widgets take no room in the row, so the bar's title
// gains or loses the difference in width.
void LoginAppBarActionWidget::setLoading(bool isLoading)
{
    m_spinner->parentWidget()->setVisible(isLoading);
    m_button->setVisible(!isLoading);
}
